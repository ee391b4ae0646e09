#pragma once

#include "analysis/AnalysisResults.h"
#include "analysis/TeamFigures.h"
#include "core/Portal.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <Qt>

class Database;
class QAbstractItemModel;

class TeamResults;

// Season records as a run leaves them, and the team window's lists as they show them, for the tests of the lists
// and of what a run gives.
namespace SeasonRows {

// A player's season record: key "S|" + name, one game, every other figure zero, no positions.
SpielerPtr player(qint64 id, const QString& name);
// An official's season record: key "O|" + name, one game.
SpielerPtr official(qint64 id, const QString& name);
// A run's results holding `people` in this order.
AnalysisResults of(const QList<SpielerPtr>& people);

// The two lists of the team window of a team of `portal` after a run with `results`, every cell as shown, in the
// order of the run.
struct Shown
{
    QList<QStringList> players;
    QList<qint64> tags; // the players' tSpieler ids, row by row
    QList<QStringList> officials;
};
Shown shown(const AnalysisResults& results, Portal portal);

// Every row of a list's model as its cells show them, and its headings (under `role`: the widths, for one).
QList<QStringList> rows(const QAbstractItemModel& model);
QStringList headings(const QAbstractItemModel& model, int role = Qt::DisplayRole);

// The team window's statistics table showing `figures`: the figure cells of its rows "Heim", "Auswärts" and
// "Gesamt", without the rows' names.
QList<QStringList> statistics(const SeasonStatistics& figures);

// The season record of the player whose row of `results` shows the name `name`, or none.
SpielerPtr recordNamed(const TeamResults& results, const QString& name);

// Every stored game line of the persons of team `team`, each as "role | person key | game key | jersey | figures",
// sorted: the season as the file holds it, whatever order it was read in. A person by his key, not his spelling: a
// name spelt two ways is stored as it was first met.
QStringList storedLines(Database& db, qint64 team);
// How many persons (tSpieler rows) the file holds for team `team`; -1 when it cannot tell.
qint64 storedPersons(Database& db, qint64 team);
// What the file holds in `column` of the player row named `name`, as text; invalid where there is no such row or the
// column holds NULL.
QVariant storedPlayerColumn(Database& db, const QString& column, const QString& name);

} // namespace SeasonRows
