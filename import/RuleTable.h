#pragma once

#include <QList>
#include <QPair>
#include <QString>

// What a rule-set document becomes: "bezeichnung", "url", "eingrenzung", then one entry per extraction item, in
// document order. Read by key and by position.
class RuleTable
{
public:
    using Entry = QPair<QString, QString>;

    void append(const QString& key, const QString& value) { m_entries.append({key, value}); }
    // The first entry under key, or empty text.
    QString value(const QString& key) const;
    bool contains(const QString& key) const;
    qsizetype size() const { return m_entries.size(); }
    const Entry& at(qsizetype index) const { return m_entries.at(index); }
    const QList<Entry>& entries() const { return m_entries; }
    // The extraction items: every entry after the first three.
    QList<Entry> items() const { return m_entries.mid(3); }

private:
    QList<Entry> m_entries;
};
