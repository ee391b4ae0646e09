#pragma once

#include <QString>
#include <QStringList>

// One stored person's line of one game as the analysis loads it for a game already stored and linked to the team.
// Cells 0 to 8 follow the cell order of a SIS-Handball report row, so the SIS-Handball row reader reads a stored
// person like a report row (with its stored-record flag set); cell 9 carries what only the database knows of the
// line. What the file holds of the person himself (positions, remark, photo ...) is no part of a line: the run reads
// it once, for his season record (StoredPerson).
//
// The fields travel as a list of texts and are never joined into one text: a name with a separator in it would
// otherwise shift every field after it. Whoever hands a record on says so explicitly (the stored-record flag); the
// number of cells never decides it, because a report row or line can have as many pieces.
struct SpielerDatensatz
{
    static constexpr qsizetype CellCount = 10;

    QString id;     // 0  tSpieler.id
    QString Trikot; // 1  rSpielerSpiel.Trikot
    QString Name;   // 2  tSpieler.Name, without role prefix
    // 3  empty: the place of a report row's fourth cell, which no reader takes. The other name, like the positions,
    //    is the person's row's (StoredPerson), never a line's.
    QString Tore;             // 4  field goals
    QString m7;               // 5  m7Gesamt "/" m7Verwandelt
    QString Verwarnung;       // 6
    QString ZweiMinuten;      // 7
    QString Disqualifikation; // 8
    QString Strafen;          // 9  rSpielerSpiel.Strafen, every penalty once as the storing run counted it

    // The cells in their fixed order.
    QStringList cells() const;
    // The record from its cells; missing cells are empty, further cells are ignored.
    static SpielerDatensatz fromCells(const QStringList& cells);
};
