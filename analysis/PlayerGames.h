#pragma once

#include "core/SpielObj.h"

#include <QList>
#include <QString>

// A row of the player window's games list: one game of the season, and the player's goals and 7-metre throws in it
// as his season log gives them.
struct PlayerGameRow
{
    enum class Outcome
    {
        None,
        Won,
        Lost,
        Drawn
    };

    SpielPtr game;  // never null
    QString goals;  // "3"; empty when the log names no entry for the game
    QString sevens; // taken and scored, "2/1"; empty likewise

    // The game's outcome for the team; none for a game without one yet.
    Outcome outcome() const;
};

// One row per game of `games`, in game order; the entries of `log` (the person's SpielBeteiligungTore,
// "index-goals-taken/scored" joined by "|") fill goals and throws of the row of the game whose index the entry
// carries. Entries naming no game, and malformed ones, are shown nowhere.
QList<PlayerGameRow> PlayerGames(const QList<SpielPtr>& games, const QString& log);
