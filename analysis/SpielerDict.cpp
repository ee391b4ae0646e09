#include "analysis/SpielerDict.h"

SpielerPtr SpielerDict::value(const QString& key) const
{
    const auto it = m_index.constFind(key.toCaseFolded());
    return it == m_index.constEnd() ? nullptr : m_values.at(*it);
}

bool SpielerDict::contains(const QString& key) const
{
    return m_index.contains(key.toCaseFolded());
}

void SpielerDict::insert(const QString& key, SpielerPtr person)
{
    const QString folded = key.toCaseFolded();
    const auto it = m_index.constFind(folded);
    if (it != m_index.constEnd()) {
        m_values[*it] = std::move(person);
        return;
    }
    m_index.insert(folded, m_values.size());
    m_keys.append(key);
    m_values.append(std::move(person));
}

void SpielerDict::clear()
{
    m_index.clear();
    m_keys.clear();
    m_values.clear();
}
