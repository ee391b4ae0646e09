/*
 * Checks how LeagueTeamStore writes a league's teams and the own team's standing into a fresh data
 * file. Each test builds a Fixture, which opens that file and offers row() to seed tMannschaft and
 * column() to read results back as text, while team() gives the own team with two names in Alle
 * and a standing at matchday 4. storeTeams takes the own team's name and is expected to fill
 * idMeineMannschaft and Bemerkung from the row it finds or makes. storeStanding is called on a
 * team whose row already exists.
 */
#include "core/Database.h"
#include "core/LeagueTeamStore.h"
#include "support/TempDataHome.h"

#include <QtTest>

namespace {

struct Fixture
{
    // Declared before db, so home is built first and destroyed last, and the database is released
    // while its temporary home still exists.
    TempDataHome home;
    std::unique_ptr<Database> db;

    Fixture() { db = TempDataHome::makeDataFile(); }

    // Seeds a team row with an empty lkMannschaft and the note 'Notiz', so a test can tell from
    // the note and the link whether storeTeams reused this row; a failed insert ends the whole run
    // through qFatal.
    qint64 row(const QString& liga, const QString& name, const QString& saison, qint64 portal)
    {
        Statement insert = db->prepare("INSERT INTO `tMannschaft` (`Liga`, `Mannschaft`, `Saison`, `idSportsystem`, "
                                       "`lkMannschaft`, `Bemerkung`) VALUES (?, ?, ?, ?, '', 'Notiz')");
        insert.bind(1, liga).bind(2, name).bind(3, saison).bind(4, portal);
        if (!insert.exec())
            qFatal("insert failed: %s", qPrintable(db->lastError()));
        return db->lastInsertId();
    }

    // Returns the named column of every result row as text, or an empty list when the statement is
    // not valid, so a wrong query shows as a failed comparison rather than a crash.
    QStringList column(const QString& sql, const char* name)
    {
        QStringList values;
        Statement query = db->prepare(sql);
        while (query.isValid() && query.next())
            values.append(query.text(name));
        return values;
    }
};

MannschaftObj team()
{
    MannschaftObj team;
    team.Liga = "Landesliga Nord";
    team.Saison = "2025/26";
    team.idSportsystem = idOf(Portal::H4a);
    team.lkMannschaft = "team-7";
    team.Alle = QStringList{"HSG Nordheim", "TV Nord"};
    team.Platz = "2/4";
    team.Punkte = "5:3";
    team.SpieleGespielt = "4/6";
    team.SpieleGUV = "2/1/1";
    team.Tore = "105:98";
    team.ToreDiff = 7;
    team.Spieltag = 4;
    return team;
}

} // namespace

class TestLeagueTeamStore : public QObject
{
    Q_OBJECT

private slots:
    void existingRow_data();
    void existingRow();
    void ownTeamWithoutRegardToCase();
    void storedRowInOtherCase();
    void standingOncePerMatchday();
};

void TestLeagueTeamStore::existingRow_data()
{
    QTest::addColumn<QString>("liga");
    QTest::addColumn<QString>("saison");
    QTest::addColumn<qint64>("portal");
    QTest::addColumn<bool>("reused");

    QTest::newRow("same league, season and portal") << "Landesliga Nord"
                                                    << "2025/26" << qint64(2) << true;
    QTest::newRow("other league") << "Landesliga Süd"
                                  << "2025/26" << qint64(2) << false;
    QTest::newRow("other season") << "Landesliga Nord"
                                  << "2024/25" << qint64(2) << false;
    QTest::newRow("other portal") << "Landesliga Nord"
                                  << "2025/26" << qint64(1) << false;
}

// A row counts as the league's team only when league, name, season and portal all match; any other row with the
// same name belongs to another league table and stays untouched.
void TestLeagueTeamStore::existingRow()
{
    QFETCH(QString, liga);
    QFETCH(QString, saison);
    QFETCH(qint64, portal);
    QFETCH(bool, reused);

    Fixture f;
    QVERIFY(f.db);
    // Seeded under the data row's league, season and portal, so only the first data row matches
    // the own team on all four.
    const qint64 existing = f.row(liga, "TV Nord", saison, portal);
    MannschaftObj own = team();
    const Result<LeagueTeamStore::Stored> result = LeagueTeamStore(*f.db).storeTeams(own, "TV Nord");
    QVERIFY(result.ok());
    QCOMPARE(result.error, QString());
    QCOMPARE(result.value.standing.error, QString());

    QCOMPARE(own.idMeineMannschaft == existing, reused);
    QCOMPARE(own.Bemerkung, reused ? QString("Notiz") : QString());
    // Worked count: when reused, the seeded row plus a new HSG Nordheim row make 2; otherwise a
    // new TV Nord row is added as well, making 3.
    QCOMPARE(f.column("SELECT COUNT(*) AS n FROM tMannschaft", "n"), QStringList{reused ? QString("2") : QString("3")});
    const QString stored = "SELECT Platz, lkMannschaft FROM tMannschaft WHERE id=" + QString::number(existing);
    QCOMPARE(f.column(stored, "Platz"), QStringList{reused ? QString("2/4") : QString()});
    QCOMPARE(f.column(stored, "lkMannschaft"), QStringList{reused ? QString("team-7") : QString()});
}

void TestLeagueTeamStore::ownTeamWithoutRegardToCase()
{
    Fixture f;
    QVERIFY(f.db);
    MannschaftObj own = team();
    // The own name in other letter case still picks TV Nord out of Alle, and the row is written in
    // the spelling Alle holds, not in the one passed in.
    const Result<LeagueTeamStore::Stored> result = LeagueTeamStore(*f.db).storeTeams(own, "tv NORD");
    QVERIFY(result.ok());
    QCOMPARE(f.column("SELECT Mannschaft FROM tMannschaft WHERE lkMannschaft='team-7'", "Mannschaft"),
             QStringList{"TV Nord"});
    QCOMPARE(
        f.column("SELECT Mannschaft FROM tMannschaft WHERE id=" + QString::number(own.idMeineMannschaft), "Mannschaft"),
        QStringList{"TV Nord"});
}

// A team is found by the rule that finds the own team: a page that writes the names in other letter case than the
// stored rows meets those rows, the own one with its note, and makes no second row of a team.
void TestLeagueTeamStore::storedRowInOtherCase()
{
    Fixture f;
    QVERIFY(f.db);
    const qint64 nord = f.row("Landesliga Nord", "TV Nord", "2025/26", 2);
    // Stored in lower case while the page writes HSG Nordheim, so this is the row the other team
    // must meet.
    const qint64 nordheim = f.row("Landesliga Nord", "hsg nordheim", "2025/26", 2);
    MannschaftObj own = team();
    own.Alle = QStringList{"HSG Nordheim", "TV NORD"};
    const Result<LeagueTeamStore::Stored> result = LeagueTeamStore(*f.db).storeTeams(own, "tv nord");
    QVERIFY(result.ok());
    QCOMPARE(own.idMeineMannschaft, nord);
    QCOMPARE(own.Bemerkung, "Notiz");
    QCOMPARE(f.column("SELECT id FROM tMannschaft ORDER BY id", "id"),
             (QStringList{QString::number(nord), QString::number(nordheim)}));
    // The matched row takes the page's link team-7, which shows it was written to and not only
    // found.
    QCOMPARE(f.column("SELECT lkMannschaft FROM tMannschaft WHERE id=" + QString::number(nord), "lkMannschaft"),
             QStringList{"team-7"});
}

// The team's row always carries the latest standing; the history gains one row per matchday, not per import.
void TestLeagueTeamStore::standingOncePerMatchday()
{
    Fixture f;
    QVERIFY(f.db);
    MannschaftObj own = team();
    // storeStanding works on the row that idMeineMannschaft names, so the test seeds that row
    // first and keeps its id.
    own.idMeineMannschaft = f.row(own.Liga, "TV Nord", own.Saison, own.idSportsystem);
    LeagueTeamStore store(*f.db);
    QCOMPARE(store.storeStanding(own).error, QString());
    own.Platz = "1/4";
    QCOMPARE(store.storeStanding(own).error, QString());
    // The second import on matchday 4 left the history at the first import's place 2/4; only the
    // team's own row moves to 1/4, as checked below.
    QCOMPARE(f.column("SELECT Platz FROM rMannschaftSpieltag ORDER BY id", "Platz"), QStringList{"2/4"});

    // A new matchday adds the second history row, and the team's row now holds place 1/4 and 5/6
    // games.
    own.Spieltag = 5;
    own.SpieleGespielt = "5/6";
    QCOMPARE(store.storeStanding(own).error, QString());
    QCOMPARE(f.column("SELECT Spieltag FROM rMannschaftSpieltag ORDER BY id", "Spieltag"), (QStringList{"4", "5"}));
    QCOMPARE(f.column("SELECT Platz FROM tMannschaft", "Platz"), QStringList{"1/4"});
    QCOMPARE(f.column("SELECT SpieleGespielt FROM tMannschaft", "SpieleGespielt"), QStringList{"5/6"});
}

QTEST_GUILESS_MAIN(TestLeagueTeamStore)
#include "tst_leagueteamstore.moc"
