/*
 * Keeps keys, values and ids in three parallel lists at the same place, with a hash from the
 * case-folded key to that place; every lookup goes through indexOf, which gives -1 for an unknown
 * key.
 */
#include "analysis/HeatMapTable.h"

qsizetype HeatMapTable::indexOf(const QString& key) const
{
    return m_index.value(key.toCaseFolded(), -1);
}

void HeatMapTable::insert(const QString& key, qint64 value)
{
    const qsizetype at = indexOf(key);
    // A known key keeps its id here, and a new key gets 0.
    insert(key, value, at >= 0 ? m_ids.at(at) : 0);
}

void HeatMapTable::insert(const QString& key, qint64 value, qint64 id)
{
    const qsizetype at = indexOf(key);
    if (at >= 0) {
        m_values[at] = value;
        m_ids[at] = id;
        return;
    }
    // The new key's place is the list size before the appends.
    m_index.insert(key.toCaseFolded(), m_keys.size());
    m_keys.append(key);
    m_values.append(value);
    m_ids.append(id);
}

void HeatMapTable::remove(const QString& key)
{
    const qsizetype at = indexOf(key);
    if (at < 0)
        return;
    m_keys.removeAt(at);
    m_values.removeAt(at);
    m_ids.removeAt(at);
    // The places behind the removed key move up by one.
    m_index.clear();
    for (qsizetype i = 0; i < m_keys.size(); ++i)
        m_index.insert(m_keys.at(i).toCaseFolded(), i);
}

bool HeatMapTable::contains(const QString& key) const
{
    return indexOf(key) >= 0;
}

qint64 HeatMapTable::value(const QString& key) const
{
    const qsizetype at = indexOf(key);
    return at < 0 ? 0 : m_values.at(at);
}
