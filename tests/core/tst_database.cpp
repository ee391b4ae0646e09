#include "core/DataFile.h"
#include "core/Database.h"
#include "support/FullDisk.h"
#include "support/TempDataHome.h"
#include "support/Unprivileged.h"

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
public:
    explicit TestDatabase(QString unprivileged) : m_unprivileged(std::move(unprivileged)) {}

private Q_SLOTS:
    void failureSaysWhatHappened_data();
    void failureSaysWhatHappened();
    void systemErrorBelongsToItsFailure();
    void nothingFailedSaysNothing();

private:
    QString m_unprivileged; // why the process could not give up root's rights over file modes; empty when it did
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
    // The disk itself full: SQLite says so by a code of its own, without a system error behind it. The file may grow
    // by no page more, as on a disk without room.
    QTest::newRow("real full disk") << nothing << std::function<bool(Database&)>([write](Database& db) {
        qint64 pages = 0;
        {
            Statement count = db.prepare("PRAGMA page_count");
            if (!count.next())
                return true;
            pages = count.integer(0);
        }
        return !db.exec("PRAGMA max_page_count=" + QString::number(pages)) || write(db);
    }) << "Datenbankfehler (Schritt): Der Datenträger ist voll.";
    // The file's modes let its user read it, not write it: SQLite opens it for reading only.
    QTest::newRow("write-protected file") << std::function<bool(Database&)>([](Database&) {
        return QFile::setPermissions(DataFile::path(), QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    }) << write << "Datenbankfehler (Schritt): Die Datendatei ist schreibgeschützt.";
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

    if (QTest::currentDataTag() == QByteArrayLiteral("write-protected file") && !m_unprivileged.isEmpty())
        QSKIP(qPrintable("Root writes a write-protected file, and this process cannot give up that right: " +
                         m_unprivileged));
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

// The system's error behind a failed write belongs to that failure alone: a later failure of another kind on the same
// connection, which no system error caused, says its own reason, not the earlier one's.
void TestDatabase::systemErrorBelongsToItsFailure()
{
    TempDataHome home;
    std::unique_ptr<Database> db = fileWithRows();
    QVERIFY(db);
    QVERIFY(db->exec("CREATE TABLE `u` (`x` UNIQUE); INSERT INTO `u` VALUES (1)"));
    {
        FullDisk full;
        QVERIFY(full.isActive());
        QVERIFY(!db->exec("INSERT INTO `t` VALUES (randomblob(100000))"));
    }
    QCOMPARE(db->failure(), "Datenbankfehler: Der Datenträger ist voll.");
    QVERIFY(!db->exec("INSERT INTO `u` VALUES (1)"));
    QCOMPARE(db->failure(),
             "Datenbankfehler: Die Datenbank hat die Änderung abgelehnt (UNIQUE constraint failed: u.x).");
    Statement insert = db->prepare("INSERT INTO `u` VALUES (?)");
    insert.bind(1, 1);
    QVERIFY(!insert.exec());
    QCOMPARE(db->changeNotStored(), "Die Änderung konnte nicht gespeichert werden: Die Datenbank hat die Änderung "
                                    "abgelehnt (UNIQUE constraint failed: u.x).");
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

int main(int argc, char** argv)
{
    // First of all, before anything is opened: the process is bound by file modes, as every user but root is.
    const QString unprivileged = Unprivileged::become();
    QApplication application(argc, argv);
    TestDatabase test(unprivileged);
    return QTest::qExec(&test, argc, argv);
}
#include "tst_database.moc"
