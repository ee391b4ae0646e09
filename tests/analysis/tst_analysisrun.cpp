#include "analysis/AnalysisRun.h"
#include "analysis/AnalysisWorker.h"
#include "analysis/SpielAufbereitung.h"
#include "core/DataFile.h"
#include "core/Http.h"
#include "core/TeamStore.h"
#include "import/PageReader.h"
#include "import/PdfReaderProcess.h"
#include "import/ReportCutter.h"
#include "import/RuleSets.h"
#include "support/AnalysisFixture.h"
#include "support/BrokenReader.h"
#include "support/EnvScope.h"
#include "support/PortalSim.h"
#include "support/RecordingDialogs.h"
#include "support/SeasonRows.h"
#include "support/SelfSignedServer.h"
#include "support/TempDataHome.h"

#include <sqlcipher/sqlite3.h>

#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSslSocket>
#include <QTemporaryDir>
#include <QTest>

using Rows = QList<QStringList>;
Q_DECLARE_METATYPE(Rows)

namespace {

const Rows kStatistik = {{"2", "25:24", "1/2 (50%)"}, {"1", "31:28", "1/1 (100%)"}, {"2", "27:25", "2/3 (67%)"}};

// The reports a SIS-Handball run asked for number at most four (the ones fetched ahead together), each asked once.
bool reportsAskedOnceWithinWindow(const PortalSim& sim)
{
    QStringList reports;
    for (const PortalSim::Request& r : sim.requestLog()) {
        if (!r.pathAndQuery.startsWith("/game/show/"))
            continue;
        if (reports.contains(r.pathAndQuery))
            return false;
        reports.append(r.pathAndQuery);
    }
    return reports.size() <= 4;
}

} // namespace

class TestAnalysisRun : public QObject
{
    Q_OBJECT

private slots:
    void seasonCells_data();
    void seasonCells();
    void reopenedSeasonKeepsEveryFigure_data();
    void reopenedSeasonKeepsEveryFigure();
    void storedRemarkWithLineBreak();
    void storedLinkWithoutSide_data();
    void storedLinkWithoutSide();
    void missingReportDoesNotStopSeason_data();
    void missingReportDoesNotStopSeason();
    void reportOfAnotherGame_data();
    void reportOfAnotherGame();
    void oneTeamOnBothSides_data();
    void oneTeamOnBothSides();
    void foreignReportInLeague();
    void hostileNames_data();
    void hostileNames();
    void everyReportFailing_data();
    void everyReportFailing();
    void nuligaReportsWithoutService();
    void reportHostWithForgedCertificate();
    void missingReaderSaidOnce_data();
    void missingReaderSaidOnce();
    void unreadablePersonsLeaveGameUnlinked();
    void timedOutReportKeepsGameUnlinked();
    void databaseFailures_data();
    void databaseFailures();
    void storedGamesListingFailure();
    void gameTransactionRefused_data();
    void gameTransactionRefused();
    void keyOfAnotherPortalIsAnotherGame();
    void rulesReplacedDuringRunDoNotReachIt();
    void h4aPlaceholderAndRenumberedPlayers();
    void h4aSeasonThroughReportPdfs();
    void h4aSeasonOfShortNamedTeam_data();
    void h4aSeasonOfShortNamedTeam();
    void namesakeTeamSeasons_data();
    void namesakeTeamSeasons();
    void teamsTakingProposals_data();
    void teamsTakingProposals();
    void tableNameSeasons_data();
    void tableNameSeasons();
    void sisTickerSeason();
    void cancelDuringRun();
};

void TestAnalysisRun::seasonCells_data()
{
    QTest::addColumn<Portal>("portal");
    QTest::addColumn<Rows>("players");
    QTest::addColumn<Rows>("officials");

    // Worked out by hand from the fixture season. Field goals are goals minus the scored 7-metre throws;
    // SIS-Handball reports warnings, suspensions and disqualifications apart, the two other portals count every
    // penalty time in each of them and show the suspensions only.
    QTest::newRow("SIS-Handball")
        << PortalSim::Sis
        << Rows{{"10", "Jonas Müller", "", "", "", "3", "18", "6", "4", "3", "75%", "1", "0", "0"},
                {"23", "Lukas Schäfer", "", "", "", "2", "9", "5", "0", "0", "0%", "0", "3", "0"}}
        << Rows{{"Jürgen Krüger", "3", "1", "1", "0"}};
    QTest::newRow("Handball4All") << PortalSim::H4a
                                  << Rows{{"10", "Müller, Jonas", "", "", "", "3", "18", "6", "4", "3", "75%", "1"},
                                          {"23", "Schäfer, Lukas", "", "", "", "2", "9", "5", "0", "0", "0%", "3"}}
                                  << Rows{{"Krüger, Jürgen", "3", "2"}};
    QTest::newRow("nuLiga") << PortalSim::Nuliga
                            << Rows{{"10", "Müller, Jonas", "", "", "", "3", "18", "6", "4", "3", "75%", "1"},
                                    {"23", "Schäfer, Lukas", "", "", "", "2", "9", "5", "0", "0", "0%", "3"}}
                            << Rows{{"Krüger, Jürgen", "3", "2"}};
}

void TestAnalysisRun::seasonCells()
{
    QFETCH(Portal, portal);
    QFETCH(Rows, players);
    QFETCH(Rows, officials);

    TempDataHome home;
    RecordingDialogs dialogs;
    AnalysisFixture fixture{portal};
    QVERIFY(fixture.isOpen());

    ResultTexts online;
    SeasonRows::Shown onlineRows;
    {
        PortalSim sim({"--fixture"});
        QVERIFY2(sim.isRunning(), qPrintable(sim.output()));
        AnalysisRun run;
        QVERIFY(AnalysisFixture::runToEnd(run, fixture.snapshot(&sim)));
        const AnalysisResults& results = run.results();
        QCOMPARE(results.ErrorMsg, QString());
        QCOMPARE(run.SpielGesamt(), 3);
        QCOMPARE(results.arrResult, (QList<double>{1, 1, -1}));
        QCOMPARE(results.arrDiff, (QList<double>{5, 3, -2}));
        QCOMPARE(results.arrSpielAnzSpieler, (QList<qint64>{2, 1, 2}));
        QCOMPARE(results.arrSpiele.size(), 3);
        QCOMPARE(results.arrSpiele.at(1)->HeimAus, QString("Auswärts"));
        QCOMPARE(results.arrSpiele.at(1)->Gegner, QString("SG Bergheim"));
        QVERIFY(!results.dSpieler.isEmpty());
        QCOMPARE(results.dSpieler.values().at(0)->SpielBeteiligungTore, QString("0-6-3/2|1-6-0/0|2-6-1/1"));

        online = SpielAufbereitung(results);
        onlineRows = SeasonRows::shown(results, portal);
        QCOMPARE(onlineRows.players, players);
        QCOMPARE(onlineRows.officials, officials);
        QCOMPARE(SeasonRows::statistics(online.statistics), kStatistik);
        QCOMPARE(online.lblStatistik, QString("1 Offizielle gesamt, 2 Spieler gesamt"));
        QVERIFY(online.showStatistik);
        for (qint64 tag : std::as_const(onlineRows.tags))
            QVERIFY(tag > 0);

        // One request per game: the team page and one report each.
        QCOMPARE(sim.requestLog().size(), 1 + 3);
    }
    QCOMPARE(fixture.count("tSpiel"), 3);
    QCOMPARE(fixture.count("rSpielMannschaft"), 3);
    QCOMPARE(fixture.count("tSpieler"), 3);
    QCOMPARE(fixture.count("rSpielerSpiel"), 8);

    // Re-opened offline: every game from the database, the same cells, nothing new stored.
    PortalSim watcher({"--fixture"});
    AnalysisRun offline;
    QVERIFY(AnalysisFixture::runToEnd(offline, fixture.snapshot(nullptr)));
    QCOMPARE(offline.results().ErrorMsg, QString());
    const ResultTexts again = SpielAufbereitung(offline.results());
    const SeasonRows::Shown againRows = SeasonRows::shown(offline.results(), portal);
    QCOMPARE(againRows.players, players);
    QCOMPARE(againRows.officials, officials);
    QCOMPARE(SeasonRows::statistics(again.statistics), kStatistik);
    QCOMPARE(again.lblStatistik, online.lblStatistik);
    QCOMPARE(againRows.tags, onlineRows.tags);
    QCOMPARE(watcher.requestLog().size(), 0);
    QCOMPARE(fixture.count("tSpiel"), 3);
    QCOMPARE(fixture.count("rSpielMannschaft"), 3);
    QCOMPARE(fixture.count("tSpieler"), 3);
    QCOMPARE(fixture.count("rSpielerSpiel"), 8);
    QCOMPARE(dialogs.messages(), QStringList());
}

namespace {

// Every figure of every person of a run, one line per person in the run's order. An official's letter is stored in
// the numeric jersey column and shown nowhere, so only players' jerseys count.
QStringList personFigures(const SpielerDict& persons)
{
    QStringList lines;
    for (const SpielerPtr& p : persons.values()) {
        const QString jersey = p->Rolle == "Spieler" ? p->Trikot : QString();
        lines.append(QStringList{p->Name, p->Rolle, jersey, QString::number(p->AnzSpiele), QString::number(p->Tore),
                                 QString::number(p->m7Gesamt), QString::number(p->m7Verwandelt),
                                 QString::number(p->Verwarnung), QString::number(p->ZweiMinuten),
                                 QString::number(p->Disqualifikation), QString::number(p->Strafen),
                                 p->SpielBeteiligungTore}
                         .join(" | "));
    }
    return lines;
}

} // namespace

void TestAnalysisRun::reopenedSeasonKeepsEveryFigure_data()
{
    QTest::addColumn<Portal>("portal");
    // The stored counters of a line with one warning, one suspension and one disqualification: apart where the
    // reports name the kinds, every penalty in each counter where they give bare times.
    QTest::addColumn<QList<qint64>>("sentOff");
    QTest::newRow("SIS-Handball") << Portal::Sis << QList<qint64>{1, 1, 1, 3};
    QTest::newRow("Handball4All") << Portal::H4a << QList<qint64>{1, 1, 1, 3};
    QTest::newRow("nuLiga") << Portal::Nuliga << QList<qint64>{3, 3, 3, 3};
}

// The stand-in's demo team analysed online, then opened again offline from the database: every cell of every list
// row and every figure of every person is the run's. Its season has a player who is warned, suspended and
// disqualified in one game.
void TestAnalysisRun::reopenedSeasonKeepsEveryFigure()
{
    QFETCH(Portal, portal);
    QFETCH(QList<qint64>, sentOff);

    TempDataHome home;
    RecordingDialogs dialogs;
    std::unique_ptr<Database> db = TempDataHome::makeDataFile();
    QVERIFY(db);
    AnalysisSnapshot snapshot;
    AnalysisRun first;
    {
        PortalSim sim;
        QVERIFY2(sim.isRunning(), qPrintable(sim.output()));
        QString failure;
        snapshot = AnalysisFixture::registerDemoTeam(*db, sim, portal, failure);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QVERIFY(AnalysisFixture::runToEnd(first, snapshot));
    }
    QCOMPARE(first.results().ErrorMsg, QString());
    QVERIFY(first.results().arrSpiele.size() >= 10);

    Statement line = db->prepare("SELECT COUNT(*) FROM `rSpielerSpiel` WHERE `Verwarnung`=? AND `ZweiMinuten`=? AND "
                                 "`Disqualifikation`=? AND `Strafen`=?");
    for (int i = 0; i < 4; ++i)
        line.bind(i + 1, sentOff.at(i));
    QVERIFY(line.next());
    QVERIFY2(line.integer(0) >= 1, "no line with a penalty of each kind");

    snapshot.isConnected = [] { return false; };
    AnalysisRun again;
    QVERIFY(AnalysisFixture::runToEnd(again, snapshot));
    QCOMPARE(again.results().ErrorMsg, QString());
    QCOMPARE(again.results().arrSpiele.size(), first.results().arrSpiele.size());

    const ResultTexts shown = SpielAufbereitung(first.results());
    const ResultTexts reopened = SpielAufbereitung(again.results());
    const SeasonRows::Shown shownRows = SeasonRows::shown(first.results(), portal);
    const SeasonRows::Shown reopenedRows = SeasonRows::shown(again.results(), portal);
    QCOMPARE(reopenedRows.players, shownRows.players);
    QCOMPARE(reopenedRows.officials, shownRows.officials);
    QCOMPARE(SeasonRows::statistics(reopened.statistics), SeasonRows::statistics(shown.statistics));
    QCOMPARE(reopened.lblStatistik, shown.lblStatistik);
    QCOMPARE(personFigures(again.results().dSpieler), personFigures(first.results().dSpieler));
    QCOMPARE(dialogs.messages(), QStringList());
}

void TestAnalysisRun::storedRemarkWithLineBreak()
{
    TempDataHome home;
    RecordingDialogs dialogs;
    AnalysisFixture fixture(PortalSim::Sis);
    {
        PortalSim sim({"--fixture"});
        AnalysisRun run;
        QVERIFY(AnalysisFixture::runToEnd(run, fixture.snapshot(&sim)));
        QCOMPARE(run.results().ErrorMsg, QString());
    }
    // What the player window stores for a player: a remark over two lines, positions, left hand, alternative name.
    Statement edit = fixture.db().prepare(
        "UPDATE `tSpieler` SET `Bemerkung`=?, `posRL`=1, `posTor`=1, `posHaupt`='Tor', `Linkshaender`=1, "
        "`NameAlternative`='Jo' WHERE `Name`='Jonas Müller'");
    edit.bind(1, QString("Schnell am Ball.\nWirft links."));
    QVERIFY(edit.exec());

    AnalysisRun offline;
    QVERIFY(AnalysisFixture::runToEnd(offline, fixture.snapshot(nullptr)));
    const SpielerPtr mueller = offline.results().dSpieler.value("s|jonas müller");
    QVERIFY(mueller);
    QCOMPARE(mueller->Bemerkung, QString("Schnell am Ball.\nWirft links."));
    QCOMPARE(mueller->Position, QString("0100001"));
    QCOMPARE(mueller->posHaupt, QString("Tor"));
    QVERIFY(mueller->Linkshaender);
    QCOMPARE(mueller->NameAlternativ, QString("Jo"));
    QCOMPARE(mueller->AnzSpiele, 3);
    QCOMPARE(mueller->Tore, 18);

    const SeasonRows::Shown rows = SeasonRows::shown(offline.results(), Portal::Sis);
    QCOMPARE(rows.players.size(), 2);
    QCOMPARE(rows.players.at(0).mid(0, 5), (QStringList{"10", "Jonas Müller", "RL, [Tor]", "\u2713", "\u24d8"}));
    // The other persons keep their own, empty values.
    QCOMPARE(rows.players.at(1).mid(2, 3), (QStringList{"", "", ""}));
}

void TestAnalysisRun::storedLinkWithoutSide_data()
{
    QTest::addColumn<QString>("side"); // what the team's links hold as their side
    QTest::newRow("empty") << "''";
    QTest::newRow("NULL") << "NULL";
    QTest::newRow("neither home nor away") << "'x'";
}

// A stored link whose side says nothing is untold, as a game without a link whose list row tells none: the team's
// names decide, so home and away, the opponent and the result stay what the run online found, and never turn into an
// away game of the team against itself.
void TestAnalysisRun::storedLinkWithoutSide()
{
    QFETCH(QString, side);
    TempDataHome home;
    RecordingDialogs dialogs;
    AnalysisFixture fixture(PortalSim::Sis);
    const auto games = [](const AnalysisResults& results) {
        QStringList shown;
        for (qsizetype i = 0; i < results.arrSpiele.size(); ++i) {
            const SpielPtr& game = results.arrSpiele.at(i);
            shown.append(game->lkLiveticker + '|' + game->HeimAus + '|' + game->Gegner + '|' + game->Ergebnis + '|' +
                         QString::number(results.arrResult.value(i)) + '|' + QString::number(results.arrDiff.value(i)));
        }
        return shown;
    };
    QStringList online;
    {
        PortalSim sim({"--fixture"});
        AnalysisRun run;
        QVERIFY(AnalysisFixture::runToEnd(run, fixture.snapshot(&sim)));
        QCOMPARE(run.results().ErrorMsg, QString());
        online = games(run.results());
    }
    // The fixture's season has home and away games: a side read wrongly shows in either.
    QCOMPARE(online.filter("|Heimspiel|").size(), 2);
    QCOMPARE(online.filter("|Auswärts|").size(), 1);
    QVERIFY(fixture.db().exec("UPDATE `rSpielMannschaft` SET `HeimAus` = " + side));

    AnalysisRun offline;
    QVERIFY(AnalysisFixture::runToEnd(offline, fixture.snapshot(nullptr)));
    QCOMPARE(offline.results().ErrorMsg, QString());
    QCOMPARE(games(offline.results()), online);
    QCOMPARE(dialogs.messages(), QStringList());
}

void TestAnalysisRun::missingReportDoesNotStopSeason_data()
{
    QTest::addColumn<Portal>("portal");
    QTest::addColumn<QByteArray>("service"); // the KADERBLICK_SERVICE setting, empty for none
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("unread");

    const QByteArray none;
    const QByteArray service = "https://dienst.example.net";
    // The game is named as the team page's list shows it: the away game at Bergheim on 14.09.2024.
    const QString game = "Spiel am 14.09.2024 gegen SG Bergheim";
    QTest::newRow("SIS-Handball report missing (404)")
        << PortalSim::Sis << none << "/game/show/" + PortalSim::sisGameKey(2200002) + "=404" << game + ": keine Seite";
    // Without a service the program reads Handball4All's report PDFs itself.
    QTest::newRow("Handball4All report PDF missing (404)")
        << PortalSim::H4a << none << "spo.handball4all.de/misc/sboPublicReports.php?sGID=3300002=404"
        << game + ": keine Seite";
    QTest::newRow("Handball4All report PDF not readable")
        << PortalSim::H4a << none << "spo.handball4all.de/misc/sboPublicReports.php?sGID=3300002=unreadable"
        << game + ": nicht lesbar";
    // Hostile PDFs in place of the report: a few kilobytes that inflate to gigabytes. Read in the program's own
    // process, the first ended the program out of memory and the second kept the run for half a minute.
    QTest::newRow("Handball4All report PDF inflating to gigabytes")
        << PortalSim::H4a << none << "spo.handball4all.de/misc/sboPublicReports.php?sGID=3300002=pdf-bomb"
        << game + ": nicht lesbar";
    QTest::newRow("Handball4All report PDF of compressed blanks")
        << PortalSim::H4a << none << "spo.handball4all.de/misc/sboPublicReports.php?sGID=3300002=pdf-blanks"
        << game + ": nicht lesbar";
    QTest::newRow("Handball4All report PDF cut off")
        << PortalSim::H4a << none << "spo.handball4all.de/misc/sboPublicReports.php?sGID=3300002=cut"
        << game + ": keine Seite";
    // A report past the size bound is named as too large, not as missing.
    QTest::newRow("SIS-Handball report too large")
        << PortalSim::Sis << none << "/game/show/" + PortalSim::sisGameKey(2200002) + "=huge:11"
        << game + ": zu groß (mehr als 10 MB)";
    // With a service named, its converted pages are read as before.
    QTest::newRow("Handball4All report missing at the service (404)")
        << PortalSim::H4a << service << "dienst.example.net/pdfparser/parseH4A.php?id=3300002=404"
        << game + ": keine Seite";
    QTest::newRow("Handball4All report not convertible")
        << PortalSim::H4a << service << "dienst.example.net/pdfparser/parseH4A.php?id=3300002=unreadable"
        << game + ": nicht lesbar";
    QTest::newRow("conversion service cut off")
        << PortalSim::H4a << service << "dienst.example.net/pdfparser/parseH4A.php?id=3300002=cut"
        << game + ": keine Seite";
    QTest::newRow("nuLiga report missing (404)")
        << PortalSim::Nuliga << none
        << "kaderblick.invalid/pdfparser/parseNuliga.php?url=https%3A%2F%2Fhnr-handball.&id=7400002=404"
        << game + ": keine Seite";
}

void TestAnalysisRun::missingReportDoesNotStopSeason()
{
    QFETCH(Portal, portal);
    QFETCH(QByteArray, service);
    QFETCH(QString, fault);
    QFETCH(QString, unread);

    TempDataHome home;
    RecordingDialogs dialogs;
    std::optional<EnvScope> setting;
    if (!service.isEmpty())
        setting.emplace("KADERBLICK_SERVICE", service);
    AnalysisFixture fixture{portal};
    {
        PortalSim sim({"--fixture", "--service-host", "dienst.example.net", "--fault", fault});
        AnalysisRun run;
        QVERIFY(AnalysisFixture::runToEnd(run, fixture.snapshot(&sim)));
        const AnalysisResults& results = run.results();
        // The run went on past the second game: the first and the third are counted, stored and linked.
        QCOMPARE(results.ErrorMsg, QString());
        QCOMPARE(results.unreadReports, QStringList{unread});
        QCOMPARE(results.arrSpiele.size(), 2);
        QCOMPARE(results.arrResult, (QList<double>{1, -1}));
        QCOMPARE(results.arrDiff, (QList<double>{5, -2}));
        QCOMPARE(fixture.count("tSpiel"), 2);
        QCOMPARE(fixture.count("rSpielMannschaft"), 2);

        // The statistics stand, and one message after them names the game and why.
        const ResultTexts cells = SpielAufbereitung(results);
        QVERIFY(cells.showStatistik);
        QCOMPARE(cells.errorText, QString());
        QCOMPARE(cells.notice, "Die Spielberichte dieser Spiele konnten nicht gelesen werden. Die Spiele fehlen in "
                               "der Auswertung und werden beim nächsten Öffnen erneut gelesen.\n\n" +
                                   unread);
    }
    // The next run reads the missing game, and only its report.
    PortalSim sim({"--fixture", "--service-host", "dienst.example.net"});
    AnalysisRun run;
    QVERIFY(AnalysisFixture::runToEnd(run, fixture.snapshot(&sim)));
    QCOMPARE(run.results().ErrorMsg, QString());
    QCOMPARE(run.results().unreadReports, QStringList());
    QCOMPARE(SeasonRows::statistics(SpielAufbereitung(run.results()).statistics), kStatistik);
    QCOMPARE(fixture.count("tSpiel"), 3);
    QCOMPARE(fixture.count("rSpielMannschaft"), 3);
    QCOMPARE(fixture.count("rSpielerSpiel"), 8);
    QCOMPARE(sim.requestLog().size(), 1 + 1);
}

void TestAnalysisRun::reportOfAnotherGame_data()
{
    QTest::addColumn<Portal>("portal");
    QTest::addColumn<QString>("fault");

    // The key of the away game at Bergheim (home SG Bergheim, guest TSV Musterstadt) is answered with another report.
    const QString sis = "/game/show/" + PortalSim::sisGameKey(2200002) + "=";
    const QString h4a = "spo.handball4all.de/misc/sboPublicReports.php?sGID=3300002=";
    const QString nuliga = "kaderblick.invalid/pdfparser/parseNuliga.php?url=https%3A%2F%2Fhnr-handball.&id=7400002=";
    // The team's own first game (TSV Musterstadt - HSG Altdorf) a second time.
    QTest::newRow("SIS-Handball: own other game") << PortalSim::Sis << sis + "report:" + PortalSim::sisGameKey(2200001);
    QTest::newRow("Handball4All PDF: own other game") << PortalSim::H4a << h4a + "report:3300001";
    QTest::newRow("nuLiga: own other game") << PortalSim::Nuliga << nuliga + "report:7400001";
    // "TSV Musterstadt - SG Bergheim": the sides named the wrong way round, the lists and the score as they were.
    QTest::newRow("SIS-Handball: sides swapped") << PortalSim::Sis << sis + "swapped";
    QTest::newRow("Handball4All PDF: sides swapped") << PortalSim::H4a << h4a + "swapped";
    QTest::newRow("nuLiga: sides swapped") << PortalSim::Nuliga << nuliga + "swapped";
    // "HSG Altdorf - TuS Celle": a game the team did not play.
    QTest::newRow("SIS-Handball: game of two other clubs") << PortalSim::Sis << sis + "foreign";
    QTest::newRow("Handball4All PDF: game of two other clubs") << PortalSim::H4a << h4a + "foreign";
    QTest::newRow("nuLiga: game of two other clubs") << PortalSim::Nuliga << nuliga + "foreign";
    // The same two teams in the same order a season earlier: only the day tells.
    QTest::newRow("SIS-Handball: the game of another day") << PortalSim::Sis << sis + "earlier";
    QTest::newRow("Handball4All PDF: the game of another day") << PortalSim::H4a << h4a + "earlier";
    QTest::newRow("nuLiga: the game of another day") << PortalSim::Nuliga << nuliga + "earlier";
    // "SG Bergheim 2 - TSV Musterstadt 2" on the same day: only the teams' number tells.
    QTest::newRow("SIS-Handball: the clubs' other teams") << PortalSim::Sis << sis + "otherteam";
    QTest::newRow("Handball4All PDF: the clubs' other teams") << PortalSim::H4a << h4a + "otherteam";
    QTest::newRow("nuLiga: the clubs' other teams") << PortalSim::Nuliga << nuliga + "otherteam";
    // The same teams on the same day under another game number: only the number tells, which the report PDF
    // prints and the list writes.
    QTest::newRow("Handball4All PDF: another game's number") << PortalSim::H4a << h4a + "renumbered";
    // "SG Bergheim - SG Bergheim": both orders fit the row alike; only the team's own name tells it is missing.
    QTest::newRow("SIS-Handball: the opponent on both sides") << PortalSim::Sis << sis + "oneteam";
    QTest::newRow("Handball4All PDF: the opponent on both sides") << PortalSim::H4a << h4a + "oneteam";
    QTest::newRow("nuLiga: the opponent on both sides") << PortalSim::Nuliga << nuliga + "oneteam";
}

void TestAnalysisRun::oneTeamOnBothSides_data()
{
    QTest::addColumn<Portal>("portal");
    QTest::newRow("SIS-Handball") << PortalSim::Sis;
    QTest::newRow("Handball4All PDF") << PortalSim::H4a;
    QTest::newRow("nuLiga") << PortalSim::Nuliga;
}

// The stand-in's demo team, whose first four played games' reports name one team on both sides: its own name at
// home ("DJK Schönau - DJK Schönau"), the opponent's away ("DJK Zülpich - DJK Zülpich"). Stored, they would count
// the opponents' persons as the team's own, a home win as an away loss, the team as its own opponent. Each is
// refused as another game's report, and the season is the one the run keeps when those four reports are missing.
void TestAnalysisRun::oneTeamOnBothSides()
{
    QFETCH(Portal, portal);
    RecordingDialogs dialogs;
    QStringList keys;
    QStringList sides;
    {
        TempDataHome home;
        std::unique_ptr<Database> db = TempDataHome::makeDataFile();
        PortalSim sim;
        QString failure;
        AnalysisRun run;
        QVERIFY(db);
        QVERIFY(AnalysisFixture::runToEnd(run, AnalysisFixture::registerDemoTeam(*db, sim, portal, failure)));
        QVERIFY2(run.results().arrSpiele.size() >= 4, qPrintable(failure));
        for (qsizetype i = 0; i < 4; ++i) {
            keys.append(run.results().arrSpiele.at(i)->lkLiveticker);
            sides.append(run.results().arrSpiele.at(i)->HeimAus);
        }
    }
    QVERIFY2(sides.contains("Heimspiel") && sides.contains("Auswärts"), qPrintable(sides.join(", ")));

    const auto season = [&](const QString& mode, QStringList* unread) {
        TempDataHome home;
        std::unique_ptr<Database> db = TempDataHome::makeDataFile();
        QStringList args;
        for (const QString& key : keys)
            args << "--fault" << PortalSim::reportRoute(portal, key) + '=' + mode;
        PortalSim sim(args);
        QString failure;
        AnalysisRun run;
        if (!db || !AnalysisFixture::runToEnd(run, AnalysisFixture::registerDemoTeam(*db, sim, portal, failure)))
            return QStringList{"no run: " + failure};
        *unread = run.results().unreadReports;
        QStringList shown{run.results().ErrorMsg};
        for (const SpielPtr& game : run.results().arrSpiele)
            shown.append(game->lkLiveticker + '|' + game->Ergebnis + '|' + game->Gegner + '|' + game->HeimAus);
        shown += personFigures(run.results().dSpieler);
        for (const char* table : {"tSpiel", "tSpieler", "rSpielerSpiel", "rSpielMannschaft"}) {
            Statement count = db->prepare(QStringLiteral("SELECT COUNT(*) FROM `%1`").arg(QLatin1String(table)));
            shown.append(QLatin1String(table) + QStringLiteral(" ") + (count.next() ? count.text(0) : QString()));
        }
        return shown;
    };
    QStringList missingUnread;
    const QStringList missing = season("404", &missingUnread);
    QStringList twiceUnread;
    const QStringList twice = season("oneteam", &twiceUnread);
    QCOMPARE(twice, missing);
    QCOMPARE(twiceUnread.size(), 4);
    for (qsizetype i = 0; i < 4; ++i) {
        QCOMPARE(missingUnread.at(i).section(": ", -1), QString("keine Seite"));
        QCOMPARE(twiceUnread.at(i).section(": ", -1), QString("Spielbericht gehört zu einem anderen Spiel"));
    }
}

void TestAnalysisRun::reportOfAnotherGame()
{
    QFETCH(Portal, portal);
    QFETCH(QString, fault);

    TempDataHome home;
    RecordingDialogs dialogs;
    AnalysisFixture fixture{portal};
    {
        PortalSim sim({"--fixture", "--fault", fault});
        QVERIFY2(sim.isRunning(), qPrintable(sim.output()));
        AnalysisRun run;
        QVERIFY(AnalysisFixture::runToEnd(run, fixture.snapshot(&sim)));
        const AnalysisResults& results = run.results();
        // The second game is neither stored nor counted; the first and the third are, once each.
        QCOMPARE(results.ErrorMsg, QString());
        QCOMPARE(results.unreadReports,
                 QStringList{"Spiel am 14.09.2024 gegen SG Bergheim: Spielbericht gehört zu einem anderen Spiel"});
        QCOMPARE(results.arrSpiele.size(), 2);
        QCOMPARE(results.arrSpiele.at(0)->Gegner, QString("HSG Altdorf"));
        QCOMPARE(results.arrSpiele.at(1)->Gegner, QString("TuS Celle"));
        QCOMPARE(results.arrResult, (QList<double>{1, -1}));
        QCOMPARE(results.arrDiff, (QList<double>{5, -2}));
        QCOMPARE(results.arrSpielAnzSpieler, (QList<qint64>{2, 2}));
        QCOMPARE(fixture.count("tSpiel"), 2);
        QCOMPARE(fixture.count("rSpielMannschaft"), 2);
        // Only the team's own persons: two players and the official.
        QCOMPARE(fixture.count("tSpieler"), 3);
        QCOMPARE(fixture.count("rSpielerSpiel"), 6);
        QCOMPARE(SpielAufbereitung(results).notice,
                 QString("Die Spielberichte dieser Spiele konnten nicht gelesen werden. Die Spiele fehlen in der "
                         "Auswertung und werden beim nächsten Öffnen erneut gelesen.\n\n"
                         "Spiel am 14.09.2024 gegen SG Bergheim: Spielbericht gehört zu einem anderen Spiel"));
    }
    // Once the portal answers with the right report, the game is read: the season is whole.
    PortalSim sim({"--fixture"});
    AnalysisRun run;
    QVERIFY(AnalysisFixture::runToEnd(run, fixture.snapshot(&sim)));
    QCOMPARE(run.results().unreadReports, QStringList());
    QCOMPARE(SeasonRows::statistics(SpielAufbereitung(run.results()).statistics), kStatistik);
    QCOMPARE(fixture.count("tSpiel"), 3);
    QCOMPARE(fixture.count("rSpielerSpiel"), 8);
}

// A generated league: the key of the team's second game is answered with the report of a game of two other clubs,
// with their own players. The season must be what it is when that report is missing.
void TestAnalysisRun::foreignReportInLeague()
{
    const auto season = [](const QString& fault, QStringList* unread) {
        TempDataHome home;
        AnalysisFixture fixture{PortalSim::H4a};
        PortalSim sim(
            {"--games", "6", "--fault", "spo.handball4all.de/misc/sboPublicReports.php?sGID=3300006=" + fault});
        // The league's first club, the demo team.
        AnalysisSnapshot snapshot = fixture.snapshot(&sim);
        snapshot.team.MeineMannschaft = "DJK Schönau";
        AnalysisRun run;
        if (!sim.isRunning() || !AnalysisFixture::runToEnd(run, std::move(snapshot)))
            return QStringList{"no run"};
        *unread = run.results().unreadReports;
        QStringList shown;
        for (const SpielPtr& game : run.results().arrSpiele)
            shown.append(game->lkLiveticker + '|' + game->Ergebnis + '|' + game->Gegner + '|' + game->HeimAus);
        for (const SpielerPtr& p : run.results().dSpieler.values())
            shown.append(p->Name + '|' + QString::number(p->AnzSpiele) + '|' + QString::number(p->Tore));
        for (const char* table : {"tSpiel", "tSpieler", "rSpielerSpiel", "rSpielMannschaft"})
            shown.append(QString::fromLatin1(table) + QStringLiteral(" ") +
                         QString::number(fixture.count(QString::fromLatin1(table))));
        return shown;
    };
    QStringList missingUnread;
    const QStringList missing = season("404", &missingUnread);
    QStringList foreignUnread;
    const QStringList foreign = season("report:3300002", &foreignUnread);
    QCOMPARE(missingUnread, QStringList{"Spiel am 14.09.2024 gegen SC Münsingen: keine Seite"});
    QCOMPARE(foreignUnread,
             QStringList{"Spiel am 14.09.2024 gegen SC Münsingen: Spielbericht gehört zu einem anderen Spiel"});
    QCOMPARE(foreign, missing);
    // Three of the team's four played games stored and linked.
    QVERIFY2(foreign.contains("tSpiel 3") && foreign.contains("rSpielMannschaft 3"), qPrintable(foreign.join('\n')));
}

void TestAnalysisRun::hostileNames_data()
{
    QTest::addColumn<Portal>("portal");
    QTest::addColumn<QString>("name");
    // The season record: games, goals, warnings, 2-minute suspensions, disqualifications.
    QTest::addColumn<QString>("figures");

    // Seven players of the first game whose names hold a report's marks or characters that are no letters, each
    // with one goal and one suspension; the two fixture players written with invisible characters or a combining
    // umlaut in some games stay one person each with all their games. The escape inside "Lö<ESC>ffler" parts the
    // word, as every control character does.
    const QList<QPair<QString, QString>> sis = {
        {"Tim Gast: Ößwald", "1 1 0/1/0"}, {"Paul Heim: Vöge", "1 1 0/1/0"}, {"12:30 Finn Rühl", "1 1 0/1/0"},
        {"Malte Kühn 2", "1 1 0/1/0"},     {"Emil Lö ffler", "1 1 0/1/0"},   {"Kai Hübner", "1 1 0/1/0"},
        {"Nils Zöllner", "1 1 0/1/0"},     {"Jonas Müller", "3 18 1/0/0"},   {"Lukas Schäfer", "2 9 0/3/0"}};
    for (const auto& [name, figures] : sis)
        QTest::newRow(qPrintable("SIS-Handball: " + name)) << PortalSim::Sis << name << figures;
    const QList<QPair<QString, QString>> h4a = {
        {"Gast: Ößwald, Tim", "1 1 0/1/0"}, {"Heim: Vöge, Paul", "1 1 0/1/0"}, {"Rühl, 12:30 Finn", "1 1 0/1/0"},
        {"Kühn 2, Malte", "1 1 0/1/0"},     {"Lö ffler, Emil", "1 1 0/1/0"},   {"Hübner, Kai", "1 1 0/1/0"},
        {"Zöllner, Nils", "1 1 0/1/0"},     {"Müller, Jonas", "3 18 1/0/0"},   {"Schäfer, Lukas", "2 9 0/3/0"}};
    for (const auto& [name, figures] : h4a)
        QTest::newRow(qPrintable("Handball4All PDF: " + name)) << PortalSim::H4a << name << figures;
}

void TestAnalysisRun::hostileNames()
{
    QFETCH(Portal, portal);
    QFETCH(QString, name);
    QFETCH(QString, figures);

    TempDataHome home;
    RecordingDialogs dialogs;
    AnalysisFixture fixture{portal};
    PortalSim sim({"--fixture", "--hostile-names"});
    QVERIFY2(sim.isRunning(), qPrintable(sim.output()));
    AnalysisRun run;
    QVERIFY(AnalysisFixture::runToEnd(run, fixture.snapshot(&sim)));
    const AnalysisResults& results = run.results();
    QCOMPARE(results.ErrorMsg, QString());
    QCOMPARE(results.unreadReports, QStringList());
    // The lists end where they end: every game with its players, the seven named ones in the first.
    QCOMPARE(results.arrSpielAnzSpieler, (QList<qint64>{9, 1, 2}));
    QCOMPARE(results.arrResult, (QList<double>{1, 1, -1}));

    QStringList names;
    QString found;
    for (const SpielerPtr& p : results.dSpieler.values()) {
        names.append(p->Name.mid(2));
        if (p->Name.mid(2) == name)
            found = QStringLiteral("%1 %2 %3/%4/%5")
                        .arg(p->AnzSpiele)
                        .arg(p->Tore)
                        .arg(p->Verwarnung)
                        .arg(p->ZweiMinuten)
                        .arg(p->Disqualifikation);
    }
    QVERIFY2(names.contains(name), qPrintable(names.join(" | ")));
    QCOMPARE(found, figures);
    // One person each: seven named ones, the fixture's two players and its official.
    QCOMPARE(names.size(), 10);
    QCOMPARE(fixture.count("tSpieler"), 10);
    Statement stored = fixture.db().prepare("SELECT COUNT(*) AS n FROM `tSpieler` WHERE `Name`=?");
    stored.bind(1, name);
    QVERIFY(stored.next());
    QCOMPARE(stored.integer("n"), 1);
}

void TestAnalysisRun::everyReportFailing_data()
{
    QTest::addColumn<Portal>("portal");
    QTest::addColumn<QByteArray>("service"); // the KADERBLICK_SERVICE setting, empty for none
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("reason");

    const QByteArray none;
    QTest::newRow("SIS-Handball reports missing") << PortalSim::Sis << none << "/game/show/=404"
                                                  << "keine Seite";
    // The conversion service cannot be reached: the reason says there is no page, not that a report was damaged.
    QTest::newRow("conversion service unreachable")
        << PortalSim::H4a << QByteArray("https://dienst.example.net") << "dienst.example.net/pdfparser=cut"
        << "keine Seite";
    QTest::newRow("report PDFs unreachable") << PortalSim::H4a << none << "spo.handball4all.de/misc=cut"
                                             << "keine Seite";
    QTest::newRow("report PDFs not readable") << PortalSim::H4a << none << "spo.handball4all.de/misc=unreadable"
                                              << "nicht lesbar";
    QTest::newRow("reports not convertible") << PortalSim::Nuliga << none << "kaderblick.invalid/pdfparser=unreadable"
                                             << "nicht lesbar";
}

void TestAnalysisRun::everyReportFailing()
{
    QFETCH(Portal, portal);
    QFETCH(QByteArray, service);
    QFETCH(QString, fault);
    QFETCH(QString, reason);

    TempDataHome home;
    RecordingDialogs dialogs;
    std::optional<EnvScope> setting;
    if (!service.isEmpty())
        setting.emplace("KADERBLICK_SERVICE", service);
    AnalysisFixture fixture{portal};
    PortalSim sim({"--fixture", "--service-host", "dienst.example.net", "--fault", fault});
    AnalysisRun run;
    QVERIFY(AnalysisFixture::runToEnd(run, fixture.snapshot(&sim)));
    const AnalysisResults& results = run.results();
    // Every game was tried, none could be counted. The team page was read: no failure of the run, but the notice that
    // names each game with its reason, as for one report, and reads them at the next opening.
    QCOMPARE(results.ErrorMsg, QString());
    const QStringList unread = {"Spiel am 07.09.2024 gegen HSG Altdorf: " + reason,
                                "Spiel am 14.09.2024 gegen SG Bergheim: " + reason,
                                "Spiel am 21.09.2024 gegen TuS Celle: " + reason};
    QCOMPARE(results.unreadReports, unread);
    QCOMPARE(results.arrSpiele.size(), 0);
    QCOMPARE(fixture.count("tSpiel"), 0);
    const ResultTexts cells = SpielAufbereitung(results);
    QCOMPARE(cells.errorText, QString());
    QCOMPARE(cells.notice, "Die Spielberichte dieser Spiele konnten nicht gelesen werden. Die Spiele fehlen in der "
                           "Auswertung und werden beim nächsten Öffnen erneut gelesen.\n\n" +
                               unread.join('\n'));
}

// nuLiga reports come only through the maker's conversion service. Without one set, nothing is sent for them, and
// the reason says so: the user is not offline, the team page came.
void TestAnalysisRun::nuligaReportsWithoutService()
{
    TempDataHome home;
    RecordingDialogs dialogs;
    AnalysisFixture fixture{PortalSim::Nuliga};
    AnalysisSnapshot snapshot;
    {
        PortalSim sim({"--fixture"});
        QVERIFY2(sim.isRunning(), qPrintable(sim.output()));
        snapshot = fixture.snapshot(&sim);
        const Http::Answer page = Http::get(QUrl(sim.demoAddress(PortalSim::Nuliga)));
        QCOMPARE(page.status, 200);
        snapshot.teamPage = QString::fromUtf8(page.body);
    }
    // No stand-in any more, and no redirect: a request that went out would fail as offline.
    QVERIFY(qEnvironmentVariableIsEmpty("KADERBLICK_REDIRECT"));
    AnalysisRun run;
    QVERIFY(AnalysisFixture::runToEnd(run, snapshot));
    const QString reason = ": nuLiga-Spielberichte kann Kaderblick nur über den Umwandlungsdienst lesen, und der ist "
                           "nicht eingerichtet";
    QCOMPARE(run.results().ErrorMsg, QString());
    QCOMPARE(run.results().unreadReports, (QStringList{"Spiel am 07.09.2024 gegen HSG Altdorf" + reason,
                                                       "Spiel am 14.09.2024 gegen SG Bergheim" + reason,
                                                       "Spiel am 21.09.2024 gegen TuS Celle" + reason}));
    QCOMPARE(fixture.count("tSpiel"), 0);
}

// A report host whose certificate does not hold is named as such for each game, not as a page that is missing: the
// answer may be someone else's, and nothing of it is read.
void TestAnalysisRun::reportHostWithForgedCertificate()
{
    if (!QSslSocket::supportsSsl())
        QSKIP("no TLS backend on this machine");
    TempDataHome home;
    RecordingDialogs dialogs;
    AnalysisFixture fixture{PortalSim::H4a};
    AnalysisSnapshot snapshot;
    {
        PortalSim sim({"--fixture"});
        QVERIFY2(sim.isRunning(), qPrintable(sim.output()));
        snapshot = fixture.snapshot(&sim);
        const Http::Answer page = Http::get(QUrl(sim.demoAddress(PortalSim::H4a)));
        QCOMPARE(page.status, 200);
        snapshot.teamPage = QString::fromUtf8(page.body);
    }
    // The reports are asked of the conversion service, here a forged one; no stand-in and no redirect.
    QVERIFY(qEnvironmentVariableIsEmpty("KADERBLICK_REDIRECT"));
    SelfSignedServer forged;
    QVERIFY(forged.isListening());
    EnvScope service("KADERBLICK_SERVICE", forged.url("").toString().toUtf8());
    AnalysisRun run;
    QVERIFY(AnalysisFixture::runToEnd(run, snapshot));
    const QString reason = ": Zertifikat des Servers nicht gültig";
    QCOMPARE(run.results().ErrorMsg, QString());
    QCOMPARE(run.results().unreadReports, (QStringList{"Spiel am 07.09.2024 gegen HSG Altdorf" + reason,
                                                       "Spiel am 14.09.2024 gegen SG Bergheim" + reason,
                                                       "Spiel am 21.09.2024 gegen TuS Celle" + reason}));
    QCOMPARE(forged.received(), QByteArray());
    QCOMPARE(fixture.count("tSpiel"), 0);
}

void TestAnalysisRun::missingReaderSaidOnce_data()
{
    QTest::addColumn<BrokenReader>("reader");
    QTest::addColumn<bool>("tried"); // whether only starting it tells it cannot be started
    QTest::newRow("reader missing") << BrokenReader::Missing << false;
    QTest::newRow("reader not executable") << BrokenReader::NotExecutable << false;
    QTest::newRow("reader no program") << BrokenReader::NotAProgram << true;
    QTest::newRow("reader cut short") << BrokenReader::CutShort << true;
}

// Without a report reader program that can be started the program reads no report PDF: the run ends with one message
// that names the program and says the installation is incomplete, where it said "nicht lesbar" for every game it had
// not read yet (or, with none read, "Hoppla: Fehler beim Parsen von " and the address of one of them). It asks for no
// report it knows it cannot read and stores no game it has not read, so the next run reads them.
void TestAnalysisRun::missingReaderSaidOnce()
{
    QFETCH(BrokenReader, reader);
    QFETCH(bool, tried);
    TempDataHome home;
    RecordingDialogs dialogs;
    AnalysisFixture fixture{PortalSim::H4a};
    {
        // The away game at Bergheim stays unread in a first run.
        PortalSim sim({"--fixture", "--fault", "spo.handball4all.de/misc/sboPublicReports.php?sGID=3300002=404"});
        AnalysisRun run;
        QVERIFY(AnalysisFixture::runToEnd(run, fixture.snapshot(&sim)));
        QCOMPARE(fixture.count("tSpiel"), 2);
    }
    QTemporaryDir folder;
    const QString path = folder.filePath("kaderblick-pdfreader");
    QString why;
    QVERIFY2(placeBrokenReader(reader, path, &why), qPrintable(why));
    PdfReaderProcess::setProgramOverride(path);
    {
        const auto restore = qScopeGuard([] { PdfReaderProcess::setProgramOverride(KB_PDFREADER); });
        PortalSim sim({"--fixture"});
        AnalysisRun run;
        QVERIFY(AnalysisFixture::runToEnd(run, fixture.snapshot(&sim)));
        const QString message = "Die Installation von Kaderblick ist unvollständig: Das Programm kaderblick-pdfreader, "
                                "das die Spielberichte von Handball4All liest, fehlt in " +
                                folder.path() +
                                " oder lässt sich nicht starten. Bitte installiere Kaderblick erneut. Die Spiele ohne "
                                "Spielbericht werden beim nächsten Öffnen gelesen.";
        QCOMPARE(run.results().ErrorMsg, message);
        QCOMPARE(SpielAufbereitung(run.results()).errorText, message);
        QCOMPARE(fixture.count("tSpiel"), 2);
        if (!tried) {
            for (const PortalSim::Request& request : sim.requestLog())
                QVERIFY2(!request.pathAndQuery.contains("sboPublicReports"), qPrintable(request.pathAndQuery));
        }
    }
    // With the reader in its place, the next run reads the game.
    PortalSim sim({"--fixture"});
    AnalysisRun run;
    QVERIFY(AnalysisFixture::runToEnd(run, fixture.snapshot(&sim)));
    QCOMPARE(run.results().ErrorMsg, QString());
    QCOMPARE(fixture.count("tSpiel"), 3);
    QCOMPARE(fixture.count("rSpielMannschaft"), 3);
}

void TestAnalysisRun::unreadablePersonsLeaveGameUnlinked()
{
    TempDataHome home;
    RecordingDialogs dialogs;
    AnalysisFixture fixture(PortalSim::H4a);
    // The reports as the conversion service serves them, which the person rule sets read (a report PDF the program
    // reads by itself needs none).
    EnvScope service("KADERBLICK_SERVICE", "https://dienst.example.net");
    PortalSim sim({"--fixture", "--service-host", "dienst.example.net"});

    // Person rule sets that cannot be read: the persons of no game can be read.
    AnalysisSnapshot broken = fixture.snapshot(&sim);
    broken.reportRules[size_t(ReportKind::SpielerHeim)] = "<kaputt";
    broken.reportRules[size_t(ReportKind::SpielerGast)] = "<kaputt";
    {
        AnalysisRun run;
        QVERIFY(AnalysisFixture::runToEnd(run, broken));
        QVERIFY2(run.results().ErrorMsg.startsWith("FEHLER: XML error: "), qPrintable(run.results().ErrorMsg));
        QCOMPARE(run.results().arrSpiele.size(), 3);
    }
    QCOMPARE(fixture.count("tSpiel"), 3);
    QCOMPARE(fixture.count("rSpielMannschaft"), 0);
    QCOMPARE(fixture.count("rSpielerSpiel"), 0);

    // The next run reads the persons of the stored games and links them.
    AnalysisRun run;
    QVERIFY(AnalysisFixture::runToEnd(run, fixture.snapshot(&sim)));
    QCOMPARE(run.results().ErrorMsg, QString());
    QCOMPARE(fixture.count("tSpiel"), 3);
    QCOMPARE(fixture.count("rSpielMannschaft"), 3);
    QCOMPARE(fixture.count("rSpielerSpiel"), 8);
    QCOMPARE(SeasonRows::statistics(SpielAufbereitung(run.results()).statistics), kStatistik);
}

void TestAnalysisRun::timedOutReportKeepsGameUnlinked()
{
    TempDataHome home;
    RecordingDialogs dialogs;
    AnalysisFixture fixture(PortalSim::Nuliga);
    AnalysisSnapshot broken;
    {
        PortalSim sim({"--fixture"});
        broken = fixture.snapshot(&sim);
        broken.reportRules[size_t(ReportKind::SpielerHeim)] = "<kaputt";
        broken.reportRules[size_t(ReportKind::SpielerGast)] = "<kaputt";
        AnalysisRun run;
        QVERIFY(AnalysisFixture::runToEnd(run, broken));
        QCOMPARE(fixture.count("rSpielMannschaft"), 0);
    }
    {
        // The reports stall: the stored but unlinked first game needs its report for teams and persons, and the run
        // ends there without linking anything.
        PortalSim sim({"--fixture", "--fault", "kaderblick.invalid/pdfparser=stall"});
        Http::setTransferTimeoutOverride(300);
        AnalysisRun run;
        const bool ended = AnalysisFixture::runToEnd(run, fixture.snapshot(&sim));
        Http::setTransferTimeoutOverride(0);
        QVERIFY(ended);
        QCOMPARE(run.results().ErrorMsg, QString());
        // Each game is named as not answered in time: the first timed out, the host was asked for no more.
        QCOMPARE(run.results().unreadReports,
                 (QStringList{"Spiel am 07.09.2024 gegen HSG Altdorf: Server antwortet nicht rechtzeitig",
                              "Spiel am 14.09.2024 gegen SG Bergheim: Server antwortet nicht rechtzeitig",
                              "Spiel am 21.09.2024 gegen TuS Celle: Server antwortet nicht rechtzeitig"}));
        QCOMPARE(run.results().arrSpiele.size(), 0);
        QCOMPARE(fixture.count("rSpielMannschaft"), 0);
        QCOMPARE(fixture.count("rSpielerSpiel"), 0);
    }
    PortalSim sim({"--fixture"});
    AnalysisRun run;
    QVERIFY(AnalysisFixture::runToEnd(run, fixture.snapshot(&sim)));
    QCOMPARE(run.results().ErrorMsg, QString());
    QCOMPARE(fixture.count("tSpiel"), 3);
    QCOMPARE(fixture.count("rSpielMannschaft"), 3);
    QCOMPARE(fixture.count("rSpielerSpiel"), 8);
}

void TestAnalysisRun::databaseFailures_data()
{
    QTest::addColumn<QString>("sabotage");
    QTest::addColumn<QString>("error");
    QTest::addColumn<int>("games");  // games in the results
    QTest::addColumn<int>("stored"); // tSpiel rows afterwards

    const QString trigger = "CREATE TRIGGER `kaputt` BEFORE INSERT ON `%1` BEGIN SELECT RAISE(ABORT, 'kaputt'); END";
    QTest::newRow("game lookup")
        << "ALTER TABLE `tSpiel` RENAME TO `tSpielWeg`"
        << "Datenbankfehler (DBGetSpieldaten): Unerwarteter Fehler der Datenbank (no such table: tSpiel)." << 0 << -1;
    QTest::newRow("link lookup") << "ALTER TABLE `rSpielMannschaft` RENAME TO `rWeg`"
                                 << "Datenbankfehler (DBLoadSpielMannschaft): Unerwarteter Fehler der Datenbank (no "
                                    "such table: rSpielMannschaft)."
                                 << 0 << 1;
    QTest::newRow("store game") << trigger.arg("tSpiel")
                                << "Datenbankfehler (DBSaveSpiel): Die Datenbank hat die Änderung abgelehnt (kaputt)."
                                << 0 << 0;
    // A failure while a game's persons or link are stored lets that game run to its end, ends the run, and takes
    // back what the game had stored, so no game stays linked with part of its persons; a game taken back is not
    // shown either.
    QTest::newRow("store person")
        << trigger.arg("tSpieler")
        << "Datenbankfehler (DBSaveSpieler: 1): Die Datenbank hat die Änderung abgelehnt (kaputt)." << 0 << 0;
    QTest::newRow("store game line")
        << trigger.arg("rSpielerSpiel")
        << "Datenbankfehler (DBSaveSpieler: 3): Die Datenbank hat die Änderung abgelehnt (kaputt)." << 0 << 0;
    QTest::newRow("store link")
        << trigger.arg("rSpielMannschaft")
        << "Datenbankfehler (DBUpdateSpiel: 2): Die Datenbank hat die Änderung abgelehnt (kaputt)." << 0 << 0;
    // What the file holds of a person (his remark, positions, photo) is read once per run; a row that cannot be read
    // whole, or is gone, ends the run like a write, instead of a season shown without the user's notes.
    QTest::newRow("read person's remark")
        << "ALTER TABLE `tSpieler` RENAME TO `tSpielerAlt`; CREATE TABLE `tSpieler` (`id` Integer NOT NULL PRIMARY "
           "KEY AUTOINCREMENT, `Name` Text, `idMannschaft` Integer, `Rolle` Text, `idSportsystem` Integer, `posLA` "
           "Boolean, `posTor` Boolean, `posRL` Boolean, `posRM` Boolean, `posRR` Boolean, `posRA` Boolean, `posKR` "
           "Boolean, `Linkshaender` Boolean, `posHaupt` Text, `Foto` BLOB, `NameAlternative` Text)"
        << "Datenbankfehler (StoredPerson): Unerwarteter Fehler der Datenbank (no such column: Bemerkung)." << 0 << 0;
    QTest::newRow("person's row gone")
        << "CREATE TRIGGER `kaputt` AFTER INSERT ON `rSpielerSpiel` BEGIN DELETE FROM `tSpieler` WHERE `id` = "
           "NEW.`idSpieler`; END"
        << "Datenbankfehler (StoredPerson): Die Person ist nicht mehr in der Datenbank." << 0 << 0;
}

void TestAnalysisRun::databaseFailures()
{
    QFETCH(QString, sabotage);
    QFETCH(QString, error);
    QFETCH(int, games);
    QFETCH(int, stored);

    TempDataHome home;
    RecordingDialogs dialogs;
    AnalysisFixture fixture(PortalSim::Sis);
    PortalSim sim({"--fixture"});
    if (qstrcmp(QTest::currentDataTag(), "link lookup") == 0) {
        // A game stored by another team's run is looked up for its link.
        QVERIFY(fixture.db().exec("INSERT INTO `tSpiel` (`lkLiveticker`, `Ergebnis`, `Heimmannschaft`, "
                                  "`Gastmannschaft`, `idSportsystem`) VALUES ('" +
                                  PortalSim::sisGameKey(2200001) +
                                  "', '30:25', 'TSV Musterstadt', "
                                  "'HSG Altdorf', 1)"));
    }
    QVERIFY2(fixture.db().exec(sabotage), qPrintable(fixture.db().lastError()));

    AnalysisRun run;
    QVERIFY(AnalysisFixture::runToEnd(run, fixture.snapshot(&sim)));
    QCOMPARE(run.results().ErrorMsg, error);
    QCOMPARE(run.results().arrSpiele.size(), games);
    QCOMPARE(run.results().arrResult.size(), games);
    if (games == 0)
        QCOMPARE(run.results().dSpieler.size(), 0);
    if (stored >= 0)
        QCOMPARE(fixture.count("tSpiel"), stored);
    QCOMPARE(dialogs.messages(), QStringList());
    // The run ended at the failing game: besides the reports fetched ahead with it (four at a time), none was asked
    // for, and none twice.
    QVERIFY(reportsAskedOnceWithinWindow(sim));
}

void TestAnalysisRun::storedGamesListingFailure()
{
    TempDataHome home;
    RecordingDialogs dialogs;
    AnalysisFixture fixture(PortalSim::Sis);
    QVERIFY(fixture.db().exec("ALTER TABLE `rSpielMannschaft` RENAME TO `rWeg`"));
    AnalysisRun run;
    QVERIFY(AnalysisFixture::runToEnd(run, fixture.snapshot(nullptr)));
    // The run's error text, not a successful run with no games.
    QCOMPARE(
        run.results().ErrorMsg,
        QString(
            "Datenbankfehler (DBLoadSpielAlle): Unerwarteter Fehler der Datenbank (no such table: rSpielMannschaft)."));
    QVERIFY(!SpielAufbereitung(run.results()).showStatistik);
    QCOMPARE(dialogs.messages(), QStringList());
}

namespace {

// A commit hook that refuses every commit, as a full disk or a lost lock would.
int vetoCommit(void*)
{
    return 1;
}

} // namespace

void TestAnalysisRun::gameTransactionRefused_data()
{
    QTest::addColumn<bool>("lockedByOther"); // another connection holds the write lock: BEGIN IMMEDIATE fails
    QTest::addColumn<QString>("error");

    QTest::newRow("commit vetoed") << false
                                   << "Datenbankfehler: Die Datenbank hat die Änderung abgelehnt (constraint failed).";
    QTest::newRow("begin refused") << true << "Datenbankfehler: Die Datendatei ist gerade gesperrt.";
}

void TestAnalysisRun::gameTransactionRefused()
{
    QFETCH(bool, lockedByOther);
    QFETCH(QString, error);

    TempDataHome home;
    RecordingDialogs dialogs;
    AnalysisFixture fixture(PortalSim::Sis);
    QVERIFY(fixture.isOpen());
    PortalSim sim({"--fixture"});
    QVERIFY2(sim.isRunning(), qPrintable(sim.output()));

    // The worker on this thread with its own connection, so the refusal reaches exactly the run's connection.
    Result<std::unique_ptr<Database>> connected = DataFile::connect(DataFile::path());
    QVERIFY2(connected.ok(), qPrintable(connected.error));
    const std::unique_ptr<Database>& db = connected.value;
    if (lockedByOther) {
        QVERIFY(fixture.db().exec("BEGIN IMMEDIATE"));
        sqlite3_busy_timeout(db->handle(), 50);
    } else {
        sqlite3_commit_hook(db->handle(), &vetoCommit, nullptr);
    }
    AnalysisWorker::Progress progress;
    AnalysisResults results;
    {
        AnalysisWorker worker(fixture.snapshot(&sim), *db, progress);
        worker.thAnalyse_Run();
        results = worker.takeResults();
    }
    if (lockedByOther)
        QVERIFY(fixture.db().exec("ROLLBACK"));
    else
        sqlite3_commit_hook(db->handle(), nullptr, nullptr);

    // The run ends at the first game with the database's message, and shows nothing it did not store.
    QCOMPARE(results.ErrorMsg, error);
    QVERIFY(progress.isFinished);
    QCOMPARE(results.arrSpiele.size(), 0);
    QCOMPARE(results.arrResult.size(), 0);
    QCOMPARE(results.arrDiff.size(), 0);
    QCOMPARE(results.arrSpielAnzSpieler.size(), 0);
    QCOMPARE(results.dSpieler.size(), 0);
    const ResultTexts cells = SpielAufbereitung(results);
    QCOMPARE(SeasonRows::shown(results, Portal::Sis).players.size(), 0);
    QCOMPARE(SeasonRows::shown(results, Portal::Sis).officials.size(), 0);
    QVERIFY(!cells.showStatistik);
    QCOMPARE(fixture.count("tSpiel"), 0);
    QCOMPARE(fixture.count("tSpieler"), 0);
    QCOMPARE(fixture.count("rSpielerSpiel"), 0);
    QCOMPARE(fixture.count("rSpielMannschaft"), 0);
    QVERIFY(reportsAskedOnceWithinWindow(sim));
    QCOMPARE(dialogs.messages(), QStringList());
}

void TestAnalysisRun::keyOfAnotherPortalIsAnotherGame()
{
    TempDataHome home;
    RecordingDialogs dialogs;
    AnalysisFixture fixture(PortalSim::Sis);
    QVERIFY(fixture.db().exec("INSERT INTO `tSpiel` (`lkLiveticker`, `Ergebnis`, `Heimmannschaft`, `Gastmannschaft`, "
                              "`idSportsystem`) VALUES ('" +
                              PortalSim::sisGameKey(2200001) + "', '1:1', 'A', 'B', 2)"));
    PortalSim sim({"--fixture"});
    AnalysisRun run;
    QVERIFY(AnalysisFixture::runToEnd(run, fixture.snapshot(&sim)));
    QCOMPARE(run.results().ErrorMsg, QString());
    QCOMPARE(run.results().arrSpiele.size(), 3);
    QCOMPARE(run.results().arrSpiele.at(0)->Ergebnis, QString("30:25"));
    QCOMPARE(fixture.count("tSpiel"), 4);
}

void TestAnalysisRun::rulesReplacedDuringRunDoNotReachIt()
{
    TempDataHome home;
    RecordingDialogs dialogs;
    AnalysisFixture fixture(PortalSim::Sis);
    PortalSim sim({"--fixture"});
    const AnalysisSnapshot snapshot = fixture.snapshot(&sim);
    // A rule-set download replaces the store after the run took its snapshot: the run reads its reports with the
    // rule sets of its start.
    for (const char* kind : {"LivetickerTeams", "LivetickerErgebnis", "LivetickerHeim", "LivetickerGast"})
        QVERIFY(RuleSets::replace(RuleSets::nameForPortal(Portal::Sis, QLatin1String(kind)), "<kaputt"));
    AnalysisRun run;
    const bool ended = AnalysisFixture::runToEnd(run, snapshot);
    RuleSets::resetToBuiltIn();
    QVERIFY(ended);
    QCOMPARE(run.results().ErrorMsg, QString());
    QCOMPARE(run.results().arrSpiele.size(), 3);
    QCOMPARE(fixture.count("rSpielerSpiel"), 8);
}

void TestAnalysisRun::h4aSeasonOfShortNamedTeam_data()
{
    // Teams of the stand-in's Handball4All league whose game list writes a name other than the table and the
    // reports, or that share their club with another team of the league.
    QTest::addColumn<int>("team");
    QTest::newRow("founding year in the long name only") << 6;
    QTest::newRow("combined club, both halves abbreviated") << 7;
    QTest::newRow("a club's second team") << 8;
    QTest::newRow("the same club's first team") << 9;
}

// A team registered as the user does it (the club chooser picks its row of the table where the list's name is not
// there) has every game of its season taken with its report: the list's short names and the reports' long names,
// numbers and days are one game each, and the opponent is never the team itself.
void TestAnalysisRun::h4aSeasonOfShortNamedTeam()
{
    QFETCH(int, team);
    TempDataHome home;
    RecordingDialogs dialogs;
    PortalSim sim({"--games", "10"});
    QVERIFY2(sim.isRunning(), qPrintable(sim.output()));
    std::unique_ptr<Database> db = TempDataHome::makeDataFile();
    QVERIFY(db);
    const QString key = "56&score=104321&teamID=" + QString::number(581000 + team);
    const QString address = "https://spo.handball4all.de/Spielbetrieb/index.php?orgGrpID=" + key;

    PageReader pages(Portal::H4a);
    QStringList table = pages.GetRawData("Tabelle", address).value.split("---");
    table.removeLast();
    qsizetype row = -1;
    QString longName;
    for (qsizetype i = 0; i < table.size(); ++i) {
        if (table.at(i).contains("LinkMannschaft: " + key + '\n')) {
            row = i;
            longName = table.at(i).section("Mannschaft: ", 2).section('\n', 0, 0);
        }
    }
    QVERIFY(row >= 0 && !longName.isEmpty());
    const qsizetype played = pages.GetRawData("LinkLiveticker", address).value.count("LinkLiveticker: ");
    QVERIFY(played >= 6);

    QString failure;
    AnalysisSnapshot snapshot = AnalysisFixture::registerTeam(
        *db, Portal::H4a, address, failure, [row](const QString&, const QStringList&, const QString&) { return row; });
    QVERIFY2(failure.isEmpty(), qPrintable(failure));

    AnalysisRun run;
    QVERIFY(AnalysisFixture::runToEnd(run, std::move(snapshot)));
    const AnalysisResults& results = run.results();
    QCOMPARE(results.ErrorMsg, QString());
    QCOMPARE(results.unreadReports, QStringList());
    QCOMPARE(results.arrSpiele.size(), played);
    for (const SpielPtr& game : results.arrSpiele) {
        QVERIFY2(game->Gegner != longName, qPrintable(game->MannschaftHeim + " - " + game->MannschaftGast));
        const QString own = game->HeimAus == "Heimspiel" ? game->MannschaftHeim : game->MannschaftGast;
        QCOMPARE(own, longName);
    }
}

namespace {

// Every game of a run as the file holds it for the team `team`, in the run's order: key, home or away, opponent,
// score, won, drawn, lost, the difference, and the team's persons in the game with role, jersey and goals.
QStringList gamesAsStored(const AnalysisResults& results, Database& db, qint64 team)
{
    QStringList lines;
    for (const SpielPtr& game : results.arrSpiele) {
        Statement query = db.prepare(
            "SELECT p.`Name`, p.`Rolle`, l.`Trikot`, l.`Tore` FROM `rSpielerSpiel` l JOIN `tSpieler` p ON p.`id` = "
            "l.`idSpieler` JOIN `tSpiel` s ON s.`id` = l.`idSpiel` WHERE s.`lkLiveticker` = ? AND p.`idMannschaft` = ? "
            "ORDER BY p.`Rolle`, p.`Name`, l.`Trikot`");
        query.bind(1, game->lkLiveticker).bind(2, team);
        QStringList persons;
        while (query.next())
            persons.append(query.text(0) + ' ' + query.text(1) + ' ' + query.text(2) + ' ' + query.text(3));
        lines.append(QStringList{game->lkLiveticker, game->HeimAus, game->Gegner, game->Ergebnis,
                                 QString::number(game->SpielGewonnen), QString::number(game->SpielUnentschieden),
                                 QString::number(game->SpielVerloren), QString::number(game->DiffErgebnis),
                                 persons.join(", ")}
                         .join(" | "));
    }
    return lines;
}

// What is wrong with a game stored for the team called `own`, empty when nothing is: it stands on its own side, home
// or away, the opponent is the other team, and the result is counted from that side (the difference, won and lost).
// `goalsFor` and `goalsAgainst` add the game's goals from that side.
QString wrongSide(const SpielObj& game, const QString& own, qint64* goalsFor = nullptr, qint64* goalsAgainst = nullptr)
{
    const bool atHome = game.HeimAus == "Heimspiel";
    const QString says = game.MannschaftHeim + " - " + game.MannschaftGast + ' ' + game.Ergebnis + ' ' + game.HeimAus;
    if (!atHome && game.HeimAus != "Auswärts")
        return says + ": no side";
    if ((atHome ? game.MannschaftHeim : game.MannschaftGast) != own)
        return says + ": not " + own + "'s side";
    if (game.Gegner != (atHome ? game.MannschaftGast : game.MannschaftHeim) || game.Gegner == own)
        return says + ": opponent " + game.Gegner;
    const qint64 goals = game.Ergebnis.section(':', atHome ? 0 : 1, atHome ? 0 : 1).toLongLong();
    const qint64 against = game.Ergebnis.section(':', atHome ? 1 : 0, atHome ? 1 : 0).toLongLong();
    if (game.DiffErgebnis != goals - against || game.SpielGewonnen != (goals > against ? 1 : 0) ||
        game.SpielVerloren != (goals < against ? 1 : 0))
        return says + ": counted from the other side";
    if (goalsFor)
        *goalsFor += goals;
    if (goalsAgainst)
        *goalsAgainst += against;
    return {};
}

} // namespace

void TestAnalysisRun::namesakeTeamSeasons_data()
{
    // The stand-in's teams that share a club or a town (--team-namesakes, seed 1): a club's two teams, a town's two
    // clubs and a combined club of that town. Handball4All writes them otherwise in its game list than in its table
    // and reports; SIS-Handball and nuLiga print one name everywhere, so there the second team and the club named
    // after its town stand for all.
    QTest::addColumn<Portal>("portal");
    QTest::addColumn<int>("team");
    QTest::addColumn<QString>("listed"); // as the game list writes the team
    QTest::addColumn<QString>("named");  // as the table and the reports write it
    const auto row = [](const char* name, Portal portal, int team, const QString& listed, const QString& named) {
        QTest::newRow(name) << portal << team << listed << named;
    };
    row("Handball4All: a club's second team, 2 in the list, II in the reports", Portal::H4a, 1, "DJK Zülpich 2",
        "DJK Zülpich II");
    row("Handball4All: its first team", Portal::H4a, 2, "DJK Zülpich", "DJK Zülpich");
    row("Handball4All: a town's TSG", Portal::H4a, 3, "TSG Gießen", "TSG Gießen");
    row("Handball4All: the town's club by its initials", Portal::H4a, 4, "GSU Gießen", "Gießener Sport-Union");
    row("Handball4All: a combined club by two letters of each town", Portal::H4a, 5, "SG Hö/Gi", "SG Höchberg/Gießen");
    row("SIS-Handball: a club's second team", Portal::Sis, 1, "SC Hückeswagen 2", "SC Hückeswagen 2");
    row("SIS-Handball: a town's club named after it", Portal::Sis, 4, "Grünstadter Sport-Union",
        "Grünstadter Sport-Union");
    row("nuLiga: a club's second team", Portal::Nuliga, 1, "DJK Hünfeld 2", "DJK Hünfeld 2");
    row("nuLiga: a town's club named after it", Portal::Nuliga, 4, "Lauterbrücker Sport-Union",
        "Lauterbrücker Sport-Union");
}

// Every game of the season of a team that shares its club or town is stored from the team's own side: home or
// away, the opponent, the result and the team's persons, as the report names the team where the game list has it.
// So it stays at every later opening: offline, where the run has the stored games and the team's list name only;
// and once the season is over, when the file's list name is all an opening has of the team (the table is not read
// again) and reports that came late are read with it. The likeness of that name to a report's names alone would
// take the opponent's side in many of them ("DJK Zülpich 2" against "DJK Zülpich II" and "DJK Zülpich", "SG Hö/Gi"
// against "SG Höchberg/Gießen").
void TestAnalysisRun::namesakeTeamSeasons()
{
    QFETCH(Portal, portal);
    QFETCH(int, team);
    QFETCH(QString, listed);
    QFETCH(QString, named);
    RecordingDialogs dialogs;
    PortalSim sim({"--games", "12", "--team-namesakes"});
    QVERIFY2(sim.isRunning(), qPrintable(sim.output()));
    QString address = sim.demoAddress(portal);
    switch (portal) {
    case Portal::Sis:
        address = address.chopped(3) + QString::number(100 + team);
        break;
    case Portal::H4a:
        address.replace("teamID=581000", "teamID=" + QString::number(581000 + team));
        break;
    case Portal::Nuliga:
        address.replace("teamtable=1700000", "teamtable=" + QString::number(1700000 + team));
        break;
    case Portal::None:
        QFAIL("no portal");
    }
    const qsizetype played =
        PageReader(portal).GetRawData("LinkLiveticker", address).value.count(QStringLiteral("LinkLiveticker: "));
    QVERIFY(played >= 6);
    // The user picks the team's row of the table where the list's name is not there.
    const auto chooser = [named](const QString&, const QStringList& rows, const QString&) {
        return rows.indexOf(named);
    };

    QStringList stored;
    {
        TempDataHome home;
        std::unique_ptr<Database> db = TempDataHome::makeDataFile();
        QVERIFY(db);
        QString failure;
        AnalysisSnapshot registered = AnalysisFixture::registerTeam(*db, portal, address, failure, chooser);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QCOMPARE(registered.team.MeineMannschaft, listed);
        const qint64 id = registered.team.idMeineMannschaft;
        AnalysisRun run;
        QVERIFY(AnalysisFixture::runToEnd(run, std::move(registered)));
        const AnalysisResults& results = run.results();
        QCOMPARE(results.ErrorMsg, QString());
        QCOMPARE(results.unreadReports, QStringList());
        QCOMPARE(results.arrSpiele.size(), played);
        for (const SpielPtr& game : results.arrSpiele)
            QCOMPARE(wrongSide(*game, named), QString());
        stored = gamesAsStored(results, *db, id);

        // Offline: the stored games, the team as the file holds it.
        const Result<MannschaftPtr> team = TeamStore(*db).load(id);
        QVERIFY2(team.ok(), qPrintable(team.error));
        QCOMPARE(team.value->MeineMannschaft, listed);
        AnalysisSnapshot offline = AnalysisSnapshot::take(*team.value, QString(), DataFile::path());
        offline.isConnected = [] { return false; };
        AnalysisRun again;
        QVERIFY(AnalysisFixture::runToEnd(again, std::move(offline)));
        QCOMPARE(again.results().ErrorMsg, QString());
        QCOMPARE(gamesAsStored(again.results(), *db, id), stored);
    }
    // The season is over before its reports came: the team, registered while it went on, is opened from the file
    // alone and every game is read then. (The stand-in's season never ends; the file is told it did.)
    {
        TempDataHome home;
        std::unique_ptr<Database> db = TempDataHome::makeDataFile();
        QVERIFY(db);
        QString failure;
        const qint64 id = AnalysisFixture::registerTeam(*db, portal, address, failure, chooser).team.idMeineMannschaft;
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        // The table's name of the team, which the file keeps now, as a file of an earlier version lacks it: the list
        // name is all the opening has.
        Statement over = db->prepare(
            "UPDATE `tMannschaft` SET `SaisonIsFinished` = 1, `MeineMannschaftShort` = NULL WHERE `id` = ?");
        over.bind(1, id);
        QVERIFY(over.exec());
        AnalysisSnapshot later = AnalysisFixture::openStoredTeam(*db, id, failure);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QCOMPARE(later.team.MeineMannschaft, listed);
        QCOMPARE(later.team.MeineMannschaftShort, QString());
        AnalysisRun run;
        QVERIFY(AnalysisFixture::runToEnd(run, std::move(later)));
        QCOMPARE(run.results().ErrorMsg, QString());
        QCOMPARE(run.results().unreadReports, QStringList());
        QCOMPARE(gamesAsStored(run.results(), *db, id), stored);
    }
    QCOMPARE(dialogs.messages(), QStringList());
}

void TestAnalysisRun::teamsTakingProposals_data()
{
    QTest::addColumn<Portal>("portal");
    QTest::addColumn<int>("team");
    QTest::addColumn<bool>("formerKey"); // the address carries a key no row of the table carries: the names decide
    QTest::addColumn<bool>("namesakes"); // the namesake league, else the demo league
    QTest::newRow("demo team of Handball4All") << Portal::H4a << 0 << false << false;
    QTest::newRow("demo team of SIS-Handball") << Portal::Sis << 0 << false << false;
    QTest::newRow("demo team of nuLiga") << Portal::Nuliga << 0 << false << false;
    for (const bool formerKey : {false, true}) {
        for (const Portal portal : {Portal::H4a, Portal::Sis}) {
            for (int team = 0; team < 10; ++team) {
                const QString name =
                    QString::fromUtf8(portal == Portal::H4a ? "Handball4All team " : "SIS-Handball team ") +
                    QString::number(team) + QString::fromUtf8(formerKey ? ", its former key" : "");
                QTest::newRow(qPrintable(name)) << portal << team << formerKey << true;
            }
        }
    }
}

// Every team of the stand-in's namesake league, and each portal's demo team, registered by a user who takes whatever
// the program proposes (the club chooser answered with its preselection, where it asks at all), then opened again
// online and offline: it keeps its own table row (its key, and the standing its own games add up to), stores every
// game from its own side with its own persons only, and is asked which club is ours at most once.
void TestAnalysisRun::teamsTakingProposals()
{
    QFETCH(Portal, portal);
    QFETCH(int, team);
    QFETCH(bool, formerKey);
    QFETCH(bool, namesakes);
    RecordingDialogs dialogs;
    PortalSim sim(namesakes ? QStringList{"--games", "12", "--team-namesakes", "--former-keys"}
                            : QStringList{"--games", "12"});
    QVERIFY2(sim.isRunning(), qPrintable(sim.output()));
    QString address = sim.demoAddress(portal);
    QString key = address; // the team's present key, which its table row carries; nuLiga's is the whole address
    const int former = formerKey ? (portal == Portal::Sis ? 100 : 1000) : 0;
    if (portal == Portal::Sis) {
        address = address.chopped(3) + QString::number(100 + team + former);
        key = address.section("Liga=", 1).chopped(3) + QString::number(100 + team);
    } else if (portal == Portal::H4a) {
        address.replace("teamID=581000", "teamID=" + QString::number(581000 + team + former));
        key = "56&score=104321&teamID=" + QString::number(581000 + team);
    }
    int asked = 0;
    const auto takeProposal = [&asked](const QString&, const QStringList& rows, const QString& guess) {
        ++asked;
        return qint64(rows.lastIndexOf(guess)); // none preselected: no row to take
    };
    TempDataHome home;
    std::unique_ptr<Database> db = TempDataHome::makeDataFile();
    QVERIFY(db);
    QString failure;
    AnalysisSnapshot registered = AnalysisFixture::registerTeam(*db, portal, address, failure, takeProposal);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    const MannschaftObj own = registered.team;
    QCOMPARE(own.lkMannschaft, key);
    const QString named = own.MeineMannschaftShort.isEmpty() ? own.MeineMannschaft : own.MeineMannschaftShort;
    AnalysisRun run;
    QVERIFY(AnalysisFixture::runToEnd(run, std::move(registered)));
    QCOMPARE(run.results().ErrorMsg, QString());
    QCOMPARE(run.results().unreadReports, QStringList());
    qint64 goalsFor = 0;
    qint64 goalsAgainst = 0;
    for (const SpielPtr& game : run.results().arrSpiele)
        QCOMPARE(wrongSide(*game, named, &goalsFor, &goalsAgainst), QString());
    // The standing of the row taken is the one the team's own games add up to.
    QCOMPARE(own.Tore, QString::number(goalsFor) + ':' + QString::number(goalsAgainst));
    // One squad: up to 16 players and 4 officials, and the ticker's two spellings of one person; another club's
    // persons would double it.
    Statement persons = db->prepare("SELECT COUNT(*) FROM `tSpieler` WHERE `idMannschaft` = ?");
    persons.bind(1, own.idMeineMannschaft);
    QVERIFY(persons.next());
    QVERIFY2(persons.integer(0) > 0 && persons.integer(0) <= 22, qPrintable(QString::number(persons.integer(0))));
    const QStringList stored = gamesAsStored(run.results(), *db, own.idMeineMannschaft);

    // Only names that do not tell ask, and only the registration: the names of SIS-Handball, and with the key of the
    // address in the table, ask nothing.
    if (!formerKey || portal == Portal::Sis)
        QCOMPARE(asked, 0);

    // Opened again while the season goes on: the stored key finds the row; nobody is asked (no chooser is there).
    AnalysisSnapshot later = AnalysisFixture::openStoredTeam(*db, own.idMeineMannschaft, failure);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QCOMPARE(later.team.lkMannschaft, key);
    QCOMPARE(later.team.Platz, own.Platz);
    QCOMPARE(later.team.Tore, own.Tore);
    AnalysisRun again;
    QVERIFY(AnalysisFixture::runToEnd(again, std::move(later)));
    QCOMPARE(again.results().ErrorMsg, QString());
    QCOMPARE(gamesAsStored(again.results(), *db, own.idMeineMannschaft), stored);

    // Offline: the stored games, the team as the file holds it.
    const Result<MannschaftPtr> loaded = TeamStore(*db).load(own.idMeineMannschaft);
    QVERIFY2(loaded.ok(), qPrintable(loaded.error));
    QCOMPARE(loaded.value->lkMannschaft, key);
    QCOMPARE(loaded.value->Tore, own.Tore);
    AnalysisSnapshot offline = AnalysisSnapshot::take(*loaded.value, QString(), DataFile::path());
    offline.isConnected = [] { return false; };
    AnalysisRun away;
    QVERIFY(AnalysisFixture::runToEnd(away, std::move(offline)));
    QCOMPARE(away.results().ErrorMsg, QString());
    QCOMPARE(gamesAsStored(away.results(), *db, own.idMeineMannschaft), stored);
    QVERIFY2(asked <= 1, qPrintable(QString::number(asked)));
    QCOMPARE(dialogs.messages(), QStringList());
}

void TestAnalysisRun::cancelDuringRun()
{
    TempDataHome home;
    RecordingDialogs dialogs;
    AnalysisFixture fixture(PortalSim::Sis);
    // The second report never comes: the run ends only because cancelling aborts the pending request.
    PortalSim sim({"--fixture", "--fault", "/game/show/" + PortalSim::sisGameKey(2200002) + "=stall"});
    AnalysisRun run;
    QSignalSpy finished(&run, &AnalysisRun::finished);
    QVERIFY(run.StartAnalyse(fixture.snapshot(&sim)));
    // One run at a time.
    QVERIFY(!run.StartAnalyse(fixture.snapshot(&sim)));
    QTRY_COMPARE_WITH_TIMEOUT(run.SpielNr(), 2, 20000);
    // The second report is on its way once the stand-in has its request.
    const auto reportRequested = [&sim] {
        const QList<PortalSim::Request> log = sim.requestLog();
        return std::any_of(log.cbegin(), log.cend(), [](const PortalSim::Request& r) {
            return r.pathAndQuery.endsWith("/game/show/" + PortalSim::sisGameKey(2200002));
        });
    };
    QTRY_VERIFY(reportRequested());

    QElapsedTimer clock;
    clock.start();
    run.cancel();
    const qint64 waited = clock.elapsed();
    QVERIFY(!run.isRunning());
    QVERIFY(run.results().cancelled);
    // Cancelling aborted the request: the time-out would end it too, only much later.
    QVERIFY2(waited < Http::kDefaultTimeoutMs / 2, qPrintable(QString::number(waited) + " ms"));

    // The first game is stored whole, the second not at all, and nothing comes later.
    const qint64 games = fixture.count("tSpiel");
    const qint64 lines = fixture.count("rSpielerSpiel");
    QCOMPARE(games, 1);
    QCOMPARE(fixture.count("rSpielMannschaft"), 1);
    QCOMPARE(lines, 3);
    // The worker has ended (cancel waits for it), so nothing can be stored later; nor does the run announce an end.
    QCoreApplication::processEvents();
    QCOMPARE(finished.size(), 0);

    // A new run may start after the cancelled one.
    PortalSim quick({"--fixture"});
    QVERIFY(AnalysisFixture::runToEnd(run, fixture.snapshot(&quick)));
    QCOMPARE(run.results().ErrorMsg, QString());
    QCOMPARE(fixture.count("tSpiel"), 3);
}

void TestAnalysisRun::h4aPlaceholderAndRenumberedPlayers()
{
    TempDataHome home;
    RecordingDialogs dialogs;
    PortalSim sim;
    QVERIFY2(sim.isRunning(), qPrintable(sim.output()));
    std::unique_ptr<Database> db = TempDataHome::makeDataFile();
    QVERIFY(db);

    // The stand-in's Handball4All team registered as the team window does it.
    QString failure;
    AnalysisSnapshot snapshot = AnalysisFixture::registerDemoTeam(*db, sim, PortalSim::H4a, failure);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));

    AnalysisRun first;
    QVERIFY(AnalysisFixture::runToEnd(first, snapshot));
    QCOMPARE(first.results().ErrorMsg, QString());
    const SpielerDict& persons = first.results().dSpieler;

    // Its reports list three players without a published name, "N.N. N.N.", each with his own jersey: one person
    // per jersey, never one for all of them.
    QStringList placeholders;
    for (const QString& key : persons.keys()) {
        QVERIFY2(!key.contains("->"), qPrintable(key));
        if (key.startsWith("S|N.N. N.N."))
            placeholders.append(key);
    }
    QCOMPARE(placeholders.size(), 3);
    for (const QString& key : std::as_const(placeholders))
        QVERIFY2(QRegularExpression("^S\\|N\\.N\\. N\\.N\\. \\(Nr\\. \\d+\\)$").match(key).hasMatch(), qPrintable(key));

    // "Emmerich, Tobias (24->13)" from the third round on: one person, whose jersey is the new number there.
    const SpielerPtr changer = persons.value("S|Emmerich, Tobias");
    QVERIFY(changer);
    const QStringList jerseys = changer->Trikot.split(',');
    QVERIFY2(jerseys.contains("24") && jerseys.contains("13"), qPrintable(changer->Trikot));
    QCOMPARE(jerseys.size(), changer->AnzSpiele);
    QCOMPARE(jerseys.mid(0, 2), (QStringList{"24", "24"}));
    QCOMPARE(jerseys.mid(2), QStringList(jerseys.size() - 2, "13"));

    // Every merged line is stored: the lines in the database are the games of all persons together.
    qint64 lines = 0;
    for (const SpielerPtr& p : persons.values())
        lines += p->AnzSpiele;
    Statement stored = db->prepare("SELECT COUNT(*) FROM `rSpielerSpiel`");
    QVERIFY(stored.next());
    QCOMPARE(stored.integer(0), lines);

    // Opened again offline: the same persons with the same figures.
    const ResultTexts shown = SpielAufbereitung(first.results());
    const SeasonRows::Shown shownRows = SeasonRows::shown(first.results(), Portal::H4a);
    snapshot.isConnected = [] { return false; };
    AnalysisRun again;
    QVERIFY(AnalysisFixture::runToEnd(again, snapshot));
    QCOMPARE(again.results().ErrorMsg, QString());
    const ResultTexts reopened = SpielAufbereitung(again.results());
    const SeasonRows::Shown reopenedRows = SeasonRows::shown(again.results(), Portal::H4a);
    QCOMPARE(reopenedRows.players, shownRows.players);
    QCOMPARE(reopenedRows.officials, shownRows.officials);
    QCOMPARE(SeasonRows::statistics(reopened.statistics), SeasonRows::statistics(shown.statistics));
}

namespace {

// The stand-in's demo team of a portal registered in a data folder of its own and analysed once online.
struct DemoRun
{
    AnalysisResults results;
    QStringList reportRequests;
};
DemoRun analyseDemo(PortalSim::Portal portal, const QByteArray& service)
{
    DemoRun out;
    TempDataHome home;
    RecordingDialogs dialogs;
    std::optional<EnvScope> setting;
    if (!service.isEmpty())
        setting.emplace("KADERBLICK_SERVICE", service);
    PortalSim sim({"--service-host", "dienst.example.net"});
    if (!sim.isRunning())
        return out;
    std::unique_ptr<Database> db = TempDataHome::makeDataFile();
    if (!db)
        return out;
    QString failure;
    AnalysisSnapshot snapshot = AnalysisFixture::registerDemoTeam(*db, sim, portal, failure);
    if (!failure.isEmpty())
        return out;
    AnalysisRun run;
    if (!AnalysisFixture::runToEnd(run, snapshot))
        return out;
    out.results = run.results();
    for (const PortalSim::Request& r : sim.requestLog())
        if (!r.pathAndQuery.startsWith("/Spielbetrieb/") && r.host != "www.example.com")
            out.reportRequests.append(r.host + r.pathAndQuery);
    return out;
}

} // namespace

// The demo team's season read from the stand-in's report PDFs gives the figures of the generated season, which the
// conversion service's pages give as they are; the PDFs add each penalty's kind.
void TestAnalysisRun::h4aSeasonThroughReportPdfs()
{
    const DemoRun pdfs = analyseDemo(PortalSim::H4a, {});
    const DemoRun service = analyseDemo(PortalSim::H4a, "https://dienst.example.net");
    QCOMPARE(pdfs.results.ErrorMsg, QString());
    QCOMPARE(service.results.ErrorMsg, QString());
    QVERIFY(pdfs.results.arrSpiele.size() >= 10);
    QCOMPARE(pdfs.results.unreadReports, QStringList());
    QCOMPARE(pdfs.reportRequests.size(), pdfs.results.arrSpiele.size());
    for (const QString& request : pdfs.reportRequests)
        QVERIFY2(request.startsWith("spo.handball4all.de/misc/sboPublicReports.php?sGID="), qPrintable(request));
    for (const QString& request : service.reportRequests)
        QVERIFY2(request.startsWith("dienst.example.net/pdfparser/parseH4A.php?id="), qPrintable(request));

    // Game by game and person by person the same.
    QCOMPARE(pdfs.results.arrResult, service.results.arrResult);
    QCOMPARE(pdfs.results.arrDiff, service.results.arrDiff);
    QCOMPARE(pdfs.results.arrSpielAnzSpieler, service.results.arrSpielAnzSpieler);
    QCOMPARE(pdfs.results.arrSpiele.size(), service.results.arrSpiele.size());
    for (qsizetype i = 0; i < pdfs.results.arrSpiele.size(); ++i) {
        const SpielObj& a = *pdfs.results.arrSpiele.at(i);
        const SpielObj& b = *service.results.arrSpiele.at(i);
        QCOMPARE(a.lkLiveticker, b.lkLiveticker);
        QCOMPARE(a.Datum, b.Datum);
        QCOMPARE(a.Ergebnis, b.Ergebnis);
        QCOMPARE(a.ErgebnisHZ, b.ErgebnisHZ);
        QCOMPARE(a.MannschaftHeim, b.MannschaftHeim);
        QCOMPARE(a.MannschaftGast, b.MannschaftGast);
    }
    const SpielerDict& read = pdfs.results.dSpieler;
    const SpielerDict& converted = service.results.dSpieler;
    // The PDF lists its players by number, the service page in its own order: the same persons either way.
    QStringList keys = read.keys();
    QStringList convertedKeys = converted.keys();
    keys.sort();
    convertedKeys.sort();
    QCOMPARE(keys, convertedKeys);
    int kinds = 0;
    for (const QString& key : std::as_const(keys)) {
        const SpielerObj& a = *read.value(key);
        const SpielerObj& b = *converted.value(key);
        QCOMPARE(a.Trikot, b.Trikot);
        QCOMPARE(a.AnzSpiele, b.AnzSpiele);
        QCOMPARE(a.Tore, b.Tore);
        QCOMPARE(a.m7Gesamt, b.m7Gesamt);
        QCOMPARE(a.m7Verwandelt, b.m7Verwandelt);
        QCOMPARE(a.SpielBeteiligungTore, b.SpielBeteiligungTore);
        // Every penalty once in both; from the PDFs each in its own kind, from the service's bare times in all three.
        QCOMPARE(a.Strafen, b.Strafen);
        QCOMPARE(a.Verwarnung + a.ZweiMinuten + a.Disqualifikation, a.Strafen);
        QCOMPARE(b.Verwarnung, b.Strafen);
        kinds += a.Strafen > 0 ? 1 : 0;
    }
    QVERIFY(kinds > 0);
    // The coach who also plays is two persons, a player and an official of one name.
    qsizetype twice = 0;
    for (const QString& key : std::as_const(keys))
        twice += key.startsWith("S|") && read.contains("O|" + key.mid(2)) ? 1 : 0;
    QCOMPARE(twice, 1);
    const ResultTexts a = SpielAufbereitung(pdfs.results);
    const ResultTexts b = SpielAufbereitung(service.results);
    const SeasonRows::Shown aRows = SeasonRows::shown(pdfs.results, Portal::H4a);
    const SeasonRows::Shown bRows = SeasonRows::shown(service.results, Portal::H4a);
    const auto sorted = [](auto rows) {
        std::sort(rows.begin(), rows.end());
        return rows;
    };
    QCOMPARE(sorted(aRows.players), sorted(bRows.players));
    QCOMPARE(sorted(aRows.officials), sorted(bRows.officials));
    QCOMPARE(SeasonRows::statistics(a.statistics), SeasonRows::statistics(b.statistics));
}

// The demo team's season from the stand-in's live-ticker pages, written as the real ticker writes them: warnings
// marked "x" and disqualifications "*D 48:20" or "*D+B ..." count, and a player written in two spellings that
// differ in letter case or a blank is one person, shown as first read.
void TestAnalysisRun::tableNameSeasons_data()
{
    // Every team of the stand-in's SIS-Handball and nuLiga leagues whose table writes two teams otherwise than the
    // game list and the reports (--table-names, seed 1, 12 games): a club's second team ("2" in the list, "II" in the
    // table) and a combined club under the one town it shares with a TSG of that town ("SG Grünstadt" for "SG
    // Hünfeld/Grünstadt", beside "TSG Grünstadt"); the others as the list writes them.
    QTest::addColumn<Portal>("portal");
    QTest::addColumn<int>("team");
    QTest::addColumn<QString>("listed");    // as the game list and the reports write the team; empty: any
    QTest::addColumn<QString>("tableName"); // as the table writes it, where it differs
    const QMap<int, QPair<QString, QString>> sis = {{1, {"SC Hückeswagen 2", "SC Hückeswagen II"}},
                                                    {5, {"SG Hünfeld/Grünstadt", "SG Grünstadt"}}};
    const QMap<int, QPair<QString, QString>> nuliga = {{1, {"DJK Hünfeld 2", "DJK Hünfeld II"}},
                                                       {5, {"SG Ingolstadt/Lauterbrück", "SG Lauterbrück"}}};
    for (int team = 0; team < 10; ++team) {
        QTest::addRow("SIS-Handball, team %d", team)
            << Portal::Sis << team << sis.value(team).first << sis.value(team).second;
    }
    for (int team = 0; team < 9; ++team) {
        QTest::addRow("nuLiga, team %d", team)
            << Portal::Nuliga << team << nuliga.value(team).first << nuliga.value(team).second;
    }
}

// Every team of those leagues is registered, its season read, then opened again online and offline: each keeps its
// own key and standing, and every game is stored from its own side (home or away, the opponent, the result) with its
// own persons only (their goals add up to the team's). The own cell of a game row is the one that fits the team's
// two names best, so the table's name, which shares a word with the town rival or is as like the first team as the
// second, takes neither's cell. The table's rows carry the teams' keys, so no opening asks which row is the team's,
// whatever name the table writes.
void TestAnalysisRun::tableNameSeasons()
{
    QFETCH(Portal, portal);
    QFETCH(int, team);
    QFETCH(QString, listed);
    QFETCH(QString, tableName);
    RecordingDialogs dialogs;
    PortalSim sim({"--games", "12", "--table-names"});
    QVERIFY2(sim.isRunning(), qPrintable(sim.output()));
    QString address = sim.demoAddress(portal);
    QString key;
    if (portal == Portal::Sis) {
        address = address.chopped(3) + QString::number(100 + team);
        key = address.section("Liga=", 1);
    } else {
        key = "teamtable=" + QString::number(1700000 + team);
        address.replace("teamtable=1700000", key);
    }
    const qsizetype played =
        PageReader(portal).GetRawData("LinkLiveticker", address).value.count(QStringLiteral("LinkLiveticker: "));
    QVERIFY(played >= 6);
    int asked = 0;
    const auto chooser = [&](const QString&, const QStringList& rows, const QString&) {
        ++asked;
        return rows.indexOf(tableName);
    };

    TempDataHome home;
    std::unique_ptr<Database> db = TempDataHome::makeDataFile();
    QVERIFY(db);
    QString failure;
    AnalysisSnapshot registered = AnalysisFixture::registerTeam(*db, portal, address, failure, chooser);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    const QString own = registered.team.MeineMannschaft;
    if (!listed.isEmpty())
        QCOMPARE(own, listed);
    QVERIFY(!own.isEmpty());
    QCOMPARE(asked, 0);
    QVERIFY2(registered.team.lkMannschaft.contains(key), qPrintable(registered.team.lkMannschaft));
    const QString standing = registered.team.Platz + ' ' + registered.team.Punkte + ' ' + registered.team.Tore;
    const qint64 id = registered.team.idMeineMannschaft;

    const auto checkGames = [&](const AnalysisResults& results) {
        QCOMPARE(results.ErrorMsg, QString());
        QCOMPARE(results.unreadReports, QStringList());
        QCOMPARE(results.arrSpiele.size(), played);
        for (const SpielPtr& game : results.arrSpiele) {
            qint64 goals = 0;
            QCOMPARE(wrongSide(*game, own, &goals), QString());
            const QString says = game->MannschaftHeim + " - " + game->MannschaftGast + ' ' + game->Ergebnis;
            // The team's persons in the game scored the team's goals, not the opponent's: their field goals and
            // their 7-metre goals.
            Statement scored =
                db->prepare("SELECT CAST(TOTAL(l.`Tore`) AS INTEGER), CAST(TOTAL(l.`m7Verwandelt`) AS INTEGER) FROM "
                            "`rSpielerSpiel` l JOIN `tSpieler` p ON p.`id` = l.`idSpieler` JOIN `tSpiel` s ON s.`id` = "
                            "l.`idSpiel` WHERE s.`lkLiveticker` = ? AND p.`idMannschaft` = ?");
            scored.bind(1, game->lkLiveticker).bind(2, id);
            QVERIFY(scored.next());
            const qint64 total = scored.integer(0);
            const qint64 sevenMetres = scored.integer(1);
            QVERIFY2(total + sevenMetres == goals,
                     qPrintable(says + ": " + QString::number(total) + " + " + QString::number(sevenMetres)));
        }
    };

    AnalysisRun run;
    QVERIFY(AnalysisFixture::runToEnd(run, std::move(registered)));
    checkGames(run.results());
    if (QTest::currentTestFailed())
        return;
    const QStringList stored = gamesAsStored(run.results(), *db, id);

    // Opened again online: the team page and the table read again.
    AnalysisSnapshot reopened = AnalysisFixture::openStoredTeam(*db, id, failure, chooser);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QCOMPARE(reopened.team.MeineMannschaft, own);
    QVERIFY2(reopened.team.lkMannschaft.contains(key), qPrintable(reopened.team.lkMannschaft));
    QCOMPARE(reopened.team.Platz + ' ' + reopened.team.Punkte + ' ' + reopened.team.Tore, standing);
    AnalysisRun again;
    QVERIFY(AnalysisFixture::runToEnd(again, std::move(reopened)));
    checkGames(again.results());
    QCOMPARE(gamesAsStored(again.results(), *db, id), stored);

    // Offline: the stored games, the team as the file holds it.
    const Result<MannschaftPtr> loaded = TeamStore(*db).load(id);
    QVERIFY2(loaded.ok(), qPrintable(loaded.error));
    QVERIFY2(loaded.value->lkMannschaft.contains(key), qPrintable(loaded.value->lkMannschaft));
    QCOMPARE(loaded.value->Platz + ' ' + loaded.value->Punkte + ' ' + loaded.value->Tore, standing);
    AnalysisSnapshot offline = AnalysisSnapshot::take(*loaded.value, QString(), DataFile::path());
    offline.isConnected = [] { return false; };
    AnalysisRun offlineRun;
    QVERIFY(AnalysisFixture::runToEnd(offlineRun, std::move(offline)));
    checkGames(offlineRun.results());
    QCOMPARE(gamesAsStored(offlineRun.results(), *db, id), stored);
    QCOMPARE(asked, 0);
    QCOMPARE(dialogs.messages(), QStringList());
}

void TestAnalysisRun::sisTickerSeason()
{
    const DemoRun demo = analyseDemo(PortalSim::Sis, {});
    const AnalysisResults& results = demo.results;
    QCOMPARE(results.ErrorMsg, QString());
    QCOMPARE(results.arrSpiele.size(), 15);

    // Read off the 15 ticker pages of the season (seed 1): on the team's side 40 cells "x" and 5 disqualification
    // marks, 17 persons.
    qint64 warnings = 0;
    qint64 disqualifications = 0;
    for (const SpielerPtr& person : results.dSpieler.values()) {
        warnings += person->Verwarnung;
        disqualifications += person->Disqualifikation;
    }
    QCOMPARE(warnings, 40);
    QCOMPARE(disqualifications, 5);
    QCOMPARE(results.dSpieler.size(), 17);
    // "Groß, Tim" and "Groß,Tim"; "PFÄFFLE, JULIAN" and "Pfäffle, Julian".
    for (const QString& name : {QString("S|Groß, Tim"), QString("S|PFÄFFLE, JULIAN")}) {
        const SpielerPtr record = results.dSpieler.value(name);
        QVERIFY2(record, qPrintable(name));
        QCOMPARE(record->Name, name);
        QCOMPARE(record->AnzSpiele, 15);
    }
}

QTEST_GUILESS_MAIN(TestAnalysisRun)
#include "tst_analysisrun.moc"
