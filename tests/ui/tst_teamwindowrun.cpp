// The team window's run over the season's games and its end: the lists, the statistics and the title it leaves, the
// wheel and status while it runs, and what it says when a page, a report or the report reader is missing.
#include "core/Database.h"
#include "import/PdfReaderProcess.h"
#include "support/BrokenReader.h"
#include "support/PortalSim.h"
#include "support/Screenshot.h"
#include "support/TeamWindowFixture.h"
#include "ui/AppCursor.h"
#include "ui/ListRows.h"
#include "ui/teamwindow/TeamResults.h"
#include "ui/teamwindow/wStart.h"

#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QScopeGuard>
#include <QTableView>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest>

using Rows = QList<QStringList>;

namespace {

// Every row of a list or table as shown.
Rows rows(const QAbstractItemView* list)
{
    Rows out;
    for (int r = 0; r < ListRows::rowCount(list); ++r)
        out.append(ListRows::rowTexts(list, r));
    return out;
}

} // namespace

class TestTeamWindowRun : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void analysedTeam();
    void shorterColumnSet();
    void everyReportMissingNamesEachGame();
    void missingReaderSaidOnce_data();
    void missingReaderSaidOnce();
    void missingReportNamedAfterStatistics();
    void wheelSpinsWhileRunning();
};

void TestTeamWindowRun::analysedTeam()
{
    TeamWindowFixture f;
    PortalSim sim({"--fixture"});
    QVERIFY(sim.isRunning());
    wStart* window = f.open(sim, PortalSim::Sis);
    QVERIFY(window);
    auto* rect = window->findChild<QFrame*>("rect");
    QTRY_VERIFY_WITH_TIMEOUT(rect->isVisible(), 30000);

    QCOMPARE(window->windowTitle(), QString("Kaderblick: TSV Musterstadt"));
    QVERIFY(!window->findChild<QWidget*>("pgwheel")->isVisible());
    QVERIFY(!window->findChild<QLabel*>("lblStatus")->isVisible());
    QVERIFY(!AppCursor::isWait());
    QCOMPARE(f.dialogs.messages(), QStringList());

    QCOMPARE(rows(window->lbErgebnisse()),
             (Rows{{"10", "Jonas Müller", "", "", "", "3", "18", "6", "4", "3", "75%", "1", "0", "0"},
                   {"23", "Lukas Schäfer", "", "", "", "2", "9", "5", "0", "0", "0%", "0", "3", "0"}}));
    for (int r = 0; r < 2; ++r) {
        const qint64 tag = ListRows::rowTag(window->lbErgebnisse(), r);
        QCOMPARE(tag, window->results().record(r)->id);
        QVERIFY(tag > 0);
    }
    QCOMPARE(rows(window->lbOffizielle()), (Rows{{"Jürgen Krüger", "3", "1", "1", "0"}}));
    QCOMPARE(rows(window->lbStatistik()), (Rows{{"Heim", "2", "25:24", "1/2 (50%)"},
                                                {"Auswärts", "1", "31:28", "1/1 (100%)"},
                                                {"Gesamt", "2", "27:25", "2/3 (67%)"}}));
    QVERIFY(window->lbStatistik()->isVisible());
    // The rows' names in 65 pixels, the figures share the rest.
    const QHeaderView* columns = window->lbStatistik()->horizontalHeader();
    QCOMPARE((QList<int>{columns->sectionSize(0), columns->sectionSize(1), columns->sectionSize(2),
                         columns->sectionSize(3)}),
             (QList<int>{65, 87, 86, 86}));
    QVERIFY(window->lblStatistik()->isVisible());
    QCOMPARE(window->lblStatistik()->text(), QString("1 Offizielle gesamt, 2 Spieler gesamt"));
    QCOMPARE(window->results().arrSpiele().size(), 3);
    saveScreenshot(window, "wStart-analysed");
}

void TestTeamWindowRun::shorterColumnSet()
{
    TeamWindowFixture f;
    PortalSim sim({"--fixture"});
    wStart* window = f.open(sim, PortalSim::Nuliga);
    QVERIFY(window);
    QTRY_VERIFY_WITH_TIMEOUT(window->findChild<QFrame*>("rect")->isVisible(), 30000);
    QCOMPARE(f.dialogs.messages(), QStringList());
    QCOMPARE(rows(window->lbErgebnisse()).size(), 2);
    QCOMPARE(rows(window->lbErgebnisse()).at(1),
             (QStringList{"23", "Schäfer, Lukas", "", "", "", "2", "9", "5", "0", "0", "0%", "3"}));
    QCOMPARE(rows(window->lbOffizielle()), (Rows{{"Krüger, Jürgen", "3", "2"}}));
}

// No report of the season there yet: the team page was read, so the user is online, and is told which games are
// missing and that they are read at the next opening, as for one missing report.
void TestTeamWindowRun::everyReportMissingNamesEachGame()
{
    TeamWindowFixture f;
    PortalSim sim({"--fixture", "--fault", "/game/show/=404"});
    wStart* window = f.open(sim, PortalSim::Sis);
    QVERIFY(window);
    QTRY_VERIFY_WITH_TIMEOUT(window->findChild<QFrame*>("rect")->isVisible(), 30000);
    QCOMPARE(f.dialogs.messages(),
             QStringList{"Die Spielberichte dieser Spiele konnten nicht gelesen werden. Die Spiele fehlen in der "
                         "Auswertung und werden beim nächsten Öffnen erneut gelesen.\n\n"
                         "Spiel am 07.09.2024 gegen HSG Altdorf: keine Seite\n"
                         "Spiel am 14.09.2024 gegen SG Bergheim: keine Seite\n"
                         "Spiel am 21.09.2024 gegen TuS Celle: keine Seite"});
    QCOMPARE(ListRows::rowCount(window->lbErgebnisse()), 0);
}

void TestTeamWindowRun::missingReaderSaidOnce_data()
{
    QTest::addColumn<BrokenReader>("reader");
    QTest::newRow("missing") << BrokenReader::Missing;
    // Refused by the system only when it is started.
    QTest::newRow("no program") << BrokenReader::NotAProgram;
    // Started by the system, and dead before it could read.
    QTest::newRow("cut short") << BrokenReader::CutShort;
}

// Without a report reader program beside it that can be started (a packaging mistake, a partial copy) the program
// says so once, and not that a report could not be read, game after game.
void TestTeamWindowRun::missingReaderSaidOnce()
{
    QFETCH(BrokenReader, reader);
    TeamWindowFixture f;
    QTemporaryDir folder;
    QString why;
    QVERIFY2(placeBrokenReader(reader, folder.filePath("kaderblick-pdfreader"), &why), qPrintable(why));
    PdfReaderProcess::setProgramOverride(folder.filePath("kaderblick-pdfreader"));
    const auto restore = qScopeGuard([] { PdfReaderProcess::setProgramOverride(KB_PDFREADER); });
    PortalSim sim({"--fixture"});
    wStart* window = f.open(sim, PortalSim::H4a);
    QVERIFY(window);
    QTRY_VERIFY_WITH_TIMEOUT(window->findChild<QFrame*>("rect")->isVisible(), 30000);
    QCOMPARE(f.dialogs.messages(),
             QStringList{"Die Installation von Kaderblick ist unvollständig: Das Programm kaderblick-pdfreader, das "
                         "die Spielberichte von Handball4All liest, fehlt in " +
                         folder.path() +
                         " oder lässt sich nicht starten. Bitte installiere Kaderblick erneut. Die Spiele ohne "
                         "Spielbericht werden beim nächsten Öffnen gelesen."});
    QCOMPARE(f.count("tSpiel"), 0);
}

void TestTeamWindowRun::missingReportNamedAfterStatistics()
{
    TeamWindowFixture f;
    PortalSim sim({"--fixture", "--fault", "/game/show/" + PortalSim::sisGameKey(2200002) + "=404"});
    wStart* window = f.open(sim, PortalSim::Sis);
    QVERIFY(window);
    QTRY_VERIFY_WITH_TIMEOUT(window->findChild<QFrame*>("rect")->isVisible(), 30000);
    QCOMPARE(f.dialogs.messages(),
             QStringList{
                 "Die Spielberichte dieser Spiele konnten nicht gelesen werden. Die Spiele fehlen in der "
                 "Auswertung und werden beim nächsten Öffnen erneut gelesen.\n\nSpiel am 14.09.2024 gegen SG Bergheim: "
                 "keine Seite"});
    // The notice is about the team: it belongs to its window.
    QCOMPARE(f.dialogs.messageOwners(), QList<const QWidget*>{window});
    QCOMPARE(ListRows::rowCount(window->lbErgebnisse()), 2);
    QVERIFY(window->lbStatistik()->isVisible());
    QCOMPARE(window->lblStatistik()->text(), QString("1 Offizielle gesamt, 2 Spieler gesamt"));
}

void TestTeamWindowRun::wheelSpinsWhileRunning()
{
    TeamWindowFixture f;
    PortalSim sim({"--fixture", "--fault", "/game/show/" + PortalSim::sisGameKey(2200002) + "=delay:20000"});
    wStart* window = f.open(sim, PortalSim::Sis);
    QVERIFY(window);
    auto* wheel = window->findChild<QWidget*>("pgwheel");
    QVERIFY(wheel);
    QTRY_VERIFY_WITH_TIMEOUT(wheel->isVisible(), 20000);
    QCOMPARE(wheel->size(), QSize(16, 16));
    saveScreenshot(window, "wStart-running");

    // A wheel: spokes round an empty hub on the window's background, not a filled square.
    const QRect place(wheel->mapTo(window, QPoint(0, 0)), wheel->size());
    const QImage first = window->grab(place).toImage();
    const QColor background = first.pixelColor(0, 0);
    QCOMPARE(first.pixelColor(7, 7), background);
    QCOMPARE(first.pixelColor(15, 15), background);
    int spokePixels = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            spokePixels += qGray(first.pixel(x, y)) < qGray(background.rgb()) - 60 ? 1 : 0;
    QVERIFY2(spokePixels > 10, qPrintable(QString::number(spokePixels)));
    // And it turns.
    QTRY_VERIFY(window->grab(place).toImage() != first);
}

QTEST_MAIN(TestTeamWindowRun)
#include "tst_teamwindowrun.moc"
