/*
 * Only under the offscreen platform, writes a single 1920×1080, 96 dpi screen into the object's
 * folder and points QT_QPA_PLATFORM at it. The application must therefore be created after this.
 */
#include "support/DesktopScreen.h"

#include <QFile>

DesktopScreen::DesktopScreen()
{
    if (qEnvironmentVariable("QT_QPA_PLATFORM") != QLatin1String("offscreen"))
        return;
    QFile config(m_folder.filePath(QStringLiteral("screen.json")));
    if (!config.open(QIODevice::WriteOnly))
        return;
    config.write(R"({"screens": [{"name": "Bildschirm", "x": 0, "y": 0, "width": 1920, "height": 1080,)"
                 R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    config.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.fileName().toLocal8Bit());
}
