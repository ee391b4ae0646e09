#pragma once

#include <QString>
#include <QStringList>

// The game keys of a team page and the report address of a game.
namespace GameKeys {

// The keys in the RawData of the rule set "LinkLiveticker" (blocks "LinkLiveticker: KEY" separated by "---"):
// trimmed and freed of CR, empty ones dropped, a key that repeats kept once, in page order.
QStringList fromRawData(const QString& raw);

// The report address of a game by portal (1 SIS-Handball live ticker, 2 and 3 the converters of the maker's web
// service). The key and the nuLiga prefix are percent-encoded; the digest "h" is the SHA-1 of the key itself.
// `nuligaUrlPref` is used for portal 3 only. Empty text for another portal.
QString reportAddress(qint64 idSportsystem, const QString& key, const QString& nuligaUrlPref);

// The SHA-1 digest of the key's UTF-8 bytes, 40 lower-case hexadecimal digits.
QString digest(const QString& key);

} // namespace GameKeys
