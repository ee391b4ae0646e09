#include "core/TeamNote.h"

#include "core/Database.h"

TeamNote::Result TeamNote::store(Database& db, qint64 teamId, const QString& note)
{
    Result result;
    Statement update = db.prepare(QStringLiteral("UPDATE `tMannschaft` SET `Bemerkung`=? WHERE id=?"));
    if (update.isValid()) {
        update.bind(1, note);
        update.bind(2, teamId);
    }
    const bool done = update.isValid() && update.exec();
    if (!done) {
        result.message = db.changeNotStored();
        return result;
    }
    // Without this check a team whose row is gone would have its note typed into nothing while the help tag
    // promises that every input is stored.
    result.status = db.changes() > 0 ? Status::Stored : Status::Missing;
    return result;
}
