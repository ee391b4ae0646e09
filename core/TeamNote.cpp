#include "core/TeamNote.h"

#include "core/Database.h"

Result<void> TeamNote::store(Database& db, qint64 teamId, const QString& note)
{
    Statement update = db.prepare(QStringLiteral("UPDATE `tMannschaft` SET `Bemerkung`=? WHERE id=?"));
    if (update.isValid()) {
        update.bind(1, note);
        update.bind(2, teamId);
    }
    const bool done = update.isValid() && update.exec();
    if (!done)
        return Failed{db.changeNotStored()};
    // Without this check a team whose row is gone would have its note typed into nothing while the help tag
    // promises that every input is stored.
    if (db.changes() == 0)
        return Failed{Database::changeNotStored(Database::rowGone(QStringLiteral("Die Mannschaft"))), Failure::Missing};
    return {};
}
