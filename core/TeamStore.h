#pragma once

#include "core/MannschaftObj.h"
#include "core/Result.h"

#include <QList>
#include <QString>

class Database;

// The registered teams as the team list shows them: listing with the search text, loading one team into a record,
// and deleting a team with everything that belongs to it. Window-free, so tests drive it without a screen.
class TeamStore
{
public:
    struct Row
    {
        qint64 id = 0;
        QString Saison;
        QString Mannschaft;
        QString Liga;
        QString SpieleGespielt;
        QString Punkte;
        QString Platz;
    };

    explicit TeamStore(Database& db);

    // The registered teams (team link set), in no particular order: the list orders them. A non-empty search text keeps
    // the teams whose season, name, league and place, joined, contain it (SQL LIKE: ASCII letters without regard to
    // case, "%" and "_" as wildcards).
    // A database failure gives the user's message.
    Result<QList<Row>> list(const QString& search) const;

    // The stored row of one team as a new record, ready to become the open team. A row that vanished between listing
    // and opening is Failure::Missing with its message; a database failure gives the user's message.
    Result<MannschaftPtr> load(qint64 id) const;

    // Deletes the team, its standings, game links, persons and their game lines, and the league's teams that no
    // registered team needs any more. All steps in one transaction: a failing step leaves everything as it was, and
    // its message names the step. The value says whether there was a team to delete (false: no row with that id,
    // nothing changed).
    Result<bool> deleteTeam(qint64 id);

private:
    Database& m_db;
};
