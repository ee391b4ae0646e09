#include "analysis/AnalysisRun.h"
#include "analysis/AnalysisWorker.h"
#include "analysis/SpielAufbereitung.h"
#include "core/DataFile.h"
#include "core/Http.h"
#include "import/ReportCutter.h"
#include "support/AnalysisFixture.h"
#include "support/PortalSim.h"
#include "support/RecordingDialogs.h"
#include "support/TempDataHome.h"

#include <sqlcipher/sqlite3.h>

#include <QSignalSpy>
#include <QTest>

using Rows = QList<QStringList>;
Q_DECLARE_METATYPE(Rows)

namespace {

// Player rows with the tags left out, for comparing cells.
Rows playerCells(const ResultCells& cells)
{
    Rows rows;
    for (const ResultCells::PlayerRow& row : cells.lbErgebnisse)
        rows.append(row.cells);
    return rows;
}

const Rows kStatistik = {{"2", "25:24", "1/2 (50%)"}, {"1", "31:28", "1/1 (100%)"}, {"2", "27:25", "2/3 (67%)"}};

} // namespace

class TestAnalysisRun : public QObject
{
    Q_OBJECT

private slots:
    void seasonCells_data();
    void seasonCells();
    void storedRemarkWithLineBreak();
    void unparseableReportEndsRun();
    void unreadablePersonsLeaveGameUnlinked();
    void timedOutReportKeepsGameUnlinked();
    void databaseFailures_data();
    void databaseFailures();
    void storedGamesListingFailure();
    void gameTransactionRefused_data();
    void gameTransactionRefused();
    void keyOfAnotherPortalIsAnotherGame();
    void cancelDuringRun();
};

void TestAnalysisRun::seasonCells_data()
{
    QTest::addColumn<int>("portal");
    QTest::addColumn<Rows>("players");
    QTest::addColumn<Rows>("officials");

    // Worked out by hand from the fixture season. Field goals are goals minus the scored 7-metre throws;
    // SIS-Handball reports warnings, suspensions and disqualifications apart, the two other portals count every
    // penalty time in each of them and show the suspensions only.
    QTest::newRow("SIS-Handball")
        << int(PortalSim::Sis)
        << Rows{{"10", "Jonas Müller", "", "", "", "3", "18", "6", "4", "3", "75%", "1", "0", "0"},
                {"23", "Lukas Schäfer", "", "", "", "2", "9", "5", "0", "0", "0%", "0", "3", "0"}}
        << Rows{{"Jürgen Krüger", "3", "1", "1", "0"}};
    QTest::newRow("Handball4All") << int(PortalSim::H4a)
                                  << Rows{{"10", "Müller, Jonas", "", "", "", "3", "18", "6", "4", "3", "75%", "1"},
                                          {"23", "Schäfer, Lukas", "", "", "", "2", "9", "5", "0", "0", "0%", "3"}}
                                  << Rows{{"Krüger, Jürgen", "3", "2"}};
    QTest::newRow("nuLiga") << int(PortalSim::Nuliga)
                            << Rows{{"10", "Müller, Jonas", "", "", "", "3", "18", "6", "4", "3", "75%", "1"},
                                    {"23", "Schäfer, Lukas", "", "", "", "2", "9", "5", "0", "0", "0%", "3"}}
                            << Rows{{"Krüger, Jürgen", "3", "2"}};
}

void TestAnalysisRun::seasonCells()
{
    QFETCH(int, portal);
    QFETCH(Rows, players);
    QFETCH(Rows, officials);

    TempDataHome home;
    RecordingDialogs dialogs;
    AnalysisFixture fixture{PortalSim::Portal(portal)};
    QVERIFY(fixture.isOpen());

    ResultCells online;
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
        QCOMPARE(results.arrSpiele.at(1)->HeimAus, QString("Auswärts"));
        QCOMPARE(results.arrSpiele.at(1)->Gegner, QString("SG Bergheim"));
        QCOMPARE(results.dSpieler.values().at(0)->SpielBeteiligungTore, QString("0-6-3/2|1-6-0/0|2-6-1/1"));

        online = SpielAufbereitung(results, portal);
        QCOMPARE(playerCells(online), players);
        QCOMPARE(online.lbOffizielle, officials);
        QCOMPARE(online.lbStatistik, kStatistik);
        QCOMPARE(online.lblStatistik, QString("1 Offizielle gesamt, 2 Spieler gesamt"));
        QVERIFY(online.showStatistik);
        for (const ResultCells::PlayerRow& row : online.lbErgebnisse)
            QVERIFY(row.tag > 0);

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
    const ResultCells again = SpielAufbereitung(offline.results(), portal);
    QCOMPARE(playerCells(again), players);
    QCOMPARE(again.lbOffizielle, officials);
    QCOMPARE(again.lbStatistik, kStatistik);
    QCOMPARE(again.lblStatistik, online.lblStatistik);
    for (qsizetype i = 0; i < again.lbErgebnisse.size(); ++i)
        QCOMPARE(again.lbErgebnisse.at(i).tag, online.lbErgebnisse.at(i).tag);
    QCOMPARE(watcher.requestLog().size(), 0);
    QCOMPARE(fixture.count("tSpiel"), 3);
    QCOMPARE(fixture.count("rSpielMannschaft"), 3);
    QCOMPARE(fixture.count("tSpieler"), 3);
    QCOMPARE(fixture.count("rSpielerSpiel"), 8);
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

    const ResultCells cells = SpielAufbereitung(offline.results(), 1);
    const QStringList row = cells.lbErgebnisse.at(0).cells;
    QCOMPARE(row.mid(0, 5), (QStringList{"10", "Jonas Müller", "RL, [Tor]", "\u2713", "\u24d8"}));
    // The other persons keep their own, empty values.
    QCOMPARE(cells.lbErgebnisse.at(1).cells.mid(2, 3), (QStringList{"", "", ""}));
}

void TestAnalysisRun::unparseableReportEndsRun()
{
    TempDataHome home;
    RecordingDialogs dialogs;
    AnalysisFixture fixture(PortalSim::Sis);
    PortalSim sim({"--fixture", "--fault", "/game/show/2200002=404"});
    AnalysisRun run;
    QVERIFY(AnalysisFixture::runToEnd(run, fixture.snapshot(&sim)));
    const AnalysisResults& results = run.results();
    QCOMPARE(
        results.ErrorMsg,
        QString("Hoppla: Fehler beim Parsen des Ergebnisses bei http://liveticker.sis-handball.org/game/show/2200002"));
    QCOMPARE(results.arrSpiele.size(), 1);
    QCOMPARE(results.arrResult.size(), 1);
    QCOMPARE(results.arrDiff.size(), 1);
    QCOMPARE(fixture.count("tSpiel"), 1);
    QCOMPARE(fixture.count("rSpielMannschaft"), 1);
    // The third game was never asked for.
    for (const PortalSim::Request& r : sim.requestLog())
        QVERIFY(!r.pathAndQuery.contains("2200003"));

    // The lists show what was merged; the error text replaces the statistics.
    const ResultCells cells = SpielAufbereitung(results, 1);
    QCOMPARE(cells.errorText, results.ErrorMsg);
    QVERIFY(!cells.showStatistik);
    QCOMPARE(cells.lbErgebnisse.size(), 2);
    QCOMPARE(cells.lbOffizielle.size(), 1);
}

void TestAnalysisRun::unreadablePersonsLeaveGameUnlinked()
{
    TempDataHome home;
    RecordingDialogs dialogs;
    AnalysisFixture fixture(PortalSim::H4a);
    PortalSim sim({"--fixture"});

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
    QCOMPARE(SpielAufbereitung(run.results(), 2).lbStatistik, kStatistik);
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
        QCOMPARE(run.results().ErrorMsg, QString("Fehler: Kann Quelltext der Seite nicht laden! Bist Du online?"));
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
    QTest::newRow("game lookup") << "ALTER TABLE `tSpiel` RENAME TO `tSpielWeg`"
                                 << "Datenbankfehler (DBGetSpieldaten): no such table: tSpiel" << 0 << -1;
    QTest::newRow("link lookup") << "ALTER TABLE `rSpielMannschaft` RENAME TO `rWeg`"
                                 << "Datenbankfehler (DBLoadSpielMannschaft): no such table: rSpielMannschaft" << 0
                                 << 1;
    QTest::newRow("store game") << trigger.arg("tSpiel") << "Datenbankfehler: kaputt (DBSaveSpiel)" << 0 << 0;
    // A failure while a game's persons or link are stored lets that game run to its end, ends the run, and takes
    // back what the game had stored, so no game stays linked with part of its persons; a game taken back is not
    // shown either.
    QTest::newRow("store person") << trigger.arg("tSpieler") << "Datenbankfehler: kaputt (DBSaveSpieler: 1)" << 0 << 0;
    QTest::newRow("store game line") << trigger.arg("rSpielerSpiel") << "Datenbankfehler: kaputt (DBSaveSpieler: 3)"
                                     << 0 << 0;
    QTest::newRow("store link") << trigger.arg("rSpielMannschaft") << "Datenbankfehler: kaputt (DBUpdateSpiel: 2)" << 0
                                << 0;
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
                                  "`Gastmannschaft`, `idSportsystem`) VALUES ('2200001', '30:25', 'TSV Musterstadt', "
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
    // The run ended at the failing game: no report after the first one was asked for.
    for (const PortalSim::Request& r : sim.requestLog())
        QVERIFY2(!r.pathAndQuery.contains("2200002"), qPrintable(r.pathAndQuery));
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
    QCOMPARE(run.results().ErrorMsg, QString("Datenbankfehler (DBLoadSpielAlle): no such table: rSpielMannschaft"));
    QVERIFY(!SpielAufbereitung(run.results(), 1).showStatistik);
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

    QTest::newRow("commit vetoed") << false << "Datenbankfehler: constraint failed";
    QTest::newRow("begin refused") << true << "Datenbankfehler: database is locked";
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
    QString openError;
    std::unique_ptr<Database> db = DataFile::connect(DataFile::path(), &openError);
    QVERIFY2(db, qPrintable(openError));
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
    const ResultCells cells = SpielAufbereitung(results, 1);
    QCOMPARE(cells.lbErgebnisse.size(), 0);
    QCOMPARE(cells.lbOffizielle.size(), 0);
    QVERIFY(!cells.showStatistik);
    QCOMPARE(fixture.count("tSpiel"), 0);
    QCOMPARE(fixture.count("tSpieler"), 0);
    QCOMPARE(fixture.count("rSpielerSpiel"), 0);
    QCOMPARE(fixture.count("rSpielMannschaft"), 0);
    for (const PortalSim::Request& r : sim.requestLog())
        QVERIFY2(!r.pathAndQuery.contains("2200002"), qPrintable(r.pathAndQuery));
    QCOMPARE(dialogs.messages(), QStringList());
}

void TestAnalysisRun::keyOfAnotherPortalIsAnotherGame()
{
    TempDataHome home;
    RecordingDialogs dialogs;
    AnalysisFixture fixture(PortalSim::Sis);
    QVERIFY(fixture.db().exec("INSERT INTO `tSpiel` (`lkLiveticker`, `Ergebnis`, `Heimmannschaft`, `Gastmannschaft`, "
                              "`idSportsystem`) VALUES ('2200001', '1:1', 'A', 'B', 2)"));
    PortalSim sim({"--fixture"});
    AnalysisRun run;
    QVERIFY(AnalysisFixture::runToEnd(run, fixture.snapshot(&sim)));
    QCOMPARE(run.results().ErrorMsg, QString());
    QCOMPARE(run.results().arrSpiele.at(0)->Ergebnis, QString("30:25"));
    QCOMPARE(fixture.count("tSpiel"), 4);
}

void TestAnalysisRun::cancelDuringRun()
{
    TempDataHome home;
    RecordingDialogs dialogs;
    AnalysisFixture fixture(PortalSim::Sis);
    // The second report never comes: the run ends only because cancelling aborts the pending request.
    PortalSim sim({"--fixture", "--fault", "/game/show/2200002=stall"});
    AnalysisRun run;
    QSignalSpy finished(&run, &AnalysisRun::finished);
    QVERIFY(run.StartAnalyse(fixture.snapshot(&sim)));
    // One run at a time.
    QVERIFY(!run.StartAnalyse(fixture.snapshot(&sim)));
    QTRY_COMPARE_WITH_TIMEOUT(run.SpielNr(), 2, 20000);
    // The second report is on its way once the stand-in has its request.
    QTRY_VERIFY(std::any_of(sim.requestLog().cbegin(), sim.requestLog().cend(),
                            [](const PortalSim::Request& r) { return r.pathAndQuery.endsWith("/game/show/2200002"); }));

    run.cancel();
    QVERIFY(!run.isRunning());
    QVERIFY(run.results().cancelled);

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

QTEST_GUILESS_MAIN(TestAnalysisRun)
#include "tst_analysisrun.moc"
