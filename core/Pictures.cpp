/*
 * Gives the program's built-in pictures by name from the resource folder, each accessor handing
 * one fixed name to the shared cached loader. It also describes the two image file types, each
 * built once on its first call and then returned by reference.
 */
#include "core/Pictures.h"

#include <QFile>
#include <QHash>
#include <QMutex>

namespace Pictures {

QImage named(const QString& name)
{
    // One lock guards the cache, since several threads can ask at once. The static cache outlives
    // every call, so a picture is decoded once per run.
    static QMutex mutex;
    static QHash<QString, QImage> cache;
    QMutexLocker lock(&mutex);
    if (auto it = cache.constFind(name); it != cache.constEnd())
        return *it;
    // The resource path is ":/pictures/" + name + ".png", so "Close_16x16" loads
    // ":/pictures/Close_16x16.png".
    QImage image(QStringLiteral(":/pictures/") + name + QStringLiteral(".png"));
    if (!image.isNull())
        cache.insert(name, image);
    return image;
}

QImage torraum_simple()
{
    return named(QStringLiteral("torraum_simple"));
}
QImage Close_16x16()
{
    return named(QStringLiteral("Close_16x16"));
}
QImage nopic80x100()
{
    return named(QStringLiteral("nopic80x100"));
}
QImage photoOrPlaceholder(const QImage& photo)
{
    return photo.isNull() ? nopic80x100() : photo;
}
QImage QXALogo()
{
    return named(QStringLiteral("QXALogo"));
}
QImage StartOverview()
{
    return named(QStringLiteral("StartOverview"));
}
QImage AnalyseOverview()
{
    return named(QStringLiteral("AnalyseOverview"));
}
QImage AnalyseSpielerInfos()
{
    return named(QStringLiteral("AnalyseSpielerInfos"));
}
QImage AnalyseHeatMap()
{
    return named(QStringLiteral("AnalyseHeatMap"));
}
QImage AnalyseTextanalyse()
{
    return named(QStringLiteral("AnalyseTextanalyse"));
}

} // namespace Pictures

namespace ImageTypes {

const FileType& JPG()
{
    static const FileType type{QStringLiteral("image/jpeg"),
                               QStringLiteral("jpg;jpeg;"),
                               QStringLiteral("JPEG"),
                               QString(),
                               QString(),
                               true,
                               QStringLiteral("public.image"),
                               QStringLiteral("public.jpeg")};
    return type;
}

const FileType& PNG()
{
    static const FileType type{
        QStringLiteral("image/png"),    QStringLiteral("png"),       QStringLiteral("PNG"), QString(), QString(), true,
        QStringLiteral("public.image"), QStringLiteral("public.png")};
    return type;
}

QString All()
{
    // Joins the two `name` fields, each followed by a semicolon.
    return JPG().name + u';' + PNG().name + u';';
}

QString dialogFilter()
{
    return QStringLiteral("Bilder (*.jpg *.jpeg *.png)");
}

} // namespace ImageTypes
