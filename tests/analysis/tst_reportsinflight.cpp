// The analysis run that fetches up to four reports at a time must store and show exactly what the run that fetches
// one at a time does: the same rows in the same order, the same figures, the persons in the order first met. The
// stand-in's timing log shows how many requests were under way at once.
#include "analysis/AnalysisRun.h"
#include "analysis/SpielAufbereitung.h"
#include "core/DataFile.h"
#include "core/Http.h"
#include "import/H4aReportPdf.h"
#include "import/PdfReaderProcess.h"
#include "support/AnalysisFixture.h"
#include "support/PortalSim.h"
#include "support/RecordingDialogs.h"
#include "support/SeasonRows.h"
#include "support/TempDataHome.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

namespace {

// Everything a run leaves behind: the stored rows of the four tables the run writes (all columns, by id), what the
// window shows, and the reports asked for.
struct RunOutcome
{
    QStringList rows;
    QStringList shown;
    QStringList reports;
    QStringList unread;
    QString error;
    int mostAtOnce = 0;
};

QStringList tableRows(Database& db, const QString& table)
{
    QStringList rows;
    Statement query = db.prepare("SELECT * FROM `" + table + "` ORDER BY `id`");
    while (query.next()) {
        QStringList cells;
        for (int i = 0; i < query.columnCount(); ++i)
            cells.append(query.columnName(i) + '=' + (query.isNull(i) ? QString("NULL") : query.text(i)));
        rows.append(table + ": " + cells.join(u'|'));
    }
    return rows;
}

QStringList shownCells(const AnalysisResults& results, Portal portal)
{
    QStringList shown;
    const ResultTexts cells = SpielAufbereitung(results);
    const SeasonRows::Shown lists = SeasonRows::shown(results, portal);
    for (qsizetype row = 0; row < lists.players.size(); ++row)
        shown.append("Spieler: " + lists.players.at(row).join(u'|') + " #" + QString::number(lists.tags.at(row)));
    for (const QStringList& row : lists.officials)
        shown.append("Offizielle: " + row.join(u'|'));
    for (const QStringList& row : SeasonRows::statistics(cells.statistics))
        shown.append("Statistik: " + row.join(u'|'));
    shown.append("Summe: " + cells.lblStatistik);
    for (const SpielPtr& game : results.arrSpiele)
        shown.append("Spiel: " + game->lkLiveticker + '|' + game->Ergebnis + '|' + game->HeimAus + '|' + game->Gegner +
                     '|' + QString::number(game->AnzSpieler));
    for (const QString& key : results.dSpieler.keys()) {
        const SpielerPtr p = results.dSpieler.value(key);
        shown.append("Person: " + key + '|' + QString::number(p->AnzSpiele) + '|' + QString::number(p->Tore) + '|' +
                     p->Trikot + '|' + p->SpielBeteiligungTore);
    }
    for (double r : results.arrResult)
        shown.append("Ergebnis: " + QString::number(r));
    for (double d : results.arrDiff)
        shown.append("Differenz: " + QString::number(d));
    for (qint64 n : results.arrSpielAnzSpieler)
        shown.append("Spieler im Spiel: " + QString::number(n));
    return shown;
}

bool isReport(const QString& pathAndQuery)
{
    return pathAndQuery.startsWith("/game/show/") || pathAndQuery.startsWith("/pdfparser/") ||
           pathAndQuery.startsWith("/misc/sboPublicReports.php");
}

// One run in a data folder of its own over a stand-in started with `simArgs`.
RunOutcome runOnce(PortalSim::Portal portal, const QStringList& simArgs, int reportsInFlight)
{
    RunOutcome out;
    TempDataHome home;
    AnalysisFixture fixture(portal);
    if (!fixture.isOpen()) {
        out.error = "no data file";
        return out;
    }
    PortalSim sim(simArgs);
    if (!sim.isRunning()) {
        out.error = "no stand-in: " + sim.output();
        return out;
    }
    // The stand-in's demo team, registered as the team list does, so its record names it as its game list does:
    // a report is taken only for a team that stands in it.
    QString failure;
    AnalysisSnapshot snapshot = AnalysisFixture::registerDemoTeam(fixture.db(), sim, portal, failure);
    if (!failure.isEmpty()) {
        out.error = "not registered: " + failure;
        return out;
    }
    snapshot.reportsInFlight = reportsInFlight;
    AnalysisRun run;
    if (!AnalysisFixture::runToEnd(run, std::move(snapshot))) {
        out.error = "the run did not end";
        return out;
    }
    for (const char* table : {"tSpiel", "tSpieler", "rSpielerSpiel", "rSpielMannschaft"})
        out.rows += tableRows(fixture.db(), QString::fromLatin1(table));
    out.shown = shownCells(run.results(), portal);
    out.unread = run.results().unreadReports;
    out.error = run.results().ErrorMsg;
    for (const PortalSim::Request& r : sim.requestLog())
        if (isReport(r.pathAndQuery))
            out.reports.append(r.pathAndQuery);
    out.mostAtOnce = sim.mostAtOnce();
    return out;
}

} // namespace

class TestReportsInFlight : public QObject
{
    Q_OBJECT

private slots:
    void sameAsOneAtATime_data();
    void sameAsOneAtATime();
    void cancelWithFourStalled();
    void cancelWhileReadingPdf_data();
    void cancelWhileReadingPdf();
    void silentHostIsAskedNoMore_data();
    void silentHostIsAskedNoMore();
    void tricklingReportEndsAtTheDeadline_data();
    void tricklingReportEndsAtTheDeadline();
};

void TestReportsInFlight::sameAsOneAtATime_data()
{
    QTest::addColumn<Portal>("portal");
    QTest::addColumn<QStringList>("simArgs");
    QTest::addColumn<int>("games");          // games shown
    QTest::addColumn<QStringList>("unread"); // the games whose report could not be read

    const QStringList none;
    QTest::newRow("SIS-Handball fixture")
        << PortalSim::Sis << QStringList{"--fixture", "--fault", "*=delay:5"} << 3 << none;
    QTest::newRow("Handball4All fixture")
        << PortalSim::H4a << QStringList{"--fixture", "--fault", "*=delay:5"} << 3 << none;
    QTest::newRow("nuLiga fixture") << PortalSim::Nuliga << QStringList{"--fixture", "--fault", "*=delay:5"} << 3
                                    << none;
    // A season long enough for the fetches to run ahead of the storing, with one report that comes in slowly, so
    // the later ones are there before it.
    QTest::newRow("SIS-Handball season, one report slow")
        << PortalSim::Sis
        << QStringList{"--games", "24", "--fault", "/game/show/" + PortalSim::sisGameKey(2200008) + "=drip:5"} << 20
        << none;
    QTest::newRow("Handball4All season") << PortalSim::H4a << QStringList{"--games", "24", "--fault", "*=delay:5"} << 20
                                         << none;
    QTest::newRow("nuLiga season") << PortalSim::Nuliga << QStringList{"--games", "24", "--fault", "*=delay:5"} << 18
                                   << none;
    // One report missing among the four under way: that game stays unstored and the run goes on.
    QTest::newRow("SIS-Handball season, one report missing")
        << PortalSim::Sis
        << QStringList{"--games", "24",        "--fault", "/game/show/" + PortalSim::sisGameKey(2200015) + "=404",
                       "--fault", "*=delay:20"}
        << 19 << QStringList{"Spiel am 21.09.2024 gegen SC Hückeswagen: keine Seite"};
}

void TestReportsInFlight::sameAsOneAtATime()
{
    QFETCH(Portal, portal);
    QFETCH(QStringList, simArgs);
    QFETCH(int, games);
    QFETCH(QStringList, unread);
    RecordingDialogs dialogs;

    const RunOutcome one = runOnce(portal, simArgs, 1);
    const RunOutcome four = runOnce(portal, simArgs, 4);

    QCOMPARE(one.error, QString());
    QCOMPARE(four.error, QString());
    QCOMPARE(one.unread, unread);
    QCOMPARE(four.unread, unread);
    QCOMPARE(one.shown.filter(QRegularExpression("^Spiel: ")).size(), games);
    QCOMPARE(four.rows, one.rows);
    QCOMPARE(four.shown, one.shown);
    // Each report asked for once, the same ones; one at a time, or up to four.
    QCOMPARE(four.reports.size(), one.reports.size());
    QCOMPARE(QSet<QString>(four.reports.begin(), four.reports.end()),
             QSet<QString>(one.reports.begin(), one.reports.end()));
    QCOMPARE(one.mostAtOnce, 1);
    QVERIFY2(four.mostAtOnce <= 4, qPrintable(QString::number(four.mostAtOnce)));
    QCOMPARE(dialogs.messages(), QStringList());
}

void TestReportsInFlight::cancelWithFourStalled()
{
    TempDataHome home;
    RecordingDialogs dialogs;
    AnalysisFixture fixture(PortalSim::Sis);
    QVERIFY(fixture.isOpen());
    // Every report is taken in and never answered.
    PortalSim sim({"--games", "24", "--fault", "/game/show/=stall"});
    QVERIFY2(sim.isRunning(), qPrintable(sim.output()));
    AnalysisRun run;
    QSignalSpy finished(&run, &AnalysisRun::finished);
    QVERIFY(run.StartAnalyse(fixture.snapshot(&sim)));
    // The team page and four reports, all four under way.
    QTRY_COMPARE_WITH_TIMEOUT(sim.requestLog().size(), 1 + 4, 20000);
    QCOMPARE(run.SpielNr(), 1);

    QElapsedTimer clock;
    clock.start();
    run.cancel();
    const qint64 waited = clock.elapsed();
    QVERIFY(!run.isRunning());
    QVERIFY(run.results().cancelled);
    // Cancelling aborted the four requests: their time-out would end them too, only much later.
    QVERIFY2(waited < Http::kDefaultTimeoutMs / 2, qPrintable(QString::number(waited) + " ms"));
    // The four connections were ended by the program, not left to their time-out; no further report was asked for.
    const auto closed = [&sim] {
        int n = 0;
        for (const PortalSim::Timing& t : sim.timingLog())
            n += t.event == "closed" && t.pathAndQuery.startsWith("/game/show/") ? 1 : 0;
        return n;
    };
    QTRY_COMPARE_WITH_TIMEOUT(closed(), 4, 5000);
    QCOMPARE(sim.requestLog().size(), 1 + 4);
    QCOMPARE(fixture.count("tSpiel"), 0);
    QCOMPARE(fixture.count("rSpielerSpiel"), 0);
    QCOMPARE(finished.size(), 0);
    QCOMPARE(dialogs.messages(), QStringList());
}

void TestReportsInFlight::cancelWhileReadingPdf_data()
{
    QTest::addColumn<int>("inFlight");
    QTest::newRow("one at a time") << 1;
    QTest::newRow("four at a time") << 4;
}

// A report PDF that keeps its reader busy for minutes (blanks inflating to 64 GB): the run's cancel ends the reading
// at once instead of waiting for its deadline, and nothing of the season is stored after it.
void TestReportsInFlight::cancelWhileReadingPdf()
{
    QFETCH(int, inFlight);
    // Far beyond the usual deadline, so only the cancel can end the reading within that usual one.
    PdfReaderProcess::setDeadlineOverride(60000);
    const auto restore = qScopeGuard([] { PdfReaderProcess::setDeadlineOverride(0); });
    TempDataHome home;
    RecordingDialogs dialogs;
    AnalysisFixture fixture(PortalSim::H4a);
    QVERIFY(fixture.isOpen());
    const QString hostile = "/misc/sboPublicReports.php?sGID=3300002";
    PortalSim sim({"--fixture", "--fault", "spo.handball4all.de" + hostile + "=pdf-blanks:64"});
    QVERIFY2(sim.isRunning(), qPrintable(sim.output()));
    AnalysisSnapshot snapshot = fixture.snapshot(&sim);
    snapshot.reportsInFlight = inFlight;
    AnalysisRun run;
    QVERIFY(run.StartAnalyse(std::move(snapshot)));
    // The hostile PDF has come in whole and the run stands at its game: it is being read.
    QTRY_VERIFY_WITH_TIMEOUT(sim.answered(hostile), 20000);
    QTRY_COMPARE_WITH_TIMEOUT(run.SpielNr(), 2, 20000);
    QVERIFY(run.isRunning());

    QElapsedTimer clock;
    clock.start();
    run.cancel();
    const qint64 took = clock.elapsed();
    QVERIFY(!run.isRunning());
    QVERIFY(run.results().cancelled);
    QVERIFY2(took < H4aReportPdf::maxMilliseconds, qPrintable(QString::number(took)));
    QCOMPARE(fixture.count("tSpiel"), 1);
    QCOMPARE(dialogs.messages(), QStringList());
}

void TestReportsInFlight::silentHostIsAskedNoMore_data()
{
    QTest::addColumn<int>("inFlight");
    QTest::newRow("one at a time") << 1;
    QTest::newRow("four at a time") << 4;
}

// A portal that stops answering reports after the first eight: once one request has run into its time-out, no
// further report is asked for (each would wait its whole time-out, four at a time), and the run ends with the
// games it could read and the notice naming the rest.
void TestReportsInFlight::silentHostIsAskedNoMore()
{
    QFETCH(int, inFlight);
    RecordingDialogs dialogs;
    Http::setTransferTimeoutOverride(300);
    const RunOutcome out = runOnce(PortalSim::Sis, {"--games", "24", "--fault", "/game/show/=stall:8"}, inFlight);
    Http::setTransferTimeoutOverride(0);

    QCOMPARE(out.error, QString());
    // The eight answered, and only those that were under way when the host went silent.
    QVERIFY2(out.reports.size() > 8 && out.reports.size() <= 8 + inFlight, qPrintable(out.reports.join(u' ')));
    QCOMPARE(out.shown.filter(QRegularExpression("^Spiel: ")).size(), 8);
    // The season has 20 played games: the twelve not read are named, each as not answered in time, also those the
    // host was not asked for.
    QCOMPARE(out.unread.size(), 12);
    for (const QString& game : out.unread)
        QVERIFY2(game.endsWith(": Server antwortet nicht rechtzeitig"), qPrintable(game));
    QCOMPARE(dialogs.messages(), QStringList());
}

void TestReportsInFlight::tricklingReportEndsAtTheDeadline_data()
{
    QTest::addColumn<int>("inFlight");
    QTest::addColumn<int>("games");          // games stored and shown
    QTest::addColumn<QStringList>("unread"); // the games named in the notice

    // The second game's report PDF comes a byte every 50 ms: hours for the whole report. At the deadline it counts as
    // a time-out, so the host is asked for no further report; the third game's report was under way already when
    // four are fetched at a time, and is stored. Each game not read is named with that reason: the host did not
    // answer in time.
    const QString second = "Spiel am 14.09.2024 gegen SG Bergheim: Server antwortet nicht rechtzeitig";
    const QString third = "Spiel am 21.09.2024 gegen TuS Celle: Server antwortet nicht rechtzeitig";
    QTest::newRow("one at a time") << 1 << 1 << QStringList{second, third};
    QTest::newRow("four at a time") << 4 << 2 << QStringList{second};
}

void TestReportsInFlight::tricklingReportEndsAtTheDeadline()
{
    QFETCH(int, inFlight);
    QFETCH(int, games);
    QFETCH(QStringList, unread);
    RecordingDialogs dialogs;
    constexpr int kDeadlineMs = 2000;
    Http::setDeadlineOverride(kDeadlineMs);
    QElapsedTimer clock;
    clock.start();
    const RunOutcome out = runOnce(
        PortalSim::H4a,
        {"--fixture", "--fault", "spo.handball4all.de/misc/sboPublicReports.php?sGID=3300002=trickle:50"}, inFlight);
    const qint64 elapsed = clock.elapsed();
    Http::setDeadlineOverride(0);

    QCOMPARE(out.error, QString());
    QVERIFY(elapsed >= kDeadlineMs * 9 / 10);
    QCOMPARE(out.unread, unread);
    QCOMPARE(out.shown.filter(QRegularExpression("^Spiel: ")).size(), games);
    QCOMPARE(out.rows.filter(QRegularExpression("^tSpiel: ")).size(), games);
    QCOMPARE(out.reports.count("/misc/sboPublicReports.php?sGID=3300002"), 1);
    QCOMPARE(dialogs.messages(), QStringList());
}

QTEST_MAIN(TestReportsInFlight)
#include "tst_reportsinflight.moc"
