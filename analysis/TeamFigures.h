#pragma once

#include <QString>

// The figures the team window shows beside its lists, each as the text shown and under its name, so the window, the
// dossier and its export read them by name rather than by a column's place.

// The team's row of the league table: the team window's second header list.
struct TableFigures
{
    QString games;        // "Spiele"
    QString wonDrawnLost; // "G/U/V"
    QString goals;        // "Tore (Diff)": "439:418 (21)"
    QString points;       // "Punkte"
    QString place;        // "Tabellenplatz"
};

// The run's figures of one side (home games, away games, all games): a row of the statistics table.
struct SideFigures
{
    QString players; // players per game: "13"
    QString goals;   // goals per game, own and the opponent's: "29:26"
    QString won;     // games won of games played: "6/9 (67%)"
};

// The statistics table's rows "Heim", "Auswärts", "Gesamt".
struct SeasonStatistics
{
    SideFigures home;
    SideFigures away;
    SideFigures total;
};
