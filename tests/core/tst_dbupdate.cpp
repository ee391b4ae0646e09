#include "core/DBUpdate.h"
#include "core/DataFile.h"
#include "core/Database.h"
#include "support/TempDataHome.h"

#include <sqlcipher/sqlite3.h>

#include <QtTest>

namespace {

qint64 userVersion(Database& db)
{
    Statement query = db.prepare(QStringLiteral("PRAGMA user_version"));
    return query.next() ? query.integer("user_version") : -1;
}

bool hasColumn(Database& db, const QString& table, const QString& column)
{
    Statement query = db.prepare(QStringLiteral("PRAGMA table_info(`%1`)").arg(table));
    while (query.next())
        if (query.text("name") == column)
            return true;
    return false;
}

// True when the connection is back in autocommit: a COMMIT then fails with "no transaction is active".
bool noTransactionOpen(Database& db)
{
    return !db.exec(QStringLiteral("COMMIT"));
}

// A commit hook that refuses the first commit it sees, as a full disk or a lost lock would, and lets the later ones
// through, so an update that went on after the refusal would store its next entry.
int vetoFirstCommit(void* seen)
{
    return (*static_cast<int*>(seen))++ == 0 ? 1 : 0;
}

} // namespace

class TestDBUpdate : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void newFileGoesToCurrentVersion();
    void indexesAreTheOnlyChangeFromOneToTwo();
    void storedLinesKeepTheirPenaltyFigure_data();
    void storedLinesKeepTheirPenaltyFigure();
    void perGameLookupsUseIndexes_data();
    void perGameLookupsUseIndexes();
    void currentFileExecutesNothing();
    void failingEntryRollsBackWholly();
    void refusedCommitStopsTheUpdate();
    void columnAlreadyThereFailsEveryStart();
    void versionBeyondListOrNegativeIsLeftAlone_data();
    void versionBeyondListOrNegativeIsLeftAlone();
    void emptyPiecesAreSkipped();

private:
    std::unique_ptr<TempDataHome> m_home;
    std::unique_ptr<Database> m_db;
};

void TestDBUpdate::init()
{
    m_home = std::make_unique<TempDataHome>();
    Result<DataFile::Opened> opened = DataFile::openOrCreate(DataFile::path());
    QVERIFY(opened.value.db);
    m_db = std::move(opened.value.db);
}

void TestDBUpdate::cleanup()
{
    m_db.reset();
    m_home.reset();
}

void TestDBUpdate::newFileGoesToCurrentVersion()
{
    QCOMPARE(userVersion(*m_db), 0);
    QVERIFY(!hasColumn(*m_db, "tSpieler", "NameAlternative"));
    QVERIFY(!hasColumn(*m_db, "rSpielerSpiel", "Strafen"));
    DBUpdate update(*m_db);
    const Result<void> checked = update.Check();
    QVERIFY(checked.ok());
    QCOMPARE(userVersion(*m_db), 3);
    QVERIFY(hasColumn(*m_db, "tSpieler", "NameAlternative"));
    QVERIFY(hasColumn(*m_db, "rSpielerSpiel", "Strafen"));
    QCOMPARE(checked.error, QString());
    QVERIFY(noTransactionOpen(*m_db));
}

void TestDBUpdate::indexesAreTheOnlyChangeFromOneToTwo()
{
    // A file the previous program brought to version 1, with a game stored in it.
    DBUpdate previous(*m_db, {"ALTER TABLE `tSpieler` ADD COLUMN `NameAlternative` text;"});
    const Result<void> previousChecked = previous.Check();
    QVERIFY(previousChecked.ok());
    QCOMPARE(previousChecked.error, QString());
    QVERIFY(m_db->exec("INSERT INTO `tSpiel` (`lkLiveticker`, `idSportsystem`) VALUES ('2131001', 1)"));
    auto schema = [this] {
        QStringList entries;
        Statement query = m_db->prepare("SELECT `type`, `name`, `sql` FROM `sqlite_master` ORDER BY `name`");
        while (query.next())
            entries.append(query.text("type") + u' ' + query.text("name") + u' ' + query.text("sql"));
        return entries;
    };
    const QStringList before = schema();

    DBUpdate update(*m_db, DBUpdate::defaultEntries().mid(0, 2));
    const Result<void> checked = update.Check();
    QVERIFY(checked.ok());
    QCOMPARE(userVersion(*m_db), 2);
    QStringList added = schema();
    for (const QString& entry : before)
        QVERIFY2(added.removeOne(entry), qPrintable(entry));
    QCOMPARE(added,
             QStringList({"index ixSpielLiveticker CREATE INDEX `ixSpielLiveticker` ON `tSpiel` (`lkLiveticker`, "
                          "`idSportsystem`)",
                          "index ixSpielMannschaftSpiel CREATE INDEX `ixSpielMannschaftSpiel` ON `rSpielMannschaft` "
                          "(`idSpiel`, `idMannschaft`)",
                          "index ixSpielerSpielSpiel CREATE INDEX `ixSpielerSpielSpiel` ON `rSpielerSpiel` (`idSpiel`, "
                          "`idSpieler`)"}));
    Statement game = m_db->prepare("SELECT `id` FROM `tSpiel` WHERE `lkLiveticker` = '2131001'");
    QVERIFY(game.next());
    QCOMPARE(checked.error, QString());
}

void TestDBUpdate::storedLinesKeepTheirPenaltyFigure_data()
{
    // A game line as the previous program stored it (SQL values) and the penalty figure it read from it.
    QTest::addColumn<QString>("counters"); // Verwarnung, ZweiMinuten, Disqualifikation
    QTest::addColumn<qint64>("strafen");
    QTest::newRow("no penalty") << "0, 0, 0" << qint64(0);
    QTest::newRow("counters empty") << "NULL, NULL, NULL" << qint64(0);
    QTest::newRow("one bare time in each counter") << "1, 1, 1" << qint64(1);
    QTest::newRow("two bare times in each counter") << "2, 2, 2" << qint64(2);
    QTest::newRow("one warning") << "1, 0, 0" << qint64(1);
    QTest::newRow("two suspensions") << "0, 2, 0" << qint64(2);
    QTest::newRow("warning and three suspensions, disqualified") << "1, 3, 1" << qint64(5);
    QTest::newRow("one counter empty") << "NULL, 1, 1" << qint64(2);
    // Two counters alike and the third not: no bare time, so each penalty counts in its own kind.
    QTest::newRow("warning and suspension") << "1, 1, 0" << qint64(2);
    QTest::newRow("disqualification alone") << "0, 0, 1" << qint64(1);
    QTest::newRow("two warnings and two suspensions") << "2, 2, 0" << qint64(4);
}

// A file of the previous version keeps the penalty figure of every stored line: the new column holds what the
// program read from the three counters until now.
void TestDBUpdate::storedLinesKeepTheirPenaltyFigure()
{
    QFETCH(QString, counters);
    QFETCH(qint64, strafen);
    DBUpdate previous(*m_db, DBUpdate::defaultEntries().mid(0, 2));
    const Result<void> previousChecked = previous.Check();
    QVERIFY(previousChecked.ok());
    QVERIFY(m_db->exec("INSERT INTO `rSpielerSpiel` (`id`, `idSpieler`, `idSpiel`, `Verwarnung`, `ZweiMinuten`, "
                       "`Disqualifikation`) VALUES (7, 1, 1, " +
                       counters + ")"));

    DBUpdate update(*m_db);
    const Result<void> checked = update.Check();
    QVERIFY(checked.ok());
    QCOMPARE(checked.error, QString());
    QCOMPARE(userVersion(*m_db), 3);
    Statement line = m_db->prepare("SELECT * FROM `rSpielerSpiel` WHERE `id` = 7");
    QVERIFY(line.next());
    QCOMPARE(line.integer("Strafen"), strafen);
    QCOMPARE(QStringList({line.text("Verwarnung"), line.text("ZweiMinuten"), line.text("Disqualifikation")}).join(", "),
             QString(counters).replace("NULL", ""));
}

void TestDBUpdate::perGameLookupsUseIndexes_data()
{
    // The lookups the analysis makes for every game or every person of a game, as it writes them.
    QTest::addColumn<QString>("sql");
    QTest::newRow("person's line of a game") << "SELECT * FROM `rSpielerSpiel` WHERE `idSpieler`=? AND `idSpiel`=?";
    QTest::newRow("game by key") << "SELECT * FROM `tSpiel` WHERE (`tSpiel`.`lkLiveticker` = ?) AND "
                                    "(`tSpiel`.`idSportsystem` = ?)";
    QTest::newRow("team's link to a game") << "SELECT * FROM `rSpielMannschaft` WHERE `idSpiel`=? AND `idMannschaft`=?";
    QTest::newRow("team's link to a game, read back")
        << "SELECT `rSpielMannschaft`.`idMannschaft`, `rSpielMannschaft`.`idSpiel` FROM `rSpielMannschaft` WHERE ( "
           "`rSpielMannschaft`.`idMannschaft` = ? ) AND ( `rSpielMannschaft`.`idSpiel` = ? )";
    QTest::newRow("persons of a game")
        << "SELECT `tSpieler`.*, `rSpielerSpiel`.`idSpiel`, `rSpielerSpiel`.`Tore` FROM `tSpieler` INNER JOIN "
           "`rSpielerSpiel` ON `tSpieler`.`id` = `rSpielerSpiel`.`idSpieler` WHERE `rSpielerSpiel`.`idSpiel` = ? AND "
           "`tSpieler`.`idMannschaft` = ?";
}

void TestDBUpdate::perGameLookupsUseIndexes()
{
    QFETCH(QString, sql);
    QVERIFY(DBUpdate(*m_db).Check().ok());
    Statement plan = m_db->prepare("EXPLAIN QUERY PLAN " + sql);
    QVERIFY2(plan.isValid(), qPrintable(m_db->lastError()));
    QStringList steps;
    while (plan.next())
        steps.append(plan.text("detail"));
    QVERIFY(!steps.isEmpty());
    for (const QString& step : steps)
        QVERIFY2(!step.startsWith("SCAN"), qPrintable(steps.join(" / ")));
}

void TestDBUpdate::currentFileExecutesNothing()
{
    QVERIFY(DBUpdate(*m_db).Check().ok());
    // A second start: an entry that would fail if it ran again proves nothing runs.
    DBUpdate second(*m_db, {"THIS IS NOT SQL", "THIS IS NOT SQL", "THIS IS NOT SQL"});
    const Result<void> secondChecked = second.Check();
    QVERIFY(secondChecked.ok());
    QCOMPARE(userVersion(*m_db), 3);
    QCOMPARE(secondChecked.error, QString());
}

void TestDBUpdate::failingEntryRollsBackWholly()
{
    // The first statement of the entry succeeds, the second fails: neither it nor the version may stay.
    const QStringList entries{"CREATE TABLE `tExtra` (`x` Integer); INSERT INTO `tNichtDa` VALUES (1);"};
    DBUpdate update(*m_db, entries);
    const Result<void> checked = update.Check();
    QVERIFY(!checked.ok());
    QCOMPARE(checked.error, "Datenbankfehler: no such table: tNichtDa");
    QCOMPARE(userVersion(*m_db), 0);
    QVERIFY(!m_db->prepare("SELECT * FROM `tExtra`").isValid());
    QVERIFY(noTransactionOpen(*m_db));

    // Later writes of the session land for good.
    QVERIFY(m_db->exec("INSERT INTO `tMannschaft` (`Mannschaft`) VALUES ('HSG')"));
    m_db.reset();
    Result<DataFile::Opened> reopened = DataFile::openOrCreate(DataFile::path());
    QVERIFY(reopened.value.db);
    Statement count = reopened.value.db->prepare("SELECT count(*) AS n FROM `tMannschaft`");
    QVERIFY(count.next());
    QCOMPARE(count.integer("n"), 1);
}

void TestDBUpdate::refusedCommitStopsTheUpdate()
{
    int commits = 0;
    sqlite3_commit_hook(m_db->handle(), &vetoFirstCommit, &commits);
    DBUpdate refused(*m_db, {"CREATE TABLE `a` (`x` Integer);", "CREATE TABLE `b` (`y` Integer);"});
    const Result<void> updated = refused.Check();
    sqlite3_commit_hook(m_db->handle(), nullptr, nullptr);

    // The refused entry is taken back, and the next one does not run on a file that lacks it.
    QVERIFY(!updated.ok());
    QCOMPARE(updated.error, "Datenbankfehler: constraint failed");
    QCOMPARE(commits, 1);
    QCOMPARE(userVersion(*m_db), 0);
    QVERIFY(!m_db->prepare("SELECT * FROM `a`").isValid());
    QVERIFY(!m_db->prepare("SELECT * FROM `b`").isValid());
    QVERIFY(noTransactionOpen(*m_db));

    // The next start applies both.
    DBUpdate next(*m_db, {"CREATE TABLE `a` (`x` Integer);", "CREATE TABLE `b` (`y` Integer);"});
    const Result<void> nextChecked = next.Check();
    QVERIFY(nextChecked.ok());
    QCOMPARE(userVersion(*m_db), 2);
    QCOMPARE(nextChecked.error, QString());
}

void TestDBUpdate::columnAlreadyThereFailsEveryStart()
{
    QVERIFY(m_db->exec("ALTER TABLE `tSpieler` ADD COLUMN `NameAlternative` text"));
    QStringList errors;
    for (int start = 0; start < 2; ++start) {
        DBUpdate update(*m_db);
        const Result<void> checked = update.Check();
        QVERIFY(!checked.ok());
        errors.append(checked.error);
        QCOMPARE(userVersion(*m_db), 0);
    }
    QCOMPARE(errors, QStringList(2, "Datenbankfehler: duplicate column name: NameAlternative"));
}

void TestDBUpdate::versionBeyondListOrNegativeIsLeftAlone_data()
{
    QTest::addColumn<int>("version");
    QTest::newRow("newer program's file") << 4;
    QTest::newRow("negative version") << -1;
}

void TestDBUpdate::versionBeyondListOrNegativeIsLeftAlone()
{
    QFETCH(int, version);
    QVERIFY(m_db->exec(QStringLiteral("PRAGMA user_version=%1").arg(version)));
    DBUpdate update(*m_db);
    const Result<void> checked = update.Check();
    QVERIFY(checked.ok());
    QCOMPARE(userVersion(*m_db), version);
    QVERIFY(!hasColumn(*m_db, "tSpieler", "NameAlternative"));
    QCOMPARE(checked.error, QString());
}

void TestDBUpdate::emptyPiecesAreSkipped()
{
    DBUpdate update(*m_db, {";  ;CREATE TABLE `a` (`x` Integer);;", "CREATE TABLE `b` (`y` Integer);"});
    const Result<void> checked = update.Check();
    QVERIFY(checked.ok());
    QCOMPARE(userVersion(*m_db), 2);
    QVERIFY(m_db->prepare("SELECT * FROM `a`, `b`").isValid());
    QCOMPARE(checked.error, QString());
}

QTEST_GUILESS_MAIN(TestDBUpdate)
#include "tst_dbupdate.moc"
