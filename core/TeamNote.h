#pragma once

#include "core/Result.h"

#include <QString>

class Database;

// The team note of the dossier, stored in the team's row at every change.
class TeamNote
{
public:
    // Writes `note` into the row `teamId` of tMannschaft, one statement in autocommit. A database failure gives the
    // user's sentence for it (Database::changeNotStored); a team whose row is gone, so that nothing was stored, is
    // Failure::Missing with the same sentence for that (Database::rowGone).
    static Result<void> store(Database& db, qint64 teamId, const QString& note);
};
