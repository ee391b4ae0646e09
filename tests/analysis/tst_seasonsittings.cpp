#include "analysis/AnalysisRun.h"
#include "analysis/GameListRow.h"
#include "core/DBUpdate.h"
#include "core/DataFile.h"
#include "core/Database.h"
#include "core/PersonKey.h"
#include "core/Pictures.h"
#include "core/SpielerStore.h"
#include "core/TeamStore.h"
#include "support/AnalysisFixture.h"
#include "support/PortalSim.h"
#include "support/RecordingDialogs.h"
#include "support/SeasonRows.h"
#include "support/TempDataHome.h"

#include <QFile>
#include <QImage>
#include <QTest>

namespace {

qint64 countOf(Database& db, const QString& sql, qint64 team)
{
    Statement query = db.prepare(sql);
    query.bind(1, team);
    return query.next() ? query.integer(0) : -1;
}

QStringList keysOf(const AnalysisResults& results)
{
    QStringList keys;
    for (const SpielPtr& game : results.arrSpiele)
        keys.append(game->lkLiveticker);
    return keys;
}

// Team `index` of the stand-in's fixture season (`name` as its pages write it) stored as a registered team, its own
// row only as AnalysisFixture stores its team, and the snapshot of its online run. Its team-page address is the demo
// team's (index 0), whose key ends in its index.
AnalysisSnapshot registered(Database& db, const PortalSim& sim, Portal portal, const QString& demoKey, int index,
                            const QString& name)
{
    const QString key = demoKey.chopped(1) + QString::number(index);
    MannschaftObj team;
    team.MeineMannschaft = name;
    team.Liga = "Testliga";
    team.Saison = "2024/25";
    team.idSportsystem = idOf(portal);
    team.lkMannschaft = key;
    Statement insert = db.prepare("INSERT INTO `tMannschaft` (`Saison`, `Liga`, `Mannschaft`, `lkMannschaft`, "
                                  "`idSportsystem`) VALUES (?, ?, ?, ?, ?)");
    insert.bind(1, team.Saison).bind(2, team.Liga).bind(3, name).bind(4, key).bind(5, team.idSportsystem);
    if (insert.exec())
        team.idMeineMannschaft = db.lastInsertId();
    AnalysisSnapshot snapshot =
        AnalysisSnapshot::take(team, sim.demoAddress(portal).replace(demoKey, key), DataFile::path());
    snapshot.isConnected = [] { return true; };
    return snapshot;
}

// Each person of a run's season as his key, games, goals and remark, and the team whose tSpieler row he is; sorted.
QStringList personsOf(Database& db, const AnalysisResults& results)
{
    QStringList persons;
    for (const SpielerPtr& person : results.dSpieler.values()) {
        Statement row = db.prepare("SELECT `idMannschaft` FROM `tSpieler` WHERE `id` = ?");
        row.bind(1, person->id);
        const QString team = row.next() ? row.text(0) : QString("none");
        persons.append(QString("%1: %2 games, %3 goals, remark \"%4\", row of team %5")
                           .arg(person->Name)
                           .arg(person->AnzSpiele)
                           .arg(person->Tore)
                           .arg(person->Bemerkung, team));
    }
    persons.sort();
    return persons;
}

// A photo as the tests tell one apart: its size, or "kein Foto" for the placeholder of a person without one.
QString photoText(const QImage& photo)
{
    if (photo.isNull() || photo.cacheKey() == Pictures::nopic80x100().cacheKey())
        return "kein Foto";
    return QString("Foto %1x%2").arg(photo.width()).arg(photo.height());
}

// What the file holds of the person `id` beyond his game lines, as one text: his name as stored, other name,
// positions, left hand, main position, remark and photo.
QString heldOf(Database& db, qint64 id)
{
    Statement query = db.prepare("SELECT * FROM `tSpieler` WHERE `id` = ?");
    query.bind(1, id);
    if (!query.next())
        return "(keine Zeile)";
    QString flags;
    for (const char* column : {"posLA", "posRL", "posRM", "posRR", "posRA", "posKR", "posTor"})
        flags += query.boolean(column) ? '1' : '0';
    const QImage photo =
        query.isNull("Foto") ? QImage() : QImage::fromData(QByteArray::fromBase64(query.bytes("Foto")));
    return QStringList{query.text("Name"),
                       query.text("NameAlternative"),
                       flags,
                       query.boolean("Linkshaender") ? QString("LH") : QString("-"),
                       query.text("posHaupt"),
                       query.text("Bemerkung"),
                       photoText(photo)}
        .join(" | ");
}

// The same details as a season record carries them.
QString carriedBy(const SpielerObj& person)
{
    return QStringList{person.Name.mid(2),    person.NameAlternativ,
                       person.Position,       person.Linkshaender ? QString("LH") : QString("-"),
                       person.posHaupt,       person.Bemerkung,
                       photoText(person.Foto)}
        .join(" | ");
}

} // namespace

class TestSeasonSittings : public QObject
{
    Q_OBJECT

private slots:
    void seasonInSittings_data();
    void seasonInSittings();
    void healedFileReadsAsOneSitting();
    void namesakesOfTwoTeamsStayApart_data();
    void namesakesOfTwoTeamsStayApart();
};

void TestSeasonSittings::seasonInSittings_data()
{
    QTest::addColumn<Portal>("portal");
    // Whether the late first game spells a person otherwise than the later games the file first met him in (the
    // SIS-Handball ticker's names typed by hand).
    QTest::addColumn<bool>("respelled");
    QTest::newRow("SIS-Handball") << Portal::Sis << true;
    QTest::newRow("Handball4All") << Portal::H4a << false;
    QTest::newRow("nuLiga") << Portal::Nuliga << false;
}

// The stand-in's demo team read in one sitting, and again, in another data file, in three: at the first opening the
// reports of its first and third game are not there yet, at the first two that of its fifth. The three sittings
// store exactly the persons and game lines of the one, every person once, and what the user noted about a player
// of the first game between the sittings stays on him. Every season record carries what the file holds of its
// person, also at the sitting that meets him first in the late first game, read then from its report.
void TestSeasonSittings::seasonInSittings()
{
    QFETCH(Portal, portal);
    QFETCH(bool, respelled);
    RecordingDialogs dialogs;

    QStringList oneSittingLines;
    qint64 oneSittingPersons = 0;
    QStringList keys;                 // the demo team's played games, in the order of its game list
    QHash<QString, QString> firstMet; // each person's name as the first game that names him spells it, by key
    {
        TempDataHome home;
        std::unique_ptr<Database> db = TempDataHome::makeDataFile();
        QVERIFY(db);
        PortalSim sim;
        QVERIFY2(sim.isRunning(), qPrintable(sim.output()));
        QString failure;
        const AnalysisSnapshot snapshot = AnalysisFixture::registerDemoTeam(*db, sim, portal, failure);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        AnalysisRun run;
        QVERIFY(AnalysisFixture::runToEnd(run, snapshot));
        QCOMPARE(run.results().ErrorMsg, QString());
        keys = keysOf(run.results());
        QVERIFY2(keys.size() >= 6, qPrintable(keys.join(", ")));
        oneSittingLines = SeasonRows::storedLines(*db, snapshot.team.idMeineMannschaft);
        oneSittingPersons = SeasonRows::storedPersons(*db, snapshot.team.idMeineMannschaft);
        for (const SpielerPtr& person : run.results().dSpieler.values())
            firstMet.insert(person->Name.left(2) + PersonKey::of(person->Name.mid(2)), person->Name.mid(2));
    }
    QVERIFY(oneSittingPersons > 0);

    TempDataHome home;
    std::unique_ptr<Database> db = TempDataHome::makeDataFile();
    QVERIFY(db);
    PortalSim sim({"--fault", PortalSim::reportRoute(portal, keys.at(0)) + "=late:1", "--fault",
                   PortalSim::reportRoute(portal, keys.at(2)) + "=late:1", "--fault",
                   PortalSim::reportRoute(portal, keys.at(4)) + "=late:2"});
    QVERIFY2(sim.isRunning(), qPrintable(sim.output()));
    QString failure;
    const AnalysisSnapshot snapshot = AnalysisFixture::registerDemoTeam(*db, sim, portal, failure);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    const qint64 team = snapshot.team.idMeineMannschaft;

    AnalysisRun first;
    QVERIFY(AnalysisFixture::runToEnd(first, snapshot));
    QCOMPARE(first.results().unreadReports.size(), 3);
    QCOMPARE(keysOf(first.results()).size(), keys.size() - 3);

    // Between the sittings the user notes something about every person of the first sitting, whom the late first
    // game also names.
    QImage photo(8, 10, QImage::Format_RGB32);
    photo.fill(Qt::darkGreen);
    Statement note = db->prepare("UPDATE `tSpieler` SET `Bemerkung` = 'sehr schnell ' || `id`, `posLA` = 1, "
                                 "`posHaupt` = 'LA', `Linkshaender` = 1, `NameAlternative` = 'Spitzname ' || `id`, "
                                 "`Foto` = ?");
    note.bindBlob(1, SpielerStore::encodeFoto(photo));
    QVERIFY(note.exec());
    const qint64 personsAfterFirst = SeasonRows::storedPersons(*db, team);

    AnalysisRun second;
    QVERIFY(AnalysisFixture::runToEnd(second, snapshot));
    QCOMPARE(second.results().ErrorMsg, QString());
    QCOMPARE(second.results().unreadReports.size(), 1);
    // This sitting reads the first game, and meets every person it names there first, from its report: each record
    // carries what the file holds of him, in the spelling the file holds, however the report spells him.
    qsizetype notedInFirstGame = 0;
    qsizetype spelledOtherwise = 0;
    for (const SpielerPtr& person : second.results().dSpieler.values()) {
        QCOMPARE(carriedBy(*person), heldOf(*db, person->id));
        const bool inFirstGame = person->SpielBeteiligungTore.startsWith("0-");
        if (inFirstGame && !person->Bemerkung.isEmpty())
            ++notedInFirstGame;
        const QString key = person->Name.left(2) + PersonKey::of(person->Name.mid(2));
        if (inFirstGame && firstMet.value(key, person->Name.mid(2)) != person->Name.mid(2))
            ++spelledOtherwise;
    }
    QVERIFY(notedInFirstGame > 0);
    QCOMPARE(spelledOtherwise > 0, respelled);
    AnalysisRun third;
    QVERIFY(AnalysisFixture::runToEnd(third, snapshot));
    QCOMPARE(third.results().ErrorMsg, QString());
    QCOMPARE(third.results().unreadReports, QStringList());

    QCOMPARE(SeasonRows::storedPersons(*db, team), oneSittingPersons);
    QCOMPARE(SeasonRows::storedLines(*db, team), oneSittingLines);
    // Every person noted about keeps it, whichever game the run met him in first.
    QCOMPARE(countOf(*db,
                     "SELECT COUNT(*) FROM `tSpieler` WHERE `idMannschaft` = ? AND `Bemerkung` = 'sehr schnell ' || "
                     "`id` AND `posLA` = 1 AND `NameAlternative` = 'Spitzname ' || `id` AND `Foto` IS NOT NULL",
                     team),
             personsAfterFirst);
    qsizetype noted = 0;
    for (const SpielerPtr& person : third.results().dSpieler.values()) {
        if (person->Bemerkung.isEmpty())
            continue;
        ++noted;
        QCOMPARE(person->Bemerkung, "sehr schnell " + QString::number(person->id));
        QCOMPARE(person->Position.at(0), QChar(u'1'));
        QCOMPARE(person->posHaupt, QString("LA"));
        QVERIFY(person->Linkshaender);
        QCOMPARE(person->Foto.size(), photo.size());
    }
    QCOMPARE(noted, personsAfterFirst);
    QCOMPARE(third.results().dSpieler.size(), oneSittingPersons);

    // The games read late stand where they were played, online and offline alike.
    QCOMPARE(keysOf(third.results()), keys);
    AnalysisSnapshot offline = snapshot;
    offline.isConnected = [] { return false; };
    AnalysisRun reopened;
    QVERIFY(AnalysisFixture::runToEnd(reopened, offline));
    QCOMPARE(reopened.results().ErrorMsg, QString());
    QCOMPARE(keysOf(reopened.results()), keys);
    QCOMPARE(reopened.results().dSpieler.size(), oneSittingPersons);
    for (const SpielerPtr& person : reopened.results().dSpieler.values())
        QCOMPARE(carriedBy(*person), heldOf(*db, person->id));
}

// A file an earlier version made with the first game's report read at the second opening (tests/data/second-rows),
// healed on opening: read offline it shows the season of one opening, every person once with what the user noted on
// either of his rows, and the games in the order they were played, the one read late first.
void TestSeasonSittings::healedFileReadsAsOneSitting()
{
    RecordingDialogs dialogs;
    TempDataHome home;
    QVERIFY(QFile::copy(KB_TEST_DATA "/second-rows/late-game.db", DataFile::path()));
    QFile::setPermissions(DataFile::path(), QFile::ReadOwner | QFile::WriteOwner);
    Result<DataFile::Opened> opened = DataFile::openOrCreate(DataFile::path());
    QVERIFY(opened.value.db);
    Database& db = *opened.value.db;
    QCOMPARE(DBUpdate(db).Check().error, QString());

    const Result<MannschaftPtr> team = TeamStore(db).load(1);
    QCOMPARE(team.error, QString());
    AnalysisSnapshot snapshot = AnalysisSnapshot::take(*team.value, QString(), DataFile::path());
    snapshot.isConnected = [] { return false; };
    AnalysisRun run;
    QVERIFY(AnalysisFixture::runToEnd(run, snapshot));
    const AnalysisResults& results = run.results();
    QCOMPARE(results.ErrorMsg, QString());
    QCOMPARE(results.arrSpiele.size(), 15);
    QCOMPARE(results.arrSpiele.first()->lkLiveticker, QString("3300001"));
    for (qsizetype i = 1; i < results.arrSpiele.size(); ++i)
        QVERIFY(GameListRow::dayOf(results.arrSpiele.at(i - 1)->Datum) <=
                GameListRow::dayOf(results.arrSpiele.at(i)->Datum));
    QCOMPARE(results.dSpieler.size(), 19);
    const SpielerPtr becker = results.dSpieler.value("S|Becker, Rüdiger");
    QVERIFY(becker);
    QCOMPARE(becker->AnzSpiele, 15);
    QCOMPARE(becker->Bemerkung, QString("sehr schnell\n\ntrifft gut von außen"));
    QCOMPARE(becker->posHaupt, QString("RA"));
    QCOMPARE(becker->NameAlternativ, QString("Rüdi"));
    QVERIFY(!becker->Foto.isNull());
}

void TestSeasonSittings::namesakesOfTwoTeamsStayApart_data()
{
    QTest::addColumn<Portal>("portal");
    QTest::addColumn<QString>("demoKey"); // the demo team's key in its address
    QTest::addColumn<QString>("player");  // the name of the opponents' player, as the portal writes it
    QTest::addColumn<QString>("official");
    QTest::newRow("SIS-Handball") << Portal::Sis << "001519505501509501000000000000000003100"
                                  << "Tim Wolf"
                                  << "Kai Braun";
    QTest::newRow("Handball4All") << Portal::H4a << "teamID=581000"
                                  << "Wolf, Tim"
                                  << "Braun, Kai";
    QTest::newRow("nuLiga") << Portal::Nuliga << "teamtable=1700000"
                            << "Wolf, Tim"
                            << "Braun, Kai";
}

// Two registered teams whose persons bear the same names (the fixture season's opponents, a player and an official
// each), as namesakes in a league do, or a player kept into the next season, which is a team of its own: each team
// stores its persons on rows of its own, with its own lines, and shows its own figures and notes, online and
// offline; what the user noted about one team's player stays off the other's namesake.
void TestSeasonSittings::namesakesOfTwoTeamsStayApart()
{
    QFETCH(Portal, portal);
    QFETCH(QString, demoKey);
    QFETCH(QString, player);
    QFETCH(QString, official);
    RecordingDialogs dialogs;
    TempDataHome home;
    std::unique_ptr<Database> db = TempDataHome::makeDataFile();
    QVERIFY(db);
    PortalSim sim({"--fixture"});
    QVERIFY2(sim.isRunning(), qPrintable(sim.output()));
    const AnalysisSnapshot first = registered(*db, sim, portal, demoKey, 1, "HSG Altdorf");
    const AnalysisSnapshot second = registered(*db, sim, portal, demoKey, 2, "SG Bergheim");
    const qint64 a = first.team.idMeineMannschaft;
    const qint64 b = second.team.idMeineMannschaft;
    QVERIFY(a > 0 && b > 0 && a != b);
    const auto persons = [&](qint64 team, const QString& remark) {
        const QString own = QString::number(team);
        return QStringList{"O|" + official + ": 1 games, 0 goals, remark \"\", row of team " + own,
                           "S|" + player + ": 1 games, 9 goals, remark \"" + remark + "\", row of team " + own};
    };

    AnalysisRun firstOnline;
    QVERIFY(AnalysisFixture::runToEnd(firstOnline, first));
    QCOMPARE(firstOnline.results().ErrorMsg, QString());
    QCOMPARE(keysOf(firstOnline.results()).size(), 1);
    QCOMPARE(personsOf(*db, firstOnline.results()), persons(a, QString()));
    Statement note = db->prepare("UPDATE `tSpieler` SET `Bemerkung` = 'Kapitän' WHERE `idMannschaft` = ? AND "
                                 "`Rolle` = 'S'");
    note.bind(1, a);
    QVERIFY(note.exec());

    AnalysisRun secondOnline;
    QVERIFY(AnalysisFixture::runToEnd(secondOnline, second));
    QCOMPARE(secondOnline.results().ErrorMsg, QString());
    QCOMPARE(keysOf(secondOnline.results()).size(), 1);
    QCOMPARE(personsOf(*db, secondOnline.results()), persons(b, QString()));

    // Each team's game lines stand on its own rows: the same figures, each of its own game.
    QCOMPARE(SeasonRows::storedPersons(*db, a), 2);
    QCOMPARE(SeasonRows::storedPersons(*db, b), 2);
    const QString gameOfA = keysOf(firstOnline.results()).first();
    const QString gameOfB = keysOf(secondOnline.results()).first();
    const QStringList linesOfA = SeasonRows::storedLines(*db, a);
    QCOMPARE(linesOfA.size(), 2);
    QCOMPARE(SeasonRows::storedLines(*db, b), linesOfA.join('\n').replace(gameOfA, gameOfB).split('\n'));

    for (AnalysisSnapshot offline : {first, second}) {
        offline.isConnected = [] { return false; };
        AnalysisRun run;
        QVERIFY(AnalysisFixture::runToEnd(run, offline));
        QCOMPARE(run.results().ErrorMsg, QString());
        const qint64 team = offline.team.idMeineMannschaft;
        QCOMPARE(keysOf(run.results()), QStringList{team == a ? gameOfA : gameOfB});
        QCOMPARE(personsOf(*db, run.results()), persons(team, team == a ? QString("Kapitän") : QString()));
    }
}

QTEST_GUILESS_MAIN(TestSeasonSittings)
#include "tst_seasonsittings.moc"
