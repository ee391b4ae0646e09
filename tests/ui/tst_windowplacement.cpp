// Where the windows open: the player window beside the window the user called it from, the guide over it, the team
// window and the team list whole on the screen. The rules on frames alone, and the real windows on the screen the test
// runs on (KB_TEST_SCREEN: CTest runs this test on a desktop of 1920 x 1080 pixels and again on 1300 x 1000 and on the
// laptop screens 1366 x 768, 1280 x 800 and 1024 x 768, headless and under openbox).
#include "DesktopScreen.h"
#include "core/Database.h"
#include "import/RuleSets.h"
#include "support/AnalysisFixture.h"
#include "support/ChartBars.h"
#include "support/DoubleClickInterval.h"
#include "support/PortalSim.h"
#include "support/RecordingDialogs.h"
#include "support/Screenshot.h"
#include "support/TempDataHome.h"
#include "support/WindowManager.h"
#include "ui/App.h"
#include "ui/ListRows.h"
#include "ui/QtDialogs.h"
#include "ui/WindowPlacement.h"
#include "ui/dossier/dlgTextanalyse.h"
#include "ui/guide/dlgBedienung.h"
#include "ui/heatmap/dlgHeatMap.h"
#include "ui/heatmap/dlgHeatMapSpieler.h"
#include "ui/player/dlgSpieler.h"
#include "ui/teamlist/RegisteredTeams.h"
#include "ui/teamlist/wMain.h"
#include "ui/teamwindow/TeamResults.h"
#include "ui/teamwindow/WinLossChart.h"
#include "ui/teamwindow/wStart.h"

#include <QAction>
#include <QCursor>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegion>
#include <QScreen>
#include <QScrollBar>
#include <QTextEdit>
#include <QTreeView>
#include <QtTest>

namespace {

// The player window's frame under openbox: its content, the menu bar and the desktop's frame.
constexpr QSize kPlayerFrame{603, 640};
// The team window's, at its own size.
constexpr QSize kTeamFrame{1080, 844};

QString describe(const QRect& r)
{
    return QString("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

QRect freeArea()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

QRect globalRect(const QWidget* widget)
{
    return QRect(widget->mapToGlobal(QPoint()), widget->size());
}

// A click as the user makes it: through the window manager where one runs, else straight to the widget.
void click(QWidget* widget, QPoint at = {})
{
    if (at.isNull())
        at = widget->rect().center();
    if (WindowManager::running()) {
        QVERIFY(WindowManager::click(widget, at));
        return;
    }
    // The pointer goes where the click is, as the hand takes it there: a window that opens now stands clear of it.
    QCursor::setPos(widget->mapToGlobal(at));
    QTest::mouseClick(widget, Qt::LeftButton, {}, at);
}

// Whether a window of frame size `size` finds room on the free area `area` beside `rect`: on one of its sides, clear
// of all of it.
bool roomBeside(const QRect& rect, const QSize& size, const QRect& area)
{
    return rect.left() - area.left() >= size.width() || area.right() - rect.right() >= size.width() ||
           rect.top() - area.top() >= size.height() || area.bottom() - rect.bottom() >= size.height();
}

// The keys the program has been given, by its windows, as the window system hands them over.
class KeysGiven : public QObject
{
public:
    KeysGiven() { qApp->installEventFilter(this); }
    int count() const { return m_count; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyRelease && watched->isWindowType())
            ++m_count;
        return false;
    }

private:
    int m_count = 0;
};

// The window has been placed and, with a window manager, framed.
bool settled(const QWidget* window)
{
    return QTest::qWaitFor([window] { return WindowManager::isFramed(window); });
}

// The frame of a window that has just opened, once it stands on the free area of the screen: placed again, when need
// be, after the desktop has framed it. Its frame where it stands when it does not get there.
QRect frameOnScreen(const QWidget* window)
{
    (void)QTest::qWaitFor([window] { return freeArea().contains(window->frameGeometry()); });
    return window->frameGeometry();
}

// What the screen shows, with a window manager every window as it stacks them, else the window.
void saveScreen(QWidget* window, const QString& name)
{
    if (WindowManager::running()) {
        // A window just raised shows what stood there until it has drawn itself again.
        for (QWidget* shown : QApplication::topLevelWidgets()) {
            if (shown->isVisible())
                shown->repaint();
        }
        saveScreenshot(QGuiApplication::primaryScreen()->grabWindow(0), name);
    } else
        saveScreenshot(window, name);
}

// The first click of a double-click on `widget` at `at`, as the user makes it: through the window manager where one
// runs, else through the window system to the widget's window, with the time the window system gives it. Whether it
// was made.
bool firstClick(QWidget* widget, QPoint at)
{
    if (WindowManager::running())
        return WindowManager::click(widget, at);
    QCursor::setPos(widget->mapToGlobal(at));
    QWindow* window = widget->window()->windowHandle();
    const QPoint inWindow = widget->mapTo(widget->window(), at);
    QTest::mousePress(window, Qt::LeftButton, {}, inWindow);
    QTest::mouseRelease(window, Qt::LeftButton, {}, inWindow);
    return true;
}

// The second click of that double-click, where the pointer stands, at `pointer`: on whatever window stands there by
// then, without a window manager the window `opened` (which the first click opened) where it covers the point, else
// `clicked` (the window of the first click). The test's clock puts it half a second after the first.
bool secondClick(QWidget* clicked, QWidget* opened, QPoint pointer)
{
    if (WindowManager::running())
        return WindowManager::clickAgain();
    QWidget* window = opened->frameGeometry().contains(pointer) ? opened : clicked->window();
    const QPoint inWindow = window->mapFromGlobal(pointer);
    QTest::mousePress(window->windowHandle(), Qt::LeftButton, {}, inWindow);
    QTest::mouseRelease(window->windowHandle(), Qt::LeftButton, {}, inWindow);
    return true;
}

// A key typed right after: through the X server where a window manager runs (xdotool's name `name`), else through
// the window system to the window that has the keyboard.
bool typeKey(const QString& name, Qt::Key key)
{
    if (WindowManager::running())
        return WindowManager::key(name);
    QWindow* window = QGuiApplication::focusWindow();
    if (!window)
        return false;
    QTest::keyClick(window, key);
    return true;
}

} // namespace

class TestWindowPlacement : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void beside_data();
    void beside();
    void over_data();
    void over();
    void playerWindowBesideTheTeamWindow();
    void playerWindowBesideThePlayersSheet();
    void doubleClickOnAPlayerLeavesHisRemark();
    void doubleClickOnATeamOpensItAlone_data();
    void doubleClickOnATeamOpensItAlone();
    void doubleClickInThePlayersSheetShowsThePlayerInFront();
    void guideOverTheWindowCalledFrom_data();
    void guideOverTheWindowCalledFrom();
    void teamListStandsWholeOnTheScreen();
    void overOnSmallScreen_data();
    void overOnSmallScreen();
    void teamWindowStandsWholeOnTheScreen();

private:
    // The team window of the fixture team, opened from the team list as the user opens it, its run ended.
    wStart* openTeam();
    // A click on the player list's row `row`: the player window once it stands on the screen.
    dlgSpieler* choosePlayer(wStart* team, int row);
    // Every player of the team window gets a remark of his own: the remarks stored, by player.
    QMap<qint64, QString> giveRemarks(wStart* team);
    // The remarks the file holds, by player.
    QMap<qint64, QString> storedRemarks(Database& db);

    std::unique_ptr<TempDataHome> m_home;
    std::unique_ptr<RecordingDialogs> m_dialogs;
    std::unique_ptr<PortalSim> m_sim;
    // The program's own notion of the window the user acted in, which the placement asks.
    std::unique_ptr<QtDialogs> m_actedIn;
};

void TestWindowPlacement::init()
{
    m_home = std::make_unique<TempDataHome>();
    m_dialogs = std::make_unique<RecordingDialogs>();
    m_actedIn = std::make_unique<QtDialogs>();
    m_sim = std::make_unique<PortalSim>(QStringList{"--fixture"});
    QVERIFY2(m_sim->isRunning(), qPrintable(m_sim->output()));
    RuleSets::resetToBuiltIn();
}

void TestWindowPlacement::cleanup()
{
    QApplication::closeAllWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_sim.reset();
    m_actedIn.reset();
    m_dialogs.reset();
    m_home.reset();
}

void TestWindowPlacement::beside_data()
{
    QTest::addColumn<QRect>("caller");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<QList<QRect>>("buttons");
    QTest::addColumn<QRect>("placed");
    QTest::addColumn<QList<QRect>>("clicked"); // the clicked row, then the pointer

    const QRect desktop(0, 0, 1920, 1080);
    // The players sheet of the heat map, and a team window with its buttons "Heat-Map" and "Analyse".
    const QSize sheet(302, 280);
    auto teamAt = [](QPoint at) { return QRect(at, QSize(1080, 840)); };
    auto buttonsOf = [](const QRect& team) {
        return QList<QRect>{QRect(team.topLeft() + QPoint(456, 171), QSize(110, 20)),
                            QRect(team.topLeft() + QPoint(578, 171), QSize(110, 20))};
    };

    QTest::newRow("room on the right") << QRect(QPoint(800, 400), sheet) << kPlayerFrame << desktop << QList<QRect>()
                                       << QRect(QPoint(1102, 400), kPlayerFrame) << QList<QRect>();
    QTest::newRow("room on the left only") << QRect(QPoint(1500, 400), sheet) << kPlayerFrame << desktop
                                           << QList<QRect>() << QRect(QPoint(897, 400), kPlayerFrame) << QList<QRect>();
    // Along the side as far as the screen allows.
    QTest::newRow("room on the right, near the bottom")
        << QRect(QPoint(800, 700), sheet) << kPlayerFrame << desktop << QList<QRect>()
        << QRect(QPoint(1102, 440), kPlayerFrame) << QList<QRect>();
    QTest::newRow("room below only") << QRect(0, 0, 1920, 400) << kPlayerFrame << desktop << QList<QRect>()
                                     << QRect(QPoint(0, 400), kPlayerFrame) << QList<QRect>();
    QTest::newRow("room above only") << QRect(0, 700, 1920, 380) << kPlayerFrame << desktop << QList<QRect>()
                                     << QRect(QPoint(0, 60), kPlayerFrame) << QList<QRect>();

    // No room beside a team window: where it covers least, clear of the buttons a click is meant for, low enough
    // to leave its headings in view, on the right where both sides cover nearly as much.
    const QRect wide = teamAt({420, 120});
    QTest::newRow("team window on a 1920 x 1080 desktop") << wide << kPlayerFrame << desktop << buttonsOf(wide)
                                                          << QRect(QPoint(1317, 440), kPlayerFrame) << QList<QRect>();
    const QRect middle = teamAt({111, 91});
    QTest::newRow("team window on a 1300 x 1000 desktop")
        << middle << kPlayerFrame << QRect(0, 0, 1300, 1000) << buttonsOf(middle)
        << QRect(QPoint(697, 360), kPlayerFrame) << QList<QRect>();
    // The team window is larger than the screen, and no place clears both buttons: the one that covers least of
    // them, leaving the right part of "Analyse" to click.
    const QRect large = teamAt({0, 0});
    QTest::newRow("team window on a 1024 x 768 desktop")
        << large << kPlayerFrame << QRect(0, 0, 1024, 768) << buttonsOf(large) << QRect(QPoint(0, 128), kPlayerFrame)
        << QList<QRect>();
    // A small window in the middle of a smaller screen: nearly as much of it covered on either side and at any
    // height, the right side and low.
    QTest::newRow("players sheet on a 1300 x 1000 desktop")
        << QRect(QPoint(499, 372), sheet) << kPlayerFrame << QRect(0, 0, 1300, 1000) << QList<QRect>()
        << QRect(QPoint(697, 360), kPlayerFrame) << QList<QRect>();
    // A small window in the middle of a small screen: the side that covers clearly less of it.
    QTest::newRow("players sheet on a 1024 x 768 desktop")
        << QRect(QPoint(390, 283), sheet) << kPlayerFrame << QRect(0, 0, 1024, 768) << QList<QRect>()
        << QRect(QPoint(0, 128), kPlayerFrame) << QList<QRect>();
    // On a screen whose free area does not start at its corner (a panel at the top).
    QTest::newRow("below a panel") << QRect(QPoint(390, 300), sheet) << kPlayerFrame << QRect(0, 30, 1024, 738)
                                   << QList<QRect>() << QRect(QPoint(0, 128), kPlayerFrame) << QList<QRect>();

    // A click on a row of the team window's player list opens the player window: clear of the row where the screen
    // has room above or below it, else clear of the pointer, whose second click of a double-click is still to come
    // (to the right of a click on the name, to the left of one on the right), covering what it must of the buttons.
    const QRect laptop = teamAt({0, 0}).intersected(QRect(0, 0, 1366, 768));
    const auto clickedAt = [](const QRect& team, int y, int x) {
        return QList<QRect>{QRect(team.left() + 21, y, team.width() - 42, 22), QRect(x, y + 11, 1, 1)};
    };
    QTest::newRow("1366 x 768, a row clicked on the name")
        << laptop << kPlayerFrame << QRect(0, 0, 1366, 768) << buttonsOf(laptop)
        << QRect(QPoint(763, 128), kPlayerFrame) << clickedAt(laptop, 400, 150);
    QTest::newRow("1366 x 768, a row clicked on the right")
        << laptop << kPlayerFrame << QRect(0, 0, 1366, 768) << buttonsOf(laptop)
        << QRect(QPoint(597, 128), kPlayerFrame) << clickedAt(laptop, 400, 1200);
    QTest::newRow("1920 x 1080, a low row") << wide << kPlayerFrame << desktop << buttonsOf(wide)
                                            << QRect(QPoint(0, 160), kPlayerFrame) << clickedAt(wide, 800, 500);
    QTest::newRow("1920 x 1080, a middle row") << wide << kPlayerFrame << desktop << buttonsOf(wide)
                                               << QRect(QPoint(1317, 440), kPlayerFrame) << clickedAt(wide, 600, 500);
    // No place clears the pointer in the middle of a small screen: the window stands where it did without it.
    QTest::newRow("1024 x 768, a row clicked in the middle")
        << large << kPlayerFrame << QRect(0, 0, 1024, 768) << buttonsOf(large) << QRect(QPoint(0, 128), kPlayerFrame)
        << clickedAt(large.intersected(QRect(0, 0, 1024, 768)), 400, 500);
}

void TestWindowPlacement::beside()
{
    QFETCH(QRect, caller);
    QFETCH(QSize, size);
    QFETCH(QRect, screen);
    QFETCH(QList<QRect>, buttons);
    QFETCH(QRect, placed);
    QFETCH(QList<QRect>, clicked);
    const QRect frame = WindowPlacement::beside(caller, size, screen, buttons, clicked);
    QVERIFY2(frame == placed, qPrintable(describe(frame)));
    QVERIFY(screen.contains(frame));
}

void TestWindowPlacement::over_data()
{
    QTest::addColumn<QRect>("caller");
    QTest::addColumn<QRect>("placed");
    const QSize guide(802, 664);
    QTest::newRow("centred") << QRect(420, 120, 1080, 840) << QRect(QPoint(559, 208), guide);
    QTest::newRow("moved back onto the screen") << QRect(1700, 900, 300, 200) << QRect(QPoint(1118, 416), guide);
}

void TestWindowPlacement::over()
{
    QFETCH(QRect, caller);
    QFETCH(QRect, placed);
    QCOMPARE(WindowPlacement::over(caller, placed.size(), QRect(0, 0, 1920, 1080)), placed);
}

wStart* TestWindowPlacement::openTeam()
{
    if (!static_cast<App*>(QCoreApplication::instance())->Event_Open())
        return nullptr;
    wMain* list = wMain::instance();
    if (!QTest::qWaitForWindowExposed(list) || !settled(list))
        return nullptr;
    list->findChild<QLineEdit*>("txtURL")->setText(m_sim->demoAddress(PortalSim::Sis));
    QTest::mouseClick(list->findChild<QPushButton*>("pbNeu"), Qt::LeftButton);
    wStart* team = wStart::instance();
    if (!team || !QTest::qWaitFor([team] { return team->windowTitle().startsWith("Kaderblick: "); }, 60000))
        return nullptr;
    if (!settled(team))
        return nullptr;
    // The user works in the team window from now on.
    WindowManager::activate(team);
    if (!QTest::qWaitFor([team] { return QApplication::activeWindow() == team; }))
        return nullptr;
    return team;
}

dlgSpieler* TestWindowPlacement::choosePlayer(wStart* team, int row)
{
    QTreeView* list = team->lbErgebnisse();
    click(list->viewport(), list->visualRect(list->model()->index(row, 1)).center());
    if (!QTest::qWaitFor([] { return dlgSpieler::exists(); }))
        return nullptr;
    dlgSpieler* player = dlgSpieler::existing();
    return settled(player) ? player : nullptr;
}

QMap<qint64, QString> TestWindowPlacement::giveRemarks(wStart* team)
{
    QMap<qint64, QString> remarks;
    QTreeView* list = team->lbErgebnisse();
    for (int row = 0; row < ListRows::rowCount(list); ++row) {
        const qint64 id = ListRows::rowTag(list, row);
        remarks.insert(id, "Wurf aus dem Rueckraum, schnell (" + QString::number(row) + ")");
        if (!team->results().storeRemark(id, remarks.value(id)).ok())
            return {};
    }
    return remarks;
}

QMap<qint64, QString> TestWindowPlacement::storedRemarks(Database& db)
{
    QMap<qint64, QString> out;
    Statement query = db.prepare("SELECT `id`, `Bemerkung` FROM `tSpieler` WHERE `Bemerkung` <> ''");
    while (query.next())
        out.insert(query.integer("id"), query.text("Bemerkung"));
    return out;
}

// Chosen in the team window by a click on his name, the player opens beside it, on the screen: clear of the pointer
// (the second click of a double-click goes there, doubleClickOnAPlayerLeavesHisRemark), and of the team window's
// buttons as far as the screen allows then, so that a click on a button goes to the team window.
void TestWindowPlacement::playerWindowBesideTheTeamWindow()
{
    wStart* team = openTeam();
    QVERIFY(team);
    dlgSpieler* player = choosePlayer(team, 0);
    QVERIFY(player);
    const QRect frame = frameOnScreen(player);
    QVERIFY2(freeArea().contains(frame), qPrintable(describe(frame)));
    QTreeView* list = team->lbErgebnisse();
    const QPoint pointer = list->viewport()->mapToGlobal(list->visualRect(list->model()->index(0, 1)).center());
    QVERIFY2(!frame.contains(pointer), qPrintable(describe(frame)));

    // What the player window leaves of each button.
    QPushButton* analyse = team->pbTextAnalyse();
    QPushButton* heatMap = team->pbHeatMap();
    auto visible = [&frame](QPushButton* button) {
        QRect largest;
        for (const QRect& part : QRegion(globalRect(button)).subtracted(QRegion(frame))) {
            if (part.width() * part.height() > largest.width() * largest.height())
                largest = part;
        }
        return largest;
    };
    if (freeArea().bottom() - globalRect(analyse).bottom() >= frame.height()) {
        // Where the player window finds room below the buttons, both stay clear.
        QCOMPARE(visible(analyse), globalRect(analyse));
        QCOMPARE(visible(heatMap), globalRect(heatMap));
    } else {
        // On a laptop's screen the team window fills it, and no place clear of the pointer on a name leaves the
        // buttons: the user moves the player window to reach them.
        return;
    }

    KB_REQUIRE_WINDOW_MANAGER();
    // The user goes on in the team window: a click on "Analyse" opens the dossier, it does not land in the player
    // window.
    const QRect target = visible(analyse);
    QVERIFY(WindowManager::click(analyse, analyse->mapFromGlobal(target.center())));
    QTRY_VERIFY(team->findChild<dlgTextanalyse*>() && team->findChild<dlgTextanalyse*>()->isVisible());
}

// Chosen in the heat map's players sheet, the player opens beside the sheet where the screen has room, and never
// over all of it.
void TestWindowPlacement::playerWindowBesideThePlayersSheet()
{
    wStart* team = openTeam();
    QVERIFY(team);
    Database& db = team->db();
    AnalysisFixture::setPositions(db, "RL", "RL");
    click(team->pbHeatMap());
    QTRY_VERIFY(dlgHeatMap::exists());
    dlgHeatMap* heat = dlgHeatMap::current();
    QWidget* map = heat->findChild<QWidget*>("cnvHeatMap");
    QTRY_VERIFY(map->isVisible());
    QVERIFY(settled(heat));
    // The circles are made as the map is painted.
    (void)map->grab();
    // Every player has his main position at "RL": its circle.
    QVERIFY(!heat->imgRect().isEmpty());
    const QRect circle = heat->imgRect().constFirst();
    click(map, circle.center());
    QTRY_VERIFY(dlgHeatMapSpieler::exists());
    dlgHeatMapSpieler* sheet = dlgHeatMapSpieler::instance(*heat);
    QVERIFY(settled(sheet));
    QTreeView* rows = sheet->lbSpieler();
    QVERIFY(rows->model()->rowCount() > 0);
    click(rows->viewport(), rows->visualRect(rows->model()->index(0, 0)).center());
    QTRY_VERIFY(dlgSpieler::exists());
    dlgSpieler* player = dlgSpieler::existing();
    QVERIFY(settled(player));

    const QRect area = freeArea();
    const QRect frame = frameOnScreen(player);
    QVERIFY2(area.contains(frame), qPrintable(describe(frame)));
    const QRect beside = sheet->frameGeometry();
    const bool room = beside.left() - area.left() >= frame.width() || area.right() - beside.right() >= frame.width() ||
                      beside.top() - area.top() >= frame.height() || area.bottom() - beside.bottom() >= frame.height();
    if (room)
        QVERIFY2(!frame.intersects(beside), qPrintable(describe(frame) + " over " + describe(beside)));
    else
        QVERIFY2(!frame.contains(beside), qPrintable(describe(frame) + " over " + describe(beside)));
    QCOMPARE(m_dialogs->messages(), QStringList());
}

// A coach double-clicks a player's row: the first click opens the player window, and neither the second click nor
// the keys typed after it may reach his remark (a word of it selected and typed over, stored at once). Where the
// screen has room, the window opens clear of the row, else clear of the pointer; where the screen leaves no room for
// that, the window lets nothing of the click that opened it in. Every row, double-clicked on the name and in the middle
// of the screen, followed by keys: every stored remark stays as it was.
void TestWindowPlacement::doubleClickOnAPlayerLeavesHisRemark()
{
    KB_REQUIRE_WINDOW_MANAGER();
    // A desktop set for a slow double-click: the second click waits until the player window stands where it opens,
    // as a quick hand's second click does on a fast computer, and still makes a double-click.
    const DoubleClickInterval doubleClick(60000);
    // A generated season's squad, more than a dozen players from the top of the list to its bottom. The stand-in of
    // the fixture season gives its address back first.
    m_sim.reset();
    m_sim = std::make_unique<PortalSim>(QStringList{});
    QVERIFY2(m_sim->isRunning(), qPrintable(m_sim->output()));
    wStart* team = openTeam();
    QVERIFY(team);
    Database& db = team->db();
    TeamResults& results = team->results();
    QTreeView* list = team->lbErgebnisse();
    QWidget* rowsShown = list->viewport();
    const int rows = ListRows::rowCount(list);
    QVERIFY2(rows >= 10, qPrintable(QString::number(rows)));

    // Every player has a remark of his own.
    QMap<qint64, QString> remarks;
    for (int row = 0; row < rows; ++row) {
        const qint64 id = ListRows::rowTag(list, row);
        remarks.insert(id, "Wurf aus dem Rueckraum, schnell (" + QString::number(row) + ")");
        QCOMPARE(results.storeRemark(id, remarks.value(id)).error, QString());
    }
    const auto stored = [&db] {
        QMap<qint64, QString> out;
        Statement query = db.prepare("SELECT `id`, `Bemerkung` FROM `tSpieler` WHERE `Bemerkung` <> ''");
        while (query.next())
            out.insert(query.integer("id"), query.text("Bemerkung"));
        return out;
    };
    QCOMPARE(stored(), remarks);

    const QRect area = freeArea();
    KeysGiven keys;
    int underThePointer = 0;
    for (int row = 0; row < rows; ++row) {
        const QModelIndex name = list->model()->index(row, 1);
        list->scrollTo(name);
        const QRect cell = list->visualRect(name);
        // On the name, or where the row crosses the middle of the screen.
        const int middle = rowsShown->mapFromGlobal(area.center()).x();
        const QPoint at(row % 2 == 0 ? cell.center().x() : qBound(0, middle, rowsShown->width() - 1),
                        cell.center().y());
        const QPoint pointer = rowsShown->mapToGlobal(at);
        const QRect clicked(rowsShown->mapToGlobal(QPoint(0, cell.top())), QSize(rowsShown->width(), cell.height()));

        QVERIFY(WindowManager::click(rowsShown, at));
        QTRY_VERIFY(dlgSpieler::exists());
        dlgSpieler* player = dlgSpieler::existing();
        const qint64 id = ListRows::rowTag(list, row);
        QCOMPARE(player->idSpieler(), id);
        QVERIFY(settled(player));
        const QRect frame = frameOnScreen(player);
        const QString where =
            describe(frame) + " row " + QString::number(row) + " at " + describe(QRect(pointer, QSize(1, 1)));
        if (roomBeside(clicked, frame.size(), area))
            QVERIFY2(!frame.intersects(clicked), qPrintable(where));
        else if (roomBeside(QRect(pointer, QSize(1, 1)), frame.size(), area))
            QVERIFY2(!frame.contains(pointer), qPrintable(where));
        else
            underThePointer += frame.contains(pointer) ? 1 : 0;

        // The second click of the double-click, and keys.
        const int given = keys.count();
        QVERIFY(WindowManager::clickAgain());
        QVERIFY(WindowManager::key("x"));
        QVERIFY(WindowManager::key("Delete"));
        QTRY_COMPARE(keys.count(), given + 2);
        QVERIFY2(stored() == remarks, qPrintable(where + ": " + stored().value(id)));
        QCOMPARE(player->taBemerkung()->toPlainText(), remarks.value(id));
        // In front of the team window, whether the second click went to it or to the team window.
        QTRY_VERIFY2(WindowManager::isAbove(player, team), qPrintable(where));
        if (row == 1)
            saveScreenshot(player, "double-click-player-window");
        player->close();
        QTRY_VERIFY(!dlgSpieler::exists());
    }
    // Where the screen leaves no place clear of the pointer in the middle of it, the window opened under it, and only
    // the window's ignoring the rest of the click kept the remarks.
    if (area.width() < 2 * kPlayerFrame.width() && area.height() < 2 * kPlayerFrame.height())
        QVERIFY(underThePointer > 0);
    QCOMPARE(m_dialogs->messages(), QStringList());
}

// A coach double-clicks a team in the team list: the first press opens the team window over the list, under the
// pointer, and neither the second press nor the keys typed after it may reach it (a player chosen in its list, a
// player window nobody asked for, the next key moving the choice on), nor may they give the list another team. The
// team window stands in front, whole on the screen, the only one, the notes as stored. Without a window manager the
// second click goes to the window at the pointer, as the window system hands it over.
void TestWindowPlacement::doubleClickOnATeamOpensItAlone_data()
{
    QTest::addColumn<bool>("onPlayers"); // else on a part of the row the team window leaves in view
    QTest::newRow("second press on its players") << true;
    QTest::newRow("second press beside it, in the team list") << false;
}

void TestWindowPlacement::doubleClickOnATeamOpensItAlone()
{
    QFETCH(bool, onPlayers);
    // A desktop set for a slow double-click: the second click waits until the team window stands where it opens and
    // shows its players, as a quick hand's second click does on a fast computer, and still makes a double-click.
    const DoubleClickInterval doubleClick(60000);
    wStart* first = openTeam();
    QVERIFY(first);
    Database& db = first->db();
    const qint64 teamId = first->team()->idMeineMannschaft;
    const QMap<qint64, QString> remarks = giveRemarks(first);
    QVERIFY(!remarks.isEmpty());
    const auto teamNote = [&db, teamId] {
        Statement query = db.prepare("SELECT `Bemerkung` FROM `tMannschaft` WHERE `id` = ?");
        query.bind(1, teamId);
        return query.next() ? query.text("Bemerkung") : QStringLiteral("(keine Zeile)");
    };
    const QString note = teamNote();
    // Where the team window and its first players stand on the screen: it opens there again, over the team list.
    const QRect teamFrame = frameOnScreen(first);
    QTreeView* players = first->lbErgebnisse();
    const QRect playerRows(
        players->viewport()->mapToGlobal(QPoint()),
        QSize(players->viewport()->width(),
              players->visualRect(players->model()->index(0, 1)).height() * qMin(3, ListRows::rowCount(players))));
    first->close();
    QTRY_VERIFY(!wStart::exists());

    // The team stands in the list below other teams of its season, where the team window's players open.
    wMain* teams = wMain::instance();
    QTreeView* list = teams->lbMannschaften();
    int row = ListRows::findRowByTag(list, teamId);
    QVERIFY(row >= 0);
    const QString season = ListRows::cellText(list, row, RegisteredTeams::Saison);
    const QRect firstRow = list->visualRect(list->model()->index(row, RegisteredTeams::Mannschaft));
    const int rowTop = list->viewport()->mapToGlobal(firstRow.topLeft()).y();
    const int above = onPlayers ? qMax(0, (playerRows.center().y() - rowTop) / firstRow.height()) : 0;
    for (int k = 0; k < above; ++k) {
        Statement insert = db.prepare("INSERT INTO `tMannschaft` (`Saison`, `Liga`, `Mannschaft`, `lkMannschaft`, "
                                      "`idSportsystem`) VALUES (?, 'Oberliga', ?, 'x', 1)");
        insert.bind(1, season).bind(2, QString("0%1 Platzhalter").arg(k, 2, 10, QChar(u'0')));
        QVERIFY(insert.exec());
    }
    teams->ShowMannschaften();
    row = ListRows::findRowByTag(list, teamId);
    QCOMPARE(row, above);
    QPoint pointer;
    if (onPlayers) {
        const QRect cell = list->visualRect(list->model()->index(row, RegisteredTeams::Mannschaft));
        const QRect cellOnScreen(list->viewport()->mapToGlobal(cell.topLeft()), cell.size());
        const QRect target = cellOnScreen.intersected(
            QRect(playerRows.left(), cellOnScreen.top(), playerRows.width(), cellOnScreen.height()));
        QVERIFY2(!target.isEmpty(), qPrintable(describe(cellOnScreen) + " beside " + describe(playerRows)));
        pointer = target.center();
    } else {
        // The season or the name where the team window leaves them in view, on a small screen only.
        for (const int column : {RegisteredTeams::Saison, RegisteredTeams::Mannschaft}) {
            const QRect cell = list->visualRect(list->model()->index(row, column));
            const QRect cellOnScreen(list->viewport()->mapToGlobal(cell.topLeft()), cell.size());
            for (const QRect& part : QRegion(cellOnScreen).subtracted(QRegion(teamFrame))) {
                if (pointer.isNull() && part.width() >= 10)
                    pointer = part.center();
            }
        }
        if (pointer.isNull())
            QSKIP("the team window covers the team list's rows on this screen");
    }
    WindowManager::activate(teams);
    QTRY_COMPARE(QApplication::activeWindow(), teams);

    KeysGiven keys;
    QVERIFY(firstClick(list->viewport(), list->viewport()->mapFromGlobal(pointer)));
    QTRY_VERIFY(wStart::exists());
    wStart* team = wStart::instance();
    QCOMPARE(team->team()->idMeineMannschaft, teamId);
    QVERIFY(QTest::qWaitFor([team] { return team->windowTitle().startsWith("Kaderblick: "); }, 60000));
    QVERIFY(settled(team));
    // The second press lands on one of its players, or beside the window.
    QTreeView* shown = team->lbErgebnisse();
    if (onPlayers)
        QTRY_VERIFY(shown->indexAt(shown->viewport()->mapFromGlobal(pointer)).isValid());
    else
        QVERIFY2(!team->frameGeometry().contains(pointer), qPrintable(describe(team->frameGeometry())));
    QVERIFY(secondClick(list, team, pointer));
    const int given = keys.count();
    QVERIFY(typeKey("Down", Qt::Key_Down));
    QVERIFY(typeKey("x", Qt::Key_X));
    QTRY_COMPARE(keys.count(), given + 2);

    // The one team window, of the team clicked, with no player chosen and no player window.
    QVERIFY(!dlgSpieler::exists());
    QCOMPARE(ListRows::selectedRow(shown), -1);
    QCOMPARE(wStart::instance(), team);
    QCOMPARE(team->team()->idMeineMannschaft, teamId);
    const QRect frame = frameOnScreen(team);
    QVERIFY2(freeArea().contains(frame), qPrintable(describe(frame)));
    QCOMPARE(storedRemarks(db), remarks);
    QCOMPARE(teamNote(), note);
    QCOMPARE(m_dialogs->messages(), QStringList());
    if (WindowManager::running())
        QTRY_VERIFY(WindowManager::isAbove(team, teams));
    saveScreen(team, onPlayers ? QStringLiteral("double-click-team-window")
                               : QStringLiteral("double-click-team-window-beside"));
}

// A coach double-clicks a player in the heat map's sheet "Spieler an Position": the first press opens the player
// window, and the second one, on the sheet, has the window manager raise the sheet and the heat map; the player window
// stands in front of both all the same, whole on the screen, and the keys typed after it leave every remark.
void TestWindowPlacement::doubleClickInThePlayersSheetShowsThePlayerInFront()
{
    const DoubleClickInterval doubleClick(60000);
    wStart* team = openTeam();
    QVERIFY(team);
    Database& db = team->db();
    const QMap<qint64, QString> remarks = giveRemarks(team);
    QVERIFY(!remarks.isEmpty());
    AnalysisFixture::setPositions(db, "RL", "RL");
    click(team->pbHeatMap());
    QTRY_VERIFY(dlgHeatMap::exists());
    dlgHeatMap* heat = dlgHeatMap::current();
    QWidget* map = heat->findChild<QWidget*>("cnvHeatMap");
    QTRY_VERIFY(map->isVisible());
    QVERIFY(settled(heat));
    // The circles are made as the map is painted.
    (void)map->grab();
    QVERIFY(!heat->imgRect().isEmpty());
    click(map, heat->imgRect().constFirst().center());
    QTRY_VERIFY(dlgHeatMapSpieler::exists());
    dlgHeatMapSpieler* sheet = dlgHeatMapSpieler::instance(*heat);
    QVERIFY(settled(sheet));
    QTreeView* rows = sheet->lbSpieler();
    QVERIFY(rows->model()->rowCount() > 0);
    // The user works in the sheet.
    WindowManager::activate(sheet);
    QTRY_COMPARE(QApplication::activeWindow(), sheet);

    KeysGiven keys;
    const QPoint at = rows->visualRect(rows->model()->index(0, 0)).center();
    const QPoint pointer = rows->viewport()->mapToGlobal(at);
    QVERIFY(firstClick(rows->viewport(), at));
    QTRY_VERIFY(dlgSpieler::exists());
    dlgSpieler* player = dlgSpieler::existing();
    const qint64 id = player->idSpieler();
    QVERIFY(settled(player));
    (void)frameOnScreen(player);
    QVERIFY(secondClick(rows, player, pointer));
    const int given = keys.count();
    QVERIFY(typeKey("x", Qt::Key_X));
    QVERIFY(typeKey("Delete", Qt::Key_Delete));
    QTRY_COMPARE(keys.count(), given + 2);

    QCOMPARE(dlgSpieler::existing(), player);
    const QRect frame = frameOnScreen(player);
    QVERIFY2(freeArea().contains(frame), qPrintable(describe(frame)));
    QCOMPARE(storedRemarks(db), remarks);
    QCOMPARE(player->idSpieler(), id);
    QCOMPARE(player->taBemerkung()->toPlainText(), remarks.value(id));
    QCOMPARE(m_dialogs->messages(), QStringList());
    if (!WindowManager::running())
        return;
    QTRY_VERIFY(WindowManager::isAbove(player, sheet));
    QVERIFY(WindowManager::isAbove(player, heat));
    saveScreen(player, "double-click-players-sheet");
}

void TestWindowPlacement::guideOverTheWindowCalledFrom_data()
{
    QTest::addColumn<bool>("fromPlayer"); // else from the team window
    QTest::newRow("team window") << false;
    QTest::newRow("player window") << true;
}

// "Hilfe" > "Bedienung" opens the guide over the window whose menu it was chosen in, as far as the screen allows.
void TestWindowPlacement::guideOverTheWindowCalledFrom()
{
    QFETCH(bool, fromPlayer);
    // The user goes on in the player window once the click that chose the player is over: a press in the window
    // within the desktop's double-click interval would be taken for that click's second one, and ignored. A desktop
    // set to the shortest interval lets the test go on at once instead of waiting the usual one out.
    const DoubleClickInterval doubleClick(1);
    wStart* team = openTeam();
    QVERIFY(team);
    QWidget* caller = team;
    if (fromPlayer) {
        caller = choosePlayer(team, 0);
        QVERIFY(caller);
        WindowManager::activate(caller);
        QTRY_COMPARE(QApplication::activeWindow(), caller);
    }
    // The user opens the menu "Hilfe" of that window and chooses "Bedienung".
    auto* bar = caller->findChild<QMenuBar*>();
    auto* menu = caller->findChild<QMenu*>("HilfeMenu");
    QVERIFY(bar && menu);
    QAction* guideItem = nullptr;
    for (QAction* action : menu->actions()) {
        if (action->objectName() == "HilfeBedienung")
            guideItem = action;
    }
    QVERIFY(guideItem);
    click(bar, bar->actionGeometry(menu->menuAction()).center());
    QTRY_VERIFY(menu->isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(menu));
    click(menu, menu->actionGeometry(guideItem).center());
    QTRY_VERIFY(dlgBedienung::exists());
    dlgBedienung* guide = dlgBedienung::instance();
    QVERIFY(settled(guide));
    const QRect area = freeArea();
    const QRect frame = frameOnScreen(guide);
    QVERIFY2(area.contains(frame), qPrintable(describe(frame)));
    QRect expected(QPoint(), frame.size());
    expected.moveCenter(caller->frameGeometry().center());
    expected.moveLeft(qBound(area.left(), expected.left(), area.right() + 1 - expected.width()));
    expected.moveTop(qBound(area.top(), expected.top(), area.bottom() + 1 - expected.height()));
    // Its frame was estimated from the caller's before it was shown: a pixel or two apart.
    QVERIFY2((frame.topLeft() - expected.topLeft()).manhattanLength() <= 4,
             qPrintable(describe(frame) + " instead of " + describe(expected)));
}

int main(int argc, char** argv)
{
    DesktopScreen screen;
    App application(argc, argv);
    TestWindowPlacement test;
    return QTest::qExec(&test, argc, argv);
}

// The team list opens at its own size where the screen has room; on a small screen it opens as small as it needs to
// stand on it whole, so that the address field and "Los!" at its bottom are in reach.
void TestWindowPlacement::teamListStandsWholeOnTheScreen()
{
    QVERIFY(static_cast<App*>(QCoreApplication::instance())->Event_Open());
    wMain* list = wMain::instance();
    QVERIFY(QTest::qWaitForWindowExposed(list));
    QVERIFY(settled(list));
    const QRect area = freeArea();
    const QRect frame = frameOnScreen(list);
    QVERIFY2(area.contains(frame), qPrintable(describe(frame) + " on " + describe(area)));
    for (const QString& name : {QStringLiteral("txtURL"), QStringLiteral("pbNeu")}) {
        const QWidget* control = list->findChild<QWidget*>(name);
        QVERIFY(control && control->isVisible());
        QVERIFY2(area.contains(globalRect(control)), qPrintable(name + " at " + describe(globalRect(control))));
    }
    const QSize content = list->centralWidget()->size();
    if (area.width() >= 1100 && area.height() >= 900)
        QCOMPARE(content, QSize(1024, 768));
    else
        QVERIFY2(content.width() >= 800 && content.height() >= 600, qPrintable(describe(QRect(QPoint(), content))));
}

void TestWindowPlacement::overOnSmallScreen_data()
{
    QTest::addColumn<QRect>("list");
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<QRect>("placed");
    // The team list's frame under openbox as it opens on each screen (its title bar 20 pixels high), with "?" and
    // "Los!" at its bottom right.
    QTest::newRow("1366 x 768: beside the list's left part")
        << QRect(0, 0, 1026, 768) << QRect(0, 0, 1366, 768) << QRect(286, 0, 1080, 768);
    QTest::newRow("1280 x 800: beside the list's left part")
        << QRect(0, 0, 1026, 800) << QRect(0, 0, 1280, 800) << QRect(200, 0, 1080, 800);
    QTest::newRow("1366 x 768, the list in the middle: clear of its buttons")
        << QRect(170, 0, 1026, 768) << QRect(0, 0, 1366, 768) << QRect(0, 0, 1080, 768);
    QTest::newRow("1024 x 768: below the list's title bar")
        << QRect(0, 0, 1024, 768) << QRect(0, 0, 1024, 768) << QRect(0, 20, 1024, 748);
    QTest::newRow("1024 x 768 below a panel")
        << QRect(0, 30, 1024, 738) << QRect(0, 30, 1024, 738) << QRect(0, 50, 1024, 718);
}

// A window larger than the screen stands where it leaves most of its caller in view; where it would hide all of it,
// below the caller's title bar.
void TestWindowPlacement::overOnSmallScreen()
{
    QFETCH(QRect, list);
    QFETCH(QRect, screen);
    QFETCH(QRect, placed);
    const QList<QRect> buttons{QRect(list.right() - 116, list.bottom() - 24, 24, 20),
                               QRect(list.right() - 80, list.bottom() - 24, 60, 20)};
    const QRect frame = WindowPlacement::overOnSmallScreen(list, kTeamFrame, screen, 20, buttons);
    QVERIFY2(frame == placed, qPrintable(describe(frame)));
    QVERIFY(screen.contains(frame));
}

// The team window opens at its own size where the screen has room for it. On a laptop's screen it opens as large as
// the screen's free area allows, frame and all: the close button in its title bar, the chart's last bar and the player
// list's last row and scroll bar in reach, the player list giving up the room. And it leaves a part of the team list's
// title bar in view: a click there brings the team list to the front.
void TestWindowPlacement::teamWindowStandsWholeOnTheScreen()
{
    // A team of more than 20 players, whose list scrolls on a small screen. The stand-in of the fixture season
    // gives its address back first.
    m_sim.reset();
    m_sim = std::make_unique<PortalSim>(QStringList{"--hostile-names"});
    QVERIFY2(m_sim->isRunning(), qPrintable(m_sim->output()));
    wStart* team = openTeam();
    QVERIFY(team);
    wMain* list = wMain::instance();
    const QRect area = freeArea();
    // Frame and all, with the close button at the right end of its title bar.
    const QRect frame = frameOnScreen(team);
    QVERIFY2(area.contains(frame), qPrintable(describe(frame) + " on " + describe(area)));

    // Its own size, with its menu bar and frame.
    const QSize design(1078, 800);
    const QSize content = team->centralWidget()->size();
    const QSize own = design + frame.size() - content;
    const bool small = own.width() > area.width() || own.height() > area.height();
    if (!small) {
        QCOMPARE(content, design);
    } else {
        // As large as the screen allows: from the team list's title bar or the top of the screen to its bottom.
        QCOMPARE(frame.bottom(), area.bottom());
        QCOMPARE(frame.width(), qMin(own.width(), area.width()));
    }
    // The player list gives up what the window lacks; nothing else changes.
    const QSize lacking = design - content;
    QCOMPARE(team->lbErgebnisse()->geometry(), QRect(0, 141, 1038 - lacking.width(), 514 - lacking.height()));
    QCOMPARE(team->lbOffizielle()->geometry(), QRect(0, 0, 331, 129));
    QCOMPARE(team->lbStatistik()->geometry(), QRect(343, 64, 324, 63));
    QCOMPARE(team->pbHeatMap()->geometry(), QRect(435, 0, 110, 20));
    QCOMPARE(team->pbTextAnalyse()->geometry(), QRect(557, 0, 110, 20));
    QCOMPARE(team->lbHeader1()->height(), 43);
    // The "Offline" mark at the right end above the header keeps its distance to the window's edge, its word whole.
    const auto* offline = team->findChild<QLabel*>("lblOffline");
    QVERIFY(offline);
    QCOMPARE(offline->geometry(), QRect(958 - lacking.width(), 0, 100, 20));
    QVERIFY2(QRect(QPoint(), content).contains(offline->geometry()), qPrintable(describe(offline->geometry())));
    QVERIFY(offline->fontMetrics().horizontalAdvance("Offline") <= offline->contentsRect().width());

    // The chart shows every game on the screen.
    auto* chart = team->findChild<WinLossChart*>("cnvSpiele");
    QVERIFY(chart);
    const QRect chartOnScreen = globalRect(chart);
    QVERIFY2(area.contains(chartOnScreen), qPrintable(describe(chartOnScreen)));
    const QList<ChartBars::Bar> bars = ChartBars::barsIn(chart->grab().toImage());
    QVERIFY(bars.size() >= 10);

    // Every column of the player list with room for its heading.
    QTreeView* players = team->lbErgebnisse();
    const QHeaderView* header = players->header();
    const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    int columns = 0;
    for (int column = 0; column < header->count(); ++column) {
        const QString heading = players->model()->headerData(column, Qt::Horizontal).toString();
        QVERIFY2(header->sectionSize(column) >= header->fontMetrics().horizontalAdvance(heading) + 2 * margin,
                 qPrintable(heading));
        columns += header->sectionSize(column);
    }
    QCOMPARE(columns, players->viewport()->width());

    // The player list scrolls to its last row.
    const int rows = players->model()->rowCount();
    QVERIFY2(rows > 20, qPrintable(QString::number(rows)));
    QScrollBar* scroll = players->verticalScrollBar();
    const bool scrolls =
        players->visualRect(players->model()->index(rows - 1, 1)).bottom() >= players->viewport()->height();
    // A scroll bar comes with rows below the list's end; the list shows it a moment after it has laid them out.
    QTRY_COMPARE(scroll->isVisible(), scrolls);
    if (scrolls) {
        const QRect bar = globalRect(scroll);
        QVERIFY2(area.contains(bar), qPrintable(describe(bar)));
        // Its arrow at the end takes a click, as far as the desktop tells.
        if (WindowManager::running()) {
            QVERIFY(WindowManager::click(scroll, QPoint(scroll->width() / 2, scroll->height() - 4)));
            QTRY_VERIFY(scroll->value() > 0);
        }
        scroll->triggerAction(QAbstractSlider::SliderToMaximum);
    }
    const QRect last = players->visualRect(players->model()->index(rows - 1, 1));
    QVERIFY2(players->viewport()->rect().contains(last), qPrintable(describe(last)));
    const QRect lastOnScreen(players->viewport()->mapToGlobal(last.topLeft()), last.size());
    QVERIFY2(area.contains(lastOnScreen), qPrintable(describe(lastOnScreen)));

    KB_REQUIRE_WINDOW_MANAGER();
    // What the screen shows of the chart, once the window has been drawn there: all of its bars.
    const auto barsShown = [chartOnScreen] {
        const QPixmap shown = QGuiApplication::primaryScreen()->grabWindow(
            0, chartOnScreen.x(), chartOnScreen.y(), chartOnScreen.width(), chartOnScreen.height());
        return ChartBars::barsIn(shown.toImage()).size();
    };
    QTRY_COMPARE(barsShown(), bars.size());
    if (!small)
        return;

    // A part of the team list's title bar shows beside or above the team window; a click there brings the list to
    // the front, and nothing else.
    const QRect listFrame = list->frameGeometry();
    const QRect title(listFrame.topLeft(), QSize(listFrame.width(), list->geometry().top() - listFrame.top()));
    QRect visible;
    for (const QRect& part : QRegion(title).subtracted(QRegion(frame))) {
        if (part.width() > visible.width())
            visible = part;
    }
    // Room for a click beside openbox's window menu at its left end and its buttons at its right end.
    QVERIFY2(visible.width() >= 150, qPrintable(describe(visible)));
    QVERIFY(WindowManager::click(list, list->mapFromGlobal(visible.center())));
    QTRY_VERIFY(WindowManager::isAbove(list, team));
    QCOMPARE(m_dialogs->messages(), QStringList());
}

#include "tst_windowplacement.moc"
