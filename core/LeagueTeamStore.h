#pragma once

#include "core/MannschaftObj.h"

#include <QString>
#include <QStringList>

class Database;

// The league's teams of a team being registered: one tMannschaft row per team of the game list, and the own
// team's standing in its row and per matchday. Window-free; failures come back as the user's texts.
class LeagueTeamStore
{
public:
    struct StoreResult
    {
        bool ok = false;      // false: a league team could not be looked up or stored; the rest were not tried
        QStringList messages; // the user's messages, in order; a failed standing leaves ok true but says so here
    };

    explicit LeagueTeamStore(Database& db);

    // Stores a row for every name of `team.Alle` unless one with the same league, name, season and portal exists.
    // The row of `own` (without regard to letter case) gets the team key; its id goes to `team.idMeineMannschaft`,
    // a stored note to `team.Bemerkung`, and its standing is written as storeStanding does.
    StoreResult storeTeams(MannschaftObj& team, const QString& own);

    // Writes the standing of `team` into its tMannschaft row (`team.idMeineMannschaft`) and, once per matchday,
    // into rMannschaftSpieltag. Empty text when stored, else the message of the step that failed (later steps are
    // not tried).
    QString storeStanding(const MannschaftObj& team);

private:
    Database& m_db;
};
