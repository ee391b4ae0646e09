/*
 * Grabs a widget, or takes a picture grabbed earlier, and writes it as a PNG into the folder
 * KB_SCREENSHOT_DIR names.
 */
#include "support/Screenshot.h"

#include <QDir>
#include <QPixmap>
#include <QWidget>

void saveScreenshot(QWidget* widget, const QString& name)
{
    // A null widget writes nothing.
    if (widget)
        saveScreenshot(widget->grab(), name);
}

void saveScreenshot(const QPixmap& picture, const QString& name)
{
    const QString folder = qEnvironmentVariable("KB_SCREENSHOT_DIR");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    picture.save(QDir(folder).filePath(name + QStringLiteral(".png")));
}
