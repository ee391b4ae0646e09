#include "core/DBUpdate.h"
#include "core/DataFile.h"
#include "core/Database.h"
#include "support/RecordingDialogs.h"
#include "support/TempDataHome.h"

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

} // namespace

class TestDBUpdate : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void newFileGoesFromZeroToOne();
    void currentFileExecutesNothing();
    void failingEntryRollsBackWholly();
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
    DataFile::OpenResult opened = DataFile::openOrCreate(DataFile::path());
    QVERIFY(opened.db);
    m_db = std::move(opened.db);
}

void TestDBUpdate::cleanup()
{
    m_db.reset();
    m_home.reset();
}

void TestDBUpdate::newFileGoesFromZeroToOne()
{
    RecordingDialogs dialogs;
    QCOMPARE(userVersion(*m_db), 0);
    QVERIFY(!hasColumn(*m_db, "tSpieler", "NameAlternative"));
    QVERIFY(DBUpdate(*m_db).Check());
    QCOMPARE(userVersion(*m_db), 1);
    QVERIFY(hasColumn(*m_db, "tSpieler", "NameAlternative"));
    QVERIFY(dialogs.messages().isEmpty());
    QVERIFY(noTransactionOpen(*m_db));
}

void TestDBUpdate::currentFileExecutesNothing()
{
    RecordingDialogs dialogs;
    QVERIFY(DBUpdate(*m_db).Check());
    // A second start: an entry that would fail if it ran again proves nothing runs.
    QVERIFY(DBUpdate(*m_db, {"THIS IS NOT SQL"}).Check());
    QCOMPARE(userVersion(*m_db), 1);
    QVERIFY(dialogs.messages().isEmpty());
}

void TestDBUpdate::failingEntryRollsBackWholly()
{
    RecordingDialogs dialogs;
    // The first statement of the entry succeeds, the second fails: neither it nor the version may stay.
    const QStringList entries{"CREATE TABLE `tExtra` (`x` Integer); INSERT INTO `tNichtDa` VALUES (1);"};
    QVERIFY(!DBUpdate(*m_db, entries).Check());
    QCOMPARE(dialogs.messages(), QStringList{"Datenbankfehler: no such table: tNichtDa"});
    QCOMPARE(userVersion(*m_db), 0);
    QVERIFY(!m_db->prepare("SELECT * FROM `tExtra`").isValid());
    QVERIFY(noTransactionOpen(*m_db));

    // Later writes of the session land for good.
    QVERIFY(m_db->exec("INSERT INTO `tMannschaft` (`Mannschaft`) VALUES ('HSG')"));
    m_db.reset();
    DataFile::OpenResult reopened = DataFile::openOrCreate(DataFile::path());
    QVERIFY(reopened.db);
    Statement count = reopened.db->prepare("SELECT count(*) AS n FROM `tMannschaft`");
    QVERIFY(count.next());
    QCOMPARE(count.integer("n"), 1);
}

void TestDBUpdate::columnAlreadyThereFailsEveryStart()
{
    RecordingDialogs dialogs;
    QVERIFY(m_db->exec("ALTER TABLE `tSpieler` ADD COLUMN `NameAlternative` text"));
    for (int start = 0; start < 2; ++start) {
        QVERIFY(!DBUpdate(*m_db).Check());
        QCOMPARE(userVersion(*m_db), 0);
    }
    QCOMPARE(dialogs.messages(), QStringList(2, "Datenbankfehler: duplicate column name: NameAlternative"));
}

void TestDBUpdate::versionBeyondListOrNegativeIsLeftAlone_data()
{
    QTest::addColumn<int>("version");
    QTest::newRow("newer program's file") << 2;
    QTest::newRow("negative version") << -1;
}

void TestDBUpdate::versionBeyondListOrNegativeIsLeftAlone()
{
    QFETCH(int, version);
    RecordingDialogs dialogs;
    QVERIFY(m_db->exec(QStringLiteral("PRAGMA user_version=%1").arg(version)));
    QVERIFY(DBUpdate(*m_db).Check());
    QCOMPARE(userVersion(*m_db), version);
    QVERIFY(!hasColumn(*m_db, "tSpieler", "NameAlternative"));
    QVERIFY(dialogs.messages().isEmpty());
}

void TestDBUpdate::emptyPiecesAreSkipped()
{
    RecordingDialogs dialogs;
    QVERIFY(DBUpdate(*m_db, {";  ;CREATE TABLE `a` (`x` Integer);;", "CREATE TABLE `b` (`y` Integer);"}).Check());
    QCOMPARE(userVersion(*m_db), 2);
    QVERIFY(m_db->prepare("SELECT * FROM `a`, `b`").isValid());
    QVERIFY(dialogs.messages().isEmpty());
}

QTEST_GUILESS_MAIN(TestDBUpdate)
#include "tst_dbupdate.moc"
