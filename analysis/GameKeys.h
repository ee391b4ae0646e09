#pragma once

#include <QString>
#include <QStringList>

// The game keys of a team page; the report address of a game is built in import/PortalAddress.
namespace GameKeys {

// The keys in the RawData of the rule set "LinkLiveticker" (blocks "LinkLiveticker: KEY" separated by "---"):
// trimmed and freed of CR, empty ones dropped, a key that repeats kept once, in page order.
QStringList fromRawData(const QString& raw);

} // namespace GameKeys
