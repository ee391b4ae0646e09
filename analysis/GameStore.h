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
// each game, on the connection it is given. Every step returns its result with the run's error text for a failure
// ("Datenbankfehler..." naming the step) and an empty text on success; it shows nothing and decides nothing about the
// run. Every value is bound.
class GameStore
{
public:
    // The result type every layer below the windows shares.
    template <typename T> using Result = ::Result<T>;

    // `team`: the run's snapshot of the team (idMeineMannschaft, idSportsystem, Liga, Saison).
    GameStore(Database& db, const MannschaftObj& team);

    // The stored person records of the team's lines of a game.
    Result<QList<SpielerDatensatz>> DBLoadSpieler(qint64 idSpiel) const;
    // Gives the person its tSpieler row (the season record's of the same key, else a new one) and the game its line
    // for that person, unless it has one. `season` is the run's season records so far.
    QString DBSaveSpieler(SpielerObj& person, qint64 idSpiel, const SpielerDict& season);
    // The stored game of the key `game.lkLiveticker` on the team's portal, filled into game; game stays as it was
    // when there is none.
    QString DBLoadSpiel(SpielObj& game) const;
    // Stores a new game and gives it its id.
    QString DBSaveSpiel(SpielObj& game);
    // Links the game to the team, unless it is linked already.
    QString DBUpdateSpiel(const SpielObj& game);
    // Whether the game is linked to the team.
    Result<bool> DBLoadSpielMannschaft(qint64 idSpiel) const;
    // The keys of every game linked to the team, in the order stored, each once.
    Result<QStringList> DBLoadSpielAlle() const;

private:
    Database& m_db;
    const MannschaftObj& m_team;
};
