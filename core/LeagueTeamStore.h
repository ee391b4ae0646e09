#pragma once

#include "core/MannschaftObj.h"
#include "core/Result.h"

#include <QString>

class Database;

// The league's teams of a team being registered: one tMannschaft row per team of the game list, and the own
// team's standing in its row and per matchday. Window-free; failures come back as the user's texts.
class LeagueTeamStore
{
public:
    // What storing the league's teams did besides their rows.
    struct Stored
    {
        Result<void> standing; // the own team's standing; a failure here does not stop the other rows
    };

    explicit LeagueTeamStore(Database& db);

    // Whether two names of a league's teams name the same team: equal without regard to letter case. The one rule by
    // which storeTeams finds a team's row and the own team among the league's.
    static bool sameTeam(const QString& a, const QString& b);

    // Stores a row for every name of `team.Alle` unless one with the same league, season and portal and the same
    // name (sameTeam) exists. The row of `own` (sameTeam) gets the team key; its id goes to `team.idMeineMannschaft`,
    // a stored note to `team.Bemerkung`, and its standing is written as storeStanding does, with its own result in
    // the value. The rows go in together: a league team that cannot be looked up or stored, or rows that cannot be
    // committed, fail the step with the user's message (Failure::NotStored), none of its rows stays and the record
    // is left as it was.
    Result<Stored> storeTeams(MannschaftObj& team, const QString& own);

    // Writes the standing of `team` into its tMannschaft row (`team.idMeineMannschaft`), with its key and the name
    // its table row writes (`MeineMannschaftShort`, by which a later opening finds a chosen row again) and, once per
    // matchday,
    // into rMannschaftSpieltag, in one transaction: on a failure the message of the step that failed (later steps
    // are not tried; Failure::Missing where the team's row is gone), and the file keeps the standing it held before,
    // whole.
    Result<void> storeStanding(const MannschaftObj& team);

private:
    // The steps of storeStanding, on its transaction.
    Result<void> writeStanding(const MannschaftObj& team);

    Database& m_db;
};
