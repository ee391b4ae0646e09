#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTime>

// A game as the user knows it from the team page's game list: its date, its opponent and its number, read from the
// list's row that links the game's report. Used to name a game whose report could not be read, when all the run has
// of it is its portal key, and to tell whether a report that came for a key belongs to that game.
namespace GameListRow {

struct Entry
{
    QString date;     // "dd.MM.yyyy", from whatever form the list writes ("24.11.2024", "Sa, 08.09.18, 20:00h");
                      // empty when the row has none
    QString opponent; // the other team of the row; empty when it cannot be told
    QString home;     // the row's home and guest team as the list writes them, the home team first; both empty
    QString guest;    // when they cannot be told
    QString number;   // the game's number in its league where the list writes one (Handball4All's "Nr."), else empty
    QString time;     // "hh:mm", the time of day a cell before the teams gives ("20:00h", "19:30"); empty when none
};

// The row of `teamPage` that holds the game key `key` as a whole number (in its report link), its cells read as
// text. Home and guest stand on either side of a cell that holds only "-" (Handball4All); without one (SIS-Handball,
// nuLiga) they stand side by side, the home team first, and the other team is the own team's neighbour cell that
// names a team. In both layouts the own team is the cell that fits the better of its two names, `ownTeam` (as the
// game list writes it) and `ownShort` (as the table does, where it differs), by one rule: the name itself, then a
// team's number that agrees, then the name fit (`TeamNameFit`). The number is a cell of digits alone, no link, before
// the home team. Empty when the page has no such row.
Entry find(const QString& teamPage, const QString& key, const QString& ownTeam, const QString& ownShort);

// Every game row of the list on `teamPage`, read as `find` reads one: each row with a date and two teams, whether it
// links a report or not.
QList<Entry> rows(const QString& teamPage, const QString& ownTeam, const QString& ownShort);

// "Spiel am " + date + " gegen " + opponent, either part left out when it is not known; "Spiel " + key when neither
// is.
QString describe(const Entry& entry, const QString& key);

// What a match report prints of its game; empty where it prints nothing.
struct Printed
{
    QString home;
    QString guest;
    QString number; // the game's number (the Handball4All report's "Spiel Nr.")
    QString date;   // in any form the list's dates take, or "yyyy-MM-dd"
};

// Where the analysed team stands in a game's report: as the home team, as the guest, or untold (the list's row does
// not say which of its teams is the analysed one).
enum class Side
{
    Untold,
    Home,
    Guest,
};

// Whether a report belongs to a game, and on which side of it the analysed team stands.
struct Verdict
{
    bool belongs = false;
    Side side = Side::Untold; // the side of the row the report was held against; untold where the row gives none
};

// Whether a report that printed `printed` belongs to the game of `row`, one of the rows of `list` (the game list it
// stands in), decided by what the portal prints, the names last, and the analysed team's side in it:
// - where the row and the report both give the game's number, they are equal;
// - where both give a date, it is the same day;
// - the teams: a team's number (a standalone 2, II, 3, III ...; none is the first team; a four-digit founding year is
//   no number) is the same in the row and in the report, on both sides; and no row fits the report's two teams, in
//   order, strictly better than this one, nor this row with its sides exchanged (the return game). How well a list's
//   name fits a report's name is how much of the one stands, in order, in the other, as a short form of a name
//   keeps letters of the long one ("SG Könd/Tening" of "SG Köndringen/Teningen") or its initials ("NSU" of
//   "Neckarsulmer Sport-Union"): first how much of the shorter one, so a short form fits better than a name with
//   letters the other lacks ("SG Ka/St" better than "TSG Steinbach" for "SG Kappelwindeck/Steinbach"), then how much
//   of the longer one. No likeness counts as too low by itself: a list and its reports may write a team in very
//   different forms.
// - each of the report's two names stands for the team of the list it fits best (first how much of the shorter
//   name stands in the longer one, then a team's number that agrees, then how much of the longer one is covered;
//   none where two teams fit alike), the analysed team under `ownNames` (its name and short name as its record holds
//   them), never under the cell the row's reader took for it: the report's home team is the row's home team, its
//   guest the row's guest, two teams, and the analysed team one of them, on the side the row gives it. A report that
//   does not name the analysed team ("X – opponent" for "team – opponent"), names one team on both sides, names the
//   analysed team on the wrong side, or names teams of another league that agree only in their numbers, does not
//   belong, whether or not the row tells the side: stored, it would count another club's persons as the team's own
//   and a home win as an away loss.
// A report that names no teams does not belong; a row whose teams cannot be told leaves the teams undecided. The side
// of a report that belongs is the row's: the one it was checked on, so the run reads the team's persons, the
// opponent and the result from the side it checked.
Verdict judge(const Entry& row, const QList<Entry>& list, const Printed& printed, const QStringList& ownNames);

// The time of day a text names: "20:00", "20:00h", "Sa, 08.09.18, 20:00h"; an invalid time when it names none.
QTime timeOf(const QString& text);

// The day a text names: "26.01.19", "Sa, 26.01.19, 20:00h", "26.01.2019" or "2019-01-26" (a two-digit year in this
// century); an invalid date when it names none.
QDate dayOf(const QString& text);

} // namespace GameListRow
