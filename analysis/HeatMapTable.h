#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// The heat map's figures: text keys (position codes, "Unbekannt", "m7Gesamt", "m7Verwandelt", or player names) with
// whole numbers, a player's key also with his tSpieler id. Keys keep the order in which they were first put in, since
// the drawing and the players sheet follow it; two keys that differ only in letter case are one key.
class HeatMapTable
{
public:
    // Puts value under key; a key already there keeps its place and gets the new value.
    void insert(const QString& key, qint64 value);
    // The same for a player's name, which also takes his tSpieler id: the players sheet finds his record by it.
    void insert(const QString& key, qint64 value, qint64 id);
    void remove(const QString& key);
    bool contains(const QString& key) const;
    // The value under key, 0 when there is none.
    qint64 value(const QString& key) const;

    // Keys as first written, in insertion order.
    const QStringList& keys() const { return m_keys; }
    qint64 valueAt(qsizetype index) const { return m_values.at(index); }
    // The tSpieler id of the player under the key at `index`; 0 for a key that names no player.
    qint64 idAt(qsizetype index) const { return m_ids.at(index); }
    qsizetype size() const { return m_keys.size(); }
    bool isEmpty() const { return m_keys.isEmpty(); }

    // The position whose players a players map holds ("Unbekannt" for those without one); empty for the position
    // map. The players sheet reads it for its headline and then clears it.
    QString pos;

    friend bool operator==(const HeatMapTable& a, const HeatMapTable& b)
    {
        return a.m_keys == b.m_keys && a.m_values == b.m_values && a.m_ids == b.m_ids && a.pos == b.pos;
    }

private:
    qsizetype indexOf(const QString& key) const;

    QHash<QString, qsizetype> m_index; // case-folded key -> place
    QStringList m_keys;
    QList<qint64> m_values;
    QList<qint64> m_ids;
};
