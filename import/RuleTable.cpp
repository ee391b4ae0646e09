/*
 * Scans entries in document order, so a repeated key answers with its first entry.
 */
#include "import/RuleTable.h"

QString RuleTable::value(const QString& key) const
{
    for (const Entry& entry : m_entries)
        if (entry.first == key)
            return entry.second;
    // A missing key looks like an empty value; contains tells them apart.
    return {};
}

bool RuleTable::contains(const QString& key) const
{
    for (const Entry& entry : m_entries)
        if (entry.first == key)
            return true;
    return false;
}
