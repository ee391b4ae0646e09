#include "core/DataFile.h"
#include "core/Database.h"
#include "support/FullDisk.h"
#include "support/TempDataHome.h"

#include <sqlcipher/sqlite3.h>

#include <QFile>
#include <QtTest>

#include <functional>
#include <optional>

namespace {

// A data file with one table of rows, each row larger than a page, so the file has pages beyond its first; all of
// them in the file itself, none left in its write-ahead log.
std::unique_ptr<Database> fileWithRows()
{
    std::unique_ptr<Database> db = TempDataHome::makeDataFile(TempDataHome::Tables::AsMade);
    if (!db || !db->exec("CREATE TABLE `t` (`a` BLOB); INSERT INTO `t` VALUES (randomblob(5000)), "
                         "(randomblob(5000)), (randomblob(5000)); PRAGMA wal_checkpoint(TRUNCATE);"))
        return nullptr;
    return db;
}

} // namespace

class TestDatabase : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void failureSaysWhatHappened_data();
    void failureSaysWhatHappened();
    void nothingFailedSaysNothing();
};

void TestDatabase::failureSaysWhatHappened_data()
{
    // What happens to the file before the step, given its open connection; the step itself, on a connection of its own.
    QTest::addColumn<std::function<bool(Database&)>>("happen");
    QTest::addColumn<std::function<bool(Database&)>>("step");
    QTest::addColumn<QString>("message");

    const std::function<bool(Database&)> nothing = [](Database&) { return true; };
    const std::function<bool(Database&)> write = [](Database& db) {
        return db.exec("INSERT INTO `t` VALUES (randomblob(100000))");
    };
    const std::function<bool(Database&)> read = [](Database& db) {
        Statement query = db.prepare("SELECT max(hex(`a`)) FROM `t`");
        return query.next() && !db.hasError();
    };
    // The system refuses the write for want of room; SQLite calls it "disk I/O error".
    QTest::newRow("full disk") << nothing << std::function<bool(Database&)>([write](Database& db) {
        FullDisk full;
        return write(db);
    }) << "Datenbankfehler (Schritt): Der Datenträger ist voll.";
    // Pages of the file overwritten behind the program's back: "file is encrypted or is not a database".
    QTest::newRow("damaged file") << std::function<bool(Database&)>([](Database& db) {
        db.close();
        QFile file(DataFile::path());
        if (!file.open(QIODevice::ReadWrite) || !file.seek(5000))
            return false;
        return file.write(QByteArray(8000, 'x')) == 8000;
    }) << read << "Datenbankfehler (Schritt): Die Datendatei ist beschädigt.";
    // Another connection holds the write lock longer than the step waits.
    QTest::newRow("locked") << std::function<bool(Database&)>([](Database& db) { return db.exec("BEGIN IMMEDIATE"); })
                            << std::function<bool(Database&)>([](Database& db) { return db.exec("BEGIN IMMEDIATE"); })
                            << "Datenbankfehler (Schritt): Die Datendatei ist gerade gesperrt.";
    // A refusal no sentence names is said in general, with the database's own text.
    QTest::newRow("refused by the file") << std::function<bool(Database&)>([](Database& db) {
        return db.exec("CREATE TRIGGER `nein` BEFORE INSERT ON `t` BEGIN SELECT RAISE(ABORT, 'kein Platz'); END");
    }) << write << "Datenbankfehler (Schritt): Die Datenbank hat die Änderung abgelehnt (kein Platz).";
    QTest::newRow("statement the file cannot run")
        << nothing << std::function<bool(Database&)>([](Database& db) { return db.exec("DELETE FROM `weg`"); })
        << "Datenbankfehler (Schritt): Unerwarteter Fehler der Datenbank (no such table: weg).";
}

// Every failure of a step says in German what happened, from SQLite's result code and the system's error behind it,
// not in the database's English.
void TestDatabase::failureSaysWhatHappened()
{
    QFETCH(std::function<bool(Database&)>, happen);
    QFETCH(std::function<bool(Database&)>, step);
    QFETCH(QString, message);

    TempDataHome home;
    std::unique_ptr<Database> db = fileWithRows();
    QVERIFY(db);
    QVERIFY(happen(*db));
    // The step runs on a connection of its own, as the analysis worker's does beside the window's; a file that cannot
    // be read fails at its opening already.
    Database failed;
    const bool opened = failed.open(DataFile::path(), DataFile::applicationKey(), Database::OpenMode::ExistingOnly);
    if (opened)
        sqlite3_busy_timeout(failed.handle(), 50);
    QVERIFY(!opened || !step(failed));
    QCOMPARE(failed.failure("Schritt"), message);
    QCOMPARE(failed.failure(), QString(message).remove(" (Schritt)"));
    QCOMPARE(failed.changeNotStored(), "Die Änderung konnte nicht gespeichert werden: " + message.section(": ", 1));
}

void TestDatabase::nothingFailedSaysNothing()
{
    TempDataHome home;
    std::unique_ptr<Database> db = fileWithRows();
    QVERIFY(db);
    QVERIFY(!db->exec("DELETE FROM `weg`"));
    QVERIFY(db->exec("DELETE FROM `t`"));
    QCOMPARE(db->whatFailed(), QString());
}

QTEST_MAIN(TestDatabase)
#include "tst_database.moc"
