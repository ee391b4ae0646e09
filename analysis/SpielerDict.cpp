#include "analysis/SpielerDict.h"

namespace {

// One person's key whatever its spelling's letter case and blanks: the live ticker's names are typed by hand, and
// one person comes as "STEPHANY, CHRISTIAN" and "Stephany, Christian", or "Murselji,Raif" and "Murselji, Raif".
QString folded(const QString& key)
{
    QString out;
    out.reserve(key.size());
    for (const QChar c : key.toCaseFolded()) {
        if (!c.isSpace())
            out += c;
    }
    return out;
}

} // namespace

SpielerPtr SpielerDict::value(const QString& key) const
{
    const auto it = m_index.constFind(folded(key));
    return it == m_index.constEnd() ? nullptr : m_values.at(*it);
}

bool SpielerDict::contains(const QString& key) const
{
    return m_index.contains(folded(key));
}

void SpielerDict::insert(const QString& key, SpielerPtr person)
{
    const QString foldedKey = folded(key);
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
