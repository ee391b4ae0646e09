#include "core/Database.h"
#include "core/TeamNote.h"
#include "support/TempDataHome.h"

#include <QtTest>

// The dossier's team note, stored in the team's row at every change: stored, refused by the database, or typed for
// a team whose row is gone. Each failure comes back with the sentence the dossier shows.
class TestTeamNote : public QObject
{
    Q_OBJECT

private slots:
    void store_data();
    void store();
};

void TestTeamNote::store_data()
{
    QTest::addColumn<QString>("setup"); // SQL run before the note is stored
    QTest::addColumn<bool>("ownRow");   // the note is for the team's own row, not a row that is gone
    QTest::addColumn<QString>("error");
    QTest::addColumn<bool>("missing");
    QTest::addColumn<QString>("stored"); // what the row holds afterwards

    QTest::newRow("stored") << "" << true << "" << false << "Kreisläufer fehlt";
    QTest::newRow("row gone") << "" << false
                              << "Die Änderung konnte nicht gespeichert werden: Die Mannschaft ist nicht mehr in der "
                                 "Datenbank."
                              << true << "alt";
    QTest::newRow("database refuses")
        << "CREATE TRIGGER `nein` BEFORE UPDATE ON `tMannschaft` BEGIN SELECT RAISE(ABORT, 'gesperrt'); END" << true
        << "Die Änderung konnte nicht gespeichert werden: Die Datenbank hat die Änderung abgelehnt (gesperrt)." << false
        << "alt";
}

void TestTeamNote::store()
{
    QFETCH(QString, setup);
    QFETCH(bool, ownRow);
    QFETCH(QString, error);
    QFETCH(bool, missing);
    QFETCH(QString, stored);

    TempDataHome home;
    const std::unique_ptr<Database> db = TempDataHome::makeDataFile();
    QVERIFY(db);
    QVERIFY(db->exec("INSERT INTO `tMannschaft` (`Mannschaft`, `Bemerkung`) VALUES ('TV Nord', 'alt')"));
    const qint64 id = db->lastInsertId();
    if (!setup.isEmpty())
        QVERIFY(db->exec(setup));

    const Result<void> result = TeamNote::store(*db, ownRow ? id : id + 1, "Kreisläufer fehlt");
    QCOMPARE(result.error, error);
    QCOMPARE(result.failedWith(Failure::Missing), missing);
    Statement row = db->prepare("SELECT `Bemerkung` FROM `tMannschaft` WHERE `id`=?");
    row.bind(1, id);
    QVERIFY(row.next());
    QCOMPARE(row.text("Bemerkung"), stored);
}

QTEST_GUILESS_MAIN(TestTeamNote)
#include "tst_teamnote.moc"
