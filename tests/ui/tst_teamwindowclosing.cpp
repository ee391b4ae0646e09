// Closing the team window: there is one team window, and closing it brings the team list back on the same data file
// with the teams registered meanwhile. A close during the opening's page import, during the run or while a report
// is being read ends the work at once and stores nothing more.
#include "core/Database.h"
#include "import/H4aReportPdf.h"
#include "import/PdfReaderProcess.h"
#include "support/PortalSim.h"
#include "support/TeamWindowFixture.h"
#include "ui/AppCursor.h"
#include "ui/ListRows.h"
#include "ui/teamlist/wMain.h"
#include "ui/teamwindow/wStart.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFrame>
#include <QLabel>
#include <QScopeGuard>
#include <QTimer>
#include <QtTest>
#include <qpa/qwindowsysteminterface.h>

namespace {

bool teamWindowShown()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == QLatin1String("wStart") && widget->isVisible())
            return true;
    return false;
}

} // namespace

class TestTeamWindowClosing : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void singleInstanceAndClose();
    void closedTeamListComesBack();
    void closeDuringHeaderImport_data();
    void closeDuringHeaderImport();
    void closeDuringRun();
    void closeDuringPdfReading();
};

void TestTeamWindowClosing::singleInstanceAndClose()
{
    TeamWindowFixture f;
    auto team = std::make_shared<MannschaftObj>();
    wMain* list = wMain::open(*f.db);
    list->openTeamWindow(team);
    wStart* window = wStart::instance();
    QVERIFY(window);
    // One team window: asked again, for another team, the list gets the open one.
    QCOMPARE(wStart::make(std::make_shared<MannschaftObj>(), *f.db), window);
    QCOMPARE(window->team(), team);
    QCOMPARE(f.dialogs.messages().size(), 1);

    // A team registered meanwhile shows in the team list once the team window closes.
    Statement insert = f.db->prepare("INSERT INTO tMannschaft (Saison, Mannschaft, Liga, lkMannschaft, idSportsystem) "
                                     "VALUES ('2024/25', 'TV Nord', 'Oberliga', '1', 1)");
    QVERIFY(insert.exec());
    QVERIFY(window->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!wStart::exists());
    QCOMPARE(wMain::instance(), list);
    QVERIFY(list->isVisible());
    QCOMPARE(ListRows::rowCount(list->lbMannschaften()), 1);
}

void TestTeamWindowClosing::closedTeamListComesBack()
{
    TeamWindowFixture f;
    wMain::open(*f.db)->openTeamWindow(std::make_shared<MannschaftObj>());
    wStart* window = wStart::instance();
    QVERIFY(window);
    // The team list is closed while the team window stays.
    QVERIFY(wMain::instance()->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!wMain::exists());

    // Closing the team window brings the team list back on the same data file, since the program lives in it.
    QVERIFY(window->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!wStart::exists());
    wMain* list = wMain::instance();
    QVERIFY(list);
    QVERIFY(list->isVisible());
    QCOMPARE(&list->db(), f.db.get());
}

void TestTeamWindowClosing::closeDuringHeaderImport_data()
{
    QTest::addColumn<QString>("fault");
    QTest::newRow("table page slow") << "delay:3000";
    // Waiting out the 30 s time-out would keep the window long after the user closed it.
    QTest::newRow("table page stalls") << "stall";
}

void TestTeamWindowClosing::closeDuringHeaderImport()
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

void TestTeamWindowClosing::closeDuringRun()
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
void TestTeamWindowClosing::closeDuringPdfReading()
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

QTEST_MAIN(TestTeamWindowClosing)
#include "tst_teamwindowclosing.moc"
