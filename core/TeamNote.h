#pragma once

#include <QString>

class Database;

// The team note of the dossier, stored in the team's row at every change.
class TeamNote
{
public:
    enum class Status
    {
        Stored,
        Missing, // no row with that id: nothing was stored
        Failed   // a database error; `message` is the user's sentence for it
    };

    struct Result
    {
        Status status = Status::Failed;
        QString message;
    };

    // Writes `note` into the row `teamId` of tMannschaft, one statement in autocommit.
    static Result store(Database& db, qint64 teamId, const QString& note);
};
