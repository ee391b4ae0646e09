#pragma once

#include <QString>
#include <QStringList>

class SpielerObj;

// One stored person of one game as the analysis loads it for a game already stored and linked to the team.
// Cells 0 to 8 follow the cell order of a SIS-Handball report row, so the SIS-Handball row reader reads a stored
// person like a report row (with its stored-record flag set); cells 9 to 13 carry what only the database knows.
//
// The fields travel as a list of texts and are never joined into one text: a remark typed over several
// lines would otherwise shift every field after it. Whoever hands a record on says so explicitly (the stored-record
// flag); the number of cells never decides it, because a report row or line can have as many pieces.
struct SpielerDatensatz
{
    static constexpr qsizetype CellCount = 14;

    QString id;               // 0  tSpieler.id
    QString Trikot;           // 1  rSpielerSpiel.Trikot
    QString Name;             // 2  tSpieler.Name, without role prefix
    QString NameAlternative;  // 3  tSpieler.NameAlternative
    QString Tore;             // 4  field goals
    QString m7;               // 5  m7Gesamt "/" m7Verwandelt
    QString Verwarnung;       // 6
    QString ZweiMinuten;      // 7
    QString Disqualifikation; // 8
    QString Position;         // 9  seven flags "0"/"1": LA, RL, RM, RR, RA, KR, Tor
    QString Linkshaender;     // 10 "1" or "0"
    QString Bemerkung;        // 11
    QString posHaupt;         // 12
    QString Strafen;          // 13 rSpielerSpiel.Strafen, every penalty once as the storing run counted it

    // The cells in their fixed order.
    QStringList cells() const;
    // The record from its cells; missing cells are empty, further cells are ignored.
    static SpielerDatensatz fromCells(const QStringList& cells);

    // What only the stored record knows goes onto the person: positions (read through PositionOrNone),
    // left-handedness ("1" only), remark and main position, taken as they are.
    void applyTo(SpielerObj& person) const;

    // A positions text as read anywhere: seven characters "0" or "1", else "0000000" (no position), so a damaged
    // value can never light a wrong position.
    static QString PositionOrNone(const QString& text);
};
