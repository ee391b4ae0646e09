#include "import/SpielerDatensatz.h"

QStringList SpielerDatensatz::cells() const
{
    return {id, Trikot, Name, NameAlternative, Tore, m7, Verwarnung, ZweiMinuten, Disqualifikation, Strafen};
}

SpielerDatensatz SpielerDatensatz::fromCells(const QStringList& cells)
{
    const auto at = [&cells](qsizetype i) { return i < cells.size() ? cells.at(i) : QString(); };
    SpielerDatensatz record;
    record.id = at(0);
    record.Trikot = at(1);
    record.Name = at(2);
    record.NameAlternative = at(3);
    record.Tore = at(4);
    record.m7 = at(5);
    record.Verwarnung = at(6);
    record.ZweiMinuten = at(7);
    record.Disqualifikation = at(8);
    record.Strafen = at(9);
    return record;
}

QString SpielerDatensatz::PositionOrNone(const QString& text)
{
    if (text.size() != 7)
        return QStringLiteral("0000000");
    for (const QChar c : text) {
        if (c != u'0' && c != u'1')
            return QStringLiteral("0000000");
    }
    return text;
}
