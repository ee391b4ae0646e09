#pragma once

#include "core/SpielObj.h"

#include <QList>
#include <QString>
#include <QStringList>

// The rows of the player window's games list: every game of the season in game order, and the player's goals and
// 7-metre throws in the games his season log names.
struct PlayerGameRow
{
    enum class Outcome
    {
        None,
        Won,
        Lost,
        Drawn
    };

    QStringList cells; // "Datum", "Gegner", "H/A", "Ergebnis", "Tore", "7m"
    QString lkLiveticker;
    Outcome outcome = Outcome::None;
};

// One row per game of `games`; the entries of `log` (the person's SpielBeteiligungTore, "index-goals-taken/scored"
// joined by "|") fill the last two cells of the row of the game whose index the entry carries. Entries naming no
// game, and malformed ones, are shown nowhere.
QList<PlayerGameRow> PlayerGames(const QList<SpielPtr>& games, const QString& log);
