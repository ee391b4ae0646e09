#include "core/DBUpdate.h"

#include "core/Database.h"
#include "core/PersonRows.h"
#include "core/Transaction.h"

namespace {

QList<DBUpdate::Entry> sqlEntries(const QStringList& scripts)
{
    QList<DBUpdate::Entry> entries;
    for (const QString& script : scripts)
        entries.append({script, {}});
    return entries;
}

} // namespace

DBUpdate::DBUpdate(Database& db) : DBUpdate(db, defaultEntries()) {}

DBUpdate::DBUpdate(Database& db, QList<Entry> entries) : m_db(db), m_entries(std::move(entries)) {}

DBUpdate::DBUpdate(Database& db, const QStringList& entries) : DBUpdate(db, sqlEntries(entries)) {}

QList<DBUpdate::Entry> DBUpdate::defaultEntries()
{
    QList<Entry> entries = sqlEntries(
        {QStringLiteral("ALTER TABLE `tSpieler` ADD COLUMN `NameAlternative` text;"),
         // The lookups the analysis makes for every game and every person in it; without them each one reads
         // its whole table, and registering one more team gets slower with every team stored.
         QStringLiteral("CREATE INDEX `ixSpielerSpielSpiel` ON `rSpielerSpiel` (`idSpiel`, `idSpieler`);"
                        "CREATE INDEX `ixSpielLiveticker` ON `tSpiel` (`lkLiveticker`, `idSportsystem`);"
                        "CREATE INDEX `ixSpielMannschaftSpiel` ON `rSpielMannschaft` (`idSpiel`, `idMannschaft`);"),
         // Every penalty once beside the three counters: the counters alone cannot tell one warning, one
         // suspension and one disqualification from one penalty that a portal naming no kinds counts in each of
         // them. A line stored before gets the figure it has always been read as (equal counters one penalty in
         // each, else their sum), so the file shows what it showed.
         QStringLiteral(
             "ALTER TABLE `rSpielerSpiel` ADD COLUMN `Strafen` Integer;"
             "UPDATE `rSpielerSpiel` SET `Strafen` = CASE WHEN IFNULL(`Verwarnung`, 0) = IFNULL(`ZweiMinuten`, 0) "
             "AND IFNULL(`ZweiMinuten`, 0) = IFNULL(`Disqualifikation`, 0) THEN IFNULL(`ZweiMinuten`, 0) ELSE "
             "IFNULL(`Verwarnung`, 0) + IFNULL(`ZweiMinuten`, 0) + IFNULL(`Disqualifikation`, 0) END;")});
    // One row per person of a team, kept by the file itself: earlier versions gave a person met first in a game read
    // at a later opening a second row, which hid what the user had noted on the first. Their rows are merged first.
    entries.append({QStringLiteral("CREATE UNIQUE INDEX `ixSpielerPerson` ON `tSpieler` (`idMannschaft`, `Rolle`, "
                                   "PersonKey(`Name`));"),
                    PersonRows::mergeSecondRows});
    // The time a game began, so the games of one day stand in the order they were played in, offline as online.
    // Games stored before have none and keep their order within their day.
    entries.append({QStringLiteral("ALTER TABLE `tSpiel` ADD COLUMN `Uhrzeit` Text;"), {}});
    // The team's name as its row of the league table writes it, where the game list writes it otherwise: the row
    // the user chose is found by it again where the table's rows carry no keys, and every opening knows the team by
    // both names. Teams stored before have none until their next opening online.
    entries.append({QStringLiteral("ALTER TABLE `tMannschaft` ADD COLUMN `MeineMannschaftShort` Text;"), {}});
    return entries;
}

void DBUpdate::Initialize()
{
    arrDBUpdate = m_entries;
}

Result<void> DBUpdate::Check()
{
    Initialize();
    if (arrDBUpdate.isEmpty())
        return {};

    qint64 version = 0;
    {
        Statement query = m_db.prepare(QStringLiteral("PRAGMA user_version"));
        if (!query.isValid() || (!query.next() && m_db.hasError()))
            return Failed{m_db.failure()};
        version = query.integer("user_version");
    }
    // A negative version is not ours to repair; a version beyond the list belongs to a newer program.
    if (version < 0)
        return {};
    // A file that cannot be changed cannot be brought up to date, and this version's statements would not read it.
    if (version < arrDBUpdate.size() && m_db.isReadOnly())
        return Failed{QStringLiteral("Diese Version von Kaderblick muss die Datendatei erst anpassen, kann sie aber "
                                     "nicht ändern:\n") +
                          m_db.readOnlyReason() +
                          QStringLiteral("\n\nKaderblick zeigt sie darum nicht. Ist die Datei wieder beschreibbar,\n"
                                         "passt Kaderblick sie beim nächsten Start an."),
                      Failure::Unwritable};

    while (version < arrDBUpdate.size()) {
        // One entry and its version number go in together, or neither does.
        Transaction transaction(m_db);
        if (const Result<void> begun = transaction.begin(Transaction::Mode::Deferred); !begun.ok())
            return begun;
        const Entry& entry = arrDBUpdate.at(qsizetype(version));
        QString error = entry.step ? entry.step(m_db).error : QString();
        const QStringList statements = entry.sql.split(u';', Qt::SkipEmptyParts);
        for (qsizetype i = 0; i < statements.size() && error.isEmpty(); ++i) {
            const QString statement = statements.at(i).trimmed();
            if (!statement.isEmpty() && !m_db.exec(statement))
                error = m_db.failure();
        }
        if (error.isEmpty() && !m_db.exec(QStringLiteral("PRAGMA user_version=") + QString::number(version + 1)))
            error = m_db.failure();
        if (error.isEmpty())
            error = transaction.commit().error;
        if (!error.isEmpty()) {
            // Taken back before returning, so the file is not held locked while the caller's message waits for the
            // user.
            transaction.rollback();
            return Failed{error};
        }
        ++version;
    }
    return {};
}
