// Every store's update that must reach a row: a player's details and jersey, the team note, the standing. Its row
// gone (the team deleted meanwhile), SQLite runs the statement without a word and changes nothing; the store says
// so as a failure, never as a change stored.
#include "core/Database.h"
#include "core/LeagueTeamStore.h"
#include "core/SpielerStore.h"
#include "core/TeamNote.h"
#include "support/TempDataHome.h"

#include <QImage>
#include <QtTest>

#include <functional>

namespace {

// The rows an update is aimed at.
struct Rows
{
    // The ids are filled in after the rows are inserted. A row that is gone keeps its id here, so
    // the second run aims at the same ids.
    qint64 team = 0;
    qint64 player = 0;
};

using Update = std::function<Result<void>(Database&, const Rows&)>;

// Builds a full standing for the given team id. Only idMeineMannschaft decides which row the store
// aims at; the other fields just give it something to write.
MannschaftObj standing(qint64 team)
{
    MannschaftObj out;
    out.idMeineMannschaft = team;
    out.Platz = "2/4";
    out.Punkte = "5:3";
    out.SpieleGespielt = "4/6";
    out.SpieleGUV = "2/1/1";
    out.Tore = "105:98";
    out.ToreDiff = 7;
    out.Spieltag = 4;
    out.lkMannschaft = "team-7";
    return out;
}

// A non-null 8 by 10 picture, unlike the empty QImage whose encoding the store test expects to be
// empty.
QImage photo()
{
    QImage picture(8, 10, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    return picture;
}

} // namespace

// Lets a std::function be a QTest data column and be fetched with QFETCH.
Q_DECLARE_METATYPE(Update)

class TestStoreUpdates : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void rowGoneIsAFailure_data();
    void rowGoneIsAFailure();
};

void TestStoreUpdates::rowGoneIsAFailure_data()
{
    QTest::addColumn<Update>("update");
    QTest::addColumn<QString>("error");

    // Every player-side update reports the same sentence when the player's row is gone.
    const QString player = "Die Änderung konnte nicht gespeichert werden: Der Spieler ist nicht mehr in der Datenbank.";
    // The returned lambda copies column and value. It outlives this data function and runs later
    // in the test.
    const auto detail = [](const QString& column, const QString& value) -> Update {
        return [column, value](Database& db, const Rows& rows) {
            return SpielerStore(db).DBUpdateData(rows.player, column, value);
        };
    };
    QTest::newRow("remark") << detail("Bemerkung", "Schnell") << player;
    QTest::newRow("main position") << detail("posHaupt", "RL") << player;
    QTest::newRow("position box") << detail("posLA", "1") << player;
    QTest::newRow("left hand") << detail("Linkshaender", "1") << player;
    // Ticks position box 6 and sets the main position in the same call. Both must fail when the
    // player is gone.
    QTest::newRow("position box with its main position") << Update([](Database& db, const Rows& rows) {
        return SpielerStore(db).updatePosition(rows.player, 6, true, QString("Tor"));
    }) << player;
    QTest::newRow("photo") << Update([](Database& db, const Rows& rows) {
        return SpielerStore(db).updateFoto(rows.player, SpielerStore::encodeFoto(photo()));
    }) << player;
    QTest::newRow("photo taken away") << Update([](Database& db, const Rows& rows) {
        // An empty byte array takes the photo away. This still counts as an update that must reach
        // the row.
        return SpielerStore(db).updateFoto(rows.player, {});
    }) << player;
    // The jersey is written to the player's game lines. The fixture inserts one line with Trikot
    // 10 so the first run has a row to change.
    QTest::newRow("jersey of his game lines")
        << Update([](Database& db, const Rows& rows) { return SpielerStore(db).updateTrikot(rows.player, 7); })
        << player;
    QTest::newRow("other name") << Update([](Database& db, const Rows& rows) {
        return SpielerStore(db).updateNameAlternative(rows.player, "Jo");
    }) << player;
    QTest::newRow("team note") << Update([](Database& db, const Rows& rows) {
        return TeamNote::store(db, rows.team, "Abwehr 6:0");
    }) << "Die Änderung konnte nicht gespeichert werden: Die Mannschaft ist nicht mehr in der Datenbank.";
    QTest::newRow("standing") << Update([](Database& db, const Rows& rows) {
        return LeagueTeamStore(db).storeStanding(standing(rows.team));
    }) << "Datenbankfehler (DBUpdateMannschaft: 1): Die Mannschaft ist nicht mehr in der Datenbank.";
}

// Each update goes through while its row is there, and fails with its sentence once the row is gone.
void TestStoreUpdates::rowGoneIsAFailure()
{
    QFETCH(Update, update);
    QFETCH(QString, error);

    TempDataHome home;
    const std::unique_ptr<Database> db = TempDataHome::makeDataFile();
    QVERIFY(db);
    Rows rows;
    QVERIFY(db->exec("INSERT INTO `tMannschaft` (`Mannschaft`, `Liga`, `Saison`, `idSportsystem`, `lkMannschaft`) "
                     "VALUES ('TV Nord', 'Landesliga', '2025/26', 2, 'team-7')"));
    rows.team = db->lastInsertId();
    Statement person =
        db->prepare("INSERT INTO `tSpieler` (`Name`, `Rolle`, `idMannschaft`, `idSportsystem`) VALUES ('Jonas Müller', "
                    "'S', ?, 2)");
    person.bind(1, rows.team);
    QVERIFY(person.exec());
    rows.player = db->lastInsertId();
    Statement line = db->prepare("INSERT INTO `rSpielerSpiel` (`idSpieler`, `idSpiel`, `idMannschaft`, `Rolle`, "
                                 "`Tore`, `Trikot`) VALUES (?, 1, ?, 'S', 3, 10)");
    line.bind(1, rows.player).bind(2, rows.team);
    QVERIFY(line.exec());

    // The first run must pass. This shows the later failure comes from the missing row, not from a
    // statement that never works.
    const Result<void> there = update(*db, rows);
    QCOMPARE(there.error, QString());

    // The team deleted with everything of it, as the team list deletes it.
    QVERIFY(db->exec("DELETE FROM `rSpielerSpiel`; DELETE FROM `tSpieler`; DELETE FROM `rMannschaftSpieltag`; "
                     "DELETE FROM `tMannschaft`"));
    // Taken after the delete, so only writes made by the second update would change this count.
    const qint64 changes = db->totalChanges();
    const Result<void> gone = update(*db, rows);
    QCOMPARE(gone.error, error);
    // Missing sets a vanished row apart from a database that refused the change.
    QVERIFY(gone.failedWith(Failure::Missing));
    QCOMPARE(db->totalChanges(), changes);
}

QTEST_GUILESS_MAIN(TestStoreUpdates)
#include "tst_storeupdates.moc"
