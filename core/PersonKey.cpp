/*
 * Folds letter case and drops every whitespace character, so "Murselji, Raif" and "MURSELJI,RAIF"
 * give one key.
 */
#include "core/PersonKey.h"

namespace PersonKey {

QString of(const QString& name)
{
    QString out;
    out.reserve(name.size());
    for (const QChar c : name.toCaseFolded()) {
        if (!c.isSpace())
            out += c;
    }
    return out;
}

} // namespace PersonKey
