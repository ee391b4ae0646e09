/*
 * Checks how DataFile::openOrCreate opens or makes the program's encrypted data file, returning a
 * Result whose value holds the connection and whether the file was just created, or an error text.
 * Each test makes its own TempDataHome, and DataFile::path() lies under that home's path. Most
 * tests also make a RecordingDialogs, whose messages must stay empty. A new file comes back at
 * user_version 0, and only DBUpdate::Check brings it to version 6 with the full schema. Small
 * helpers read a file's raw bytes and ask a connection for a table's columns or its schema
 * version.
 */
#include "core/DBUpdate.h"
#include "core/DataFile.h"
#include "core/Database.h"
#include "support/RecordingDialogs.h"
#include "support/TempDataHome.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

namespace {

QByteArray fileBytes(const QString& path)
{
    // If the file cannot be opened, the result is an empty array, so a missing -wal file counts as
    // holding no text.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The columns of a table as "name type" in table order.
QStringList columns(Database& db, const QString& table)
{
    QStringList result;
    // table_info gives one row per column in declared order, and none for a table that does not
    // exist, which leaves the list empty.
    Statement query = db.prepare(QStringLiteral("PRAGMA table_info(`%1`)").arg(table));
    while (query.next())
        result.append(query.text("name") + u' ' + query.text("type"));
    return result;
}

qint64 userVersion(Database& db)
{
    Statement query = db.prepare(QStringLiteral("PRAGMA user_version"));
    return query.next() ? query.integer("user_version") : -1;
}

} // namespace

class TestDataFile : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void firstStartCreatesEncryptedFileWithSchema();
    void secondStartKeepsRows();
    void unreadableFileIsLeftUntouched_data();
    void unreadableFileIsLeftUntouched();
    void folderThatCannotBeCreatedLeavesNoFile();
    void folderThatCannotBeCreatedTakesNoLock();
    void failedSchemaScriptLeavesNoFile();
    void emptyFileCountsAsNotCreated();
    void fileWithoutSchemaIsLeftAlone();
    void unfinishedCreationIsMadeAgain();
    void keyIsStable();
};

void TestDataFile::failedSchemaScriptLeavesNoFile()
{
    TempDataHome home;
    RecordingDialogs dialogs;
    // A folder where the new file's journal must go: the file opens, but the schema script cannot write.
    const QString path = DataFile::path();
    const QString temporary = DataFile::temporaryPath(path);
    // Making a directory under the journal's name keeps the rollback journal from being created,
    // so the first write of the schema script fails.
    QVERIFY(QDir().mkpath(temporary + "-journal"));
    const Result<DataFile::Opened> opened = DataFile::openOrCreate(path);
    QVERIFY(!opened.value.db);
    // The prefix names the creation step, and SQLite's own reason follows it.
    QVERIFY2(opened.error.startsWith("Datenbankfehler beim Erstellen der Datenbank: "), qPrintable(opened.error));
    // The half-made file is gone, so the next start creates it anew instead of opening a file without tables.
    QVERIFY(!QFileInfo::exists(temporary));
    QVERIFY(!QFileInfo::exists(path));
}

void TestDataFile::firstStartCreatesEncryptedFileWithSchema()
{
    TempDataHome home;
    RecordingDialogs dialogs;
    Result<DataFile::Opened> opened = DataFile::openOrCreate(DataFile::path());
    QVERIFY2(opened.value.db, qPrintable(opened.error));
    QVERIFY(opened.value.created);
    QCOMPARE(DataFile::path(), home.path() + QStringLiteral("/QX-Kaderblick.db"));
    // A freshly created file is still at version 0; the schema reaches version 6 only through
    // DBUpdate.
    QCOMPARE(userVersion(*opened.value.db), 0);
    QVERIFY(DBUpdate(*opened.value.db).Check().ok());
    QCOMPARE(userVersion(*opened.value.db), 6);
    QVERIFY(dialogs.messages().isEmpty());

    // Columns are compared as "name type" in order, so any added, moved, renamed or retyped column
    // fails the test; NameAlternative keeps its lower-case type as declared.
    QCOMPARE(columns(*opened.value.db, QStringLiteral("tMannschaft")),
             QStringList({"id Integer", "Saison Text", "Liga Text", "Mannschaft Text", "Platz Text", "Punkte Text",
                          "SaisonIsFinished Boolean", "SpieleGespielt Text", "SpieleGUV Text", "Tore Text",
                          "ToreDiff Integer", "lkMannschaft Text", "idSportsystem Integer", "Bemerkung Text",
                          "MeineMannschaftShort Text"}));
    QCOMPARE(columns(*opened.value.db, QStringLiteral("tSpiel")),
             QStringList({"id Integer", "Datum Date", "Ergebnis Text", "ErgebnisHZ Text", "lkLiveticker Text",
                          "Heimmannschaft Text", "Gastmannschaft Text", "idSportsystem Integer", "Liga Text",
                          "Saison Text", "Uhrzeit Text"}));
    QCOMPARE(columns(*opened.value.db, QStringLiteral("tSpieler")),
             QStringList({"id Integer", "Name Text", "idMannschaft Integer", "Rolle Text", "idSportsystem Integer",
                          "Bemerkung Text", "posLA Boolean", "posTor Boolean", "posRL Boolean", "posRM Boolean",
                          "posRR Boolean", "posRA Boolean", "posKR Boolean", "Linkshaender Boolean", "posHaupt Text",
                          "Foto BLOB", "NameAlternative text"}));
    QCOMPARE(columns(*opened.value.db, QStringLiteral("rSpielerSpiel")),
             QStringList({"id Integer", "idSpieler Integer", "idSpiel Integer", "Disqualifikation Integer",
                          "m7Gesamt Text", "m7Verwandelt Integer", "Rolle Text", "Tore Integer", "Trikot Integer",
                          "Verwarnung Integer", "ZweiMinuten Integer", "idMannschaft Integer", "Strafen Integer"}));
    QCOMPARE(columns(*opened.value.db, QStringLiteral("rSpielMannschaft")),
             QStringList(
                 {"id Integer", "idMannschaft Integer", "idSpiel Integer", "anzSpieler Integer", "HeimAus Integer"}));
    QCOMPARE(columns(*opened.value.db, QStringLiteral("rMannschaftSpieltag")),
             QStringList({"id Integer", "idMannschaft Integer", "Spieltag Integer", "SpieleGespielt Text",
                          "Punkte Text", "Tore Text", "ToreDiff Integer", "Platz Text"}));
    QCOMPARE(columns(*opened.value.db, QStringLiteral("tSportsystem")),
             QStringList({"id Integer", "Sportsystem Text", "LinkMannschaftsseite Text"}));

    {
        // The schema seeds tSportsystem with two rows, which are checked by id and name.
        Statement seeds = opened.value.db->prepare("SELECT `id`, `Sportsystem` FROM `tSportsystem` ORDER BY `id`");
        QStringList seedRows;
        while (seeds.next())
            seedRows.append(QString::number(seeds.integer("id")) + u' ' + seeds.text("Sportsystem"));
        QCOMPARE(seedRows, QStringList({"1 SIS-Handball", "2 Handball4All"}));
    }
    // Nothing readable in the write-ahead log either, while the connection is open.
    QVERIFY(!fileBytes(DataFile::path() + "-wal").contains("CREATE TABLE"));

    opened.value.db->close();
    // Once the connection is closed, the main file must hold at least 4096 bytes, must lack the
    // plain SQLite header and must show no schema text, which shows that its pages are encrypted.
    const QByteArray bytes = fileBytes(DataFile::path());
    QVERIFY(bytes.size() >= 4096);
    QVERIFY(!bytes.startsWith("SQLite format 3"));
    QVERIFY(!bytes.contains("CREATE TABLE"));

    Database withoutKey;
    // Opening with any 32-byte key other than the program's, in ExistingOnly mode, must fail
    // rather than create or overwrite the file.
    QVERIFY(!withoutKey.open(DataFile::path(), QByteArray(32, '\0'), Database::OpenMode::ExistingOnly));
}

void TestDataFile::secondStartKeepsRows()
{
    TempDataHome home;
    RecordingDialogs dialogs;
    {
        // The block's end destroys the statement and then the first connection, so the second
        // start finds the committed row in the file on disk.
        Result<DataFile::Opened> first = DataFile::openOrCreate(DataFile::path());
        QVERIFY(first.value.db);
        QVERIFY(DBUpdate(*first.value.db).Check().ok());
        Statement insert =
            first.value.db->prepare(QStringLiteral("INSERT INTO `tMannschaft` (`Mannschaft`) VALUES (?)"));
        insert.bind(1, QStringLiteral("TSV Grün-Weiß"));
        QVERIFY(insert.exec());
    }
    Result<DataFile::Opened> second = DataFile::openOrCreate(DataFile::path());
    QVERIFY2(second.value.db, qPrintable(second.error));
    // The file already has content, so it counts as an existing file and is not created anew.
    QVERIFY(!second.value.created);
    QVERIFY(DBUpdate(*second.value.db).Check().ok());
    QVERIFY(dialogs.messages().isEmpty());
    Statement query = second.value.db->prepare(QStringLiteral("SELECT `Mannschaft` FROM `tMannschaft`"));
    QVERIFY(query.next());
    QCOMPARE(query.text("Mannschaft"), QStringLiteral("TSV Grün-Weiß"));
}

void TestDataFile::unreadableFileIsLeftUntouched_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("plaintextDatabase");
    // Only the foreign-file row carries content, a repeated text line. An empty content tells the
    // test to build a real database instead, either plaintext or under another key.
    QTest::newRow("foreign file") << QByteArray("Dies ist keine Datenbank.\n").repeated(400) << false;
    QTest::newRow("plaintext SQLite file") << QByteArray() << true;
    QTest::newRow("file with another key") << QByteArray() << false;
}

void TestDataFile::unreadableFileIsLeftUntouched()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, plaintextDatabase);
    TempDataHome home;
    const QString path = DataFile::path();
    QDir().mkpath(home.path());
    if (!content.isEmpty()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    } else {
        // A real database, either unencrypted or under a key that is not the program's.
        Database other;
        // An empty key gives an unencrypted file; 32 'k' bytes give one under a key that is not
        // the program's.
        QVERIFY(other.open(path, plaintextDatabase ? QByteArray() : QByteArray(32, 'k'), Database::OpenMode::Create));
        QVERIFY(other.exec(QStringLiteral("CREATE TABLE t(x); INSERT INTO t VALUES (1);")));
    }
    const QByteArray before = fileBytes(path);
    // This checks the setup itself: only the plaintext row may start with the SQLite header.
    QCOMPARE(before.startsWith("SQLite format 3"), plaintextDatabase);
    // The listing includes hidden files, so any journal, temporary or lock file left behind by the
    // open would change it.
    const QStringList files = QDir(home.path()).entryList(QDir::Files | QDir::Hidden);
    Result<DataFile::Opened> opened = DataFile::openOrCreate(path);
    QVERIFY(!opened.value.db);
    // The file named, and why.
    QCOMPARE(opened.error, "Kann Datenbank nicht öffnen! Die Datendatei ist beschädigt.\n\nDatendatei: " + path);
    // A file that cannot be read must keep every byte it had, and no file may be added beside it.
    QCOMPARE(fileBytes(path), before);
    QCOMPARE(QDir(home.path()).entryList(QDir::Files | QDir::Hidden), files);
}

void TestDataFile::folderThatCannotBeCreatedLeavesNoFile()
{
    TempDataHome home;
    // A plain file where the data folder should be: the folder cannot be made.
    const QString blocker = home.path() + QStringLiteral("/blocker");
    QFile file(blocker);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    // The data folder would lie under a plain file, so it can never be made.
    const QString path = blocker + QStringLiteral("/data/QX-Kaderblick.db");
    Result<DataFile::Opened> opened = DataFile::openOrCreate(path);
    QVERIFY(!opened.value.db);
    QVERIFY2(opened.error.startsWith(QStringLiteral("Datenbank konnte nicht angelegt werden: ")),
             qPrintable(opened.error));
    // The message must carry a reason after its prefix.
    QVERIFY(opened.error.size() > QStringLiteral("Datenbank konnte nicht angelegt werden: ").size());
    QVERIFY(!QFile::exists(path));
}

void TestDataFile::folderThatCannotBeCreatedTakesNoLock()
{
    TempDataHome home;
    const QString blocker = home.path() + QStringLiteral("/blocker");
    QFile file(blocker);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    // DataFile::lock needs the file's folder, so it fails here and names the lock file as the file
    // path plus ".lock".
    Result<std::unique_ptr<QLockFile>> locked = DataFile::lock(blocker + QStringLiteral("/data/QX-Kaderblick.db"));
    QVERIFY(!locked.value);
    QCOMPARE(locked.error, QStringLiteral("Datenbank konnte nicht angelegt werden: Die Sperrdatei ") + blocker +
                               QStringLiteral("/data/QX-Kaderblick.db.lock lässt sich nicht anlegen."));
}

void TestDataFile::emptyFileCountsAsNotCreated()
{
    // What a first start of an older program left when it was killed before its first write.
    TempDataHome home;
    QDir().mkpath(home.path());
    QFile empty(DataFile::path());
    QVERIFY(empty.open(QIODevice::WriteOnly));
    empty.close();
    Result<DataFile::Opened> opened = DataFile::openOrCreate(DataFile::path());
    QVERIFY2(opened.value.db, qPrintable(opened.error));
    // A zero-byte file is treated as not yet made, so the program's schema is written into it.
    QVERIFY(opened.value.created);
    QVERIFY(DBUpdate(*opened.value.db).Check().ok());
    // The insert succeeds only if tSpieler exists, which shows the schema was written.
    Statement insert = opened.value.db->prepare("INSERT INTO `tSpieler` (`Name`) VALUES ('Müller, Anna')");
    QVERIFY(insert.exec());
}

void TestDataFile::fileWithoutSchemaIsLeftAlone()
{
    // A whole file under the program's key that holds none of the program's tables is not made anew: only an empty
    // file counts as not yet created.
    TempDataHome home;
    QDir().mkpath(home.path());
    {
        Database other;
        // Create mode with the program's key writes a valid encrypted file that holds only table
        // t.
        QVERIFY(other.open(DataFile::path(), DataFile::applicationKey(), Database::OpenMode::Create));
        QVERIFY(other.exec(QStringLiteral("CREATE TABLE t(x); INSERT INTO t VALUES (1);")));
    }
    Result<DataFile::Opened> opened = DataFile::openOrCreate(DataFile::path());
    QVERIFY2(opened.value.db, qPrintable(opened.error));
    QVERIFY(!opened.value.created);
    Statement query = opened.value.db->prepare("SELECT x FROM t");
    QVERIFY(query.next());
    QCOMPARE(query.integer(0), 1);
    // Preparing against tSpieler fails, which shows openOrCreate added none of the program's
    // tables to this file.
    QVERIFY(!opened.value.db->prepare("SELECT * FROM `tSpieler`").isValid());
}

void TestDataFile::unfinishedCreationIsMadeAgain()
{
    // A creation killed before it was finished leaves only its temporary file, with a journal beside it.
    TempDataHome home;
    QDir().mkpath(home.path());
    const QString temporary = DataFile::temporaryPath(DataFile::path());
    // The temporary path must differ from the final one, or leftovers could be mistaken for a
    // finished file.
    QVERIFY(temporary != DataFile::path());
    // Each leftover is 1000 bytes of filler that is not a database, so reusing it would fail.
    for (const QString& name : {temporary, temporary + "-journal"}) {
        QFile leftover(name);
        QVERIFY(leftover.open(QIODevice::WriteOnly));
        leftover.write(QByteArray(1000, 'x'));
    }
    Result<DataFile::Opened> opened = DataFile::openOrCreate(DataFile::path());
    QVERIFY2(opened.value.db, qPrintable(opened.error));
    QVERIFY(opened.value.created);
    // Version 0 shows the file was made anew and not opened from the leftovers.
    QCOMPARE(userVersion(*opened.value.db), 0);
    // The temporary file and its journal are both removed once the new file is in place.
    QVERIFY(!QFile::exists(temporary));
    QVERIFY(!QFile::exists(temporary + "-journal"));
}

void TestDataFile::keyIsStable()
{
    const QByteArray key = DataFile::applicationKey();
    QCOMPARE(key.size(), 32);
    // Two calls must return the same 32 bytes, since a file written under one key could not be
    // opened under another.
    QCOMPARE(DataFile::applicationKey(), key);
}

// Builds a main on QCoreApplication, so the tests run without a GUI.
QTEST_GUILESS_MAIN(TestDataFile)
#include "tst_datafile.moc"
