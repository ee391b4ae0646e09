#pragma once

#include <QString>

// A game as the user knows it from the team page's game list: its date and its opponent, read from the list's row
// that links the game's report. Used to name a game whose report could not be read, when all the run has of it is
// its portal key.
namespace GameListRow {

struct Entry
{
    QString date;     // as the list writes it ("24.11.2024"); empty when the row has none
    QString opponent; // the other team of the row; empty when it cannot be told
};

// The row of `teamPage` that holds the game key `key` as a whole number (in its report link), its cells read as
// text; the own team is the cell most like `ownTeam` (its short name `ownShort` when set, as the home/away decision
// takes it), and the opponent is its neighbour cell that names a team. Empty when the page has no such row.
Entry find(const QString& teamPage, const QString& key, const QString& ownTeam, const QString& ownShort);

// "Spiel am " + date + " gegen " + opponent, either part left out when it is not known; "Spiel " + key when neither
// is.
QString describe(const Entry& entry, const QString& key);

} // namespace GameListRow
