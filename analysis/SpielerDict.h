#pragma once

#include "core/SpielerObj.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// The season records of one run by person key ("S|" or "O|" and the name). Two keys that differ only in letter case
// or in blanks are one person, under the key first inserted. The records come back in the order in which the run
// first met each person, so the lists show the persons in report order before the user sorts them.
class SpielerDict
{
public:
    // The record under key, or none.
    SpielerPtr value(const QString& key) const;
    bool contains(const QString& key) const;
    // Puts person under key; a key already there keeps its place and gets the new record.
    void insert(const QString& key, SpielerPtr person);

    // Records and keys in the order first inserted.
    const QList<SpielerPtr>& values() const { return m_values; }
    const QStringList& keys() const { return m_keys; }
    qsizetype size() const { return m_values.size(); }
    bool isEmpty() const { return m_values.isEmpty(); }
    void clear();

private:
    QHash<QString, qsizetype> m_index; // PersonKey of the key ("S|" or "O|" and the name) -> place
    QStringList m_keys;
    QList<SpielerPtr> m_values;
};
