#pragma once

#include <QByteArray>
#include <QString>

// The folder tests/data/h4a-reports, with a slash at its end.
QString h4aReportFolder();
// The bytes of one of the real Handball4All report PDFs in tests/data/h4a-reports; the test stops when it is missing.
QByteArray h4aReportFile(const QString& name);
