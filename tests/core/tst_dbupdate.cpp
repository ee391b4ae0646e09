#include "core/DBUpdate.h"
#include "core/DataFile.h"
#include "core/Database.h"
#include "core/SpielerObj.h"
#include "core/SpielerStore.h"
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

// The data file `name` of tests/data/second-rows as the program's own, opened with its key.
std::unique_ptr<Database> openFixture(const QString& name)
{
    for (const QString& suffix : QStringList{"", "-wal", "-shm"})
        QFile::remove(DataFile::path() + suffix);
    if (!QFile::copy(QStringLiteral(KB_TEST_DATA "/second-rows/") + name, DataFile::path()))
        return {};
    QFile::setPermissions(DataFile::path(), QFile::ReadOwner | QFile::WriteOwner);
    Result<DataFile::Opened> opened = DataFile::openOrCreate(DataFile::path());
    return std::move(opened.value.db);
}

// Every row of the tables a person's merge touches, each as its cells joined, in the order of the ids.
QStringList rowsOf(Database& db, const QString& table)
{
    Statement query = db.prepare("SELECT * FROM `" + table + "` ORDER BY `id`");
    QStringList rows;
    while (query.next()) {
        QStringList cells;
        for (int i = 0; i < query.columnCount(); ++i)
            cells.append(query.columnName(i) + '=' + (query.isNull(i) ? QString("NULL") : query.text(i)));
        rows.append(cells.join(" | "));
    }
    return rows;
}

// The game lines of the persons, each as role, person key, game and figures, sorted: the season as stored, whichever
// row holds it.
QStringList linesOf(Database& db)
{
    Statement query =
        db.prepare("SELECT `tSpieler`.`Rolle`, PersonKey(`tSpieler`.`Name`), `l`.`idSpiel`, `l`.`Trikot`, `l`.`Tore`, "
                   "`l`.`m7Gesamt`, `l`.`m7Verwandelt`, `l`.`Verwarnung`, `l`.`ZweiMinuten`, `l`.`Disqualifikation`, "
                   "`l`.`Strafen` FROM `rSpielerSpiel` `l` JOIN `tSpieler` ON `tSpieler`.`id` = `l`.`idSpieler`");
    QStringList lines;
    while (query.next()) {
        QStringList cells;
        for (int i = 0; i < 11; ++i)
            cells.append(query.text(i));
        lines.append(cells.join(" | "));
    }
    lines.sort();
    return lines;
}

qint64 count(Database& db, const QString& sql)
{
    Statement query = db.prepare(sql);
    return query.next() ? query.integer(0) : -1;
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
    void secondRowsOfALateGameMerged();
    void fileWithoutSecondRowsUnchanged();
    void failedUpdateKeepsSecondRows_data();
    void failedUpdateKeepsSecondRows();
    void mergedEntries_data();
    void mergedEntries();
    void mergedLines_data();
    void mergedLines();
    void onePersonRowKeptByTheFile_data();
    void onePersonRowKeptByTheFile();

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
    QCOMPARE(userVersion(*m_db), 6);
    QVERIFY(hasColumn(*m_db, "tSpieler", "NameAlternative"));
    QVERIFY(hasColumn(*m_db, "rSpielerSpiel", "Strafen"));
    QVERIFY(hasColumn(*m_db, "tMannschaft", "MeineMannschaftShort"));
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
    QCOMPARE(userVersion(*m_db), 6);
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
    QTest::newRow("a stored person of the team")
        << "SELECT `id` FROM `tSpieler` WHERE `idMannschaft` = ? AND `Rolle` = ? AND PersonKey(`Name`) = "
           "PersonKey(?) ORDER BY `id` LIMIT 1";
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
    DBUpdate second(*m_db, QStringList(6, "THIS IS NOT SQL"));
    const Result<void> secondChecked = second.Check();
    QVERIFY(secondChecked.ok());
    QCOMPARE(userVersion(*m_db), 6);
    QCOMPARE(secondChecked.error, QString());
}

void TestDBUpdate::failingEntryRollsBackWholly()
{
    // The first statement of the entry succeeds, the second fails: neither it nor the version may stay.
    const QStringList entries{"CREATE TABLE `tExtra` (`x` Integer); INSERT INTO `tNichtDa` VALUES (1);"};
    DBUpdate update(*m_db, entries);
    const Result<void> checked = update.Check();
    QVERIFY(!checked.ok());
    QCOMPARE(checked.error, "Datenbankfehler: Unerwarteter Fehler der Datenbank (no such table: tNichtDa).");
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
    DBUpdate refused(*m_db, QStringList{"CREATE TABLE `a` (`x` Integer);", "CREATE TABLE `b` (`y` Integer);"});
    const Result<void> updated = refused.Check();
    sqlite3_commit_hook(m_db->handle(), nullptr, nullptr);

    // The refused entry is taken back, and the next one does not run on a file that lacks it.
    QVERIFY(!updated.ok());
    QCOMPARE(updated.error, "Datenbankfehler: Die Datenbank hat die Änderung abgelehnt (constraint failed).");
    QCOMPARE(commits, 1);
    QCOMPARE(userVersion(*m_db), 0);
    QVERIFY(!m_db->prepare("SELECT * FROM `a`").isValid());
    QVERIFY(!m_db->prepare("SELECT * FROM `b`").isValid());
    QVERIFY(noTransactionOpen(*m_db));

    // The next start applies both.
    DBUpdate next(*m_db, QStringList{"CREATE TABLE `a` (`x` Integer);", "CREATE TABLE `b` (`y` Integer);"});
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
    QCOMPARE(
        errors,
        QStringList(2, "Datenbankfehler: Unerwarteter Fehler der Datenbank (duplicate column name: NameAlternative)."));
}

void TestDBUpdate::versionBeyondListOrNegativeIsLeftAlone_data()
{
    QTest::addColumn<int>("version");
    QTest::newRow("newer program's file") << 6;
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
    DBUpdate update(*m_db, QStringList{";  ;CREATE TABLE `a` (`x` Integer);;", "CREATE TABLE `b` (`y` Integer);"});
    const Result<void> checked = update.Check();
    QVERIFY(checked.ok());
    QCOMPARE(userVersion(*m_db), 2);
    QVERIFY(m_db->prepare("SELECT * FROM `a`, `b`").isValid());
    QCOMPARE(checked.error, QString());
}

// A file an earlier version made over two openings, the report of the first game missing at the first: each of its
// 18 persons stored twice, with the user's notes on either row. Opening it merges every second row into the first,
// with every game line once and every note kept, and leaves the season it holds as one opening stores it.
void TestDBUpdate::secondRowsOfALateGameMerged()
{
    m_db.reset();
    m_db = openFixture("late-game.db");
    QVERIFY(m_db);
    QCOMPARE(userVersion(*m_db), 3);
    QCOMPARE(count(*m_db, "SELECT COUNT(*) FROM `tSpieler`"), 37);
    const QStringList linesBefore = linesOf(*m_db);
    const qint64 firstRowOfBecker = count(*m_db, "SELECT MIN(`id`) FROM `tSpieler` WHERE `Name` = 'Becker, Rüdiger'");

    const Result<void> checked = DBUpdate(*m_db).Check();
    QCOMPARE(checked.error, QString());
    QCOMPARE(userVersion(*m_db), 6);
    QVERIFY(noTransactionOpen(*m_db));

    QCOMPARE(count(*m_db, "SELECT COUNT(*) FROM `tSpieler`"), 19);
    QCOMPARE(count(*m_db, "SELECT COUNT(*) FROM (SELECT 1 FROM `tSpieler` GROUP BY `idMannschaft`, `Rolle`, "
                          "PersonKey(`Name`) HAVING COUNT(*) > 1)"),
             0);
    // The lines of the game read late stood on the second rows; each is now the first row's, once.
    QStringList expectedLines = linesBefore;
    expectedLines.removeDuplicates();
    QCOMPARE(linesOf(*m_db), expectedLines);
    QCOMPARE(
        count(*m_db, "SELECT COUNT(*) FROM `rSpielerSpiel` WHERE `idSpieler` NOT IN (SELECT `id` FROM `tSpieler`)"), 0);

    // Becker's notes of both openings on his first row: both remarks, both positions, the main position and the
    // other name noted last, the photo of the first.
    {
        Statement becker = m_db->prepare("SELECT * FROM `tSpieler` WHERE `Name` = 'Becker, Rüdiger'");
        QVERIFY(becker.next());
        QCOMPARE(becker.integer("id"), firstRowOfBecker);
        QCOMPARE(becker.text("Bemerkung"), QString("sehr schnell\n\ntrifft gut von außen"));
        QVERIFY(becker.boolean("posRL"));
        QVERIFY(becker.boolean("posRA"));
        QVERIFY(!becker.boolean("posTor"));
        QCOMPARE(becker.text("posHaupt"), QString("RA"));
        QCOMPARE(becker.text("NameAlternative"), QString("Rüdi"));
        QCOMPARE(SpielerObj::fotoOf(becker.bytes("Foto")).pixelColor(0, 0), QColor(Qt::darkBlue));
        QVERIFY(!becker.next());

        // The captain's: the remark and the left hand of the first, the goal position and the photo of the second.
        Statement captain = m_db->prepare("SELECT * FROM `tSpieler` WHERE `Bemerkung` = 'Kapitän'");
        QVERIFY(captain.next());
        QVERIFY(captain.boolean("Linkshaender"));
        QVERIFY(captain.boolean("posTor"));
        QCOMPARE(SpielerObj::fotoOf(captain.bytes("Foto")).pixelColor(0, 0), QColor(Qt::darkRed));
        QVERIFY(!captain.next());
    }

    // What the file now holds of the season is what one opening with every report stores: the same lines of the
    // same persons (the games' ids differ with the order they were stored in).
    m_db.reset();
    std::unique_ptr<Database> oneSitting = openFixture("one-sitting.db");
    QVERIFY(oneSitting);
    QCOMPARE(DBUpdate(*oneSitting).Check().error, QString());
    const auto withoutGame = [](QStringList lines) {
        for (QString& line : lines) {
            QStringList cells = line.split(" | ");
            cells.removeAt(2);
            line = cells.join(" | ");
        }
        lines.sort();
        return lines;
    };
    QCOMPARE(withoutGame(expectedLines), withoutGame(linesOf(*oneSitting)));
}

// A file of the earlier version without second rows: opening it changes none of its rows.
void TestDBUpdate::fileWithoutSecondRowsUnchanged()
{
    m_db.reset();
    m_db = openFixture("one-sitting.db");
    QVERIFY(m_db);
    QCOMPARE(userVersion(*m_db), 3);
    const QStringList tables = {"tMannschaft",   "tSpiel",           "tSpieler",
                                "rSpielerSpiel", "rSpielMannschaft", "rMannschaftSpieltag"};
    QList<QStringList> before;
    for (const QString& table : tables)
        before.append(rowsOf(*m_db, table));
    QCOMPARE(DBUpdate(*m_db).Check().error, QString());
    for (qsizetype i = 0; i < tables.size(); ++i) {
        QStringList after = rowsOf(*m_db, tables.at(i));
        // The columns later entries add to the games and the teams, empty for every row stored before them.
        for (QString& row : after) {
            row.remove(" | Uhrzeit=NULL");
            row.remove(" | MeineMannschaftShort=NULL");
        }
        QCOMPARE(after, before.at(i));
    }
}

void TestDBUpdate::failedUpdateKeepsSecondRows_data()
{
    // What fails on the way (run on the file before the update), and the update's message.
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("message");
    QTest::newRow("the merge's write of a kept row")
        << "CREATE TRIGGER `nope` BEFORE UPDATE ON `tSpieler` BEGIN SELECT RAISE(ABORT, 'voll'); END"
        << "Datenbankfehler: Die Datenbank hat die Änderung abgelehnt (voll).";
    QTest::newRow("the removal of a second row")
        << "CREATE TRIGGER `nope` BEFORE DELETE ON `tSpieler` BEGIN SELECT RAISE(ABORT, 'voll'); END"
        << "Datenbankfehler: Die Datenbank hat die Änderung abgelehnt (voll).";
    QTest::newRow("the file's index of persons after the merge")
        << "CREATE INDEX `ixSpielerPerson` ON `tSpieler` (`Name`)"
        << "Datenbankfehler: Unerwarteter Fehler der Datenbank (index ixSpielerPerson already exists).";
}

// The merge of second rows is part of its entry: an update that fails anywhere in that entry, in the merge or after
// it, leaves the file as it was, every row and every note on it, the later rows' remarks among them; the next start
// merges them again.
void TestDBUpdate::failedUpdateKeepsSecondRows()
{
    QFETCH(QString, fault);
    QFETCH(QString, message);
    m_db.reset();
    m_db = openFixture("late-game.db");
    QVERIFY(m_db);
    QCOMPARE(userVersion(*m_db), 3);
    QVERIFY(m_db->exec(fault));
    const QStringList tables = {"tMannschaft",   "tSpiel",           "tSpieler",
                                "rSpielerSpiel", "rSpielMannschaft", "rMannschaftSpieltag"};
    QList<QStringList> before;
    for (const QString& table : tables)
        before.append(rowsOf(*m_db, table));
    const qint64 secondRowOfBecker = count(*m_db, "SELECT MAX(`id`) FROM `tSpieler` WHERE `Name` = 'Becker, Rüdiger'");

    const Result<void> checked = DBUpdate(*m_db).Check();
    QCOMPARE(checked.error, message);
    QCOMPARE(userVersion(*m_db), 3);
    QVERIFY(noTransactionOpen(*m_db));
    for (qsizetype i = 0; i < tables.size(); ++i)
        QCOMPARE(rowsOf(*m_db, tables.at(i)), before.at(i));
    QCOMPARE(count(*m_db, "SELECT `id` FROM `tSpieler` WHERE `Bemerkung` = 'trifft gut von außen'"), secondRowOfBecker);
}

void TestDBUpdate::mergedEntries_data()
{
    // Two rows of one person, the earliest first: what each holds (remark, positions as seven flags LA RL RM RR RA
    // KR Tor, left hand, main position, other name, the colour of the photo), and what the one row left holds.
    QTest::addColumn<QStringList>("earliest");
    QTest::addColumn<QStringList>("later");
    QTest::addColumn<QStringList>("merged");
    const QStringList none = {"", "0000000", "0", "", "", ""};
    const QString blue = "#00008b";
    const QString red = "#8b0000";
    QTest::newRow("nothing noted") << none << none << none;
    QTest::newRow("noted on the earliest only")
        << QStringList{"sehr schnell", "0100000", "1", "RL", "Rüdi", blue} << none
        << QStringList{"sehr schnell", "0100000", "1", "RL", "Rüdi", blue};
    QTest::newRow("noted on the later only") << none << QStringList{"sehr schnell", "0100001", "1", "Tor", "Rüdi", red}
                                             << QStringList{"sehr schnell", "0100001", "1", "Tor", "Rüdi", red};
    QTest::newRow("both noted") << QStringList{"sehr schnell", "0100000", "0", "RL", "Rüdi", blue}
                                << QStringList{"wirft links", "0000100", "1", "RA", "Rudi", red}
                                << QStringList{"sehr schnell\n\nwirft links", "0100100", "1", "RA", "Rudi", red};
    QTest::newRow("the same remark on both") << QStringList{"sehr schnell", "0000000", "0", "", "", ""}
                                             << QStringList{"sehr schnell", "0000000", "0", "", "", ""}
                                             << QStringList{"sehr schnell", "0000000", "0", "", "", ""};
    QTest::newRow("a photo on both") << QStringList{"", "0000000", "0", "", "", blue}
                                     << QStringList{"", "0000000", "0", "", "", red}
                                     << QStringList{"", "0000000", "0", "", "", red};
}

// The merge rule for what the user noted: nothing is lost. Positions and the left hand as either row has them,
// every different remark in the order of the rows, the main position, the other name and the photo of the row noted
// last (the one the player window showed last).
void TestDBUpdate::mergedEntries()
{
    QFETCH(QStringList, earliest);
    QFETCH(QStringList, later);
    QFETCH(QStringList, merged);
    QVERIFY(DBUpdate(*m_db, DBUpdate::defaultEntries().mid(0, 3)).Check().ok());
    const auto insert = [this](const QString& name, const QStringList& e) {
        Statement row = m_db->prepare(
            "INSERT INTO `tSpieler` (`Name`, `idMannschaft`, `Rolle`, `Bemerkung`, `posLA`, `posRL`, `posRM`, "
            "`posRR`, `posRA`, `posKR`, `posTor`, `Linkshaender`, `posHaupt`, `NameAlternative`, `Foto`) VALUES (?, "
            "4, 'S', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        row.bind(1, name);
        e.at(0).isEmpty() ? row.bindNull(2) : row.bind(2, e.at(0));
        for (int i = 0; i < 7; ++i)
            row.bind(3 + i, e.at(1).at(i) == u'1');
        row.bind(10, e.at(2) == "1");
        e.at(3).isEmpty() ? row.bindNull(11) : row.bind(11, e.at(3));
        e.at(4).isEmpty() ? row.bindNull(12) : row.bind(12, e.at(4));
        QImage photo(8, 10, QImage::Format_RGB32);
        photo.fill(QColor(e.at(5)));
        e.at(5).isEmpty() ? row.bindNull(13) : row.bindBlob(13, SpielerStore::encodeFoto(photo));
        return row.exec();
    };
    QVERIFY(insert("Becker, Rüdiger", earliest));
    QVERIFY(insert("BECKER,RÜDIGER", later));
    QVERIFY(DBUpdate(*m_db).Check().ok());

    Statement row = m_db->prepare("SELECT * FROM `tSpieler`");
    QVERIFY(row.next());
    QString flags;
    for (const char* column : {"posLA", "posRL", "posRM", "posRR", "posRA", "posKR", "posTor"})
        flags += row.boolean(column) ? u'1' : u'0';
    const QString photo =
        row.isNull("Foto") ? QString() : SpielerObj::fotoOf(row.bytes("Foto")).pixelColor(0, 0).name();
    QCOMPARE((QStringList{row.text("Bemerkung"), flags, row.boolean("Linkshaender") ? "1" : "0", row.text("posHaupt"),
                          row.text("NameAlternative"), photo}),
             merged);
    QCOMPARE(row.text("Name"), QString("Becker, Rüdiger"));
    QVERIFY(!row.next());
}

void TestDBUpdate::mergedLines_data()
{
    // Two rows of one person, the earliest first: the lines each holds, as game and goals, and the lines of the one
    // row left, by game.
    QTest::addColumn<QStringList>("earliest");
    QTest::addColumn<QStringList>("later");
    QTest::addColumn<QStringList>("merged");
    QTest::newRow("a game of the later row") << QStringList() << QStringList{"1:5"} << QStringList{"1:5"};
    QTest::newRow("a game on both rows") << QStringList{"1:3"} << QStringList{"1:5"} << QStringList{"1:3"};
    QTest::newRow("games apart and one on both")
        << QStringList{"1:3", "2:4"} << QStringList{"1:5", "3:6"} << QStringList{"1:3", "2:4", "3:6"};
}

// The game lines of both rows go to the row left, each game once: a game both rows hold a line of keeps the
// earliest's, so the person's games and goals count it once.
void TestDBUpdate::mergedLines()
{
    QFETCH(QStringList, earliest);
    QFETCH(QStringList, later);
    QFETCH(QStringList, merged);
    QVERIFY(DBUpdate(*m_db, DBUpdate::defaultEntries().mid(0, 3)).Check().ok());
    const auto insert = [this](const QString& name, const QStringList& lines) {
        Statement row = m_db->prepare("INSERT INTO `tSpieler` (`Name`, `idMannschaft`, `Rolle`) VALUES (?, 4, 'S')");
        row.bind(1, name);
        if (!row.exec())
            return false;
        const qint64 id = m_db->lastInsertId();
        for (const QString& line : lines) {
            Statement insert = m_db->prepare(
                "INSERT INTO `rSpielerSpiel` (`idSpieler`, `idSpiel`, `Tore`, `Rolle`, `idMannschaft`) VALUES (?, ?, "
                "?, 'S', 4)");
            insert.bind(1, id).bind(2, line.section(':', 0, 0).toLongLong()).bind(3, line.section(':', 1).toLongLong());
            if (!insert.exec())
                return false;
        }
        return true;
    };
    QVERIFY(insert("Becker, Rüdiger", earliest));
    QVERIFY(insert("BECKER,RÜDIGER", later));
    QVERIFY(DBUpdate(*m_db).Check().ok());

    QCOMPARE(count(*m_db, "SELECT COUNT(*) FROM `tSpieler`"), 1);
    Statement lines = m_db->prepare("SELECT `l`.`idSpiel`, `l`.`Tore` FROM `rSpielerSpiel` `l` JOIN `tSpieler` ON "
                                    "`tSpieler`.`id` = `l`.`idSpieler` ORDER BY `l`.`idSpiel`, `l`.`id`");
    QStringList got;
    while (lines.next())
        got.append(lines.text(0) + ':' + lines.text(1));
    QCOMPARE(got, merged);
    QCOMPARE(count(*m_db, "SELECT COUNT(*) FROM `rSpielerSpiel`"), merged.size());
}

void TestDBUpdate::onePersonRowKeptByTheFile_data()
{
    QTest::addColumn<QString>("second");
    QTest::addColumn<qint64>("team");
    QTest::addColumn<QString>("role");
    QTest::addColumn<bool>("refused");
    QTest::newRow("the same name") << "Becker, Rüdiger" << qint64(4) << "S" << true;
    QTest::newRow("in other letter case and blanks") << "BECKER,RÜDIGER" << qint64(4) << "S" << true;
    QTest::newRow("of another team") << "Becker, Rüdiger" << qint64(5) << "S" << false;
    QTest::newRow("as an official") << "Becker, Rüdiger" << qint64(4) << "O" << false;
    QTest::newRow("another name") << "Becker, Rüdi" << qint64(4) << "S" << false;
}

// After the update no way of writing can give a team's person a second row.
void TestDBUpdate::onePersonRowKeptByTheFile()
{
    QFETCH(QString, second);
    QFETCH(qint64, team);
    QFETCH(QString, role);
    QFETCH(bool, refused);
    QVERIFY(DBUpdate(*m_db).Check().ok());
    QVERIFY(m_db->exec("INSERT INTO `tSpieler` (`Name`, `idMannschaft`, `Rolle`) VALUES ('Becker, Rüdiger', 4, 'S')"));
    Statement insert = m_db->prepare("INSERT INTO `tSpieler` (`Name`, `idMannschaft`, `Rolle`) VALUES (?, ?, ?)");
    insert.bind(1, second).bind(2, team).bind(3, role);
    QCOMPARE(!insert.exec(), refused);
}

QTEST_GUILESS_MAIN(TestDBUpdate)
#include "tst_dbupdate.moc"
