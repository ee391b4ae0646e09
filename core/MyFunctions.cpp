#include "core/MyFunctions.h"

#include "core/Hosts.h"
#include "core/Http.h"
#include "core/OnlineAnswer.h"

#include <QPainter>
#include <QSaveFile>

#include <algorithm>
#include <cerrno>
#include <unistd.h>

namespace {

QString mainWord(const QString& text)
{
    QString best;
    for (const QString& word : text.split(u' '))
        if (word.size() > best.size())
            best = word;
    return best;
}

QString withoutSeparators(QString word)
{
    word.remove(u'/');
    word.remove(u'.');
    word.remove(u'-');
    return word;
}

} // namespace

QVariantMap MyFunctions::ArrDiscovery(const QList<qint64>& values)
{
    QVariantMap result;
    if (values.isEmpty())
        return result;
    qint64 min = values.first();
    qint64 max = 0;
    qint64 sum = 0;
    for (qint64 value : values) {
        max = std::max(max, value);
        min = std::min(min, value);
        sum += value;
    }
    result.insert(QStringLiteral("Min"), min);
    result.insert(QStringLiteral("Max"), max);
    result.insert(QStringLiteral("Mid"), double(sum) / double(values.size()));
    result.insert(QStringLiteral("Sum"), sum);
    return result;
}

double MyFunctions::SimilarScore(const QString& a, const QString& b)
{
    const QString mainB = mainWord(b);
    // An empty main word would be found in every text; it says nothing about likeness.
    if (mainB.isEmpty())
        return 0;
    if (a.contains(mainB, Qt::CaseInsensitive))
        return 100;

    const QString wordA = withoutSeparators(mainWord(a));
    const QString wordB = withoutSeparators(mainB);
    const qint64 n = wordB.size();
    if (n == 0 || wordA.size() < n)
        return 0;

    qint64 sum = 0;
    for (qint64 i = 1; i <= n; ++i) {
        const qint64 p = wordA.indexOf(wordB.at(i - 1), 0, Qt::CaseInsensitive) + 1;
        if (p == 0)
            continue;
        const qint64 d = p > i ? p - i : i - p;
        if (d <= n)
            sum += n - d;
    }
    // sum / n² * 100, rounded half up, in integers so no half is lost to floating point.
    return double((200 * sum + n * n) / (2 * n * n));
}

QString MyFunctions::TransformDate(const QString& date)
{
    if (date.contains(u'-')) {
        QStringList parts = date.split(u'-');
        if (parts.size() != 3 || parts[0].size() < 2 || parts[1].size() != 2 || parts[2].size() != 2)
            return {};
        if (parts[0].size() == 2)
            parts[0].prepend(QStringLiteral("20"));
        return parts[2] + u'.' + parts[1] + u'.' + parts[0];
    }
    if (date.contains(u'.')) {
        QStringList parts = date.split(u'.');
        if (parts.size() != 3 || parts[0].size() != 2 || parts[1].size() != 2 || parts[2].size() < 2)
            return {};
        if (parts[2].size() == 2)
            parts[2].prepend(QStringLiteral("20"));
        return parts[2] + u'-' + parts[1] + u'-' + parts[0];
    }
    return {};
}

QString MyFunctions::SetCBState(bool state, qint64 position, const QString& text)
{
    if (position < 1 || position > text.size())
        return text;
    QString result = text;
    result[position - 1] = state ? u'1' : u'0';
    return result;
}

QString MyFunctions::ExportFileName(const QString& name)
{
    // A season such as "2018/2019" would otherwise read as a folder.
    QString proposed = QStringLiteral("QX_") + name + QStringLiteral(".txt");
    proposed.replace(u'/', u'-');
    return proposed;
}

bool MyFunctions::WriteTextFile(const QString& path, const QString& content)
{
    QSaveFile file(path);
    const QByteArray bytes = content.toUtf8();
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return false;
    // The last bytes wait in the file's buffer. Qt 6.4's commit writes them while closing but does not look at the
    // result, and would put an empty file in place of the old one on a full disk: they are written and checked
    // here, and the data is on the disk before the rename.
    if (!file.flush())
        return false;
    if (::fsync(file.handle()) != 0 && errno != EINVAL)
        return false;
    return file.commit();
}

QUrl MyFunctions::onlineTestUrl()
{
    return QUrl(QStringLiteral("http://") + Hosts::onlineTest() + u'/');
}

bool MyFunctions::IsConnected()
{
    if (const std::optional<bool> known = OnlineAnswer::current())
        return *known;
    return Http::head(onlineTestUrl(), Http::kOnlineTestTimeoutMs);
}

QImage MyFunctions::ImgScale(const QImage& picture, qint64 maxW, qint64 maxH)
{
    const qint64 width = picture.width();
    const qint64 height = picture.height();
    if (picture.isNull() || maxW < 1 || maxH < 1 || (width < maxW && height < maxH))
        return picture;
    // The smaller of the two factors, compared in integers: floating point would lose a pixel (154 x 100 into
    // 80 x 100 must give 80 x 51).
    qint64 newW = 0;
    qint64 newH = 0;
    if (maxW * height <= maxH * width) {
        newW = maxW;
        newH = height * maxW / width;
    } else {
        newH = maxH;
        newW = width * maxH / height;
    }
    QImage scaled(int(std::max<qint64>(1, newW)), int(std::max<qint64>(1, newH)), QImage::Format_ARGB32_Premultiplied);
    scaled.fill(Qt::transparent);
    QPainter painter(&scaled);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(scaled.rect(), picture);
    painter.end();
    return scaled;
}
