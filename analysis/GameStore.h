#pragma once

#include "core/MannschaftObj.h"
#include "core/Result.h"
#include "core/SpielObj.h"
#include "core/SpielerObj.h"
#include "import/SpielerDatensatz.h"

#include <QList>
#include <QString>
#include <QStringList>

class Database;
class SpielerDict;

// The database steps of the analysis run: reading and storing a team's games, their persons and the team's link to
// each game, on the connection it is given. Every step returns its Result, with the run's error text for a failure
// ("Datenbankfehler..." naming the step); it shows nothing and decides nothing about the run. Every value is bound.
class GameStore
{
public:
    // `team`: the run's snapshot of the team (idMeineMannschaft, idSportsystem, Liga, Saison).
    GameStore(Database& db, const MannschaftObj& team);

    // The stored person records of the team's lines of a game.
    Result<QList<SpielerDatensatz>> DBLoadSpieler(qint64 idSpiel) const;
    // Gives the person its tSpieler row (the season record's of the same key, else the team's stored row of the same
    // role and person key, else a new one) and the game its line for that person, unless it has one. `season` is the
    // run's season records so far.
    Result<void> DBSaveSpieler(SpielerObj& person, qint64 idSpiel, const SpielerDict& season);
    // The stored game of the key `game.lkLiveticker` on the team's portal, filled into game; game stays as it was
    // when there is none.
    Result<void> DBLoadSpiel(SpielObj& game) const;
    // Stores a new game and gives it its id.
    Result<void> DBSaveSpiel(SpielObj& game);
    // Links the game to the team, unless it is linked already.
    Result<void> DBUpdateSpiel(const SpielObj& game);
    // The team's link to a game: whether there is one, and the side it stored.
    struct Link
    {
        bool linked = false;
        // "Heimspiel" or "Auswärts" as the link stored it when the game's persons were read; empty when it holds
        // neither.
        QString HeimAus;
    };
    Result<Link> DBLoadSpielMannschaft(qint64 idSpiel) const;
    // The keys of every game linked to the team, in the order stored, each once.
    Result<QStringList> DBLoadSpielAlle() const;

private:
    Database& m_db;
    const MannschaftObj& m_team;
};
