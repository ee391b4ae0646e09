#pragma once

#include <QImage>
#include <QString>

// The named pictures delivered with the program. Each is loaded on first use and kept for the rest of the run; a
// picture that cannot be loaded gives a null image, is not kept, and is looked for again at the next call.
// Safe to call from any thread (the analysis worker asks for the placeholder).
namespace Pictures {

QImage torraum_simple();
QImage Close_16x16();
QImage nopic80x100();
// A person's photo as the program shows it: `photo`, or the placeholder nopic80x100 for none. The one place that
// decides it, for the stored photo read back (a NULL column) and for every window that draws one.
QImage photoOrPlaceholder(const QImage& photo);
QImage QXALogo();
QImage StartOverview();
QImage AnalyseOverview();
QImage AnalyseSpielerInfos();
QImage AnalyseHeatMap();
QImage AnalyseTextanalyse();

// The loader behind the accessors, by resource name (without folder and extension).
QImage named(const QString& name);

} // namespace Pictures

// The image file types the program opens: JPEG and PNG.
namespace ImageTypes {

struct FileType
{
    QString name;
    QString extensions;
    QString macType;
    QString macCreator;
    QString mimeType;
    bool imported = true;
    QString conformsTo;
    QString uti;
};

const FileType& JPG();
const FileType& PNG();
// "image/jpeg;image/png;"
QString All();
// The filter of an open dialog that shows exactly these types.
QString dialogFilter();

} // namespace ImageTypes
