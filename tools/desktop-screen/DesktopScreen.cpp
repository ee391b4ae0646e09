/*
 * Only under the headless platform, this writes a one-screen configuration of the size
 * KB_TEST_SCREEN names into a temporary folder and points QT_QPA_PLATFORM at it. It must run
 * before the application reads that variable.
 */
#include "DesktopScreen.h"

#include <QFile>
#include <QStringList>

DesktopScreen::DesktopScreen()
{
    if (qEnvironmentVariable("QT_QPA_PLATFORM") != QLatin1String("offscreen"))
        return;
    const QStringList size = qEnvironmentVariable("KB_TEST_SCREEN", QStringLiteral("1920x1080")).split(u'x');
    const int width = size.value(0).toInt();
    const int height = size.value(1).toInt();
    QFile config(m_folder.filePath(QStringLiteral("screen.json")));
    // A value of "1024" alone gives an empty height, toInt turns it into 0, and nothing is
    // written.
    if (width <= 0 || height <= 0 || !config.open(QIODevice::WriteOnly))
        return;
    config.write(QStringLiteral(R"({"screens": [{"name": "Bildschirm", "x": 0, "y": 0, "width": %1, "height": %2,)"
                                R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
                     .arg(width)
                     .arg(height)
                     .toUtf8());
    config.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.fileName().toLocal8Bit());
}
