// The road a coach takes, through the real windows against the loopback stand-in: paste a team address into the
// team list window, press "Los!", wait for the analysis, close the team window, and find the team listed.
#include "import/RuleSets.h"
#include "support/PortalSim.h"
#include "support/RecordingDialogs.h"
#include "support/TempDataHome.h"
#include "ui/App.h"
#include "ui/teamlist/wMain.h"
#include "ui/teamwindow/wStart.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

class TestJourney : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void registerAnalyseAndList_data();
    void registerAnalyseAndList();
};

void TestJourney::registerAnalyseAndList_data()
{
    QTest::addColumn<int>("portal");
    QTest::newRow("SIS-Handball") << int(PortalSim::Sis);
    QTest::newRow("Handball4All") << int(PortalSim::H4a);
    QTest::newRow("nuLiga") << int(PortalSim::Nuliga);
}

void TestJourney::registerAnalyseAndList()
{
    QFETCH(int, portal);
    TempDataHome home;
    RecordingDialogs dialogs;
    PortalSim sim;
    QVERIFY2(sim.isRunning(), qPrintable(sim.output()));
    RuleSets::resetToBuiltIn();

    auto* app = static_cast<App*>(QCoreApplication::instance());
    QVERIFY(app->Event_Open());
    wMain* list = wMain::instance();
    QVERIFY(QTest::qWaitForWindowExposed(list));

    auto* address = list->findChild<QLineEdit*>("txtURL");
    auto* go = list->findChild<QPushButton*>("pbNeu");
    QVERIFY(address && go);
    QTest::keyClicks(address, sim.demoAddress(PortalSim::Portal(portal)));
    QTest::mouseClick(go, Qt::LeftButton);

    QTRY_VERIFY_WITH_TIMEOUT(wStart::exists(), 10000);
    wStart* team = wStart::instance();
    QTRY_VERIFY_WITH_TIMEOUT(team->windowTitle().startsWith("Kaderblick: "), 60000);
    QVERIFY(team->team());
    const QString name = team->team()->MeineMannschaft;
    QVERIFY(!name.isEmpty());
    QCOMPARE(team->windowTitle(), "Kaderblick: " + name);
    auto* players = team->findChild<QTreeWidget*>("lbErgebnisse");
    QVERIFY(players);
    QVERIFY(players->topLevelItemCount() > 5);
    QVERIFY2(dialogs.messages().isEmpty(), qPrintable(dialogs.messages().join('\n')));
    QVERIFY(QApplication::overrideCursor() == nullptr || QApplication::overrideCursor()->shape() != Qt::WaitCursor);

    team->close();
    QTRY_VERIFY(!wStart::exists());
    QTreeWidget* teams = wMain::instance()->lbMannschaften();
    QStringList listed;
    for (int row = 0; row < teams->topLevelItemCount(); ++row)
        listed.append(teams->topLevelItem(row)->text(1));
    QCOMPARE(listed, QStringList{name});

    QApplication::closeAllWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

int main(int argc, char** argv)
{
    App application(argc, argv);
    TestJourney test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_journey.moc"
