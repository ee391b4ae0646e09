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
    QString home;     // the row's home and guest team as the list writes them, the home team first; both empty
    QString guest;    // when the opponent cannot be told
};

// The row of `teamPage` that holds the game key `key` as a whole number (in its report link), its cells read as
// text; the own team is the cell most like `ownTeam` (its short name `ownShort` when set, as the home/away decision
// takes it), and the opponent is its neighbour cell that names a team. Empty when the page has no such row.
Entry find(const QString& teamPage, const QString& key, const QString& ownTeam, const QString& ownShort);

// "Spiel am " + date + " gegen " + opponent, either part left out when it is not known; "Spiel " + key when neither
// is.
QString describe(const Entry& entry, const QString& key);

// Whether a report's two teams are the row's home and guest, in that order. A portal's list and its report name a
// team alike; each report team must be like its row team by MyFunctions::SimilarScore (either way round, so a
// longer or shorter spelling still counts) and more like it than like the other one, so a report of another game,
// or of this pairing with home and guest exchanged, is not taken for this game. An entry without teams cannot
// tell: every report is taken.
bool sameTeams(const Entry& entry, const QString& home, const QString& guest);

} // namespace GameListRow
