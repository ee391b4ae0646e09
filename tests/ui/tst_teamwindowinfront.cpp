// The team window in front of the team list on a desktop (under a window manager): a message about the team stands
// over the team window while it is up, and once answered the team stays in front of the team list.
#include "support/PortalSim.h"
#include "support/Screenshot.h"
#include "support/StubHttpServer.h"
#include "support/TeamWindowFixture.h"
#include "support/WhenShown.h"
#include "support/WindowManager.h"
#include "ui/ListRows.h"
#include "ui/QtDialogs.h"
#include "ui/teamlist/wMain.h"
#include "ui/teamwindow/wStart.h"

#include <QApplication>
#include <QDialog>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTextEdit>
#include <QTreeView>
#include <QtTest>

namespace {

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

class TestTeamWindowInFront : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void noticeLeavesTheTeamInFront();
    void offlineMessageLeavesTheTeamInFront();
};

void TestTeamWindowInFront::noticeLeavesTheTeamInFront()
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
    // Should another message come instead (the online test behind "Los!" answering "offline" on a loaded machine),
    // the failure names it.
    QTRY_VERIFY2_WITH_TIMEOUT(notice.text.startsWith("Die Spielberichte dieser Spiele konnten nicht gelesen werden."),
                              qPrintable("the message shown: \"" + notice.text + "\""), 30000);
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
void TestTeamWindowInFront::offlineMessageLeavesTheTeamInFront()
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

QTEST_MAIN(TestTeamWindowInFront)
#include "tst_teamwindowinfront.moc"
