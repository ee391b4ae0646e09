/*
 * Tests TeamStore's team list with its search text, loading one team into a MannschaftObj, and
 * deleting a team together with its rows. Fixture opens a fresh data file and inserts team rows.
 * dump turns every row of the affected tables, sqlite_sequence included, into text so two states
 * compare whole. The delete is made to fail at each step in three ways: triggers that raise ABORT
 * or IGNORE, an SQLite authorizer (Refusal) that denies the n-th action on a table, and a commit
 * hook that vetoes the commit. Each failure case checks the error text, an unchanged dump and a
 * connection back in autocommit.
 */
#include "core/Database.h"
#include "core/TeamStore.h"
#include "support/TempDataHome.h"

#include <sqlcipher/sqlite3.h>

#include <QtTest>

namespace {

// home is declared before db. Members are destroyed in reverse order, so the database goes before
// the temporary home.
struct Fixture
{
    TempDataHome home;
    std::unique_ptr<Database> db;

    // db stays null if the file cannot be made. Tests check f.db before using it.
    Fixture() { db = TempDataHome::makeDataFile(); }

    // A null QVariant is bound as SQL NULL and any other value as text, so QVariant() and "" give
    // different rows. The columns after Punkte are constants, which the load test reads back.
    // Returns the new row's id.
    qint64 team(const QVariant& saison, const QVariant& name, const QVariant& liga, const QVariant& link,
                qint64 portal = 1, const QVariant& platz = QString("1/14"), const QVariant& spiele = QString("10"),
                const QVariant& punkte = QString("20"))
    {
        Statement insert = db->prepare("INSERT INTO `tMannschaft` (`Saison`, `Mannschaft`, `Liga`, `lkMannschaft`, "
                                       "`idSportsystem`, `Platz`, `SpieleGespielt`, `Punkte`, `SpieleGUV`, `Tore`, "
                                       "`ToreDiff`, `SaisonIsFinished`, `Bemerkung`) "
                                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, '7/1/2', '300:250', 50, 1, 'Notiz')");
        const QVariantList values{saison, name, liga, link};
        for (int i = 0; i < values.size(); ++i) {
            if (values[i].isNull())
                insert.bindNull(i + 1);
            else
                insert.bind(i + 1, values[i].toString());
        }
        insert.bind(5, portal);
        platz.isNull() ? insert.bindNull(6) : insert.bind(6, platz.toString());
        insert.bind(7, spiele.toString()).bind(8, punkte.toString());
        // team returns a value, so it cannot use QVERIFY. A failed insert stops the whole run
        // instead.
        if (!insert.exec())
            qFatal("insert failed: %s", qPrintable(db->lastError()));
        return db->lastInsertId();
    }

    void run(const QString& sql)
    {
        if (!db->exec(sql))
            qFatal("%s: %s", qPrintable(sql), qPrintable(db->lastError()));
    }

    // Every row of the tables a delete may touch, as text, so two states compare whole.
    QStringList dump()
    {
        QStringList rows;
        for (const char* table : {"tMannschaft", "rMannschaftSpieltag", "tSpiel", "rSpielMannschaft", "tSpieler",
                                  "rSpielerSpiel", "sqlite_sequence"}) {
            // ORDER BY 1, 2 sorts on the first two columns, so the dump does not depend on storage
            // order. NULL is written as the word NULL so it differs from an empty cell. Rows look
            // like "tSpieler: 1|Anna|…".
            Statement query = db->prepare(QString("SELECT * FROM `%1` ORDER BY 1, 2").arg(QLatin1String(table)));
            while (query.next()) {
                QStringList cells;
                for (int i = 0; i < query.columnCount(); ++i)
                    cells.append(query.isNull(i) ? "NULL" : query.text(i));
                rows.append(QLatin1String(table) + QString(": ") + cells.join('|'));
            }
        }
        return rows;
    }
};

// The names of the listed teams, sorted: the store lists them in no particular order, the team list orders them.
QStringList names(const Result<QList<TeamStore::Row>>& result)
{
    QStringList list;
    for (const TeamStore::Row& row : result.value)
        list.append(row.Mannschaft);
    list.sort();
    return list;
}

// Refuses one kind of action on one table at its n-th occurrence, for failures that no trigger can raise (reading,
// and the counter table of SQLite itself).
struct Refusal
{
    // An SQLite authorizer action code, such as SQLITE_READ or SQLITE_DELETE. 0 means no refusal.
    int action = 0;
    // Compared with the authorizer's first detail argument, which is the table name for reads and
    // deletes.
    QByteArray table;
    // Which matching call is denied, counted from 1. seen counts the matching calls so far.
    int occurrence = 1;
    int seen = 0;

    static int authorize(void* self, int action, const char* a, const char*, const char*, const char*)
    {
        auto* refusal = static_cast<Refusal*>(self);
        // Only the call that brings seen up to occurrence is denied. Later matches pass again.
        // SQLite asks while statements are prepared, so the count runs over prepared statements.
        if (action == refusal->action && a && refusal->table == a && ++refusal->seen == refusal->occurrence)
            return SQLITE_DENY;
        return SQLITE_OK;
    }
};

} // namespace

class TestTeamStore : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void search_data();
    void search();
    void listRowCarriesCellsAndId();
    void loadFillsRecord();
    void loadOfVanishedRow();
    void deleteRemovesExactlyTheTeamsRows();
    void failureAtEachStepChangesNothing_data();
    void failureAtEachStepChangesNothing();
    void deleteOfUnknownIdChangesNothing();
    void refusedCommitKeepsTheTeam();
};

void TestTeamStore::search_data()
{
    QTest::addColumn<QString>("search");
    QTest::addColumn<QStringList>("expected");

    const QStringList all{"HSG Äpfelbach", "SG Nord", "TV Grün", "tus Süd"};
    // The two "Unregistriert" teams have a NULL or empty link. They never show, not even for an
    // empty search.
    QTest::newRow("empty: all registered") << "" << all;
    // ASCII letters match regardless of case, but umlauts only match as stored: "süd" finds "tus
    // Süd", while "äpfel" misses "Äpfelbach".
    QTest::newRow("ASCII letters ignore case") << "TUS" << QStringList{"tus Süd"};
    QTest::newRow("upper-case umlaut does not find lower-case") << "süd" << QStringList{"tus Süd"};
    QTest::newRow("lower-case umlaut does not find upper-case") << "äpfel" << QStringList{};
    QTest::newRow("umlaut as stored") << "Äpfel" << QStringList{"HSG Äpfelbach"};
    // Name and league are searched as one joined text with no separator, so "GrünOber" spans "TV
    // Grün" and "Oberliga".
    QTest::newRow("spans name and league") << "GrünOber" << QStringList{"TV Grün"};
    // Search text is used as a LIKE pattern: % matches anything, and _ matches one character, so
    // "G_N" matches the "G N" of "SG Nord".
    QTest::newRow("percent is a wildcard") << "%" << all;
    QTest::newRow("underscore is a wildcard") << "G_N" << QStringList{"SG Nord"};
    QTest::newRow("one blank finds names with a blank") << " " << all;
    // Season and place are searched too: "2022" finds only the 2022/23 team, and "3/14" only TV
    // Grün.
    QTest::newRow("season") << "2022" << QStringList{"SG Nord"};
    QTest::newRow("place") << "3/14" << QStringList{"TV Grün"};
    // SG Nord has a NULL league and place, yet it is still found by its name.
    QTest::newRow("NULL league and place do not hide the name") << "Nord" << QStringList{"SG Nord"};
    QTest::newRow("unregistered team never listed") << "Unregistriert" << QStringList{};
    // A lone quote is bound as text: no error, no match.
    QTest::newRow("quote typed as text") << "'" << QStringList{};
}

void TestTeamStore::search()
{
    QFETCH(QString, search);
    QFETCH(QStringList, expected);
    Fixture f;
    QVERIFY(f.db);
    f.team("2023/24", "TV Grün", "Oberliga", "a", 1, "3/14");
    f.team("2023/24", "HSG Äpfelbach", "Landesliga", "b", 2, "5/12");
    // League and place are NULL here, and the team is on portal 3.
    f.team("2022/23", "SG Nord", QVariant(), "c", 3, QVariant());
    f.team("2023/24", "tus Süd", "Bezirksliga", "d");
    f.team("2023/24", "Unregistriert NULL", "Oberliga", QVariant());
    f.team("2023/24", "Unregistriert leer", "Oberliga", "");

    const Result<QList<TeamStore::Row>> result = TeamStore(*f.db).list(search);
    QVERIFY(result.ok());
    QCOMPARE(names(result), expected);
}

void TestTeamStore::listRowCarriesCellsAndId()
{
    Fixture f;
    const qint64 id = f.team("2023/24", "TV Grün", "Oberliga", "a", 1, "3/14", "11", "17");
    // An empty search lists every registered team, here just one.
    const Result<QList<TeamStore::Row>> result = TeamStore(*f.db).list({});
    QCOMPARE(result.value.size(), 1);
    const TeamStore::Row& row = result.value.first();
    QCOMPARE(row.id, id);
    QCOMPARE(QStringList({row.Saison, row.Mannschaft, row.Liga, row.SpieleGespielt, row.Punkte, row.Platz}),
             QStringList({"2023/24", "TV Grün", "Oberliga", "11", "17", "3/14"}));

    // With the table renamed, the list query fails. The error must begin with "Datenbankfehler: "
    // and name the missing table.
    f.run("ALTER TABLE `tMannschaft` RENAME TO `tWeg`");
    const Result<QList<TeamStore::Row>> failed = TeamStore(*f.db).list({});
    QVERIFY(!failed.ok());
    QVERIFY2(failed.error.startsWith("Datenbankfehler: ") && failed.error.contains("tMannschaft"),
             qPrintable(failed.error));
}

void TestTeamStore::loadFillsRecord()
{
    Fixture f;
    const qint64 id = f.team("2023/24", "TV Grün", "Oberliga", "Liga=123", 1, "3/14", "11", "17");
    const Result<MannschaftPtr> result = TeamStore(*f.db).load(id);
    QVERIFY(result.ok());
    const MannschaftObj& team = *result.value;
    QCOMPARE(team.idMeineMannschaft, id);
    QCOMPARE(team.MeineMannschaft, QString("TV Grün"));
    QCOMPARE(team.Liga, QString("Oberliga"));
    QCOMPARE(team.Saison, QString("2023/24"));
    QCOMPARE(team.Platz, QString("3/14"));
    QCOMPARE(team.Punkte, QString("17"));
    QCOMPARE(team.SpieleGespielt, QString("11"));
    QCOMPARE(team.SpieleGUV, QString("7/1/2"));
    QCOMPARE(team.Tore, QString("300:250"));
    QCOMPARE(team.ToreDiff, 50);
    QCOMPARE(team.SaisonIsFinished, true);
    QCOMPARE(team.lkMannschaft, QString("Liga=123"));
    QCOMPARE(team.idSportsystem, 1);
    QCOMPARE(team.Bemerkung, QString("Notiz"));
    // lkFull, the short name, Spieltag and Alle are not read from the row, so they keep their
    // empty defaults.
    QCOMPARE(team.lkFull, QString());
    QCOMPARE(team.MeineMannschaftShort, QString());
    QCOMPARE(team.Spieltag, 0);
    QVERIFY(team.Alle.isEmpty());

    f.run("ALTER TABLE `tMannschaft` RENAME TO `tWeg`");
    const Result<MannschaftPtr> failed = TeamStore(*f.db).load(id);
    // A database error counts as Said, not Missing, and its text names GetMannschaftObj.
    QVERIFY(failed.failedWith(Failure::Said));
    QCOMPARE(failed.error,
             "Datenbankfehler (GetMannschaftObj): Unerwarteter Fehler der Datenbank (no such table: tMannschaft).");
}

void TestTeamStore::loadOfVanishedRow()
{
    Fixture f;
    // No team was inserted, so id 42 does not exist. The load reports Missing and a null pointer.
    const Result<MannschaftPtr> result = TeamStore(*f.db).load(42);
    QVERIFY(result.failedWith(Failure::Missing));
    QCOMPARE(result.error, QString("Hoppla: Diese Mannschaft gibt es nicht mehr."));
    QVERIFY(!result.value);
}

namespace {

// Two registered teams of one league with standings, shared and own games, persons and game lines; the league's
// unregistered teams; the same league in another season and on another portal; a registered team elsewhere.
struct DeleteFixture : Fixture
{
    // Ids of the two registered teams of the league and of the registered team elsewhere. The
    // fresh file numbers the teams 1 to 8 in insert order, so a is 1.
    qint64 a = 0, b = 0, other = 0;

    DeleteFixture()
    {
        a = team("2023/24", "TV Grün", "Oberliga", "a");
        b = team("2023/24", "HSG Nord", "Oberliga", "b");
        // SG Süd (NULL link) and TSV Ost (empty link) are unregistered teams of the same season
        // and league. The delete of a takes them too, as rows 3 and 4.
        team("2023/24", "SG Süd", "Oberliga", QVariant());
        team("2023/24", "TSV Ost", "Oberliga", "");
        // Kept by the delete: the same name in another season, another portal (2), a league
        // written "oberliga" in lower case, and VfL Mitte in the Landesliga.
        team("2022/23", "TV Grün", "Oberliga", QVariant());
        team("2023/24", "TV West", "Oberliga", QVariant(), 2);
        team("2023/24", "TV West", "oberliga", QVariant());
        other = team("2023/24", "VfL Mitte", "Landesliga", "c");
        // a gets two standings rows, ids 1 and 2; b gets one, id 3.
        run(QString("INSERT INTO `rMannschaftSpieltag` (`idMannschaft`) VALUES (%1), (%1), (%2)").arg(a).arg(b));
        // Game 1 is a against b, shared with a team that stays. Game 2 is a against SG Süd.
        run("INSERT INTO `tSpiel` (`lkLiveticker`, `Heimmannschaft`, `Gastmannschaft`) VALUES "
            "('g1', 'TV Grün', 'HSG Nord'), ('g2', 'TV Grün', 'SG Süd')");
        // Links 1 (a, game 1), 2 (b, game 1) and 3 (a, game 2). The delete of a must take 1 and 3
        // and keep 2.
        run(QString("INSERT INTO `rSpielMannschaft` (`idMannschaft`, `idSpiel`, `HeimAus`) VALUES "
                    "(%1, 1, 0), (%2, 1, 1), (%1, 2, 0)")
                .arg(a)
                .arg(b));
        // Anna and Bert play for a and get ids 1 and 2. Cleo plays for b and gets id 3.
        run(QString("INSERT INTO `tSpieler` (`Name`, `idMannschaft`, `Rolle`, `Bemerkung`) VALUES "
                    "('Anna', %1, 'S', 'links'), ('Bert', %1, 'O', NULL), ('Cleo', %2, 'S', NULL)")
                .arg(a)
                .arg(b));
        run(QString("INSERT INTO `rSpielerSpiel` (`id`, `idSpieler`, `idSpiel`, `Tore`, `idMannschaft`) VALUES "
                    "(1, 1, 1, 5, %1), (2, 1, 2, 3, %1), (3, 3, 1, 4, %2)")
                .arg(a)
                .arg(b));
    }
};

} // namespace

void TestTeamStore::deleteRemovesExactlyTheTeamsRows()
{
    DeleteFixture f;
    // The expected state starts as the full dump. Exactly the rows the delete should take are then
    // removed from it.
    QStringList expected = f.dump();
    // Removes every row starting with the prefix and fails if none matched. A prefix that no
    // longer fits the fixture is caught instead of quietly expecting nothing.
    auto drop = [&](const QString& prefix) {
        const qsizetype before = expected.size();
        expected.removeIf([&](const QString& row) { return row.startsWith(prefix); });
        QVERIFY2(expected.size() < before, qPrintable(prefix));
    };
    // The trailing "|" ends the prefix at a whole cell, so id 1 cannot also match 10.
    drop(QString("tMannschaft: %1|2023/24|Oberliga|TV Grün|").arg(f.a));
    drop("tMannschaft: 3|2023/24|Oberliga|SG Süd|");
    drop("tMannschaft: 4|2023/24|Oberliga|TSV Ost|");
    drop(QString("rMannschaftSpieltag: 1|%1").arg(f.a));
    drop(QString("rMannschaftSpieltag: 2|%1").arg(f.a));
    // Both games stay in tSpiel; only a's links 1 and 3 go.
    drop(QString("rSpielMannschaft: 1|%1|1|").arg(f.a));
    drop(QString("rSpielMannschaft: 3|%1|2|").arg(f.a));
    drop("tSpieler: 1|Anna|");
    drop("tSpieler: 2|Bert|");
    drop("rSpielerSpiel: 1|");
    drop("rSpielerSpiel: 2|");
    // The counter rows of these four tables are expected to be gone after the delete, while every
    // other sqlite_sequence row stays as it was.
    drop("sqlite_sequence: rMannschaftSpieltag|");
    drop("sqlite_sequence: rSpielMannschaft|");
    drop("sqlite_sequence: tSpieler|");
    drop("sqlite_sequence: tMannschaft|");

    const Result<bool> result = TeamStore(*f.db).deleteTeam(f.a);
    // true means a team was deleted. An unknown id gives ok with false instead.
    QVERIFY(result.value);
    QCOMPARE(result.error, QString());
    QCOMPARE(f.dump(), expected);
    // SG Süd and TSV Ost were deleted with TV Grün, and unregistered teams are not listed, so two
    // names remain.
    QCOMPARE(names(TeamStore(*f.db).list({})), QStringList({"HSG Nord", "VfL Mitte"}));
    // The connection is back in autocommit: a later write stands on its own.
    QVERIFY(sqlite3_get_autocommit(f.db->handle()));
}

void TestTeamStore::failureAtEachStepChangesNothing_data()
{
    // step is the number the store names in its error, from 1 (the select) to 9 (the team
    // counter).
    QTest::addColumn<int>("step");
    QTest::addColumn<QString>("trigger");
    // refusedAction is an SQLite authorizer action code, or 0 where a trigger alone makes the step
    // fail.
    QTest::addColumn<int>("refusedAction");
    QTest::addColumn<int>("refusedOccurrence");
    QTest::addColumn<QString>("error");

    // A BEFORE trigger with RAISE(ABORT, 'kaputt') makes that statement fail with "kaputt", which
    // the store reports as a refused change.
    auto raise = [](const char* when, const char* table) {
        return QString("CREATE TRIGGER `fail` BEFORE %1 ON `%2` BEGIN SELECT RAISE(ABORT, 'kaputt'); END")
            .arg(QLatin1String(when), QLatin1String(table));
    };
    // Denying the first read of tMannschaft makes step 1 fail with SQLite's "access to
    // tMannschaft.id is prohibited".
    QTest::newRow("1 select") << 1 << "" << int(SQLITE_READ) << 1
                              << "Unerwarteter Fehler der Datenbank (access to tMannschaft.id is prohibited).";
    QTest::newRow("2 standings") << 2 << raise("DELETE", "rMannschaftSpieltag") << 0 << 0
                                 << "Die Datenbank hat die Änderung abgelehnt (kaputt).";
    QTest::newRow("3 game links") << 3 << raise("DELETE", "rSpielMannschaft") << 0 << 0
                                  << "Die Datenbank hat die Änderung abgelehnt (kaputt).";
    QTest::newRow("4 persons") << 4 << raise("DELETE", "tSpieler") << 0 << 0
                               << "Die Datenbank hat die Änderung abgelehnt (kaputt).";
    QTest::newRow("5 game lines") << 5 << raise("DELETE", "rSpielerSpiel") << 0 << 0
                                  << "Die Datenbank hat die Änderung abgelehnt (kaputt).";
    // Per these rows, the second denied delete on sqlite_sequence falls in step 6, and the fifth
    // in step 9 below.
    QTest::newRow("6 counters") << 6 << "" << int(SQLITE_DELETE) << 2
                                << "Unerwarteter Fehler der Datenbank (not authorized).";
    QTest::newRow("7 team link") << 7 << raise("UPDATE", "tMannschaft") << 0 << 0
                                 << "Die Datenbank hat die Änderung abgelehnt (kaputt).";
    // The update runs and reaches no row: the team would stay listed with its rows deleted.
    QTest::newRow("7 team link reaches no row")
        << 7 << "CREATE TRIGGER `fail` BEFORE UPDATE ON `tMannschaft` BEGIN SELECT RAISE(IGNORE); END" << 0 << 0
        << "Die Mannschaft ist nicht mehr in der Datenbank.";
    // Step 8 deletes the league's teams from tMannschaft, so the trigger sits on that table.
    QTest::newRow("8 league teams") << 8 << raise("DELETE", "tMannschaft") << 0 << 0
                                    << "Die Datenbank hat die Änderung abgelehnt (kaputt).";
    QTest::newRow("9 team counter") << 9 << "" << int(SQLITE_DELETE) << 5
                                    << "Unerwarteter Fehler der Datenbank (not authorized).";
}

void TestTeamStore::failureAtEachStepChangesNothing()
{
    QFETCH(int, step);
    QFETCH(QString, trigger);
    QFETCH(int, refusedAction);
    QFETCH(int, refusedOccurrence);
    QFETCH(QString, error);

    DeleteFixture f;
    const QStringList before = f.dump();
    if (!trigger.isEmpty())
        f.run(trigger);
    // The table follows the action: tMannschaft for the read of step 1, sqlite_sequence for the
    // counter deletes. refusal must outlive the authorizer, which holds its address.
    Refusal refusal{refusedAction, refusedAction == SQLITE_READ ? "tMannschaft" : "sqlite_sequence", refusedOccurrence};
    if (refusedAction)
        sqlite3_set_authorizer(f.db->handle(), &Refusal::authorize, &refusal);

    const Result<bool> result = TeamStore(*f.db).deleteTeam(f.a);
    // Removed before any check, so dump's reads and DROP TRIGGER run without the authorizer.
    sqlite3_set_authorizer(f.db->handle(), nullptr, nullptr);
    QVERIFY(!result.ok());
    QCOMPARE(result.error, QString("Datenbankfehler (Delete Mannschaft %1): %2").arg(step).arg(error));
    if (!trigger.isEmpty())
        f.run("DROP TRIGGER `fail`");
    // A failure at any step must take back every row the earlier steps had deleted.
    QCOMPARE(f.dump(), before);
    // The failed delete must not leave its transaction open on the connection.
    QVERIFY(sqlite3_get_autocommit(f.db->handle()));
}

void TestTeamStore::deleteOfUnknownIdChangesNothing()
{
    DeleteFixture f;
    const QStringList before = f.dump();
    // 999 is not a team id in the fixture. This is not an error: ok with false, and nothing is
    // touched.
    const Result<bool> result = TeamStore(*f.db).deleteTeam(999);
    QVERIFY(result.ok());
    QCOMPARE(result.value, false);
    QCOMPARE(f.dump(), before);
    QVERIFY(sqlite3_get_autocommit(f.db->handle()));
}

namespace {

// A commit hook that refuses every commit, as a full disk or a lost lock would.
int vetoCommit(void*)
{
    // A nonzero return from an SQLite commit hook turns the COMMIT into a rollback, reported as
    // "constraint failed".
    return 1;
}

} // namespace

void TestTeamStore::refusedCommitKeepsTheTeam()
{
    DeleteFixture f;
    const QStringList before = f.dump();
    // The hook is set only around deleteTeam, so the fixture's own writes and the later checks are
    // not vetoed.
    sqlite3_commit_hook(f.db->handle(), &vetoCommit, nullptr);
    const Result<bool> result = TeamStore(*f.db).deleteTeam(f.a);
    sqlite3_commit_hook(f.db->handle(), nullptr, nullptr);

    // Every step ran, yet nothing is stored: the list must keep showing the team.
    QVERIFY(!result.ok());
    // All steps ran, so the vetoed commit is reported under the last step, 9.
    QCOMPARE(
        result.error,
        QString(
            "Datenbankfehler (Delete Mannschaft 9): Die Datenbank hat die Änderung abgelehnt (constraint failed)."));
    QCOMPARE(f.dump(), before);
    // TV Grün is still listed, since the refused commit took its delete back.
    QCOMPARE(names(TeamStore(*f.db).list({})), QStringList({"HSG Nord", "TV Grün", "VfL Mitte"}));
    QVERIFY(sqlite3_get_autocommit(f.db->handle()));
}

QTEST_GUILESS_MAIN(TestTeamStore)
#include "tst_teamstore.moc"
