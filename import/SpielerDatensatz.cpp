/*
 * Converts a stored line to and from its fixed ten-cell list, which is read like a report row.
 */
#include "import/SpielerDatensatz.h"

QStringList SpielerDatensatz::cells() const
{
    // Cell 3 stays empty so the later cells keep their report-row positions.
    return {id, Trikot, Name, QString(), Tore, m7, Verwarnung, ZweiMinuten, Disqualifikation, Strafen};
}

SpielerDatensatz SpielerDatensatz::fromCells(const QStringList& cells)
{
    // A short list gives empty text past its end.
    const auto at = [&cells](qsizetype i) { return i < cells.size() ? cells.at(i) : QString(); };
    SpielerDatensatz record;
    record.id = at(0);
    record.Trikot = at(1);
    record.Name = at(2);
    record.Tore = at(4);
    record.m7 = at(5);
    record.Verwarnung = at(6);
    record.ZweiMinuten = at(7);
    record.Disqualifikation = at(8);
    record.Strafen = at(9);
    return record;
}
