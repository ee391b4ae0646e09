/*
 * Collects a team page's game keys from its raw data. It strips the "LinkLiveticker" names and
 * line breaks, then keeps each non-blank block once, in first-seen order.
 */
#include "analysis/GameKeys.h"

#include "import/RawData.h"

#include <QSet>

namespace GameKeys {

QStringList fromRawData(const QString& raw)
{
    QString text = RawData::withoutName(raw, QStringLiteral("LinkLiveticker"));
    text.remove(u'\r');
    text.remove(u'\n');
    QStringList keys;
    // The set answers repeat checks, while the list keeps the page order.
    QSet<QString> seen;
    for (const QString& piece : RawData::blocks(text)) {
        const QString key = piece.trimmed();
        if (key.isEmpty() || seen.contains(key))
            continue;
        seen.insert(key);
        keys.append(key);
    }
    return keys;
}

} // namespace GameKeys
