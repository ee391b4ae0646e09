// The road a coach takes, through the real windows against the loopback stand-in: paste a team address into the
// team list window, press "Los!", wait for the analysis, close the team window, and find the team listed.
#include "import/RuleSets.h"
#include "support/PortalSim.h"
#include "support/RecordingDialogs.h"
#include "support/TempDataHome.h"
#include "ui/App.h"
#include "ui/ListRows.h"
#include "ui/teamlist/wMain.h"
#include "ui/teamwindow/wStart.h"

#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTreeView>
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
    QTest::addColumn<Portal>("portal");
    QTest::addColumn<QStringList>("simArgs");
    QTest::addColumn<QString>("teamName");
    QTest::addColumn<QStringList>("namesakes"); // two players of the team whose names differ only in an umlaut

    const QStringList sisPair = {"MÖLLER, MORITZ", "MÜLLER, MORITZ"}; // the live ticker writes capitals
    const QStringList pair = {"Möller, Moritz", "Müller, Moritz"};
    QTest::newRow("SIS-Handball") << PortalSim::Sis << QStringList() << "SG Neuötting" << sisPair;
    QTest::newRow("Handball4All") << PortalSim::H4a << QStringList() << "DJK Schönau" << pair;
    QTest::newRow("nuLiga") << PortalSim::Nuliga << QStringList() << "SG Usedom" << pair;
    // Pages in Windows-1252 with the charset in the header: read as UTF-8, every umlaut would become U+FFFD and the
    // two namesakes one person.
    QTest::newRow("SIS-Handball in Windows-1252")
        << PortalSim::Sis << QStringList{"--windows-1252", "sis"} << "SG Neuötting" << sisPair;
    QTest::newRow("Handball4All team page in Windows-1252")
        << PortalSim::H4a << QStringList{"--windows-1252", "h4a"} << "DJK Schönau" << pair;
    QTest::newRow("nuLiga team page in Windows-1252")
        << PortalSim::Nuliga << QStringList{"--windows-1252", "nuliga"} << "SG Usedom" << pair;
}

void TestJourney::registerAnalyseAndList()
{
    QFETCH(Portal, portal);
    QFETCH(QStringList, simArgs);
    QFETCH(QString, teamName);
    QFETCH(QStringList, namesakes);
    TempDataHome home;
    RecordingDialogs dialogs;
    PortalSim sim(simArgs);
    QVERIFY2(sim.isRunning(), qPrintable(sim.output()));
    // Every window of this row goes before its data folder and stand-in do, also when the row fails half-way: the
    // next row opens another data file, which a team window left open would outlive.
    const auto closeWindows = qScopeGuard([] {
        QApplication::closeAllWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    });
    RuleSets::resetToBuiltIn();

    auto* app = static_cast<App*>(QCoreApplication::instance());
    QVERIFY(app->Event_Open());
    wMain* list = wMain::instance();
    QVERIFY(QTest::qWaitForWindowExposed(list));

    auto* address = list->findChild<QLineEdit*>("txtURL");
    auto* go = list->findChild<QPushButton*>("pbNeu");
    QVERIFY(address && go);
    QTest::keyClicks(address, sim.demoAddress(portal));
    QTest::mouseClick(go, Qt::LeftButton);

    QTRY_VERIFY_WITH_TIMEOUT(wStart::exists(), 10000);
    wStart* team = wStart::instance();
    QTRY_VERIFY_WITH_TIMEOUT(team->windowTitle().startsWith("Kaderblick: "), 60000);
    QVERIFY(team->team());
    const QString name = team->team()->MeineMannschaft;
    QCOMPARE(name, teamName);
    QCOMPARE(team->windowTitle(), "Kaderblick: " + name);
    auto* players = team->findChild<QTreeView*>("lbErgebnisse");
    QVERIFY(players);
    QVERIFY(ListRows::rowCount(players) > 5);
    QStringList found;
    for (int row = 0; row < ListRows::rowCount(players); ++row) {
        if (namesakes.contains(ListRows::cellText(players, row, 1)))
            found.append(ListRows::cellText(players, row, 1));
    }
    found.sort();
    QCOMPARE(found, namesakes);
    QVERIFY2(dialogs.messages().isEmpty(), qPrintable(dialogs.messages().join('\n')));
    QVERIFY(QApplication::overrideCursor() == nullptr || QApplication::overrideCursor()->shape() != Qt::WaitCursor);

    team->close();
    QTRY_VERIFY(!wStart::exists());
    QTreeView* teams = wMain::instance()->lbMannschaften();
    QStringList listed;
    for (int row = 0; row < ListRows::rowCount(teams); ++row)
        listed.append(ListRows::cellText(teams, row, 1));
    QCOMPARE(listed, QStringList{name});
}

int main(int argc, char** argv)
{
    App application(argc, argv);
    TestJourney test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_journey.moc"
