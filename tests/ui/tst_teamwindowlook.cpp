// The team window as a user sees it on a desktop, opened the way a coach opens it: an address pasted into the team
// list window and "Los!" pressed, against the loopback stand-in.
#include "DesktopScreen.h"
#include "import/RuleSets.h"
#include "support/PortalSim.h"
#include "support/RecordingDialogs.h"
#include "support/Screenshot.h"
#include "support/TempDataHome.h"
#include "support/WindowManager.h"
#include "ui/App.h"
#include "ui/ListRows.h"
#include "ui/player/dlgSpieler.h"
#include "ui/teamlist/wMain.h"
#include "ui/teamwindow/wStart.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QtTest>

namespace {

// Opens the demo team of `portal` from the team list window, which stands at `wantedAt` as far as the screen's free
// area holds it whole (a laptop's screen has no room to spare), and waits for its run.
wStart* openFromList(const PortalSim& sim, PortalSim::Portal portal, const QPoint& wantedAt)
{
    wMain* list = wMain::instance();
    if (!QTest::qWaitForWindowExposed(list))
        return nullptr;
    const QRect free = QGuiApplication::primaryScreen()->availableGeometry();
    const QSize frame = list->frameGeometry().size();
    const QPoint listAt(qMax(free.left(), qMin(wantedAt.x(), free.right() + 1 - frame.width())),
                        qMax(free.top(), qMin(wantedAt.y(), free.bottom() + 1 - frame.height())));
    list->move(listAt);
    // A window manager moves the window when it has handled the request.
    if (!QTest::qWaitFor(
            [&] { return list->frameGeometry().topLeft() == listAt || list->geometry().topLeft() == listAt; }))
        return nullptr;
    auto* address = list->findChild<QLineEdit*>("txtURL");
    auto* go = list->findChild<QPushButton*>("pbNeu");
    address->setText(sim.demoAddress(portal));
    QTest::mouseClick(go, Qt::LeftButton);
    if (!wStart::exists())
        return nullptr;
    wStart* team = wStart::instance();
    if (!QTest::qWaitFor([team] { return team->windowTitle().startsWith("Kaderblick: "); }, 60000))
        return nullptr;
    QCoreApplication::processEvents();
    return team;
}

QImage grabOf(QWidget* widget)
{
    return widget->grab().toImage();
}

void clickCell(QTreeView* list, int row, int column)
{
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualRect(list->model()->index(row, column)).center());
}

void pressHeading(QTreeView* list, int column)
{
    QHeaderView* header = list->header();
    QTest::mouseClick(
        header->viewport(), Qt::LeftButton, {},
        QPoint(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2));
}

} // namespace

class TestTeamWindowLook : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void staysOnTheScreen_data();
    void staysOnTheScreen();
    void listsWithoutSelectionShowNoFocusBox();
    void keyboardOnAListDrawsNoFocusBox_data();
    void keyboardOnAListDrawsNoFocusBox();
    void listsSelectWholeRowsAndEditNothing_data();
    void listsSelectWholeRowsAndEditNothing();
    void headingsStayWholeWhenSorted_data();
    void headingsStayWholeWhenSorted();

private:
    std::unique_ptr<TempDataHome> m_home;
    std::unique_ptr<RecordingDialogs> m_dialogs;
    std::unique_ptr<PortalSim> m_sim;
};

void TestTeamWindowLook::init()
{
    m_home = std::make_unique<TempDataHome>();
    m_dialogs = std::make_unique<RecordingDialogs>();
    m_sim = std::make_unique<PortalSim>(QStringList{"--fixture"});
    QVERIFY2(m_sim->isRunning(), qPrintable(m_sim->output()));
    RuleSets::resetToBuiltIn();
    QVERIFY(static_cast<App*>(QCoreApplication::instance())->Event_Open());
}

void TestTeamWindowLook::cleanup()
{
    QApplication::closeAllWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_sim.reset();
    m_dialogs.reset();
    m_home.reset();
}

void TestTeamWindowLook::staysOnTheScreen_data()
{
    QTest::addColumn<QString>("corner");
    QTest::newRow("team list at the top left") << "top left";
    QTest::newRow("team list at the bottom right") << "bottom right";
}

void TestTeamWindowLook::staysOnTheScreen()
{
    QFETCH(QString, corner);
    const QRect free = QGuiApplication::primaryScreen()->availableGeometry();
    if (free.width() < 1400)
        QSKIP("the team window stands whole only on a desktop-sized screen");
    // openbox places a window that a program asks for at the screen's very corner itself, as it does for programs
    // that ask for that place without meaning it.
    if (corner == "top left" && WindowManager::running())
        QSKIP("the window manager does not put a program's window at the screen's corner");
    const QSize listSize = wMain::instance()->frameGeometry().size();
    const QPoint at = corner == "top left"
                          ? free.topLeft()
                          : free.bottomRight() - QPoint(listSize.width(), listSize.height()) + QPoint(1, 1);
    wStart* team = openFromList(*m_sim, PortalSim::Sis, at);
    QVERIFY(team);
    const QRect frame = team->frameGeometry();
    QVERIFY2(
        free.contains(frame),
        qPrintable(
            QString("window at %1,%2 %3x%4").arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height())));
    // Still over the team list as far as the screen allows: it touches the edge it was pushed back from.
    if (corner == "top left")
        QCOMPARE(frame.topLeft(), free.topLeft());
    else
        QCOMPARE(frame.bottomRight(), free.bottomRight());
}

void TestTeamWindowLook::listsWithoutSelectionShowNoFocusBox()
{
    wStart* team = openFromList(*m_sim, PortalSim::Sis, QPoint(100, 100));
    QVERIFY(team);
    const QList<QTreeView*> lists{team->lbHeader1(), team->lbHeader2(), team->lbOffizielle()};

    // Clicking a cell changes nothing in what the list shows: no selection, no focus box.
    for (QTreeView* list : lists) {
        QVERIFY(ListRows::rowCount(list) > 0);
        const QImage before = grabOf(list);
        clickCell(list, 0, 1);
        QCoreApplication::processEvents();
        QVERIFY2(grabOf(list) == before, qPrintable(list->objectName()));
    }
    saveScreenshot(team, "wStart-after-clicks");

    // Nor does the window's getting the focus mark its first list's first cell.
    wMain::instance()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(wMain::instance()));
    QList<QImage> inactive;
    for (QTreeView* list : lists)
        inactive.append(grabOf(list));
    team->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(team));
    for (int index = 0; index < lists.size(); ++index)
        QVERIFY2(grabOf(lists[index]) == inactive[index], qPrintable(lists[index]->objectName()));
}

void TestTeamWindowLook::keyboardOnAListDrawsNoFocusBox_data()
{
    QTest::addColumn<QString>("list");
    // A control of the same window that takes the keyboard.
    QTest::addColumn<QString>("elsewhere");
    QTest::newRow("statistics of the team window") << "lbStatistik"
                                                   << "pbHeatMap";
    QTest::newRow("player list of the team window") << "lbErgebnisse"
                                                    << "pbHeatMap";
}

void TestTeamWindowLook::keyboardOnAListDrawsNoFocusBox()
{
    QFETCH(QString, list);
    QFETCH(QString, elsewhere);
    wStart* team = openFromList(*m_sim, PortalSim::Sis, QPoint(100, 100));
    QVERIFY(team);
    QWidget* window = team;
    auto* view = window->findChild<QAbstractItemView*>(list);
    auto* other = window->findChild<QWidget*>(elsewhere);
    QVERIFY(view && other);
    QVERIFY(view->isVisible() && view->model()->rowCount() > 1);
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    // The current cell is the one a click or the window's first focus would make current; nothing is selected.
    view->selectionModel()->setCurrentIndex(view->model()->index(0, 1), QItemSelectionModel::NoUpdate);
    other->setFocus();
    QTRY_VERIFY(other->hasFocus());
    const QImage without = grabOf(view);

    // The keyboard on the list changes nothing in what it shows.
    view->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(view->hasFocus());
    saveScreenshot(window, "focus-on-" + list);
    QVERIFY(grabOf(view) == without);

    // And the keys still move through it.
    QTest::keyClick(view, Qt::Key_Down);
    QCOMPARE(view->currentIndex().row(), 1);
}

void TestTeamWindowLook::listsSelectWholeRowsAndEditNothing_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QStringList>("lists");
    QTest::newRow("team list") << "wMain" << QStringList{"lbMannschaften"};
    QTest::newRow("team window") << "wStart"
                                 << QStringList{"lbErgebnisse", "lbHeader1", "lbHeader2", "lbOffizielle",
                                                "lbStatistik"};
    QTest::newRow("player window") << "dlgSpieler" << QStringList{"lb", "lbSp"};
}

void TestTeamWindowLook::listsSelectWholeRowsAndEditNothing()
{
    QFETCH(QString, window);
    QFETCH(QStringList, lists);
    wStart* team = openFromList(*m_sim, PortalSim::Sis, QPoint(100, 100));
    QVERIFY(team);
    // The first player chosen: the player window opens with the player's games.
    ListRows::setSelectedRow(team->lbErgebnisse(), 0);
    QVERIFY(dlgSpieler::exists());
    // The team list shows the new team once its window is closed.
    if (window == "wMain") {
        team->close();
        QTRY_VERIFY(!wStart::exists());
    }
    QWidget* shown = nullptr;
    for (QWidget* candidate : QApplication::topLevelWidgets())
        if (candidate->objectName() == window && candidate->isVisible())
            shown = candidate;
    QVERIFY(shown);

    QList<QAbstractItemView*> views;
    QStringList names;
    for (QAbstractItemView* view : shown->findChildren<QAbstractItemView*>()) {
        if (qobject_cast<QHeaderView*>(view))
            continue;
        views.append(view);
        names.append(view->objectName());
    }
    names.sort();
    QCOMPARE(names, lists);

    for (QAbstractItemView* view : views) {
        const QString name = view->objectName();
        // No focus ring around the list, and never a horizontal scroll bar.
        QVERIFY2(!view->testAttribute(Qt::WA_MacShowFocusRect), qPrintable(name));
        QVERIFY2(view->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff, qPrintable(name));
        QAbstractItemModel* model = view->model();
        QVERIFY2(model->rowCount() > 0 && model->columnCount() > 1, qPrintable(name));
        const QRect cell = view->visualRect(model->index(0, 1));
        // What the window does with a selection (open a report, clear it again) is held back: the list's own
        // answer to the click is what counts.
        const QSignalBlocker quiet(view);
        const QSignalBlocker quietSelection(view->selectionModel());
        view->selectionModel()->clear();

        // A click on the second cell selects the whole first row, or nothing in a list without selection.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
        const QModelIndexList selected = view->selectionModel()->selectedIndexes();
        if (!selected.isEmpty()) {
            QVERIFY2(view->selectionModel()->isRowSelected(0, QModelIndex()), qPrintable(name));
            QCOMPARE(selected.size(), model->columnCount());
        }

        // A double click opens no cell for editing, nor does a key press.
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::keyClick(view, Qt::Key_F2);
        QVERIFY2(!view->findChild<QLineEdit*>(), qPrintable(name));
    }
}

void TestTeamWindowLook::headingsStayWholeWhenSorted_data()
{
    QTest::addColumn<QString>("list");
    QTest::newRow("players, SIS-Handball") << "lbErgebnisse";
    QTest::newRow("officials, SIS-Handball") << "lbOffizielle";
}

void TestTeamWindowLook::headingsStayWholeWhenSorted()
{
    QFETCH(QString, list);
    wStart* team = openFromList(*m_sim, PortalSim::Sis, QPoint(100, 100));
    QVERIFY(team);
    auto* tree = team->findChild<QTreeView*>(list);
    QVERIFY(tree);
    QHeaderView* header = tree->header();

    // Unsorted, at the design widths, every heading has room for its whole text.
    const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    for (int column = 0; column < tree->model()->columnCount(); ++column) {
        const QString text = tree->model()->headerData(column, Qt::Horizontal).toString();
        QVERIFY2(header->fontMetrics().horizontalAdvance(text) + 2 * margin <= header->sectionSize(column),
                 qPrintable(text));
    }

    // Sorted by a column, its heading shows the same text as unsorted, and the indicator besides it.
    for (int column = 0; column < tree->model()->columnCount(); ++column) {
        const int other = column == 0 ? 1 : 0;
        pressHeading(tree, other);
        const QImage unsorted = grabOf(header->viewport());
        pressHeading(tree, column);
        QCOMPARE(header->sortIndicatorSection(), column);
        const QImage sorted = grabOf(header->viewport());
        const QString text = tree->model()->headerData(column, Qt::Horizontal).toString();
        const QRect section(header->sectionViewportPosition(column), 0, header->sectionSize(column), header->height());
        // The text lies below the indicator's strip at the top of the heading.
        const QRect textArea = section.adjusted(1, 6, -1, -1);
        QVERIFY2(sorted.copy(textArea) == unsorted.copy(textArea), qPrintable(text + " is drawn otherwise"));
        const QRect strip(section.left(), 0, section.width(), 6);
        QVERIFY2(sorted.copy(strip) != unsorted.copy(strip), qPrintable(text + " shows no indicator"));
    }
    saveScreenshot(header, "wStart-" + list + "-heading-sorted");
}

int main(int argc, char** argv)
{
    DesktopScreen screen;
    App application(argc, argv);
    TestTeamWindowLook test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_teamwindowlook.moc"
