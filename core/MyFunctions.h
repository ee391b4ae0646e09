#pragma once

#include <QImage>
#include <QList>
#include <QString>
#include <QUrl>
#include <QVariantMap>

// Small stateless helpers shared by the import, the analysis and the windows.
class MyFunctions
{
public:
    // "Min", "Max", "Mid", "Sum" of a list of counts; empty for an empty list. The maximum starts at 0.
    static QVariantMap ArrDiscovery(const QList<qint64>& values);
    // How alike two team names are, 0 to 100; a is compared against the main word of b.
    static double SimilarScore(const QString& a, const QString& b);
    // dd.mm.yyyy <-> yyyy-mm-dd; an empty text for anything else.
    static QString TransformDate(const QString& date);
    // `text` with the character at `position` (from 1) set to "1" or "0"; unchanged for a position outside it.
    static QString SetCBState(bool state, qint64 position, const QString& text);
    // The name the save dialog of an export proposes: "QX_" + name + ".txt", a "/" (as in "2018/2019") read as "-".
    static QString ExportFileName(const QString& name);
    // Writes `content` as UTF-8 to `path`. The text goes to a temporary file beside it, which replaces the old file
    // only after every write, the flush and the sync to the disk have succeeded; on any failure (a full disk, a
    // folder that cannot be written) the old file stays as it was and False comes back.
    static bool WriteTextFile(const QString& path, const QString& content);
    // The online test: headers of a well-known server within one second; the answer an OnlineAnswer holds for the
    // current user action, when one does.
    static bool IsConnected();
    // The address the online test asks.
    static QUrl onlineTestUrl();
    // Fits a picture into maxW x maxH without enlarging it; a picture smaller in both directions comes back as is.
    static QImage ImgScale(const QImage& picture, qint64 maxW, qint64 maxH);
};
