#pragma once

#include "analysis/AnalysisResults.h"
#include "core/Portal.h"

#include <QList>
#include <QString>
#include <QStringList>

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

} // namespace SeasonRows
