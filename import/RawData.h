#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// Reading the rule engine's result text (RawData): blocks of "Name: value" lines, one block per round, each ended by
// a line "---". The one place that knows this layout; the import, the report cutter and the game keys read through
// it.
namespace RawData {

// The blocks in page order: the text split at every "---", so the piece after the last separator (normally empty)
// is the last element.
QStringList blocks(const QString& raw);
// The text before the first "---"; the whole text when it has none.
QString firstBlock(const QString& raw);
// The text with every "name: " taken out: the values of a one-item rule set, still between their separators.
QString withoutName(const QString& raw, const QString& name);

// One block of RawData, read by item name: a line that begins with an item name of the rule set and ": " starts
// that item, every other line continues the item before it (a value may span lines, such as a table row's cells).
class Block
{
public:
    Block(const QString& text, const QStringList& names)
    {
        for (const QString& line : text.split(u'\n')) {
            bool started = false;
            for (const QString& name : names) {
                const QString prefix = name + QStringLiteral(": ");
                if (line.startsWith(prefix)) {
                    m_items.append({name, {line.mid(prefix.size())}});
                    started = true;
                    break;
                }
            }
            if (!started && !m_items.isEmpty())
                m_items.last().second.append(line);
        }
    }

    // The lines of the first item of that name: its value's first line, then the lines that continue it.
    QStringList lines(const QString& name) const
    {
        for (const auto& item : m_items) {
            if (item.first == name)
                return item.second;
        }
        return {};
    }
    // The first line of the item's value, trimmed; empty text when the block has no such item.
    QString value(const QString& name) const
    {
        const QStringList found = lines(name);
        return found.isEmpty() ? QString() : found.first().trimmed();
    }

private:
    QList<QPair<QString, QStringList>> m_items;
};

} // namespace RawData
