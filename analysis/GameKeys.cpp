#include "analysis/GameKeys.h"

#include "core/Hosts.h"

#include <QCryptographicHash>
#include <QSet>
#include <QUrl>

namespace GameKeys {

QStringList fromRawData(const QString& raw)
{
    QString text = raw;
    text.remove(QStringLiteral("LinkLiveticker: "));
    text.remove(u'\r');
    text.remove(u'\n');
    QStringList keys;
    QSet<QString> seen;
    for (const QString& piece : text.split(QStringLiteral("---"))) {
        const QString key = piece.trimmed();
        if (key.isEmpty() || seen.contains(key))
            continue;
        seen.insert(key);
        keys.append(key);
    }
    return keys;
}

QString digest(const QString& key)
{
    return QString::fromLatin1(QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha1).toHex());
}

QString reportAddress(qint64 idSportsystem, const QString& key, const QString& nuligaUrlPref)
{
    const QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(key));
    switch (idSportsystem) {
    case 1:
        return QStringLiteral("http://") + Hosts::sisLiveticker() + QStringLiteral("/game/show/") + encoded;
    case 2:
        return QStringLiteral("https://") + Hosts::makerService() + QStringLiteral("/pdfparser/parseH4A.php?id=") +
               encoded + QStringLiteral("&h=") + digest(key);
    case 3:
        // The prefix is text the user typed: encoded, so that no "&", "#" or blank in it can add to the query.
        return QStringLiteral("https://") + Hosts::makerService() + QStringLiteral("/pdfparser/parseNuliga.php?url=") +
               QString::fromLatin1(QUrl::toPercentEncoding(nuligaUrlPref)) + QStringLiteral("&id=") + encoded +
               QStringLiteral("&h=") + digest(key);
    default:
        return {};
    }
}

} // namespace GameKeys
