#include "core/DBUpdate.h"

#include "core/Database.h"
#include "core/Dialogs.h"

DBUpdate::DBUpdate(Database& db) : DBUpdate(db, defaultEntries()) {}

DBUpdate::DBUpdate(Database& db, QStringList entries) : m_db(db), m_entries(std::move(entries)) {}

QStringList DBUpdate::defaultEntries()
{
    return {QStringLiteral("ALTER TABLE `tSpieler` ADD COLUMN `NameAlternative` text;"),
            // The lookups the analysis makes for every game and every person in it; without them each one reads
            // its whole table, and registering one more team gets slower with every team stored.
            QStringLiteral("CREATE INDEX `ixSpielerSpielSpiel` ON `rSpielerSpiel` (`idSpiel`, `idSpieler`);"
                           "CREATE INDEX `ixSpielLiveticker` ON `tSpiel` (`lkLiveticker`, `idSportsystem`);"
                           "CREATE INDEX `ixSpielMannschaftSpiel` ON `rSpielMannschaft` (`idSpiel`, `idMannschaft`);")};
}

void DBUpdate::Initialize()
{
    arrDBUpdate = m_entries;
}

bool DBUpdate::Check()
{
    Initialize();
    if (arrDBUpdate.isEmpty())
        return true;

    auto fail = [this] {
        Dialogs::message(QStringLiteral("Datenbankfehler: ") + m_db.lastError());
        return false;
    };

    qint64 version = 0;
    {
        Statement query = m_db.prepare(QStringLiteral("PRAGMA user_version"));
        if (!query.isValid() || (!query.next() && m_db.hasError()))
            return fail();
        version = query.integer("user_version");
    }
    // A negative version is not ours to repair; a version beyond the list belongs to a newer program.
    if (version < 0)
        return true;

    while (version < arrDBUpdate.size()) {
        if (!m_db.exec(QStringLiteral("BEGIN TRANSACTION")))
            return fail();
        bool ok = true;
        for (const QString& piece : arrDBUpdate.at(int(version)).split(u';')) {
            const QString statement = piece.trimmed();
            if (statement.isEmpty())
                continue;
            if (!m_db.exec(statement)) {
                ok = false;
                break;
            }
        }
        if (ok)
            ok = m_db.exec(QStringLiteral("PRAGMA user_version=") + QString::number(version + 1));
        if (ok)
            ok = m_db.exec(QStringLiteral("COMMIT"));
        if (!ok) {
            const QString message = m_db.lastError();
            m_db.exec(QStringLiteral("ROLLBACK"));
            Dialogs::message(QStringLiteral("Datenbankfehler: ") + message);
            return false;
        }
        ++version;
    }
    return true;
}
