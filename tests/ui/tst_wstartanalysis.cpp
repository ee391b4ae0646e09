#include "core/Database.h"
#include "import/H4aReportPdf.h"
#include "import/PdfReaderProcess.h"
#include "support/PortalSim.h"
#include "support/Screenshot.h"
#include "support/StubHttpServer.h"
#include "support/TeamWindowFixture.h"
#include "support/WhenShown.h"
#include "support/WindowManager.h"
#include "ui/AppCursor.h"
#include "ui/ListRows.h"
#include "ui/QtDialogs.h"
#include "ui/teamlist/wMain.h"
#include "ui/teamwindow/TeamResults.h"
#include "ui/teamwindow/wStart.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTreeView>
#include <QtTest>
#include <qpa/qwindowsysteminterface.h>

using Rows = QList<QStringList>;

namespace {

bool teamWindowShown()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == QLatin1String("wStart") && widget->isVisible())
            return true;
    return false;
}

Rows rows(QTreeView* list)
{
    Rows out;
    for (int r = 0; r < ListRows::rowCount(list); ++r)
        out.append(ListRows::rowTexts(list, r));
    return out;
}

Rows statistik(QTableView* table)
{
    Rows out;
    for (int r = 0; r < ListRows::rowCount(table); ++r)
        out.append(ListRows::rowTexts(table, r));
    return out;
}

// A message about the team as the user saw it while it was up: its text, the window it belonged to, whether the team
// window stood above the team list meanwhile and the message centred over the team window.
struct MessageOverTeam
{
    QString text;
    QWidget* owner = nullptr;
    bool teamInFront = false;
    bool centred = false;

    // Watches for the next message and answers it with `key`; `shot` names its screenshot.
    void watch(wMain* list, Qt::Key key, const QString& shot)
    {
        whenShown([this, list, key, shot](QDialog* dialog) {
            if (auto* view = dialog->findChild<QTextEdit*>("message"))
                text = view->toPlainText();
            owner = dialog->parentWidget();
            if (wStart* window = wStart::instance()) {
                teamInFront = QTest::qWaitFor([window, list] { return WindowManager::isAbove(window, list); });
                centred = settlesCentredOn(dialog, window->frameGeometry().center());
            }
            saveScreenshot(dialog, shot);
            QTest::keyClick(dialog, key);
        });
    }
};

} // namespace

class TestWStartAnalysis : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void analysedTeam();
    void shorterColumnSet();
    void runErrorInOneMessage();
    void missingReaderSaidOnce();
    void wheelSpinsWhileRunning();
    void missingReportNamedAfterStatistics();
    void noticeLeavesTheTeamInFront();
    void offlineMessageLeavesTheTeamInFront();
    void closeDuringRun();
    void closeDuringPdfReading();
    void closeDuringHeaderImport_data();
    void closeDuringHeaderImport();
};

void TestWStartAnalysis::analysedTeam()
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
    QCOMPARE(statistik(window->lbStatistik()), (Rows{{"Heim", "2", "25:24", "1/2 (50%)"},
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

void TestWStartAnalysis::shorterColumnSet()
{
    TeamWindowFixture f;
    PortalSim sim({"--fixture"});
    wStart* window = f.open(sim, PortalSim::Nuliga);
    QVERIFY(window);
    QTRY_VERIFY_WITH_TIMEOUT(window->findChild<QFrame*>("rect")->isVisible(), 30000);
    QCOMPARE(f.dialogs.messages(), QStringList());
    QCOMPARE(window->lbErgebnisse()->model()->columnCount(), 12);
    QCOMPARE(window->lbErgebnisse()->model()->headerData(11, Qt::Horizontal).toString(), QString("Strafen"));
    QCOMPARE(rows(window->lbErgebnisse()).at(1),
             (QStringList{"23", "Schäfer, Lukas", "", "", "", "2", "9", "5", "0", "0", "0%", "3"}));
    QCOMPARE(rows(window->lbOffizielle()), (Rows{{"Krüger, Jürgen", "3", "2"}}));
}

void TestWStartAnalysis::runErrorInOneMessage()
{
    TeamWindowFixture f;
    PortalSim sim({"--fixture", "--fault", "/game/show/=404"});
    wStart* window = f.open(sim, PortalSim::Sis);
    QVERIFY(window);
    QTRY_VERIFY_WITH_TIMEOUT(window->findChild<QFrame*>("rect")->isVisible(), 30000);
    QCOMPARE(f.dialogs.messages(), QStringList{"Fehler: Kann Quelltext der Seite nicht laden! Bist Du online?"});
    QCOMPARE(ListRows::rowCount(window->lbErgebnisse()), 0);
    QVERIFY(!window->lbStatistik()->isVisible());
    QVERIFY(!window->lblStatistik()->isVisible());
}

// Without its report reader program beside it (a packaging mistake, a partial copy) the program says so once, and
// not that a report could not be read, game after game.
void TestWStartAnalysis::missingReaderSaidOnce()
{
    TeamWindowFixture f;
    QTemporaryDir folder;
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

void TestWStartAnalysis::missingReportNamedAfterStatistics()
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

void TestWStartAnalysis::wheelSpinsWhileRunning()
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

void TestWStartAnalysis::noticeLeavesTheTeamInFront()
{
    KB_REQUIRE_WINDOW_MANAGER();
    TeamWindowFixture f;
    PortalSim sim({"--fixture", "--fault", "/game/show/" + PortalSim::sisGameKey(2200002) + "=404"});
    wMain* list = wMain::open(*f.db);
    QSignalSpy opened(list, &wMain::onlinePartFinished);
    list->Show();
    QVERIFY(opened.wait(15000));
    QtDialogs desktop;
    Dialogs::setHandler(&desktop);
    const auto restore = qScopeGuard([&f] { Dialogs::setHandler(&f.dialogs); });

    // The user registers a team in the team list; its run ends with a notice, which he answers.
    list->findChild<QLineEdit*>("txtURL")->setText(sim.demoAddress(PortalSim::Sis));
    MessageOverTeam notice;
    notice.watch(list, Qt::Key_Escape, "wStart-notice-over-the-team");
    QTRY_VERIFY(WindowManager::isFramed(list));
    QVERIFY(WindowManager::click(list->findChild<QPushButton*>("pbNeu")));
    QTRY_VERIFY_WITH_TIMEOUT(notice.text.startsWith("Die Spielberichte dieser Spiele konnten nicht gelesen werden."),
                             30000);
    QVERIFY(wStart::exists());
    wStart* team = wStart::instance();
    // While it was up, the notice belonged to the analysed team and stood over it, the team list behind the team.
    QCOMPARE(notice.owner, team);
    QVERIFY(notice.teamInFront);
    QVERIFY(notice.centred);
    QTRY_VERIFY(!QApplication::activeModalWidget());
    // The analysed team stays in front of the team list.
    QTRY_VERIFY(WindowManager::isAbove(team, list));
    QTRY_COMPARE(QApplication::activeWindow(), team);
}

// A stored team opened from the team list without a connection: "Keine Verbindung zum Internet!" belongs to the team
// window and stands over it, and once the user has answered it the team stays in front of the team list.
void TestWStartAnalysis::offlineMessageLeavesTheTeamInFront()
{
    KB_REQUIRE_WINDOW_MANAGER();
    TeamWindowFixture f;
    PortalSim sim({"--fixture"});
    wStart* registered = f.analysed(sim, PortalSim::Sis);
    QVERIFY(registered);
    QVERIFY(registered->close());
    QTRY_VERIFY(!wStart::exists());
    QVERIFY(f.dialogs.messages().isEmpty());

    OfflineScope offline;
    wMain* list = wMain::open(*f.db);
    QSignalSpy opened(list, &wMain::onlinePartFinished);
    list->Show();
    QVERIFY(opened.wait(15000));
    QCOMPARE(ListRows::rowCount(list->lbMannschaften()), 1);
    QtDialogs desktop;
    Dialogs::setHandler(&desktop);
    const auto restore = qScopeGuard([&f] { Dialogs::setHandler(&f.dialogs); });

    MessageOverTeam message;
    message.watch(list, Qt::Key_Return, "wStart-offline-message");
    QTRY_VERIFY(WindowManager::isFramed(list));
    QTreeView* teams = list->lbMannschaften();
    QVERIFY(WindowManager::click(teams->viewport(), teams->visualRect(teams->model()->index(0, 1)).center()));
    QTRY_COMPARE_WITH_TIMEOUT(message.text, QString("Keine Verbindung zum Internet!"), 30000);
    QVERIFY(wStart::exists());
    wStart* team = wStart::instance();
    QCOMPARE(message.owner, team);
    QVERIFY(message.teamInFront);
    QVERIFY(message.centred);
    QTRY_VERIFY(!QApplication::activeModalWidget());
    // Answered, the team stays in front, and the run over the stored games ends without a word.
    QTRY_VERIFY_WITH_TIMEOUT(team->findChild<QFrame*>("rect")->isVisible(), 30000);
    QTRY_VERIFY(WindowManager::isAbove(team, list));
    QTRY_COMPARE(QApplication::activeWindow(), team);
    saveScreenshot(team, "wStart-offline-in-front");
}

void TestWStartAnalysis::closeDuringRun()
{
    TeamWindowFixture f;
    // The second report comes only after this long, unless closing aborts its request.
    constexpr int kReportDelayMs = 20000;
    PortalSim sim({"--fixture", "--fault",
                   "/game/show/" + PortalSim::sisGameKey(2200002) + "=delay:" + QString::number(kReportDelayMs)});
    wStart* window = f.open(sim, PortalSim::Sis);
    QVERIFY(window);
    auto* status = window->findChild<QLabel*>("lblStatus");
    QTRY_COMPARE_WITH_TIMEOUT(status->text(), QString("Spiel 2 von 3"), 20000);
    QVERIFY(status->isVisible());
    QVERIFY(window->findChild<QWidget*>("pgwheel")->isVisible());
    QVERIFY(!window->findChild<QFrame*>("rect")->isVisible());

    QElapsedTimer clock;
    clock.start();
    QVERIFY(window->close());
    const qint64 waited = clock.elapsed();
    QVERIFY2(waited < kReportDelayMs / 2, qPrintable(QString::number(waited) + " ms"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!wStart::exists());
    QVERIFY(!AppCursor::isWait());

    const qint64 games = f.count("tSpiel");
    const qint64 lines = f.count("rSpielerSpiel");
    QCOMPARE(games, 1);
    QCOMPARE(lines, 3);
    // Closing waited for the worker, so nothing is stored later and no message follows.
    QCoreApplication::processEvents();
    QCOMPARE(f.dialogs.messages(), QStringList());
}

// The report PDF of the second game keeps its reader busy for minutes: closing the window ends the reading and the
// window at once, instead of waiting for the reading's deadline.
void TestWStartAnalysis::closeDuringPdfReading()
{
    TeamWindowFixture f;
    // Far beyond the usual deadline, so only the cancel can end the reading within that usual one.
    PdfReaderProcess::setDeadlineOverride(60000);
    const auto restore = qScopeGuard([] { PdfReaderProcess::setDeadlineOverride(0); });
    const QString hostile = "/misc/sboPublicReports.php?sGID=3300002";
    PortalSim sim({"--fixture", "--fault", "spo.handball4all.de" + hostile + "=pdf-blanks:64"});
    wStart* window = f.open(sim, PortalSim::H4a);
    QVERIFY(window);
    auto* status = window->findChild<QLabel*>("lblStatus");
    QTRY_COMPARE_WITH_TIMEOUT(status->text(), QString("Spiel 2 von 3"), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(sim.answered(hostile), 20000);

    QElapsedTimer clock;
    clock.start();
    QVERIFY(window->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const qint64 took = clock.elapsed();
    QVERIFY(!wStart::exists());
    QVERIFY2(took < H4aReportPdf::maxMilliseconds, qPrintable(QString::number(took)));
    QCOMPARE(f.count("tSpiel"), 1);
    QCoreApplication::processEvents();
    QCOMPARE(f.dialogs.messages(), QStringList());
}

void TestWStartAnalysis::closeDuringHeaderImport_data()
{
    QTest::addColumn<QString>("fault");
    QTest::newRow("table page slow") << "delay:3000";
    // Waiting out the 30 s time-out would keep the window long after the user closed it.
    QTest::newRow("table page stalls") << "stall";
}

void TestWStartAnalysis::closeDuringHeaderImport()
{
    // The header import waits for its pages on the main thread; a close request of the window system that arrives
    // meanwhile aborts the pending request at once and closes the window, without deleting it under the import,
    // leaving the wait pointer or storing anything. It comes as the window manager sends it, into the window system's
    // queue, where the wait used to hold it back with the user's input until the request had ended.
    QFETCH(QString, fault);
    TeamWindowFixture f;
    PortalSim sim({"--fixture", "--fault", "/default.aspx?view=Tabelle=" + fault});
    bool requested = false;
    QTimer::singleShot(500, [&requested] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->objectName() == QLatin1String("wStart") && widget->isVisible()) {
                QWindowSystemInterface::handleCloseEvent(widget->windowHandle());
                requested = true;
            }
        }
    });
    f.open(sim, PortalSim::Sis);
    // Taken during the wait: the window is gone by the time the opening returns, and the time-out never came.
    QVERIFY(requested);
    QVERIFY(!teamWindowShown());
    QCOMPARE(f.dialogs.messages(), QStringList());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QTRY_VERIFY_WITH_TIMEOUT(!wStart::exists(), 5000);
    QVERIFY(!AppCursor::isWait());
    QCOMPARE(f.dialogs.messages(), QStringList());
    QCOMPARE(f.count("tSpiel"), 0);
    QCOMPARE(f.count("tMannschaft"), 0);
    QVERIFY(sim.requestLog().size() >= 2);
    QVERIFY(sim.requestLog().last().pathAndQuery.startsWith("/default.aspx?view=Tabelle&"));
}

QTEST_MAIN(TestWStartAnalysis)
#include "tst_wstartanalysis.moc"
