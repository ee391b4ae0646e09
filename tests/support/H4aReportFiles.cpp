/*
 * Paths lie under the KB_TEST_DATA folder fixed at build time. An unreadable fixture ends the
 * whole run through qFatal.
 */
#include "H4aReportFiles.h"

#include <QFile>
#include <QtGlobal>

QString h4aReportFolder()
{
    return QStringLiteral(KB_TEST_DATA "/h4a-reports/");
}

QByteArray h4aReportFile(const QString& name)
{
    QFile file(h4aReportFolder() + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(name));
    return file.readAll();
}
