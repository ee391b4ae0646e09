/*
 * Maps each key through PersonKey::of to a place in the parallel key and record lists; inserting
 * under a known key replaces only the record, so the first key's spelling and place stay.
 */
#include "analysis/SpielerDict.h"

#include "core/PersonKey.h"

SpielerPtr SpielerDict::value(const QString& key) const
{
    const auto it = m_index.constFind(PersonKey::of(key));
    // An unknown key gives null.
    return it == m_index.constEnd() ? nullptr : m_values.at(*it);
}

bool SpielerDict::contains(const QString& key) const
{
    return m_index.contains(PersonKey::of(key));
}

void SpielerDict::insert(const QString& key, SpielerPtr person)
{
    const QString foldedKey = PersonKey::of(key);
    const auto it = m_index.constFind(foldedKey);
    if (it != m_index.constEnd()) {
        m_values[*it] = std::move(person);
        return;
    }
    m_index.insert(foldedKey, m_values.size());
    m_keys.append(key);
    m_values.append(std::move(person));
}

void SpielerDict::clear()
{
    m_index.clear();
    m_keys.clear();
    m_values.clear();
}
