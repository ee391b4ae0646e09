#pragma once

#include "analysis/AnalysisResults.h"
#include "analysis/TeamFigures.h"

#include <QString>

// The texts of the team window's statistics and end-of-run messages after a run, worked out from the run's results
// alone. The player and officials lists are not made here: they show the season records themselves (TeamResults).
struct ResultTexts
{
    // The rows "Heim", "Auswärts", "Gesamt"; set only when the run succeeded.
    SeasonStatistics statistics;
    QString lblStatistik;
    bool showStatistik = false; // the run succeeded: label and table are filled and shown
    QString errorText;          // the run's error text, shown in one message box instead of the statistics
    // After a run that went on past reports it could not read: one message naming those games, shown after the
    // statistics. Empty when every report was read.
    QString notice;
};

// The home/away statistics, the count of officials and players, and the messages of the run's end from the run's
// season records and games.
ResultTexts SpielAufbereitung(const AnalysisResults& results);

// Pieces, shared with the team window's player list (TeamResults) and public for the tests of the edge cases.
namespace ResultText {
// A quotient rounded to the nearest whole number, a half rounded up; 0 for a denominator of 0.
qint64 rounded(double numerator, double denominator);
// The most frequent jersey number of a jersey list ("7,7,,7"), the smallest among equally frequent ones; 0 for none.
qint64 shownJersey(const QString& trikot);
} // namespace ResultText
