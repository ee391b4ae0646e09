#include "core/Database.h"
#include "core/Globals.h"
#include "core/Http.h"
#include "core/TeamStore.h"
#include "import/PageReader.h"
#include "import/RuleSetDownload.h"
#include "import/RuleSets.h"
#include "import/TeamPageImport.h"
#include "support/PortalSim.h"
#include "support/StubHttpServer.h"
#include "support/TempDataHome.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

namespace {

struct Fixture
{
    TempDataHome home;
    std::unique_ptr<Database> db;

    Fixture()
    {
        RuleSets::resetToBuiltIn();
        db = TempDataHome::makeDataFile();
    }

    QStringList column(const QString& sql, const char* name) const
    {
        QStringList values;
        Statement query = db->prepare(sql);
        while (query.next())
            values.append(query.text(name));
        return values;
    }
};

// One import over a team record, as the team window runs it.
struct Run
{
    MannschaftPtr team;
    PageReader reader;
    TeamPageImport import;
    QStringList chooserRows;
    QString chooserGuess;
    QString chooserTeam;
    int chooserCalls = 0;
    QStringList said;                // what the last import said, in order: its messages, then its failure
    Failure failure = Failure::Said; // the kind of the last import's failure

    // Runs the import; true when the analysis may start.
    bool headers()
    {
        const Result<QStringList> read = import.GetHeaders();
        said = read.value;
        if (!read.ok())
            said.append(read.error);
        failure = read.failure;
        return read.ok();
    }

    Run(Database& db, MannschaftPtr record, qint64 choice = -1)
        : team(std::move(record)), reader(*team), import(reader, db, team)
    {
        import.LinkMannschaftsseite = TeamPageImport::teamPageAddress(*team);
        import.setClubChooser([this, choice](const QString& name, const QStringList& rows, const QString& guess) {
            ++chooserCalls;
        chooserTeam = name;
        chooserRows = rows;
        chooserGuess = guess;
        return choice;
    });
}
}; // namespace

MannschaftPtr newTeam(Portal portal, const QString& address)
{
    auto team = std::make_shared<MannschaftObj>();
    team->idSportsystem = idOf(portal);
    team->lkFull = address;
    return team;
}

QStringList requests(const PortalSim& sim)
{
    QStringList lines;
    for (const PortalSim::Request& r : sim.requestLog())
        lines.append(r.method + u' ' + r.host + r.pathAndQuery);
    return lines;
}

const QString kOnlineTest = "HEAD www.example.com/";

using Stage = TeamPageImport::HeaderStage;

// What the record holds for the first header row: team, season, league.
QStringList teamSeasonLeague(const MannschaftObj& team)
{
    return {team.MeineMannschaft, team.Saison, team.Liga};
}

// What the record holds for the second header row: games, won/drawn/lost, goals, the difference, points, place.
QStringList standingOf(const MannschaftObj& team)
{
    return {team.SpieleGespielt, team.SpieleGUV, team.Tore, QString::number(team.ToreDiff), team.Punkte, team.Platz};
}

// A Handball4All team page of our own: the league table's rows and the game list's pairs.
struct H4aRow
{
    QString name;
    QString key;
    int played, won, drawn, lost, goalsFor, goalsAgainst, plus, minus;
};

QString h4aPage(const QList<H4aRow>& table, const QList<QPair<QString, QString>>& games, bool withTable = true,
                bool withGames = true)
{
    QString page = "<html><body>\n<table border=\"0\" class=\"GamesMenu\" cellspacing=\"0\">\n<tr><td><h1>X<br>"
                   "Bezirksliga - 2023/24</h1></td></tr>\n</table>\n";
    if (withTable) {
        page += "<div><table>\n<tr><th>Platz</th></tr>\n";
        for (const H4aRow& r : table) {
            page +=
                QString("<tr><td class=\"gac\">1</td><td><a href=\"?orgGrpID=%1\">%2</a></td>\n").arg(r.key, r.name);
            page += QString("<td class=\"gac\">%1</td>\n<td class=\"gac\">%2</td>\n<td class=\"gac\">%3</td>\n"
                            "<td class=\"gac\">%4</td>\n<td class=\"gasr\">%5</td>\n<td class=\"gac\">:</td>\n"
                            "<td class=\"gasl\">%6</td>\n<td class=\"gasr\">%7</td>\n<td class=\"gac\">:</td>\n"
                            "<td class=\"gasl\">%8</td>\n</tr>\n")
                        .arg(r.played)
                        .arg(r.won)
                        .arg(r.drawn)
                        .arg(r.lost)
                        .arg(r.goalsFor)
                        .arg(r.goalsAgainst)
                        .arg(r.plus)
                        .arg(r.minus);
        }
        page += "</table>\n</div>\n";
    }
    if (withGames) {
        page += "<p>Letzte Aktualisierung: heute</p>\n<table>\n";
        for (const auto& g : games)
            page += "<tr><td class=\"gal\">BL</td><td class=\"gal\">" + g.first + "</td><td class=\"gal\">" + g.second +
                    "</td></tr>\n";
        page += "</table>\n";
    }
    return page + "</body></html>\n";
}

const QString kH4aAddress = "http://spo.handball4all.de/Spielbetrieb/index.php?orgGrpID=9&score=1&teamID=7";

// Serves one Handball4All team page at kH4aAddress through the stand-in's folder mode.
struct H4aSite
{
    QTemporaryDir pages;
    std::unique_ptr<PortalSim> sim;

    explicit H4aSite(const QString& page)
    {
        QDir(pages.path()).mkpath("spo.handball4all.de");
        setPage(page);
        sim = std::make_unique<PortalSim>(QStringList{"--pages", pages.path()});
    }

    // The team page the site serves from now on.
    void setPage(const QString& page, const QString& address = kH4aAddress)
    {
        const QUrl url(address);
        const QByteArray name = QUrl::toPercentEncoding(url.path() + "?" + url.query(QUrl::FullyEncoded));
        QFile file(pages.filePath("spo.handball4all.de/" + QString::fromLatin1(name)));
        if (file.open(QIODevice::WriteOnly))
            file.write(page.toUtf8());
    }
};

const QList<H4aRow> kLeague = {
    {"HSG Nordheim", "9&score=1&teamID=1", 4, 3, 0, 1, 110, 100, 6, 2},
    {"TV Nord", "9&score=1&teamID=7", 4, 2, 1, 1, 105, 98, 5, 3},
    {"SG Ost", "9&score=1&teamID=3", 4, 1, 1, 2, 95, 100, 3, 5},
    {"TSV Süd", "9&score=1&teamID=4", 4, 1, 0, 3, 90, 102, 2, 6},
};

// TV Nord plays every other team twice: 6 games, 4 of them played.
QList<QPair<QString, QString>> nordGames()
{
    QList<QPair<QString, QString>> games;
    for (const QString& other : QStringList{"HSG Nordheim", "SG Ost", "TSV Süd"}) {
        games.append({"TV Nord", other});
        games.append({other, "TV Nord"});
    }
    return games;
}

} // namespace

class TestTeamPageImport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void registration_data();
    void registration();
    void registerAgainInsertsNothing();
    void storedTeamRefreshesInMemoryOnly();
    void ownTeam_data();
    void ownTeam();
    void games_data();
    void games();
    void standing_data();
    void standing();
    void exactNameWins();
    void chooserSetsPlace();
    void keyFindsOwnRow_data();
    void keyFindsOwnRow();
    void chosenRowOfAnotherTeamRefused();
    void choiceKeptForLaterOpenings();
    void choiceKeptWithoutKeys();
    void failures_data();
    void failures();
    void earlierImportsFailureIsNotSaid();
    void boundsSayWhy_data();
    void boundsSayWhy();
    void lookupFails();
    void insertFails();
    void standingFails_data();
    void standingFails();
    void emptyTeamKeyWritesNothing();
    void unreadLeagueWritesNothing();
    void storedValues_data();
    void storedValues();
    void teamPageAddress_data();
    void teamPageAddress();
};

void TestTeamPageImport::registration_data()
{
    QTest::addColumn<Portal>("portal");
    QTest::addColumn<QStringList>("header1");  // team, season, league
    QTest::addColumn<QStringList>("standing"); // as standingOf
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("teams");
    QTest::addColumn<QStringList>("log");

    const QString sisKey = "001519505501509501000000000000000003100";
    QTest::newRow("SIS-Handball") << Portal::Sis
                                  << QStringList{"SG Neuötting", "2024/25", "Männer Oberliga Süd"}
                                  // SIS-Handball writes the difference with its sign; the record keeps the number.
                                  << QStringList{"15/18", "10/0/5", "439:418", "21", "20:10", "1/10"} << sisKey
                                  << 10
                                  // Each page once: the team page, then the table page its link names.
                                  << QStringList{kOnlineTest,
                                                 "GET www.sis-handball.de/Default.aspx?view=Mannschaft&Liga=" + sisKey,
                                                 "GET www.sis-handball.de/default.aspx?view=Tabelle&Liga="
                                                 "001519505501509501000000000000000003000"};
    const QString h4aPath = "/Spielbetrieb/index.php?orgGrpID=56&score=104321&teamID=581000";
    QTest::newRow("Handball4All") << Portal::H4a << QStringList{"DJK Schönau", "2024/25", "Männer Verbandsliga Nord"}
                                  << QStringList{"15/18", "8/0/7", "438:410", "28", "16:14", "4/10"}
                                  << "56&score=104321&teamID=581000"
                                  << 10
                                  // The table stands on the team page: one page for all.
                                  << QStringList{kOnlineTest, "GET spo.handball4all.de" + h4aPath};
    const QString nuPath = "/cgi-bin/WebObjects/nuLigaHBDE.woa/wa/teamPortrait?teamtable=1700000&pageState=vorrunde"
                           "&championship=HNR2425&group=301234";
    QTest::newRow("nuLiga") << Portal::Nuliga
                            << QStringList{"SG Usedom", "2024/25", "Männer Landesliga Mitte"}
                            // Nine teams, an odd number: 16 games and two bye rows ("spielfrei"), which are no
                            // game and no team. The place count is the game list's teams.
                            << QStringList{"13/16", "6/1/6", "362:352", "10", "13:13", "3/9"}
                            << "https://hnr-handball.liga.nu" + nuPath << 9
                            << QStringList{kOnlineTest, "GET hnr-handball.liga.nu" + nuPath};
}

void TestTeamPageImport::registration()
{
    QFETCH(Portal, portal);
    QFETCH(QStringList, header1);
    QFETCH(QStringList, standing);
    QFETCH(QString, key);
    QFETCH(int, teams);
    QFETCH(QStringList, log);

    Fixture f;
    PortalSim sim;
    QVERIFY2(sim.isRunning(), qPrintable(sim.output()));
    Run run(*f.db, newTeam(portal, sim.demoAddress(portal)));
    QVERIFY(run.headers());
    QCOMPARE(run.said, QStringList());
    QCOMPARE(run.import.headerStage(), Stage::Complete);
    QCOMPARE(teamSeasonLeague(*run.team), header1);
    QCOMPARE(standingOf(*run.team), standing);
    QCOMPARE(run.chooserCalls, 0);
    QCOMPARE(run.team->lkMannschaft, key);
    const int matchday = standing[0].section('/', 0, 0).toInt();
    QCOMPARE(run.team->Spieltag, matchday);
    QVERIFY(!run.team->SaisonIsFinished);
    QVERIFY(!run.import.offline());

    // Every team of the league once; only the own team carries a key and a standing.
    const QString where = QString(" FROM tMannschaft WHERE idSportsystem=%1").arg(idOf(portal));
    QStringList stored = f.column("SELECT Mannschaft" + where, "Mannschaft");
    QStringList alle = run.team->Alle;
    stored.sort();
    alle.sort();
    QCOMPARE(stored, alle);
    QCOMPARE(run.team->Alle.size(), teams);
    QVERIFY(!stored.contains("spielfrei", Qt::CaseInsensitive));
    QCOMPARE(f.column("SELECT Mannschaft" + where + " AND lkMannschaft<>''", "Mannschaft"), QStringList{header1[0]});
    QCOMPARE(f.column("SELECT Liga" + where + " GROUP BY Liga, Saison", "Liga"), QStringList{header1[2]});
    QCOMPARE(f.column("SELECT Saison" + where + " GROUP BY Liga, Saison", "Saison"), QStringList{header1[1]});
    Statement own = f.db->prepare("SELECT * FROM tMannschaft WHERE id=?");
    own.bind(1, run.team->idMeineMannschaft);
    QVERIFY(own.next());
    QCOMPARE(own.text("Mannschaft"), header1[0]);
    QCOMPARE(own.text("lkMannschaft"), key);
    QCOMPARE(own.text("SpieleGespielt"), standing[0]);
    QCOMPARE(own.text("SpieleGUV"), standing[1]);
    QCOMPARE(own.text("Tore"), standing[2]);
    QCOMPARE(own.integer("ToreDiff"), standing[3].toLongLong());
    QCOMPARE(own.text("Punkte"), standing[4]);
    QCOMPARE(own.text("Platz"), standing[5]);
    QCOMPARE(own.integer("SaisonIsFinished"), 0);

    Statement history = f.db->prepare("SELECT * FROM rMannschaftSpieltag");
    QVERIFY(history.next());
    QCOMPARE(history.integer("idMannschaft"), run.team->idMeineMannschaft);
    QCOMPARE(history.integer("Spieltag"), matchday);
    QCOMPARE(history.text("Platz"), standing[5]);
    QCOMPARE(history.text("Tore"), run.team->Tore);
    QCOMPARE(history.integer("ToreDiff"), run.team->ToreDiff);
    QVERIFY(!history.next());

    QCOMPARE(requests(sim), log);
}

void TestTeamPageImport::registerAgainInsertsNothing()
{
    Fixture f;
    PortalSim sim;
    QVERIFY(sim.isRunning());
    const QString address = sim.demoAddress(Portal::H4a);
    Run first(*f.db, newTeam(Portal::H4a, address));
    QVERIFY(first.headers());
    QVERIFY(f.db->exec("UPDATE tMannschaft SET Bemerkung='Notiz' WHERE id=" +
                       QString::number(first.team->idMeineMannschaft)));

    Run again(*f.db, newTeam(Portal::H4a, address));
    QVERIFY(again.headers());
    QCOMPARE(again.team->idMeineMannschaft, first.team->idMeineMannschaft);
    QCOMPARE(again.team->Bemerkung, "Notiz");
    QCOMPARE(f.column("SELECT COUNT(*) AS n FROM tMannschaft", "n"), QStringList{"10"});
    QCOMPARE(f.column("SELECT COUNT(*) AS n FROM rMannschaftSpieltag", "n"), QStringList{"1"});
}

void TestTeamPageImport::storedTeamRefreshesInMemoryOnly()
{
    Fixture f;
    PortalSim sim;
    QVERIFY(sim.isRunning());
    auto team = std::make_shared<MannschaftObj>();
    team->idSportsystem = idOf(Portal::Sis);
    team->idMeineMannschaft = 99;
    team->MeineMannschaft = "SG Neuötting";
    team->lkMannschaft = "001519505501509501000000000000000003100";
    Run run(*f.db, team);
    QVERIFY(run.headers());
    QCOMPARE(run.import.MeineMannschaft, "SG Neuötting");
    QCOMPARE(run.import.headerStage(), Stage::Complete);
    QCOMPARE(standingOf(*run.team), (QStringList{"15/18", "10/0/5", "439:418", "21", "20:10", "1/10"}));
    QCOMPARE(run.team->Liga, "Männer Oberliga Süd");
    QVERIFY(run.team->Alle.isEmpty());
    QCOMPARE(f.column("SELECT COUNT(*) AS n FROM tMannschaft", "n"), QStringList{"0"});
    QCOMPARE(f.column("SELECT COUNT(*) AS n FROM rMannschaftSpieltag", "n"), QStringList{"0"});
}

void TestTeamPageImport::ownTeam_data()
{
    QTest::addColumn<Portal>("portal");
    QTest::addColumn<QStringList>("list");
    QTest::addColumn<QString>("own");
    QTest::addColumn<QStringList>("alle");

    QTest::newRow("most frequent") << Portal::Sis << QStringList{"Nord", "Ost", "Nord", "Sued", "West", "Nord"}
                                   << "Nord" << QStringList{"Nord", "Ost", "Sued", "West"};
    QTest::newRow("tie: first in sorted order")
        << Portal::Sis << QStringList{"Ost", "Nord", "Nord", "Ost"} << "Nord" << QStringList{"Nord", "Ost"};
    QTest::newRow("tie, other page order")
        << Portal::Sis << QStringList{"Nord", "Ost", "Ost", "Nord"} << "Nord" << QStringList{"Nord", "Ost"};
    QTest::newRow("letter case counts as one name")
        << Portal::Sis << QStringList{"tv Nord", "Ost", "TV Nord", "West", "TV NORD", "Ost"} << "tv Nord"
        << QStringList{"Ost", "tv Nord", "West"};
    QTest::newRow("letter case, page order decides the spelling")
        << Portal::Sis << QStringList{"TV NORD", "Ost", "tv Nord", "Ost", "TV Nord"} << "TV NORD"
        << QStringList{"Ost", "TV NORD"};
    QTest::newRow("umlauts") << Portal::Sis << QStringList{"TSV Süd", "Öhringen", "TSV Süd", "Aalen"} << "TSV Süd"
                             << QStringList{"Aalen", "TSV Süd", "Öhringen"};
    QTest::newRow("empty names never listed")
        << Portal::Sis << QStringList{"", "Nord", "Ost", "Nord"} << "Nord" << QStringList{"Nord", "Ost"};
    QTest::newRow("H4A league code dropped") << Portal::H4a << QStringList{"X", "Nord", "Ost", "X", "Sued", "Nord"}
                                             << "Nord" << QStringList{"Nord", "Ost", "Sued"};
    QTest::newRow("H4A code in other case dropped too")
        << Portal::H4a << QStringList{"BL", "Nord", "bl", "BL", "Nord"} << "Nord" << QStringList{"Nord"};
    QTest::newRow("nuLiga cells") << Portal::Nuliga
                                  << QStringList{"<td>1</td><td nowrap=\"nowrap\"> Nord </td><td nowrap=\"nowrap\">"
                                                 "Ost&nbsp;</td>",
                                                 "x<td nowrap=nowrap>\tSued\n</td><td nowrap=nowrap>Nord&nbsp;</td>",
                                                 "no cell marker at all"}
                                  << "Nord" << QStringList{"Nord", "Ost", "Sued"};
    QTest::newRow("nuLiga bye rows are no game")
        << Portal::Nuliga
        << QStringList{"<td nowrap=nowrap>Nord</td><td nowrap=nowrap>Ost&nbsp;</td>",
                       "<td nowrap=nowrap>Nord</td><td nowrap=nowrap>spielfrei&nbsp;</td>",
                       "<td nowrap=nowrap>Spielfrei</td><td nowrap=nowrap>Nord&nbsp;</td>"}
        << "Nord" << QStringList{"Nord", "Ost"};
    QTest::newRow("nuLiga one cell only")
        << Portal::Nuliga
        << QStringList{"<td nowrap=\"nowrap\">Nord</td>", "<td nowrap=nowrap></td><td nowrap=nowrap>Ost&nbsp;",
                       "<td nowrap=nowrap>Nord</td>"}
        << "Nord" << QStringList{"Nord", "Ost"};
}

void TestTeamPageImport::ownTeam()
{
    QFETCH(Portal, portal);
    QFETCH(QStringList, list);
    QFETCH(QString, own);
    QFETCH(QStringList, alle);

    QStringList names = list;
    if (portal == Portal::H4a)
        names = TeamPageImport::h4aMannschaften(list);
    else if (portal == Portal::Nuliga)
        names = TeamPageImport::nuLigaMannschaften(list);
    const TeamPageImport::OwnTeam result = TeamPageImport::ownTeamOf(names);
    QCOMPARE(result.name, own);
    QCOMPARE(result.alle, alle);
}

void TestTeamPageImport::games_data()
{
    QTest::addColumn<Portal>("portal");
    QTest::addColumn<QString>("games");
    QTest::addColumn<int>("scheduled");
    QTest::addColumn<int>("played");
    QTest::addColumn<int>("total");
    QTest::addColumn<bool>("finished");

    QTest::newRow("SIS running") << Portal::Sis << "18/22" << 0 << 18 << 22 << false;
    QTest::newRow("SIS finished") << Portal::Sis << "22/22" << 0 << 22 << 22 << true;
    QTest::newRow("SIS 0/0 is no finished season") << Portal::Sis << "0/0" << 0 << 0 << 0 << false;
    QTest::newRow("SIS without slash") << Portal::Sis << "22" << 22 << 22 << 0 << false;
    QTest::newRow("SIS empty cell") << Portal::Sis << "" << 0 << 0 << 0 << false;
    QTest::newRow("SIS text") << Portal::Sis << "abc/def" << 0 << 0 << 0 << false;
    QTest::newRow("H4A finished") << Portal::H4a << "22" << 22 << 22 << 22 << true;
    QTest::newRow("H4A running") << Portal::H4a << "15" << 18 << 15 << 18 << false;
    QTest::newRow("H4A empty game list") << Portal::H4a << "0" << 0 << 0 << 0 << false;
    QTest::newRow("nuLiga finished") << Portal::Nuliga << "18" << 18 << 18 << 18 << true;
}

void TestTeamPageImport::games()
{
    QFETCH(Portal, portal);
    QFETCH(QString, games);
    QFETCH(int, scheduled);
    QFETCH(int, played);
    QFETCH(int, total);
    QFETCH(bool, finished);

    const TeamPageImport::Games result = TeamPageImport::gamesOf(portal, games, scheduled);
    QCOMPARE(result.played, played);
    QCOMPARE(result.total, total);
    QCOMPARE(result.finished, finished);
}

void TestTeamPageImport::standing_data()
{
    QTest::addColumn<Portal>("portal");
    QTest::addColumn<QStringList>("cells"); // the own row's lines after "SpieleGUVToreDiffPunkte: "
    QTest::addColumn<QStringList>("shown"); // games, won/drawn/lost, goals, points
    QTest::addColumn<qint64>("difference");
    QTest::addColumn<qint64>("played");

    QTest::newRow("SIS-Handball") << Portal::Sis
                                  << QStringList{"<td>15/18</td>",   "<td>10</td>",  "<td>0</td>",    "<td>5</td>",
                                                 "<td>439:418</td>", "<td>+21</td>", "<td>20:10</td>"}
                                  << QStringList{"15/18", "10/0/5", "439:418", "20:10"} << qint64(21) << qint64(15);
    QTest::newRow("Handball4All") << Portal::H4a
                                  << QStringList{"</td>",
                                                 "<td class=\"gac\">15</td>",
                                                 "<td class=\"gac\">8</td>",
                                                 "<td class=\"gac\">0</td>",
                                                 "<td class=\"gac\">7</td>",
                                                 "<td class=\"gasr\">438</td>",
                                                 "<td>:</td>",
                                                 "<td class=\"gasl\">410</td>",
                                                 "<td class=\"gasr\">16</td>",
                                                 "<td>:</td>",
                                                 "<td class=\"gasl\">14</td>"}
                                  << QStringList{"15/18", "8/0/7", "438:410", "16:14"} << qint64(28) << qint64(15);
    QTest::newRow("nuLiga") << Portal::Nuliga
                            << QStringList{"13:13", "Tore", "362:352", "", "S", "6", "U", "1", "N", "6"}
                            << QStringList{"13/18", "6/1/6", "362:352", "13:13"} << qint64(10) << qint64(13);
}

void TestTeamPageImport::standing()
{
    QFETCH(Portal, portal);
    QFETCH(QStringList, cells);
    QFETCH(QStringList, shown);
    QFETCH(qint64, difference);
    QFETCH(qint64, played);
    // The game list of all three counts 18 games.
    const TeamPageImport::Standing s = portal == Portal::Sis   ? TeamPageImport::standingSis(cells, 18)
                                       : portal == Portal::H4a ? TeamPageImport::standingH4a(cells, 18)
                                                               : TeamPageImport::standingNuliga(cells, 18);
    QCOMPARE((QStringList{s.games, s.guv, s.goals, s.points}), shown);
    QCOMPARE(s.difference, difference);
    QCOMPARE(s.counts.played, played);
    QCOMPARE(s.counts.finished, false);
}

void TestTeamPageImport::exactNameWins()
{
    Fixture f;
    H4aSite site(h4aPage(kLeague, nordGames()));
    QVERIFY(site.sim->isRunning());
    Run run(*f.db, newTeam(Portal::H4a, kH4aAddress));
    QVERIFY(run.headers());
    QCOMPARE(run.import.MeineMannschaft, "TV Nord");
    // "HSG Nordheim" holds "Nord" but comes first; the own row is the one named exactly.
    QCOMPARE(run.import.headerStage(), Stage::Complete);
    QCOMPARE(standingOf(*run.team), (QStringList{"4/6", "2/1/1", "105:98", "7", "5:3", "2/4"}));
    QCOMPARE(teamSeasonLeague(*run.team), (QStringList{"TV Nord", "2023/24", "Bezirksliga"}));
    QCOMPARE(run.team->lkMannschaft, "9&score=1&teamID=7");
    QCOMPARE(run.team->Spieltag, 4);
    QCOMPARE(run.import.arrVereine, QStringList{"HSG Nordheim"});
    QCOMPARE(run.chooserCalls, 0);
}

void TestTeamPageImport::chooserSetsPlace()
{
    Fixture f;
    QList<H4aRow> league = kLeague;
    league[1].name = "TV N.";
    // Listed under another key than the typed address's: neither the key nor the name finds the row.
    league[1].key = "9&score=1&teamID=17";
    league[3].name = "Nord II";
    H4aSite site(h4aPage(league, nordGames()));
    QVERIFY(site.sim->isRunning());
    Run run(*f.db, newTeam(Portal::H4a, kH4aAddress), 1);
    QVERIFY(run.headers());
    QCOMPARE(run.chooserCalls, 1);
    QCOMPARE(run.chooserTeam, "TV Nord");
    QCOMPARE(run.chooserRows, (QStringList{"HSG Nordheim", "TV N.", "SG Ost", "Nord II"}));
    // The table's short form of the team is proposed.
    QCOMPARE(run.chooserGuess, "TV N.");
    QCOMPARE(run.import.idxVereinAbk, 1);
    QCOMPARE(run.team->MeineMannschaftShort, "TV N.");
    QCOMPARE(run.team->Platz, "2/4");
    // The chosen row's key is the team's from now on: a later opening finds the row by it; and so is its name, for
    // a table whose rows carry no key.
    QCOMPARE(run.team->lkMannschaft, "9&score=1&teamID=17");
    QCOMPARE(f.column("SELECT MeineMannschaftShort FROM tMannschaft WHERE lkMannschaft<>''", "MeineMannschaftShort"),
             QStringList{"TV N."});
    // The own team keeps the game list's name; the table's short name is only the choice.
    QCOMPARE(f.column("SELECT Mannschaft FROM tMannschaft WHERE lkMannschaft<>''", "Mannschaft"),
             QStringList{"TV Nord"});
}

void TestTeamPageImport::keyFindsOwnRow_data()
{
    QTest::addColumn<QStringList>(
        "names"); // the table's names of kLeague's four rows; "TV Nord" (row 1) carries the key
    QTest::addColumn<QString>("tableName"); // the team's name as its row writes it, where it differs from the list's

    QTest::newRow("the table cuts the team short")
        << QStringList{"HSG Nordheim", "TV N.", "SG Ost", "TSV Süd"} << "TV N.";
    // By names alone the first row that holds "TV Nord" would be taken.
    QTest::newRow("a club of the town that holds the name, ranked above")
        << QStringList{"TV Nordheim", "TV Nord 1896", "SG Ost", "TSV Süd"} << "TV Nord 1896";
    QTest::newRow("another team named alike, ranked above")
        << QStringList{"TV Nord", "Turnverein Nord", "SG Ost", "TSV Süd"} << "Turnverein Nord";
    QTest::newRow("the name the game list writes") << QStringList{"HSG Nordheim", "TV Nord", "SG Ost", "TSV Süd"} << "";
}

// Where the table's rows carry the teams' keys, the row that carries the typed address's key is the team's, whatever
// the names say: no one is asked, and the row's place, standing and key are the team's.
void TestTeamPageImport::keyFindsOwnRow()
{
    QFETCH(QStringList, names);
    QFETCH(QString, tableName);
    Fixture f;
    QList<H4aRow> league = kLeague;
    for (qsizetype i = 0; i < league.size(); ++i)
        league[i].name = names.at(i);
    H4aSite site(h4aPage(league, nordGames()));
    QVERIFY(site.sim->isRunning());
    Run run(*f.db, newTeam(Portal::H4a, kH4aAddress));
    QVERIFY(run.headers());
    QCOMPARE(run.chooserCalls, 0);
    QCOMPARE(run.import.MeineMannschaft, "TV Nord");
    QCOMPARE(run.team->MeineMannschaftShort, tableName);
    QCOMPARE(standingOf(*run.team), (QStringList{"4/6", "2/1/1", "105:98", "7", "5:3", "2/4"}));
    QCOMPARE(run.team->lkMannschaft, "9&score=1&teamID=7");
    QCOMPARE(f.column("SELECT Mannschaft || ' ' || lkMannschaft || ' ' || Platz AS s FROM tMannschaft WHERE "
                      "lkMannschaft<>''",
                      "s"),
             QStringList{"TV Nord 9&score=1&teamID=7 2/4"});
}

// A row that another team of the game list stands for is never the team's: chosen, it is refused with its reason,
// and nothing of the registration is stored.
void TestTeamPageImport::chosenRowOfAnotherTeamRefused()
{
    Fixture f;
    QList<H4aRow> league = kLeague;
    league[1].name = "TV N.";
    league[1].key = "9&score=1&teamID=17";
    H4aSite site(h4aPage(league, nordGames()));
    QVERIFY(site.sim->isRunning());
    Run run(*f.db, newTeam(Portal::H4a, kH4aAddress), 2);
    QVERIFY(!run.headers());
    QCOMPARE(run.chooserCalls, 1);
    QCOMPARE(run.said,
             QStringList{"Fehler: Der gewählte Verein \"SG Ost\" ist laut Spielplan ein Gegner der Mannschaft!"});
    QCOMPARE(f.column("SELECT COUNT(*) AS n FROM tMannschaft", "n"), QStringList{"0"});
}

// The coach's choice is kept with the team as its key: a later opening takes the row by it and asks nothing, and asks
// again only once that row is gone from the table.
void TestTeamPageImport::choiceKeptForLaterOpenings()
{
    Fixture f;
    QList<H4aRow> league = kLeague;
    league[1].name = "TV N.";
    league[1].key = "9&score=1&teamID=17";
    H4aSite site(h4aPage(league, nordGames()));
    QVERIFY(site.sim->isRunning());
    Run first(*f.db, newTeam(Portal::H4a, kH4aAddress), 1);
    QVERIFY(first.headers());
    QCOMPARE(first.chooserCalls, 1);
    const QString later = "https://spo.handball4all.de/Spielbetrieb/index.php?orgGrpID=9&score=1&teamID=17";
    site.setPage(h4aPage(league, nordGames()), later);

    const qint64 id = first.team->idMeineMannschaft;
    const auto stored = [&f, id] {
        const Result<MannschaftPtr> loaded = TeamStore(*f.db).load(id);
        return loaded.ok() ? loaded.value : std::make_shared<MannschaftObj>();
    };
    Run again(*f.db, stored(), -1);
    QCOMPARE(again.import.LinkMannschaftsseite, later);
    QVERIFY(again.headers());
    QCOMPARE(again.chooserCalls, 0);
    QCOMPARE(again.team->Platz, "2/4");
    QCOMPARE(again.team->MeineMannschaftShort, "TV N.");
    QVERIFY(again.import.DBUpdateMannschaft().ok());
    QCOMPARE(f.column("SELECT lkMannschaft FROM tMannschaft WHERE lkMannschaft<>''", "lkMannschaft"),
             QStringList{"9&score=1&teamID=17"});

    // The table lists the team under a new key: no row carries the stored one, and the row chosen before is found by
    // its name; its key is the team's from then on.
    league[1].key = "9&score=1&teamID=27";
    site.setPage(h4aPage(league, nordGames()), later);
    Run moved(*f.db, stored(), -1);
    QVERIFY(moved.headers());
    QCOMPARE(moved.chooserCalls, 0);
    QCOMPARE(moved.team->lkMannschaft, "9&score=1&teamID=27");

    // The row is gone (neither its key nor its name is in the table): asked again.
    league[1].name = "Turnverein Nord";
    league[1].key = "9&score=1&teamID=37";
    site.setPage(h4aPage(league, nordGames()), later);
    Run gone(*f.db, stored(), 1);
    QVERIFY(gone.headers());
    QCOMPARE(gone.chooserCalls, 1);
    QCOMPARE(gone.chooserGuess, "Turnverein Nord");
    QCOMPARE(gone.team->lkMannschaft, "9&score=1&teamID=37");
}

// Where the table's rows carry no keys (a rule set that no longer reads the team link), the row the user chose
// before is found again by the name it had: nobody is asked, and the team keeps its stored key. Once no row bears
// that name, the user is asked again.
void TestTeamPageImport::choiceKeptWithoutKeys()
{
    Fixture f;
    QList<H4aRow> league = kLeague;
    league[1].name = "TV N.";
    H4aSite site(h4aPage(league, nordGames()));
    QVERIFY(site.sim->isRunning());
    Run first(*f.db, newTeam(Portal::H4a, kH4aAddress));
    QVERIFY(first.headers());
    QCOMPARE(first.chooserCalls, 0);
    const qint64 id = first.team->idMeineMannschaft;

    QString rules = RuleSets::builtIn("H4ArpXMLTabelle");
    rules.replace("name=\"LinkMannschaft\"", "name=\"Verweis\"");
    QVERIFY(RuleSets::replace("H4ArpXMLTabelle", rules));
    const Result<MannschaftPtr> stored = TeamStore(*f.db).load(id);
    QVERIFY(stored.ok());
    QCOMPARE(stored.value->MeineMannschaftShort, "TV N.");
    Run again(*f.db, stored.value, -1);
    QVERIFY(again.headers());
    QCOMPARE(again.chooserCalls, 0);
    QCOMPARE(again.team->Platz, "2/4");
    QCOMPARE(again.team->lkMannschaft, "9&score=1&teamID=7");
    QVERIFY(again.import.DBUpdateMannschaft().ok());
    QCOMPARE(f.column("SELECT lkMannschaft FROM tMannschaft WHERE id=" + QString::number(id), "lkMannschaft"),
             QStringList{"9&score=1&teamID=7"});

    league[1].name = "Turnverein Nord";
    site.setPage(h4aPage(league, nordGames()));
    const Result<MannschaftPtr> renamed = TeamStore(*f.db).load(id);
    QVERIFY(renamed.ok());
    Run gone(*f.db, renamed.value, 1);
    QVERIFY(gone.headers());
    QCOMPARE(gone.chooserCalls, 1);
    QCOMPARE(gone.chooserGuess, "Turnverein Nord");
    QCOMPARE(gone.team->lkMannschaft, "9&score=1&teamID=7");
}

void TestTeamPageImport::failures_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("message");
    QTest::addColumn<Stage>("stage");
    QTest::addColumn<QString>("own");

    const QString noTeams = "Fehler: Kann Mannschaften nicht erkennen. \n\nHast Du die Mannschaftsseite angegeben?";
    QTest::newRow("no game list") << h4aPage(kLeague, nordGames(), true, false)
                                  << "FEHLER: Konnte Mannschaften nicht ermitteln!" << Stage::Nothing << "";
    QTest::newRow("one name only") << h4aPage(kLeague, {}, true, true)
                                          .replace("<table>\n</table>",
                                                   "<table><tr><td class=\"gal\">BL</td></tr></table>")
                                   << noTeams << Stage::Nothing << "";
    QTest::newRow("only the league code")
        << h4aPage(kLeague, {{"BL", "BL"}, {"BL", "BL"}}) << noTeams << Stage::Nothing << "";
    QTest::newRow("table without rows") << h4aPage({}, nordGames()) << "Fehler: Konnte die Tabelle nicht lesen!"
                                        << Stage::OwnTeam << "TV Nord";
    QTest::newRow("no table at all") << h4aPage({}, nordGames(), false, true).replace("Platz", "")
                                     << "FEHLER: Leeres Ergebnis. Konnte Suchbereich nicht eingrenzen!"
                                     << Stage::OwnTeam << "TV Nord";
}

void TestTeamPageImport::failures()
{
    QFETCH(QString, page);
    QFETCH(QString, message);
    QFETCH(Stage, stage);
    QFETCH(QString, own);

    Fixture f;
    H4aSite site(page);
    QVERIFY(site.sim->isRunning());
    Run run(*f.db, newTeam(Portal::H4a, kH4aAddress));
    QVERIFY(!run.headers());
    QCOMPARE(run.said, QStringList{message});
    QCOMPARE(run.import.headerStage(), stage);
    QCOMPARE(run.team->MeineMannschaft, own);
    // Nothing of the table reached the record.
    QCOMPARE(standingOf(*run.team), (QStringList{"", "", "", "0", "", ""}));
    QCOMPARE(run.chooserCalls, 0);
    QCOMPARE(f.column("SELECT COUNT(*) AS n FROM tMannschaft", "n"), QStringList{"0"});
}

// A second import with the same page reader says its own failure, never one left from the first.
void TestTeamPageImport::earlierImportsFailureIsNotSaid()
{
    Fixture f;
    H4aSite site(h4aPage({}, nordGames(), false, true).replace("Platz", ""));
    QVERIFY(site.sim->isRunning());
    Run run(*f.db, newTeam(Portal::H4a, kH4aAddress));
    QVERIFY(!run.headers());
    QCOMPARE(run.said, QStringList{"FEHLER: Leeres Ergebnis. Konnte Suchbereich nicht eingrenzen!"});

    // Now the table is there without rows: every reading succeeds, and the import says what it found.
    site.setPage(h4aPage({}, nordGames()));
    QVERIFY(!run.headers());
    QCOMPARE(run.said, QStringList{"Fehler: Konnte die Tabelle nicht lesen!"});
}

void TestTeamPageImport::boundsSayWhy_data()
{
    QTest::addColumn<QStringList>("simArgs");
    QTest::addColumn<bool>("publishedRules"); // the maker publishes a rule set whose game-list item is the whole text
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("deadlineMs"); // a shortened overall deadline of each request, 0 for the usual one

    // 500 games with two names a row: the game list reaches the round cap.
    // 500 games with two names a row (a saved page: a generated league of 500 rounds starts too slowly for the
    // sanitizer builds).
    QTest::newRow("game list beyond the round cap")
        << QStringList{"--pages"} << false
        << QString::fromUtf8("FEHLER: Regelsatz endet nicht (mehr als 1000 Durchläufe)") << 0;
    QTest::newRow("team page too big") << QStringList{"--fault", "www.sis-handball.de=huge:12"} << false
                                       << QString::fromUtf8("FEHLER: Seite zu groß (mehr als 10 MB)") << 0;
    QTest::newRow("whole-text item over a big page")
        << QStringList{"--fault", "www.sis-handball.de=huge:5"} << true
        << "FEHLER: Regelsatz liefert zu viel (mehr als 10 Mio. Zeichen)" << 0;
    // A byte every 20 ms: never silent long enough for the time-out without progress; only the deadline ends it,
    // and then the team page counts as not loaded, like one that never comes.
    QTest::newRow("team page trickling past the deadline")
        << QStringList{"--fault", "www.sis-handball.de=trickle:20"} << false
        << "FEHLER: Konnte Mannschaften nicht ermitteln!" << 1500;
}

// A bound that stops the reading of the game list shows its own text, not the general "cannot find the teams".
void TestTeamPageImport::boundsSayWhy()
{
    QFETCH(QStringList, simArgs);
    QFETCH(bool, publishedRules);
    QFETCH(QString, message);
    QFETCH(int, deadlineMs);
    Fixture f;
    QTemporaryDir dir;
    if (publishedRules) {
        QFile file(dir.filePath("rpXML_v26.txt"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(R"(<?xml version="1.0" encoding="UTF-8"?><RuleParser><Regelsatz bezeichnung="SISMannschaften" )"
                   R"(url="http://www.sis-handball.de/"><Item name="eingrenzung" wert="{%}"/>)"
                   R"(<Item name="Mannschaften" wert="{%}"/></Regelsatz></RuleParser>)");
        file.close();
        simArgs << "--published-rules" << file.fileName();
    }
    QString address;
    if (simArgs == QStringList{"--pages"}) {
        address = "https://www.sis-handball.de/Default.aspx?view=Mannschaft&Liga=4711";
        QByteArray page = "<html><body><h2 id=\"ligen\">Letzte Spiele</h2><table><tbody>\n";
        for (int game = 0; game < 500; ++game)
            page += "<tr><td><a href=\"http://www.sis-handball.de:80/default.aspx?view=Mannschaft&Liga=1\">Heim</a>"
                    "</td><td><a href=\"http://www.sis-handball.de:80/default.aspx?view=Mannschaft&Liga=2\">Gast</a>"
                    "</td></tr>\n";
        page += "</tbody></table></body></html>\n";
        QVERIFY(QDir(dir.path()).mkpath("www.sis-handball.de"));
        QFile file(dir.filePath(
            "www.sis-handball.de/" +
            QString::fromLatin1(QByteArray("/Default.aspx?view=Mannschaft&Liga=4711").toPercentEncoding())));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(page);
        file.close();
        simArgs << dir.path();
    }
    PortalSim sim(simArgs);
    QVERIFY2(sim.isRunning(), qPrintable(sim.output()));
    if (publishedRules)
        QCOMPARE(RuleSetDownload::GetXML(), QStringList());
    if (address.isEmpty())
        address = sim.demoAddress(Portal::Sis);
    Run run(*f.db, newTeam(Portal::Sis, address));
    Http::setDeadlineOverride(deadlineMs);
    QElapsedTimer clock;
    clock.start();
    const bool read = run.headers();
    Http::setDeadlineOverride(0);
    QVERIFY(!read);
    QCOMPARE(run.said, QStringList{message});
    QCOMPARE(f.column("SELECT id FROM tMannschaft", "id"), QStringList());
    if (deadlineMs > 0)
        QVERIFY(clock.elapsed() >= deadlineMs * 9 / 10);
}

void TestTeamPageImport::lookupFails()
{
    Fixture f;
    QVERIFY(f.db->exec("ALTER TABLE tMannschaft RENAME TO tMannschaftAlt"));
    H4aSite site(h4aPage(kLeague, nordGames()));
    Run run(*f.db, newTeam(Portal::H4a, kH4aAddress));
    QVERIFY(!run.headers());
    QCOMPARE(run.said, QStringList{"Datenbankfehler: Unerwarteter Fehler der Datenbank (no such table: tMannschaft)."});
    QCOMPARE(run.failure, Failure::NotStored);
    // The import got through the pages before the store failed: the record holds what they said.
    QCOMPARE(run.import.headerStage(), Stage::Complete);
    QCOMPARE(standingOf(*run.team), (QStringList{"4/6", "2/1/1", "105:98", "7", "5:3", "2/4"}));
}

void TestTeamPageImport::insertFails()
{
    Fixture f;
    QVERIFY(f.db->exec("CREATE TRIGGER nope BEFORE INSERT ON tMannschaft WHEN NEW.Mannschaft='TSV Süd' "
                       "BEGIN SELECT RAISE(ABORT, 'kein Platz'); END"));
    H4aSite site(h4aPage(kLeague, nordGames()));
    Run run(*f.db, newTeam(Portal::H4a, kH4aAddress));
    QVERIFY(!run.headers());
    QCOMPARE(run.said, QStringList{"Datenbankfehler: Die Datenbank hat die Änderung abgelehnt (kein Platz)."});
    QCOMPARE(run.failure, Failure::NotStored);
    // Alle is sorted: HSG Nordheim, SG Ost, TSV Süd, TV Nord. The two rows before the failing one are taken back with
    // it: a registration is stored whole or not at all.
    QCOMPARE(f.column("SELECT Mannschaft FROM tMannschaft ORDER BY id", "Mannschaft"), QStringList());
    QCOMPARE(f.column("SELECT COUNT(*) AS n FROM rMannschaftSpieltag", "n"), QStringList{"0"});
    QCOMPARE(run.team->idMeineMannschaft, 0);
}

void TestTeamPageImport::standingFails_data()
{
    QTest::addColumn<QString>("fault");         // run on the data file before the import that fails
    QTest::addColumn<bool>("stored");           // the team registered after matchday 4, the failing import after 5
    QTest::addColumn<QString>("message");       // all the import says
    QTest::addColumn<QString>("standing");      // the team's row afterwards: place, points, games, goals
    QTest::addColumn<QString>("history");       // the table of the standing per matchday afterwards
    QTest::addColumn<QStringList>("matchdays"); // its rows

    const QString teamRow = "CREATE TRIGGER nope BEFORE UPDATE ON tMannschaft BEGIN SELECT RAISE(ABORT, 'voll'); END";
    const QString historyRow =
        "CREATE TRIGGER nope BEFORE INSERT ON rMannschaftSpieltag BEGIN SELECT RAISE(ABORT, 'voll'); END";
    // Whichever step fails, the file keeps the standing of the last import that could write it, whole: the team's
    // row and its matchdays (none at registration); and the coach is told.
    const QString matchday4 = "2/4 5:3 4/6 2/1/1 105:98 7";
    QTest::newRow("team row of a stored team")
        << teamRow << true
        << "Datenbankfehler (DBUpdateMannschaft: 1): Die Datenbank hat die Änderung abgelehnt (voll)." << matchday4
        << "rMannschaftSpieltag" << QStringList{"4"};
    QTest::newRow("team row at registration")
        << teamRow << false
        << "Datenbankfehler (DBUpdateMannschaft: 1): Die Datenbank hat die Änderung abgelehnt (voll)." << QString()
        << "rMannschaftSpieltag" << QStringList();
    QTest::newRow("history lookup of a stored team")
        << "ALTER TABLE rMannschaftSpieltag RENAME TO rMannschaftSpieltagAlt" << true
        << "Datenbankfehler (DBUpdateMannschaft: 2): Unerwarteter Fehler der Datenbank (no such table: "
           "rMannschaftSpieltag)."
        << matchday4 << "rMannschaftSpieltagAlt" << QStringList{"4"};
    QTest::newRow("history row of a stored team")
        << historyRow << true
        << "Datenbankfehler (DBUpdateMannschaft: 3): Die Datenbank hat die Änderung abgelehnt (voll)." << matchday4
        << "rMannschaftSpieltag" << QStringList{"4"};
    QTest::newRow("history row at registration")
        << historyRow << false
        << "Datenbankfehler (DBUpdateMannschaft: 3): Die Datenbank hat die Änderung abgelehnt (voll)." << QString()
        << "rMannschaftSpieltag" << QStringList();
}

// A standing that cannot be written (a full disk) is said with the step that failed, the steps after it are not
// tried, and what the steps before it wrote is taken back; the import goes on, and the league's teams are stored all
// the same.
void TestTeamPageImport::standingFails()
{
    QFETCH(QString, fault);
    QFETCH(bool, stored);
    QFETCH(QString, message);
    QFETCH(QString, standing);
    QFETCH(QString, history);
    QFETCH(QStringList, matchdays);

    Fixture f;
    H4aSite site(h4aPage(kLeague, nordGames()));
    QVERIFY(site.sim->isRunning());
    if (stored) {
        Run first(*f.db, newTeam(Portal::H4a, kH4aAddress));
        QVERIFY(first.headers());
        QCOMPARE(first.said, QStringList());
        // Matchday 5 has TV Nord on top.
        site.setPage(h4aPage({{"TV Nord", "9&score=1&teamID=7", 5, 3, 1, 1, 131, 118, 7, 3},
                              {"HSG Nordheim", "9&score=1&teamID=1", 5, 3, 0, 2, 130, 126, 6, 4},
                              {"SG Ost", "9&score=1&teamID=3", 5, 2, 1, 2, 120, 120, 5, 5},
                              {"TSV Süd", "9&score=1&teamID=4", 5, 1, 0, 4, 110, 127, 2, 8}},
                             nordGames()));
    }
    QVERIFY(f.db->exec(fault));
    Run run(*f.db, newTeam(Portal::H4a, kH4aAddress));
    QVERIFY(run.headers());
    QCOMPARE(run.said, QStringList{message});
    QCOMPARE(f.column("SELECT COUNT(*) AS n FROM tMannschaft", "n"), QStringList{"4"});
    // Empty when the row holds no standing at all.
    QCOMPARE(f.column("SELECT Platz || ' ' || Punkte || ' ' || SpieleGespielt || ' ' || SpieleGUV || ' ' || Tore || "
                      "' ' || ToreDiff AS s FROM tMannschaft WHERE Mannschaft='TV Nord'",
                      "s"),
             QStringList{standing});
    QCOMPARE(f.column("SELECT Spieltag FROM " + history + " ORDER BY id", "Spieltag"), matchdays);
}

void TestTeamPageImport::emptyTeamKeyWritesNothing()
{
    Fixture f;
    // A changed rule set that no longer names the team link: the own row is found, but without its key.
    QString rules = RuleSets::builtIn("H4ArpXMLTabelle");
    rules.replace("name=\"LinkMannschaft\"", "name=\"Verweis\"");
    QVERIFY(RuleSets::replace("H4ArpXMLTabelle", rules));
    H4aSite site(h4aPage(kLeague, nordGames()));
    Run run(*f.db, newTeam(Portal::H4a, kH4aAddress));
    QVERIFY(!run.headers());
    QCOMPARE(run.said, QStringList{"Fehler: Konnte den Link der Mannschaft in der Tabelle nicht lesen! Die Mannschaft "
                                   "wurde nicht gespeichert."});
    QCOMPARE(f.column("SELECT COUNT(*) AS n FROM tMannschaft", "n"), QStringList{"0"});
}

void TestTeamPageImport::unreadLeagueWritesNothing()
{
    Fixture f;
    // League and season do not come through (here: a rule set whose narrowing finds nothing); the league's teams
    // must not be stored under an empty league and season.
    QString rules = RuleSets::builtIn("H4ArpXMLLigaSaison");
    const QString narrowing = "<Item name=\"eingrenzung\" wert=\"";
    const qsizetype at = rules.indexOf(narrowing);
    QVERIFY(at >= 0);
    rules.insert(at + narrowing.size(), "GibtEsNicht{%}");
    QVERIFY(RuleSets::replace("H4ArpXMLLigaSaison", rules));
    H4aSite site(h4aPage(kLeague, nordGames()));
    Run run(*f.db, newTeam(Portal::H4a, kH4aAddress));
    QVERIFY(!run.headers());
    QCOMPARE(run.said, QStringList{"FEHLER: Leeres Ergebnis. Konnte Suchbereich nicht eingrenzen!"});
    QCOMPARE(f.column("SELECT COUNT(*) AS n FROM tMannschaft", "n"), QStringList{"0"});
    QCOMPARE(f.column("SELECT COUNT(*) AS n FROM rMannschaftSpieltag", "n"), QStringList{"0"});
}

void TestTeamPageImport::storedValues_data()
{
    QTest::addColumn<bool>("offline");
    QTest::addColumn<QString>("games");
    QTest::addColumn<int>("matchday");
    QTest::addColumn<int>("diff");

    QTest::newRow("offline") << true << "18/22" << 18 << 24;
    QTest::newRow("finished season, online") << false << "22/22" << 22 << -7;
    QTest::newRow("offline, no games yet") << true << "" << 0 << 0;
}

void TestTeamPageImport::storedValues()
{
    QFETCH(bool, offline);
    QFETCH(QString, games);
    QFETCH(int, matchday);
    QFETCH(int, diff);

    Fixture f;
    PortalSim sim;
    QVERIFY(sim.isRunning());
    std::unique_ptr<OfflineScope> cut;
    if (offline)
        cut = std::make_unique<OfflineScope>();
    auto team = std::make_shared<MannschaftObj>();
    team->idSportsystem = idOf(Portal::Sis);
    team->idMeineMannschaft = 5;
    team->MeineMannschaft = "TV Nord";
    team->Saison = "2018/2019";
    team->Liga = "Oberliga";
    team->SpieleGespielt = games;
    team->SpieleGUV = "10/2/6";
    team->Tore = "512:488";
    team->ToreDiff = diff;
    team->Punkte = "22:14";
    team->Platz = "3/12";
    team->SaisonIsFinished = !offline;
    team->lkMannschaft = "4711";
    Run run(*f.db, team);
    QVERIFY(run.headers());
    QCOMPARE(run.import.headerStage(), Stage::Complete);
    QCOMPARE(teamSeasonLeague(*run.team), (QStringList{"TV Nord", "2018/2019", "Oberliga"}));
    QCOMPARE(standingOf(*run.team), (QStringList{games, "10/2/6", "512:488", QString::number(diff), "22:14", "3/12"}));
    QCOMPARE(run.import.offline(), offline);
    QCOMPARE(run.said, offline ? QStringList{"Keine Verbindung zum Internet!"} : QStringList());
    QCOMPARE(run.import.MeineMannschaft, "TV Nord");
    QCOMPARE(run.import.SpielGesamtOffiziell, matchday);
    QCOMPARE(run.team->Spieltag, matchday);
    QCOMPARE(run.import.Tore, "512:488");
    QCOMPARE(run.import.ToreDiff, diff);
    // Nothing but the online test reaches the stand-in, and offline not even that.
    QCOMPARE(requests(sim), offline ? QStringList() : QStringList{kOnlineTest});
    QCOMPARE(f.column("SELECT COUNT(*) AS n FROM tMannschaft", "n"), QStringList{"0"});
}

void TestTeamPageImport::teamPageAddress_data()
{
    QTest::addColumn<Portal>("portal");
    QTest::addColumn<QString>("full");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("address");

    QTest::newRow("typed address wins") << Portal::Sis << "https://x.example/typed"
                                        << "4711"
                                        << "https://x.example/typed";
    QTest::newRow("SIS-Handball") << Portal::Sis << ""
                                  << "4711"
                                  << "https://www.sis-handball.de/default.aspx?view=Mannschaft&Liga=4711";
    QTest::newRow("Handball4All") << Portal::H4a << ""
                                  << "56&score=1&teamID=2"
                                  << "https://spo.handball4all.de/Spielbetrieb/index.php?orgGrpID=56&score=1&teamID=2";
    QTest::newRow("nuLiga") << Portal::Nuliga << ""
                            << "https://hnr-handball.liga.nu/x?teamtable=1"
                            << "https://hnr-handball.liga.nu/x?teamtable=1";
    QTest::newRow("unknown portal") << Portal::None << ""
                                    << "4711"
                                    << "";
}

void TestTeamPageImport::teamPageAddress()
{
    QFETCH(Portal, portal);
    QFETCH(QString, full);
    QFETCH(QString, key);
    QFETCH(QString, address);
    MannschaftObj team;
    team.idSportsystem = idOf(portal);
    team.lkFull = full;
    team.lkMannschaft = key;
    QCOMPARE(TeamPageImport::teamPageAddress(team), address);
}

QTEST_GUILESS_MAIN(TestTeamPageImport)
#include "tst_teampageimport.moc"
