#pragma once

#include "analysis/SpielerDict.h"
#include "core/SpielObj.h"

#include <QList>
#include <QString>

// What one analysis run leaves behind, handed to the window only after the worker thread has ended.
struct AnalysisResults
{
    QList<SpielPtr> arrSpiele;        // the games in game order; index = game index of the per-game logs
    SpielerDict dSpieler;             // season record of every person met
    QList<double> arrResult;          // per game: 1 won, -1 lost, 0 drawn
    QList<double> arrDiff;            // per game: own goals minus the opponent's
    QList<qint64> arrSpielAnzSpieler; // players per game, for games with at least one player
    QString ErrorMsg;                 // empty: the run succeeded
    // The games whose report could not be read, one line each, named by date and opponent from the team page's
    // game list ("Spiel am 24.11.2024 gegen HSG Altdorf: keine Seite"; "Spiel 3300002: keine Seite" when the list
    // does not give them), in game order. They are neither stored nor linked, so the next run reads them again; the
    // run went on without them.
    QStringList unreadReports;
    bool cancelled = false; // the run was cancelled; its results are incomplete
};
