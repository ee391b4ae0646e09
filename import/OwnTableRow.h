#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Which row of a league table is the analysed team's. The portals' tables give every row the team's key in its
// link, as the team's own address does: where a row carries the team's key it is the team's row, whatever its name.
// Only where no row carries it do the names decide, and only where they do not is the user asked, with a proposal
// that fits by the same rule as the report check (TeamNameFit: initials, letters in order, a town cut short, the
// team's number first) and never a row another team of the game list stands for.
namespace OwnTableRow {

struct Row
{
    QString name; // as the table writes it
    QString key;  // the team key of the row's link (PortalAddress::teamKey); empty when it has none
};

enum class Found
{
    None,  // neither the key nor the names tell: the user is asked
    ByKey, // the row carries the team's key
    ByName // no row carries the key; the row bears the name the user chose it by before, names the team as the game
           // list does, or holds that name
};

struct Pick
{
    qsizetype row = -1;
    Found by = Found::None;
};

// The team's row of `rows`: the first that carries `ownKey` (when not empty); where none does, the first named
// `keptName` (the table's name of the team as its record keeps it from an earlier opening, when not empty), else the
// first named `ownName` (both without regard to letter case), else the first whose name holds `ownName` and that no
// other team of the game list (`listTeams`, the distinct names of the team's game list, the team's own among them)
// stands for.
Pick find(const QList<Row>& rows, const QString& ownKey, const QString& keptName, const QString& ownName,
          const QStringList& listTeams);

// The row to propose for the team called `ownName` in its game list, -1 when none fits clearly: the row whose name
// the team's name fits best, a team's number first, strictly better than any other row, and strictly better than
// the name of any other team of the game list fits that row; and the team's name must keep most of its letters in
// it (a short form keeps them all).
qsizetype guess(const QList<Row>& rows, const QString& ownName, const QStringList& listTeams);

// Whether a table row named `rowName` stands for another team of the game list than `ownName`: it bears that
// team's name, or that team's name fits it strictly better than the team's own, a team's number first.
bool namesOpponent(const QString& rowName, const QString& ownName, const QStringList& listTeams);

} // namespace OwnTableRow
