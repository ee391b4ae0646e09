// What one registration asks of the network: the "Los!" click in the team list window, through the real team window
// and its analysis, against the loopback stand-in. Every page is asked for once: the online test, the team page,
// the league table where it is a page of its own (SIS-Handball; the other portals show it on the team page), and
// one report per played game.
#include "core/Database.h"
#include "import/RuleSets.h"
#include "support/FullDisk.h"
#include "support/PortalSim.h"
#include "support/RecordingDialogs.h"
#include "support/Screenshot.h"
#include "support/TempDataHome.h"
#include "support/WhenShown.h"
#include "support/WindowManager.h"
#include "ui/AppCursor.h"
#include "ui/ListRows.h"
#include "ui/QtDialogs.h"
#include "ui/teamlist/wMain.h"
#include "ui/teamwindow/TeamResults.h"
#include "ui/teamwindow/dlgAuswahlMannschaftAll.h"
#include "ui/teamwindow/wStart.h"

#include <QDialog>
#include <QFrame>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScreen>
#include <QSignalSpy>
#include <QTextEdit>
#include <QTreeView>
#include <QWindow>
#include <QtTest>

class TestRegistration : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void eachPageOnce_data();
    void eachPageOnce();
    void newTeamReplacesTheOpenWindow_data();
    void newTeamReplacesTheOpenWindow();
    void storedTeamListedAtOnce_data();
    void storedTeamListedAtOnce();
    void losWhileClubChooserWaits_data();
    void losWhileClubChooserWaits();
    void unstoredRegistrationLeavesNoWindow_data();
    void unstoredRegistrationLeavesNoWindow();
    void cleanup();

private:
    // A fresh data file and the team list window on it, its online part done; nullptr when it did not come up.
    wMain* openList();

    std::unique_ptr<TempDataHome> m_home;
    std::unique_ptr<Database> m_db;
};

namespace {

// Waits for the run of `window` to end (its title then names the team).
bool analysed(wStart* window)
{
    return QTest::qWaitFor([window] { return window->windowTitle().startsWith("Kaderblick: "); }, 60000);
}

// The stand-in's Handball4All team 6 writes its name in the game list otherwise than in the league table ("HC
// Rödermark", "HC 1899 Rödermark"), and its former key (--former-keys) is in no row of the table: its registration
// asks for the own club.
QString askingAddress(const PortalSim& sim)
{
    return sim.demoAddress(PortalSim::H4a).replace("teamID=581000", "teamID=582006");
}

// A click in `widget`, at its centre unless `at` says where, as the window system hands it to the program: a window
// that a modal dialog blocks gets none. On a desktop it is the user's own click, through the X server, where the
// widget shows on top. Whether it was made.
bool clickAsUser(QWidget* widget, QPoint at = {})
{
    if (at.isNull())
        at = widget->rect().center();
    if (WindowManager::running())
        return WindowManager::click(widget, at);
    QWidget* window = widget->window();
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, widget->mapTo(window, at));
    return true;
}

// Runs `act` on the next modal dialog while the calling test function lasts (see whenShown). A dialog that comes only
// after the function has returned, one of a later test that this one's failure left the watch running for, is left
// alone: `act` works on the function's own variables.
class WhileThisTest
{
public:
    explicit WhileThisTest(std::function<void(QDialog*)> act)
    {
        whenShown([alive = m_alive, act = std::move(act)](QDialog* dialog) {
            if (*alive)
                act(dialog);
        });
    }
    ~WhileThisTest() { *m_alive = false; }
    WhileThisTest(const WhileThisTest&) = delete;
    WhileThisTest& operator=(const WhileThisTest&) = delete;

private:
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

// The desktop's dialogs, and what their messages said and about which window.
class SeenDialogs : public QtDialogs
{
public:
    void message(const QString& text, QWidget* owner) override
    {
        texts.append(text);
        owners.append(owner);
        QtDialogs::message(text, owner);
    }

    QStringList texts;
    QList<const QWidget*> owners;
};

// A screenshot's name: `what` and the current row's name in letters, digits and dashes.
QString shotName(const QString& what)
{
    QString row = QString::fromUtf8(QTest::currentDataTag()).toLower();
    row.replace(QRegularExpression("[^a-z0-9]+"), "-");
    return what + '-' + row;
}

// Types `text` over what the field with the keyboard in `window` holds, each key handed to that window as the window
// system hands it on.
void typeInWindow(QWidget* window, const QString& text)
{
    QTest::keyClick(window->windowHandle(), Qt::Key_A, Qt::ControlModifier);
    for (const QChar key : text)
        QTest::keyClick(window->windowHandle(), key.toLatin1());
}

} // namespace

wMain* TestRegistration::openList()
{
    RuleSets::resetToBuiltIn();
    m_db = TempDataHome::makeDataFile();
    if (!m_db)
        return nullptr;
    wMain* list = wMain::open(*m_db);
    QSignalSpy opened(list, &wMain::onlinePartFinished);
    list->Show();
    if (!QTest::qWaitForWindowExposed(list) || (opened.isEmpty() && !opened.wait(15000)))
        return nullptr;
    return list;
}

// Also after a failed row: the windows go before the connection they work on.
void TestRegistration::cleanup()
{
    QApplication::closeAllWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    AppCursor::setStandard();
    m_db.reset();
    m_home.reset();
}

void TestRegistration::eachPageOnce_data()
{
    QTest::addColumn<Portal>("portal");
    QTest::addColumn<QString>("teamPage"); // a part of the team page's address
    QTest::addColumn<int>("tables");       // requests of a separate league-table page
    QTest::addColumn<QString>("report");   // a part of every report's address

    QTest::newRow("SIS-Handball") << PortalSim::Sis << "view=Mannschaft" << 1 << "/game/show/";
    // Without a conversion service the program reads Handball4All's report PDFs itself.
    QTest::newRow("Handball4All") << PortalSim::H4a << "/Spielbetrieb/" << 0 << "/misc/sboPublicReports.php?sGID=";
    QTest::newRow("nuLiga") << PortalSim::Nuliga << "teamPortrait" << 0 << "/pdfparser/parseNuliga.php";
}

void TestRegistration::eachPageOnce()
{
    QFETCH(Portal, portal);
    QFETCH(QString, teamPage);
    QFETCH(int, tables);
    QFETCH(QString, report);
    m_home = std::make_unique<TempDataHome>();
    RecordingDialogs dialogs;
    PortalSim sim;
    QVERIFY2(sim.isRunning(), qPrintable(sim.output()));
    wMain* list = openList();
    QVERIFY(list);
    const qsizetype before = sim.requestLog().size();

    QTest::keyClicks(list->findChild<QLineEdit*>("txtURL"), sim.demoAddress(portal));
    QTest::mouseClick(list->findChild<QPushButton*>("pbNeu"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(wStart::exists(), 10000);
    wStart* window = wStart::instance();
    QTRY_VERIFY_WITH_TIMEOUT(window->windowTitle().startsWith("Kaderblick: "), 60000);
    QVERIFY2(dialogs.messages().isEmpty(), qPrintable(dialogs.messages().join('\n')));

    int onlineTests = 0;
    int teamPages = 0;
    int tablePages = 0;
    QStringList reports;
    QStringList others;
    const QList<PortalSim::Request> log = sim.requestLog();
    for (qsizetype i = before; i < log.size(); ++i) {
        const PortalSim::Request& r = log.at(i);
        if (r.host == "www.example.com")
            ++onlineTests;
        else if (r.pathAndQuery.contains(teamPage))
            ++teamPages;
        else if (r.pathAndQuery.contains("view=Tabelle"))
            ++tablePages;
        else if (r.pathAndQuery.contains(report))
            reports.append(r.pathAndQuery);
        else
            others.append(r.host + r.pathAndQuery);
    }
    QCOMPARE(onlineTests, 1);
    QCOMPARE(teamPages, 1);
    QCOMPARE(tablePages, tables);
    QCOMPARE(others, QStringList());
    // One report per played game, none asked for twice.
    QVERIFY(window->team());
    QVERIFY(window->team()->Spieltag > 0);
    QCOMPARE(reports.size(), window->team()->Spieltag);
    QCOMPARE(reports.size(), QSet<QString>(reports.cbegin(), reports.cend()).size());
}

void TestRegistration::newTeamReplacesTheOpenWindow_data()
{
    QTest::addColumn<QString>("open"); // what the team window shows when the user asks for the Handball4All team
    QTest::addColumn<bool>("byLos");   // asked for by "Los!" with its address, else by a click on its row
    for (const bool byLos : {false, true}) {
        const char* by = byLos ? ", \"Los!\" with its address" : ", a click on its row";
        QTest::addRow("nothing: a registration failed%s", by) << "failed" << byLos;
        QTest::addRow("another team, analysed%s", by) << "analysed" << byLos;
        QTest::addRow("another team, its run going on%s", by) << "running" << byLos;
    }
}

// A team window is open when the user asks for another team, by a click on its row in the team list or by "Los!"
// with its address: the open window goes (a run of its own cancelled and waited for), and the team asked for is shown
// in a window of its own.
void TestRegistration::newTeamReplacesTheOpenWindow()
{
    QFETCH(QString, open);
    QFETCH(bool, byLos);
    m_home = std::make_unique<TempDataHome>();
    RecordingDialogs dialogs;
    // Slow SIS-Handball reports keep its run going while the user clicks.
    PortalSim sim(open == "running" ? QStringList{"--fault", "/game/show/=delay:400"} : QStringList{});
    QVERIFY2(sim.isRunning(), qPrintable(sim.output()));
    wMain* list = openList();
    QVERIFY(list);
    auto* field = list->findChild<QLineEdit*>("txtURL");
    auto* go = list->findChild<QPushButton*>("pbNeu");
    QTreeView* teams = list->lbMannschaften();
    // The user types an address into the field as it is and presses "Los!".
    auto registerTeam = [&](const QString& address) {
        field->clear();
        QTest::keyClicks(field, address);
        QTest::mouseClick(go, Qt::LeftButton);
        return wStart::instance();
    };
    const QString h4a = sim.demoAddress(PortalSim::H4a);

    // For the click, the Handball4All team is registered first and its window closed; the list shows it.
    QString name;
    if (!byLos) {
        wStart* first = registerTeam(h4a);
        QVERIFY(first && analysed(first));
        name = first->team()->MeineMannschaft;
        first->close();
        QTRY_VERIFY(!wStart::exists());
        QTRY_COMPARE(ListRows::rowCount(teams), 1);
        QCOMPARE(ListRows::cellText(teams, 0, 1), name);
    }

    auto storedTeams = [&] {
        Statement query = m_db->prepare("SELECT COUNT(*) FROM `tMannschaft`");
        return query.next() ? query.integer(0) : -1;
    };
    const qint64 stored = storedTeams();

    // Then a team window is open with nothing, or with another team.
    QPointer<wStart> before;
    if (open == "failed") {
        QString unknown = sim.demoAddress(PortalSim::Sis);
        unknown.replace("Liga=0", "Liga=9");
        before = registerTeam(unknown);
        QVERIFY(before);
        QTRY_COMPARE(dialogs.messages(), QStringList{"FEHLER: Konnte Mannschaften nicht ermitteln!"});
        // Nothing of a failed registration is stored, and its address stays for the user to mend.
        QCOMPARE(storedTeams(), stored);
        QCOMPARE(field->text(), unknown);
    } else {
        before = registerTeam(sim.demoAddress(PortalSim::Sis));
        QVERIFY(before);
        if (open == "analysed")
            QVERIFY(analysed(before));
        else
            QTRY_VERIFY(before->isAnalysing());
    }

    // The user asks for the Handball4All team.
    if (byLos) {
        registerTeam(h4a);
        // The open window is gone by the time the new one opens.
        QVERIFY(before.isNull());
    } else {
        int row = -1;
        for (int i = 0; i < ListRows::rowCount(teams); ++i)
            row = ListRows::cellText(teams, i, 1) == name ? i : row;
        QVERIFY(row >= 0);
        QTest::mouseClick(teams->viewport(), Qt::LeftButton, {},
                          teams->visualRect(teams->model()->index(row, 1)).center());
    }
    QTRY_VERIFY(wStart::exists() && wStart::instance() != before.data());
    wStart* shown = wStart::instance();
    QVERIFY(analysed(shown));
    if (byLos)
        QCOMPARE(shown->team()->lkFull, h4a);
    else
        QCOMPARE(shown->team()->MeineMannschaft, name);
    QVERIFY(before.isNull() || !before->isVisible());
    QTRY_VERIFY(before.isNull());
    // Nothing of the failed registration or the cancelled run is left in the list.
    QCOMPARE(ListRows::rowCount(teams), open == "failed" ? 1 : 2);
    QCOMPARE(dialogs.messages().size(), open == "failed" ? 1 : 0);
    if (byLos)
        QCOMPARE(field->text(), QString());
}

void TestRegistration::storedTeamListedAtOnce_data()
{
    QTest::addColumn<bool>("stored"); // whether the registration gets as far as storing its team
    QTest::newRow("registration stores the team") << true;
    QTest::newRow("registration fails") << false;
}

// A registered team is in the team list as soon as it is stored, while its window is still open and its run goes on,
// and its address leaves the field then. A registration that fails leaves the address for another try, also once
// its window is closed.
void TestRegistration::storedTeamListedAtOnce()
{
    QFETCH(bool, stored);
    m_home = std::make_unique<TempDataHome>();
    RecordingDialogs dialogs;
    // Slow reports keep the run going while the list is looked at.
    PortalSim sim({"--fault", "/game/show/=delay:400"});
    QVERIFY2(sim.isRunning(), qPrintable(sim.output()));
    wMain* list = openList();
    QVERIFY(list);
    QString address = sim.demoAddress(PortalSim::Sis);
    if (!stored)
        address.replace("Liga=0", "Liga=9");
    auto* field = list->findChild<QLineEdit*>("txtURL");
    QTest::keyClicks(field, address);
    QTest::mouseClick(list->findChild<QPushButton*>("pbNeu"), Qt::LeftButton);
    QTRY_VERIFY(wStart::exists());
    const QPointer<wStart> window = wStart::instance();
    QTreeView* teams = list->lbMannschaften();

    if (stored) {
        QTRY_COMPARE(ListRows::rowCount(teams), 1);
        QVERIFY(window && window->isVisible() && window->isAnalysing());
        QCOMPARE(ListRows::cellText(teams, 0, 1), window->team()->MeineMannschaft);
        QCOMPARE(ListRows::rowTag(teams, 0), window->team()->idMeineMannschaft);
        QCOMPARE(field->text(), QString());
        QVERIFY(dialogs.messages().isEmpty());
        return;
    }
    QCOMPARE(dialogs.messages(), QStringList{"FEHLER: Konnte Mannschaften nicht ermitteln!"});
    QCOMPARE(ListRows::rowCount(teams), 0);
    QCOMPARE(field->text(), address);
    QVERIFY(window->close());
    QTRY_VERIFY(window.isNull());
    QCOMPARE(field->text(), address);
    QCOMPARE(ListRows::rowCount(teams), 0);
}

void TestRegistration::losWhileClubChooserWaits_data()
{
    QTest::addColumn<QString>("typed"); // what the user types into the address field while the chooser is up
    QTest::addColumn<QString>("then");  // and then: "answer" the chooser, press "Los!", "click" a listed team
    QTest::addColumn<bool>("replaced"); // the team the user asked for meanwhile is shown in place of the one that asked
    QTest::addColumn<QString>("field"); // what the address field holds at the end: "", "typed" or "asking"

    const QString unknown = "https://example.com/team";
    QTest::newRow("chooser answered") << ""
                                      << "answer" << false << "";
    QTest::newRow("another address typed, chooser answered") << "sis"
                                                             << "answer" << false << "typed";
    QTest::newRow("\"Los!\" with another team's address") << "sis"
                                                          << "los" << true << "";
    QTest::newRow("\"Los!\" with an address of no portal") << unknown << "los" << false << "typed";
    QTest::newRow("a click on a listed team") << ""
                                              << "click" << true << "asking";
}

// A registration asks for the own club, and while its chooser "Bitte Verein auswählen" is up the user goes on in the
// team list. "Los!" with another team's address, or a click on a listed team, does what it does with any team window
// open: the registration that asked is given up (its chooser closes, nothing of it is stored) and the team asked for
// is shown and analysed. Otherwise the chooser stays, and once it is answered the chosen team is registered and
// analysed. What the user typed stays in the field until a registration of it succeeds.
void TestRegistration::losWhileClubChooserWaits()
{
    QFETCH(QString, typed);
    QFETCH(QString, then);
    QFETCH(bool, replaced);
    QFETCH(QString, field);
    m_home = std::make_unique<TempDataHome>();
    RecordingDialogs dialogs;
    DialogWatch watch;
    PortalSim sim({"--former-keys"});
    QVERIFY2(sim.isRunning(), qPrintable(sim.output()));
    wMain* list = openList();
    QVERIFY(list);
    QLineEdit* address = list->txtURL();
    QTreeView* teams = list->lbMannschaften();
    const QString asking = askingAddress(sim);
    if (typed == "sis")
        typed = sim.demoAddress(PortalSim::Sis);

    // For the click, a team is listed already: registered, its window closed.
    QString listed;
    if (then == "click") {
        QTest::keyClicks(address, sim.demoAddress(PortalSim::Sis));
        QTest::mouseClick(list->pbNeu(), Qt::LeftButton);
        QTRY_VERIFY(wStart::exists());
        QVERIFY(analysed(wStart::instance()));
        listed = wStart::instance()->team()->MeineMannschaft;
        QVERIFY(wStart::instance()->close());
        QTRY_VERIFY(!wStart::exists());
        QCOMPARE(ListRows::rowCount(teams), 1);
    }

    QString chooserTitle;
    QPointer<wStart> askingWindow;
    bool typedInField = true;
    bool acted = true;
    bool chooserStayed = false;
    bool answeredChooser = true;
    const WhileThisTest answer([&](QDialog* chooser) {
        chooserTitle = chooser->windowTitle();
        askingWindow = wStart::instance();
        const QPointer<QDialog> up(chooser);
        // The user acts once the chooser stands on the screen with the keyboard: a window manager that gives it the
        // keyboard later would take it from the team list again.
        if (WindowManager::running())
            (void)QTest::qWaitFor(
                [chooser] { return WindowManager::isFramed(chooser) && QApplication::activeWindow() == chooser; });
        // On a desktop the team window may stand over the team list: the user brings the list to the front from
        // the taskbar.
        if (!typed.isEmpty() || then != "answer")
            WindowManager::activateFromTaskbar(list);
        if (!typed.isEmpty()) {
            typedInField = clickAsUser(address) && QTest::qWaitFor([list, address] {
                               return list->focusWidget() == address &&
                                      (!WindowManager::running() || QApplication::activeWindow() == list);
                           });
            typeInWindow(list, typed);
            saveScreenshot(QGuiApplication::primaryScreen()->grabWindow(0), shotName("chooser-waits-typed"));
        }
        // Through the X server a click comes some time later; it has done its work once the list has taken it.
        if (then == "los") {
            QSignalSpy pressed(list->pbNeu(), &QPushButton::clicked);
            acted = clickAsUser(list->pbNeu()) && QTest::qWaitFor([&pressed] { return !pressed.isEmpty(); });
        } else if (then == "click") {
            QSignalSpy chosen(teams->selectionModel(), &QItemSelectionModel::selectionChanged);
            acted = clickAsUser(teams->viewport(), teams->visualRect(teams->model()->index(0, 1)).center()) &&
                    QTest::qWaitFor([&chosen] { return !chosen.isEmpty(); });
        }
        chooserStayed = up && up->isVisible();
        if (!chooserStayed)
            return;
        // The user names his club: the row of the league table that is his team. On a desktop he brings the team
        // window with its chooser to the front again first, as the team list stands over it.
        auto* clubs = chooser->findChild<QListWidget*>("lbVerein");
        const QList<QListWidgetItem*> own = clubs->findItems("Rödermark", Qt::MatchContains);
        if (own.size() == 1)
            clubs->setCurrentItem(own.first());
        if (askingWindow && (!typed.isEmpty() || then != "answer"))
            WindowManager::activateFromTaskbar(askingWindow);
        answeredChooser = clickAsUser(chooser->findChild<QPushButton*>("pbOK")) &&
                          QTest::qWaitFor([up] { return !up || !up->isVisible(); });
        // A chooser that the click did not reach closes all the same, so the test fails instead of waiting in it.
        if (up && up->isVisible())
            static_cast<dlgAuswahlMannschaftAll*>(chooser)->giveUp();
    });
    address->clear();
    QTest::keyClicks(address, asking);
    QTest::mouseClick(list->pbNeu(), Qt::LeftButton);

    QCOMPARE(chooserTitle, QString("Bitte Verein auswählen"));
    QVERIFY(typedInField);
    QVERIFY(acted);
    QVERIFY(answeredChooser);
    QVERIFY(askingWindow || replaced);
    QCOMPARE(chooserStayed, !replaced);
    if (replaced)
        QTRY_VERIFY_WITH_TIMEOUT(wStart::exists() && wStart::instance() != askingWindow.data(), 10000);
    QTRY_VERIFY(wStart::exists());
    wStart* shown = wStart::instance();
    QVERIFY(analysed(shown));
    QVERIFY2(watch.closed().isEmpty(), qPrintable(watch.closed().join('\n')));
    if (then == "click")
        QCOMPARE(shown->team()->MeineMannschaft, listed);
    else
        QCOMPARE(shown->team()->lkFull, replaced ? typed : asking);
    // Analysed as after any registration: its games are read and its results shown.
    QVERIFY(!shown->results().arrSpiele().isEmpty());
    QTRY_VERIFY(shown->findChild<QFrame*>("rect")->isVisible());
    QCOMPARE(dialogs.messages(), QStringList());
    QStringList asked;
    for (const RecordingDialogs::Question& question : dialogs.questions())
        asked.append(question.text);
    QCOMPARE(asked, typed.startsWith("https://example.com") ? QStringList{"Das Sportsystem wurde nicht erkannt!"}
                                                            : QStringList());
    // The team list shows the team shown, and nothing of a registration given up is stored.
    QCOMPARE(ListRows::rowCount(teams), 1);
    QCOMPARE(ListRows::rowTag(teams, 0), shown->team()->idMeineMannschaft);
    Statement h4aRows = m_db->prepare("SELECT COUNT(*) FROM `tMannschaft` WHERE `idSportsystem`=2");
    QVERIFY(h4aRows.next());
    QCOMPARE(h4aRows.integer(0) > 0, !replaced);
    QCOMPARE(address->text(), field == "typed" ? typed : field == "asking" ? asking : QString());
    QTRY_VERIFY(askingWindow.isNull() || askingWindow == shown);
    if (WindowManager::running())
        QTRY_VERIFY(WindowManager::isAbove(shown, list));
    saveScreenshot(shown, shotName("chooser-waits-end"));
}

void TestRegistration::unstoredRegistrationLeavesNoWindow_data()
{
    QTest::addColumn<bool>("fullDisk"); // the data file's disk is full, else the database refuses a later team's row
    QTest::addColumn<QString>("message");
    // A write past the file size limit that stands in for the full disk: said in the user's words, not the database's
    // ("disk I/O error").
    QTest::newRow("the disk is full") << true << "Datenbankfehler: Der Datenträger ist voll.";
    // The database refuses the last of the league's ten teams, after the own team's row has gone in.
    QTest::newRow("a later team's row refused")
        << false << "Datenbankfehler: Die Datenbank hat die Änderung abgelehnt (kein Platz).";
}

// A registration whose league cannot be stored leaves nothing behind: no window with the rows of a team that is not
// there, no row of the league's teams or of the own team's standing, the team list as it was and the address in its
// field for another try. Its message is said once, over the team list, with the team window already gone.
void TestRegistration::unstoredRegistrationLeavesNoWindow()
{
    QFETCH(bool, fullDisk);
    QFETCH(QString, message);
    m_home = std::make_unique<TempDataHome>();
    RecordingDialogs dialogs;
    PortalSim sim;
    QVERIFY2(sim.isRunning(), qPrintable(sim.output()));
    wMain* list = openList();
    QVERIFY(list);
    if (!fullDisk)
        QVERIFY(m_db->exec("CREATE TRIGGER late BEFORE INSERT ON tMannschaft WHEN (SELECT COUNT(*) FROM tMannschaft) "
                           ">= 9 BEGIN SELECT RAISE(ABORT, 'kein Platz'); END"));
    SeenDialogs desktop;
    Dialogs::setHandler(&desktop);
    const auto restore = qScopeGuard([&dialogs] { Dialogs::setHandler(&dialogs); });
    const QString address = sim.demoAddress(PortalSim::Sis);
    QTest::keyClicks(list->txtURL(), address);

    // What the user sees while the message is up.
    QString said;
    const QWidget* owner = nullptr;
    bool teamWindowShown = true;
    bool overTheList = false;
    bool centred = false;
    QPixmap seen;
    const WhileThisTest answer([&](QDialog* dialog) {
        if (auto* text = dialog->findChild<QTextEdit*>("message"))
            said = text->toPlainText();
        owner = dialog->parentWidget();
        const wStart* window = wStart::instance();
        teamWindowShown = window && (window->isVisible() || WindowManager::isMapped(window));
        overTheList = !WindowManager::running() ||
                      QTest::qWaitFor([dialog, list] { return WindowManager::isAbove(dialog, list); });
        centred = settlesCentredOn(dialog, list->frameGeometry().center());
        (void)QTest::qWaitForWindowExposed(dialog);
        seen = QGuiApplication::primaryScreen()->grabWindow(0);
        QTest::keyClick(dialog, Qt::Key_Return);
    });
    std::optional<FullDisk> full;
    if (fullDisk) {
        full.emplace();
        QVERIFY(full->isActive());
    }
    QTest::mouseClick(list->pbNeu(), Qt::LeftButton);
    full.reset();
    saveScreenshot(seen, shotName("unstored-registration"));

    QCOMPARE(desktop.texts, QStringList{message});
    QCOMPARE(said, message);
    QCOMPARE(desktop.owners, QList<const QWidget*>{list});
    QCOMPARE(owner, list);
    QVERIFY(!teamWindowShown);
    QVERIFY(overTheList);
    QVERIFY(centred);
    QTRY_VERIFY(!wStart::exists());
    QVERIFY(!AppCursor::isWait());
    QCOMPARE(ListRows::rowCount(list->lbMannschaften()), 0);
    QCOMPARE(list->txtURL()->text(), address);
    for (const char* table : {"tMannschaft", "rMannschaftSpieltag"}) {
        Statement count = m_db->prepare(QString("SELECT COUNT(*) FROM `%1`").arg(QString::fromLatin1(table)));
        QVERIFY(count.next());
        QCOMPARE(count.integer(0), 0);
    }
    QCOMPARE(dialogs.messages(), QStringList());
}

QTEST_MAIN(TestRegistration)
#include "tst_registration.moc"
