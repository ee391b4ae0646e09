#include "DesktopScreen.h"
#include "core/Database.h"
#include "core/Http.h"
#include "core/Version.h"
#include "import/RuleSets.h"
#include "support/RecordingDialogs.h"
#include "support/Screenshot.h"
#include "support/StubHttpServer.h"
#include "support/TempDataHome.h"
#include "support/WindowManager.h"
#include "ui/AppCursor.h"
#include "ui/ListRows.h"
#include "ui/QtDialogs.h"
#include "ui/teamlist/TeamWindowLink.h"
#include "ui/teamlist/wMain.h"

#include <QApplication>
#include <QDialog>
#include <QFontDatabase>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTimer>
#include <QTreeView>
#include <QtTest>
#include <qpa/qwindowsysteminterface.h>

namespace {

// Whether the screen has room for the team list at its own size and more: on a small one it opens smaller.
bool desktopSized()
{
    const QRect free = QGuiApplication::primaryScreen()->availableGeometry();
    return free.width() >= 1300 && free.height() >= 900;
}

const QByteArray kVersionPath = "/_downloads/QX-Kaderblick/vQXK.txt";
const QByteArray kRulesPath = "/_downloads/QX-Kaderblick/rpXML_v26.txt";

// Stands in for the team window: records what the team list asks of it. Handed to the list by openWindow.
class FakeTeamWindow : public TeamWindowLink
{
public:
    bool open_ = false;
    qint64 id = 0;
    int opened = 0;
    int broughtToFront = 0;
    bool waitCursorAtOpen = false;
    MannschaftPtr teamAtOpen;

    int closed = 0;
    bool closes = true;   // whether the window goes when asked to close
    bool closing = false; // one that does not go at once goes once its opening has returned

    bool isOpen() const override { return open_; }
    qint64 openTeamId() const override { return id; }
    void bringToFront() override { ++broughtToFront; }
    bool close() override
    {
        ++closed;
        open_ = !closes;
        return closes;
    }
    bool isClosing() const override { return closing; }
    void open(MannschaftPtr team) override
    {
        ++opened;
        waitCursorAtOpen = AppCursor::isWait();
        teamAtOpen = std::move(team);
    }
};

struct Fixture
{
    TempDataHome home;
    RecordingDialogs dialogs;
    FakeTeamWindow link;
    std::unique_ptr<Database> db;

    Fixture() { db = TempDataHome::makeDataFile(); }
    ~Fixture()
    {
        QApplication::closeAllWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        AppCursor::setStandard();
    }

    qint64 team(const QString& saison, const QString& name, const QString& liga, const QString& spiele,
                const QString& punkte, const QString& platz, const QString& link = "x")
    {
        Statement insert = db->prepare("INSERT INTO `tMannschaft` (`Saison`, `Mannschaft`, `Liga`, `SpieleGespielt`, "
                                       "`Punkte`, `Platz`, `lkMannschaft`, `idSportsystem`) VALUES (?,?,?,?,?,?,?,1)");
        insert.bind(1, saison).bind(2, name).bind(3, liga).bind(4, spiele).bind(5, punkte).bind(6, platz).bind(7, link);
        // 0 when the row could not be stored, which no test expects as an id.
        return insert.exec() ? db->lastInsertId() : 0;
    }

    void threeTeams()
    {
        team("2023/24", "TV Grün", "Oberliga", "9", "12", "10/14");
        team("2023/24", "hsg Nord", "Landesliga", "10", "3", "9/14");
        team("2022/23", "SG Süd", "Oberliga", "12", "21", "12/14");
    }

    // Opens the team list window and waits until its online part has ended.
    wMain* openWindow()
    {
        wMain* window = wMain::open(*db);
        window->setTeamWindowLink(&link);
        QSignalSpy finished(window, &wMain::onlinePartFinished);
        window->Show();
        if (!QTest::qWaitForWindowExposed(window))
            return nullptr;
        if (finished.isEmpty() && !finished.wait(15000))
            return nullptr;
        return window;
    }
};

// Online: a stand-in of the maker's service that announces no new version and publishes no rule sets. Offline: nothing
// answers.
struct Network
{
    explicit Network(bool online)
    {
        if (!online) {
            offline = std::make_unique<OfflineScope>();
            return;
        }
        server = std::make_unique<StubHttpServer>();
        redirect = std::make_unique<RedirectScope>(*server);
        server->route(kVersionPath, {200, Version::LongVersion().toUtf8()});
        server->route(kRulesPath, {200, {}});
    }

    std::unique_ptr<StubHttpServer> server;
    std::unique_ptr<RedirectScope> redirect;
    std::unique_ptr<OfflineScope> offline;
};

QStringList column(QTreeView* list, int index)
{
    QStringList cells;
    for (int row = 0; row < ListRows::rowCount(list); ++row)
        cells.append(ListRows::cellText(list, row, index));
    return cells;
}

// The rectangle of row `row` as shown.
QRect rowRect(QTreeView* list, int row)
{
    return list->visualRect(list->model()->index(row, 0));
}

QPoint cellCenter(QTreeView* list, int row, int col)
{
    return QPoint(list->header()->sectionViewportPosition(col) + list->columnWidth(col) / 2,
                  rowRect(list, row).center().y());
}

QString heading(QTreeView* list, int col)
{
    return list->model()->headerData(col, Qt::Horizontal).toString();
}

void clickCell(QTreeView* list, int row, int col)
{
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cellCenter(list, row, col));
}

void clickHeading(QTreeView* list, int col)
{
    QHeaderView* header = list->header();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(col) + 5, header->height() / 2));
}

// The user drags the right edge of the column's heading `by` pixels to the right, in `steps` moves as a hand does.
void dragColumnEdge(QTreeView* list, int col, int by, int steps)
{
    QHeaderView* header = list->header();
    const QPoint edge(header->sectionViewportPosition(col) + header->sectionSize(col) - 1, header->height() / 2);
    QTest::mousePress(header->viewport(), Qt::LeftButton, {}, edge);
    for (int step = 1; step <= steps; ++step)
        QTest::mouseMove(header->viewport(), edge + QPoint(by * step / steps, 0));
    QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, edge + QPoint(by, 0));
}

// The content size `wanted`, as far as the screen's free area holds the window with its frame and menu: a window
// manager shrinks a larger window to the screen some time after it was asked, maybe in the middle of a drag.
QSize fitting(wMain* window, QSize wanted)
{
    const QRect free = window->screen()->availableGeometry();
    const QSize around = window->frameGeometry().size() - window->centralWidget()->size();
    return wanted.boundedTo(free.size() - around);
}

QRect geometryOf(wMain* window, const char* name)
{
    auto* widget = window->centralWidget()->findChild<QWidget*>(QLatin1String(name));
    return widget ? widget->geometry() : QRect();
}

} // namespace

class TestWMain : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void layout_data();
    void layout();
    void textsAndColumns();
    void listFillsAndSearches();
    void userColumnWidthsStay();
    void everyColumnStaysInView_data();
    void everyColumnStaysInView();
    void wideningKeepsOtherUserWidths_data();
    void wideningKeepsOtherUserWidths();
    void wideningOnASmallListNeverNarrows_data();
    void wideningOnASmallListNeverNarrows();
    void sortByHeading_data();
    void sortByHeading();
    void namesTheGermanWay_data();
    void namesTheGermanWay();
    void evenRowsTintedAndGlyphsDrawn();
    void keyboardOnTheListDrawsNoFocusBox();
    void rowOpensTeam();
    void binClickNeverOpensAndAsks();
    void deleteThroughBin();
    void deleteQuestionStandsOverTheList();
    void openTeamCannotBeDeleted();
    void rowWhileTeamWindowOpen_data();
    void rowWhileTeamWindowOpen();
    void vanishedRow();
    void registration_data();
    void registration();
    void helpButton();
    void returnRegistersOncePerPress();
    void losWhileTeamWindowOpen_data();
    void losWhileTeamWindowOpen();
    void addressStaysUntilATeamIsRegistered();
    void logoAndLinkOpenHomePage_data();
    void logoAndLinkOpenHomePage();
    void versionNotice_data();
    void versionNotice();
    void offlineStartAsksNothingMore();
    void onlinePartHoldsNoInput_data();
    void onlinePartHoldsNoInput();
    void ruleSetDownload_data();
    void ruleSetDownload();
};

void TestWMain::layout_data()
{
    QTest::addColumn<QSize>("content");
    QTest::addColumn<QList<QRect>>("expected");
    const QList<QRect> byDesign{{20, 82, 984, 634}, {82, 20, 76, 20},    {20, 20, 50, 50},
                                {82, 49, 338, 18},  {799, 48, 205, 22},  {20, 728, 119, 20},
                                {908, 728, 24, 20}, {151, 727, 748, 22}, {944, 728, 60, 20}};
    QTest::newRow("default 1024 x 768") << QSize(1024, 768) << byDesign;
    const QList<QRect> smallest{{20, 82, 760, 466}, {82, 20, 76, 20},    {20, 20, 50, 50},
                                {82, 49, 338, 18},  {575, 48, 205, 22},  {20, 560, 119, 20},
                                {684, 560, 24, 20}, {151, 559, 524, 22}, {720, 560, 60, 20}};
    QTest::newRow("minimum 800 x 600") << QSize(800, 600) << smallest;
}

void TestWMain::layout()
{
    QFETCH(QSize, content);
    QFETCH(QList<QRect>, expected);
    Fixture f;
    OfflineScope offline;
    wMain* window = f.openWindow();
    QVERIFY(window);
    if (desktopSized())
        QCOMPARE(window->centralWidget()->size(), QSize(1024, 768));
    const int extra = window->height() - window->centralWidget()->height();
    // Asking for less than the minimum gives the minimum.
    window->resize(content.width() - 50, content.height() + extra - 50);
    if (content == QSize(1024, 768))
        window->resize(content.width(), content.height() + extra);
    QTRY_COMPARE(window->centralWidget()->size(), content);

    const char* names[] = {"lbMannschaften", "lkQX",        "Canvas1", "Label1", "tSuche",
                           "Label2",         "PushButton1", "txtURL",  "pbNeu"};
    // Without a service setting the link label holds no address and keeps its designed width.
    for (int i = 0; i < 9; ++i)
        QCOMPARE(geometryOf(window, names[i]), expected[i]);
}

void TestWMain::textsAndColumns()
{
    Fixture f;
    OfflineScope offline;
    wMain* window = f.openWindow();
    QVERIFY(window);
    QCOMPARE(window->windowTitle(), QString("Quillet: Analyse von Mannschaften und Spielen"));
    QTreeView* list = window->lbMannschaften();
    QStringList headings;
    for (int i = 0; i < list->model()->columnCount(); ++i)
        headings.append(heading(list, i));
    QCOMPARE(headings, QStringList({"Saison", "Mannschaft", "Liga", "Spiele", "Punkte", "Platz", "🗑"}));
    QCOMPARE(list->selectionMode(), QAbstractItemView::SingleSelection);
    QCOMPARE(list->header()->sectionResizeMode(1), QHeaderView::Interactive);
    QCOMPARE(list->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QTRY_COMPARE(list->columnWidth(0), 120);
    for (int i : {3, 4, 5})
        QCOMPARE(list->columnWidth(i), 70);
    QCOMPARE(list->columnWidth(6), 30);
    QCOMPARE(list->columnWidth(1), list->columnWidth(2));
    QVERIFY(qAbs(list->columnWidth(1) * 2 + 360 - list->viewport()->width()) <= 1);

    QCOMPARE(window->Label1()->text(), QString("Kaderblick"));
    QVERIFY(window->Label1()->font().bold());
    QCOMPARE(window->Label1()->font().pointSize(), 16);
    auto* label2 = window->findChild<QLabel*>("Label2");
    QCOMPARE(label2->text(), QString("Neue Mannschaft"));
    QVERIFY(label2->font().bold());
    QCOMPARE(window->tSuche()->placeholderText(), QString("Suchen..."));
    QCOMPARE(window->txtURL()->placeholderText(),
             QString("Mannschaftsseite bei SIS-Handball, Handball4All oder Nuliga"));
    QCOMPARE(window->pbNeu()->text(), QString("Los!"));
    QVERIFY(!window->pbNeu()->isDefault() && !window->pbNeu()->autoDefault());
    QCOMPARE(window->findChild<QPushButton*>("PushButton1")->text(), QString("?"));
    QCOMPARE(window->versionAktuell(), QString("28.12.2018"));
}

void TestWMain::listFillsAndSearches()
{
    Fixture f;
    OfflineScope offline;
    f.threeTeams();
    const qint64 unregistered = f.team("2023/24", "Ohne Link", "Oberliga", "1", "1", "1/14", "");
    Q_UNUSED(unregistered);
    wMain* window = f.openWindow();
    QVERIFY(window);
    QTreeView* list = window->lbMannschaften();
    QCOMPARE(column(list, 1), QStringList({"SG Süd", "hsg Nord", "TV Grün"}));
    QCOMPARE(ListRows::rowTexts(list, 0), QStringList({"2022/23", "SG Süd", "Oberliga", "12", "21", "12/14", "..."}));
    QCOMPARE(list->model()->index(0, 6).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignCenter));
    QCOMPARE(list->model()->headerData(6, Qt::Horizontal, Qt::TextAlignmentRole).toInt(), int(Qt::AlignCenter));

    window->txtURL()->setText("https://nicht-gesendet");
    QTest::keyClicks(window->tSuche(), "NORD");
    QCOMPARE(column(list, 1), QStringList{"hsg Nord"});
    // Typing in the search field empties the address field, also of an address not yet sent.
    QCOMPARE(window->txtURL()->text(), QString());
    window->tSuche()->clear();
    QTest::keyClicks(window->tSuche(), "ober");
    QCOMPARE(column(list, 1), QStringList({"SG Süd", "TV Grün"}));
    QVERIFY(f.dialogs.messages().isEmpty());
    QCOMPARE(f.link.opened, 0);
}

void TestWMain::userColumnWidthsStay()
{
    Fixture f;
    OfflineScope offline;
    f.threeTeams();
    if (!desktopSized())
        QSKIP("the team list 200 pixels wider than its own size needs a desktop-sized screen");
    wMain* window = f.openWindow();
    QVERIFY(window);
    QTreeView* list = window->lbMannschaften();
    QTRY_COMPARE(list->columnWidth(0), 120);
    const int name = list->columnWidth(1);

    // The user drags the right edge of "Mannschaft" 40 pixels to the right.
    dragColumnEdge(list, 1, 40, 2);
    QCOMPARE(list->columnWidth(1), name + 40);
    const QList<int> chosen = [&] {
        QList<int> widths;
        for (int column = 0; column < list->model()->columnCount(); ++column)
            widths.append(list->columnWidth(column));
        return widths;
    }();

    // Searching rebuilds the list, a larger window gives it more room: the user's widths stay, and the room goes to
    // "Liga", the name column he left as it was.
    QTest::keyClicks(window->tSuche(), "o");
    window->resize(window->width() + 200, window->height());
    QTest::keyClick(window->tSuche(), Qt::Key_Backspace);
    QCoreApplication::processEvents();
    for (int column = 0; column < list->model()->columnCount(); ++column)
        QCOMPARE(list->columnWidth(column), chosen.at(column) + (column == 2 ? 200 : 0));
}

void TestWMain::wideningKeepsOtherUserWidths_data()
{
    QTest::addColumn<QSize>("content");
    QTest::addColumn<int>("set");   // the column the user widens first
    QTest::addColumn<int>("setBy"); // by how many pixels
    QTest::addColumn<int>("widened");
    QTest::addColumn<int>("widenedBy");
    QTest::newRow("Mannschaft set, Liga widened") << QSize(1024, 768) << 1 << 100 << 2 << 100;
    QTest::newRow("Liga set, Mannschaft widened") << QSize(1024, 768) << 2 << 100 << 1 << 100;
    QTest::newRow("Mannschaft set wide, Spiele widened") << QSize(1024, 768) << 1 << 400 << 3 << 100;
    QTest::newRow("Liga set wide, Platz widened") << QSize(1024, 768) << 2 << 400 << 5 << 60;
    QTest::newRow("Spiele set, Punkte widened far") << QSize(1024, 768) << 3 << 48 << 4 << 600;
    QTest::newRow("Platz set, Mannschaft widened far") << QSize(1024, 768) << 5 << 48 << 1 << 600;
    QTest::newRow("800 x 600, Saison set, Liga widened far") << QSize(800, 600) << 0 << 40 << 2 << 400;
    QTest::newRow("800 x 600, Mannschaft set, Saison widened") << QSize(800, 600) << 1 << 100 << 0 << 100;
}

// A width the user gave one column stays when he widens another: the widened one stops where it would take it back.
void TestWMain::wideningKeepsOtherUserWidths()
{
    QFETCH(QSize, content);
    QFETCH(int, set);
    QFETCH(int, setBy);
    QFETCH(int, widened);
    QFETCH(int, widenedBy);
    Fixture f;
    OfflineScope offline;
    f.threeTeams();
    wMain* window = f.openWindow();
    QVERIFY(window);
    QTRY_VERIFY(WindowManager::isFramed(window));
    const int extra = window->height() - window->centralWidget()->height();
    const QSize size = fitting(window, content);
    window->resize(size.width(), size.height() + extra);
    QTRY_COMPARE(window->centralWidget()->size(), size);
    QTreeView* list = window->lbMannschaften();
    QCoreApplication::processEvents();

    dragColumnEdge(list, set, setBy, 4);
    QCoreApplication::processEvents();
    const int chosen = list->columnWidth(set);
    QVERIFY2(chosen > 0, qPrintable(QString::number(chosen)));
    const int before = list->columnWidth(widened);

    dragColumnEdge(list, widened, widenedBy, 4);
    QCoreApplication::processEvents();
    QCOMPARE(list->columnWidth(set), chosen);
    QVERIFY(list->columnWidth(widened) >= before);
    int sum = 0;
    for (int column = 0; column < list->model()->columnCount(); ++column)
        sum += list->columnWidth(column);
    QCOMPARE(sum, list->viewport()->width());
}

void TestWMain::wideningOnASmallListNeverNarrows_data()
{
    QTest::addColumn<QList<int>>("set"); // the columns the user widens on the large list, one after the other
    QTest::addColumn<int>("to");         // to about this many pixels each
    QTest::addColumn<int>("widened");    // the column he then widens on the smallest list, 30 pixels
    QTest::newRow("Spiele widened while Platz gives room back") << QList<int>{3, 5} << 220 << 3;
    QTest::newRow("Platz widened while it gives room back") << QList<int>{3, 5} << 220 << 5;
    QTest::newRow("Mannschaft widened while it gives room back") << QList<int>{1} << 560 << 1;
}

// On the smallest window the columns the user widened give back room; widening one of them there never makes it
// narrower than it was, and once the window is large again every column has the width the user gave it.
void TestWMain::wideningOnASmallListNeverNarrows()
{
    QFETCH(QList<int>, set);
    QFETCH(int, to);
    QFETCH(int, widened);
    Fixture f;
    OfflineScope offline;
    f.threeTeams();
    wMain* window = f.openWindow();
    QVERIFY(window);
    QTRY_VERIFY(WindowManager::isFramed(window));
    const int extra = window->height() - window->centralWidget()->height();
    // Large: its own size, as far as the screen holds it.
    const QSize large = fitting(window, {1024, 768});
    window->resize(large.width(), large.height() + extra);
    QTRY_COMPARE(window->centralWidget()->size(), large);
    QTreeView* list = window->lbMannschaften();
    QHeaderView* header = list->header();
    QCoreApplication::processEvents();
    auto widths = [&] {
        QList<int> out;
        for (int column = 0; column < list->model()->columnCount(); ++column)
            out.append(list->columnWidth(column));
        return out;
    };
    auto fills = [&] {
        int sum = 0;
        for (int width : widths())
            sum += width;
        return sum == list->viewport()->width() &&
               header->sectionViewportPosition(6) + header->sectionSize(6) <= list->viewport()->width();
    };

    for (int column : set) {
        dragColumnEdge(list, column, to - list->columnWidth(column), 4);
        QCoreApplication::processEvents();
    }
    const QList<int> chosen = widths();
    for (int column : set)
        QVERIFY2(chosen.at(column) > 200, qPrintable(QString::number(chosen.at(column))));

    window->resize(800, 600 + extra);
    QTRY_COMPARE(window->centralWidget()->size(), QSize(800, 600));
    QCoreApplication::processEvents();
    const int small = list->columnWidth(widened);
    // The list has no room for all of it: a column the user widened gives some back.
    int given = 0;
    for (int column : set)
        given += chosen.at(column) - list->columnWidth(column);
    QVERIFY2(given > 0, qPrintable(QString::number(given)));

    dragColumnEdge(list, widened, 30, 4);
    QCoreApplication::processEvents();
    saveScreenshot(window, "team-list-widened-small " + QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY2(list->columnWidth(widened) >= small,
             qPrintable(QString("%1 px after the drag, %2 px before").arg(list->columnWidth(widened)).arg(small)));
    QVERIFY(fills());

    window->resize(large.width(), large.height() + extra);
    QTRY_COMPARE(window->centralWidget()->size(), large);
    // The list takes its new width after the window has: the widths follow it.
    QTRY_COMPARE(widths(), chosen);
    QVERIFY(fills());
}

void TestWMain::everyColumnStaysInView_data()
{
    QTest::addColumn<QSize>("content");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("drag");
    // Whether the list has room for the whole drag; otherwise the column stops where the names keep their minimum.
    QTest::addColumn<bool>("whole");
    QTest::newRow("1024 x 768, Liga 48 wider") << QSize(1024, 768) << 2 << 48 << true;
    QTest::newRow("1024 x 768, Mannschaft 48 wider") << QSize(1024, 768) << 1 << 48 << true;
    QTest::newRow("1024 x 768, Spiele 48 wider") << QSize(1024, 768) << 3 << 48 << true;
    QTest::newRow("1024 x 768, Mannschaft 400 wider") << QSize(1024, 768) << 1 << 400 << false;
    QTest::newRow("800 x 600, Saison 48 wider") << QSize(800, 600) << 0 << 48 << true;
    QTest::newRow("800 x 600, Mannschaft 300 wider") << QSize(800, 600) << 1 << 300 << false;
    QTest::newRow("800 x 600, Platz 500 wider") << QSize(800, 600) << 5 << 500 << false;
}

void TestWMain::everyColumnStaysInView()
{
    QFETCH(QSize, content);
    QFETCH(int, column);
    QFETCH(int, drag);
    QFETCH(bool, whole);
    Fixture f;
    OfflineScope offline;
    f.threeTeams();
    wMain* window = f.openWindow();
    QVERIFY(window);
    QTRY_VERIFY(WindowManager::isFramed(window));
    const int extra = window->height() - window->centralWidget()->height();
    const QSize size = fitting(window, content);
    window->resize(size.width(), size.height() + extra);
    QTRY_COMPARE(window->centralWidget()->size(), size);
    QTreeView* list = window->lbMannschaften();
    QHeaderView* header = list->header();
    QCoreApplication::processEvents();
    const int before = list->columnWidth(column);

    // The user drags the column's right edge.
    dragColumnEdge(list, column, drag, 4);
    QCoreApplication::processEvents();
    saveScreenshot(window, "team-list-widened " + QString::fromLatin1(QTest::currentDataTag()));

    // Every column, "🗑" last, lies wholly inside the list, the columns fill it, and both names keep room for their
    // headings.
    auto allInView = [&] {
        const int room = list->viewport()->width();
        int sum = 0;
        for (int c = 0; c < list->model()->columnCount(); ++c) {
            const int left = header->sectionViewportPosition(c);
            const int right = left + header->sectionSize(c);
            if (left < 0 || right > room)
                return QString("column %1 at %2..%3 of %4").arg(c).arg(left).arg(right).arg(room);
            sum += header->sectionSize(c);
        }
        if (sum != room)
            return QString("columns %1 wide in a list %2 wide").arg(sum).arg(room);
        for (int c : {1, 2}) {
            const QString text = heading(list, c);
            if (header->sectionSize(c) < header->fontMetrics().horizontalAdvance(text) + 8)
                return QString("heading %1 cut").arg(text);
        }
        return QString();
    };
    QCOMPARE(allInView(), QString());
    const int widened = list->columnWidth(column);
    if (whole)
        QCOMPARE(widened, before + drag);
    else
        QVERIFY2(widened > before && widened < before + drag, qPrintable(QString::number(widened)));

    // The smallest window keeps them in view; a large one gives the user his width back.
    window->resize(800, 600 + extra);
    QTRY_COMPARE(window->centralWidget()->size(), QSize(800, 600));
    QCOMPARE(allInView(), QString());
    saveScreenshot(window, "team-list-smallest " + QString::fromLatin1(QTest::currentDataTag()));
    const QSize large = fitting(window, {1280, 900});
    window->resize(large.width(), large.height() + extra);
    QTRY_COMPARE(window->centralWidget()->size(), large);
    QCOMPARE(allInView(), QString());
    QCOMPARE(list->columnWidth(column), widened);
}

void TestWMain::sortByHeading_data()
{
    QTest::addColumn<QList<int>>("presses");
    QTest::addColumn<int>("shown");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("no sort: season, name") << QList<int>{} << 1 << QStringList({"SG Süd", "hsg Nord", "TV Grün"});
    QTest::newRow("Mannschaft ignores case") << QList<int>{1} << 1 << QStringList({"hsg Nord", "SG Süd", "TV Grün"});
    QTest::newRow("Spiele by value") << QList<int>{3} << 3 << QStringList({"9", "10", "12"});
    QTest::newRow("Spiele twice descends") << QList<int>{3, 3} << 3 << QStringList({"12", "10", "9"});
    QTest::newRow("Punkte by value") << QList<int>{4} << 4 << QStringList({"3", "12", "21"});
    QTest::newRow("Platz by number before slash") << QList<int>{5} << 5 << QStringList({"9/14", "10/14", "12/14"});
    QTest::newRow("other column starts ascending") << QList<int>{5, 5, 3} << 3 << QStringList({"9", "10", "12"});
}

void TestWMain::sortByHeading()
{
    QFETCH(QList<int>, presses);
    QFETCH(int, shown);
    QFETCH(QStringList, expected);
    Fixture f;
    OfflineScope offline;
    f.threeTeams();
    wMain* window = f.openWindow();
    QVERIFY(window);
    QTreeView* list = window->lbMannschaften();
    ListRows::setSelectedRow(list, 0); // opens a team
    const int openedBefore = f.link.opened;
    for (int col : presses)
        clickHeading(list, col);
    QCOMPARE(column(list, shown), expected);
    if (!presses.isEmpty())
        QCOMPARE(ListRows::selectedRow(list), -1);
    QCOMPARE(f.link.opened, openedBefore);
    // The order stays for a rebuilt list.
    window->ShowMannschaften();
    QCOMPARE(column(list, shown), expected);
}

void TestWMain::namesTheGermanWay_data()
{
    QTest::addColumn<QStringList>("stored"); // the names in the order they were stored, all of one season
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("Ö with the O names") << QStringList{"HSG Zwickau", "HSG Öhringen"}
                                        << QStringList{"HSG Öhringen", "HSG Zwickau"};
    QTest::newRow("Ä with the A names") << QStringList{"TSV Bremen", "TSV Aurich", "TSV Ärzen"}
                                        << QStringList{"TSV Ärzen", "TSV Aurich", "TSV Bremen"};
    QTest::newRow("ß as ss") << QStringList{"SG Strauch", "SG Straße"} << QStringList{"SG Straße", "SG Strauch"};
    QTest::newRow("letter case ignored") << QStringList{"TV Grün", "hsg Nord", "HSG Mitte"}
                                         << QStringList{"HSG Mitte", "hsg Nord", "TV Grün"};
}

// The team list orders names as the team window's lists do, from the start and on a press of "Mannschaft".
void TestWMain::namesTheGermanWay()
{
    QFETCH(QStringList, stored);
    QFETCH(QStringList, shown);
    Fixture f;
    OfflineScope offline;
    for (const QString& name : stored)
        QVERIFY(f.team("2023/24", name, "Oberliga", "9", "12", "1/14"));
    wMain* window = f.openWindow();
    QVERIFY(window);
    QTreeView* list = window->lbMannschaften();
    QCOMPARE(column(list, 1), shown);
    // No column is marked as sorted before a heading is pressed.
    QVERIFY(!list->header()->isSortIndicatorShown());
    clickHeading(list, 1);
    QCOMPARE(column(list, 1), shown);
    clickHeading(list, 1);
    std::reverse(shown.begin(), shown.end());
    QCOMPARE(column(list, 1), shown);
}

void TestWMain::evenRowsTintedAndGlyphsDrawn()
{
    Fixture f;
    OfflineScope offline;
    f.threeTeams();
    wMain* window = f.openWindow();
    QVERIFY(window);
    QTreeView* list = window->lbMannschaften();
    clickHeading(list, 4);
    const QImage rows = list->viewport()->grab().toImage();
    const int x = list->header()->sectionViewportPosition(2) + list->columnWidth(2) - 3;
    auto rowY = [&](int row) { return rowRect(list, row).center().y(); };
    QCOMPARE(rowRect(list, 0).height(), 20);
    QCOMPARE(QColor(rows.pixel(x, rowY(0))), QColor(232, 235, 255));
    QCOMPARE(QColor(rows.pixel(x, rowY(1))), QColor(Qt::white));
    QCOMPARE(QColor(rows.pixel(x, rowY(2))), QColor(232, 235, 255));

    saveScreenshot(window, "wMain");
    // The bin heading is drawn, not left blank for want of a font that has it.
    const QImage header = list->header()->grab().toImage();
    const int left = list->header()->sectionViewportPosition(6);
    const int background = qGray(header.pixel(left + 2, 2));
    int drawn = 0;
    for (int y = 2; y < header.height() - 2; ++y)
        for (int px = left + 3; px < left + list->columnWidth(6) - 3; ++px)
            drawn += qAbs(qGray(header.pixel(px, y)) - background) > 40;
    QVERIFY2(drawn > 10, "nothing drawn in the bin heading");
    // ... and drawn from a font that has it, not as a box for a missing glyph.
    bool fontHasGlyph = false;
    for (const QString& family : QFontDatabase::families())
        fontHasGlyph = fontHasGlyph || QFontMetrics(QFont(family)).inFontUcs4(0x1F5D1);
    QVERIFY(fontHasGlyph);
}

void TestWMain::keyboardOnTheListDrawsNoFocusBox()
{
    Fixture f;
    OfflineScope offline;
    f.threeTeams();
    wMain* window = f.openWindow();
    QVERIFY(window);
    QTreeView* list = window->lbMannschaften();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    // The cell a click would make current; nothing is selected, so no team opens.
    list->selectionModel()->setCurrentIndex(list->model()->index(1, 1), QItemSelectionModel::NoUpdate);
    window->tSuche()->setFocus();
    QTRY_VERIFY(window->tSuche()->hasFocus());
    const QImage without = list->grab().toImage();

    // The keyboard on the list changes nothing in what it shows.
    list->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(list->hasFocus());
    saveScreenshot(window, "focus-on-lbMannschaften");
    QVERIFY(list->grab().toImage() == without);

    // And the keys still choose a row: the one below opens.
    QTest::keyClick(list, Qt::Key_Down);
    QCOMPARE(list->currentIndex().row(), 2);
    QCOMPARE(f.link.opened, 1);
}

void TestWMain::rowOpensTeam()
{
    Fixture f;
    OfflineScope offline;
    f.threeTeams();
    wMain* window = f.openWindow();
    QVERIFY(window);
    QTreeView* list = window->lbMannschaften();
    clickCell(list, 2, 1);
    QCOMPARE(f.link.opened, 1);
    QVERIFY(f.link.waitCursorAtOpen);
    QVERIFY(f.link.teamAtOpen);
    QCOMPARE(f.link.teamAtOpen->MeineMannschaft, QString("TV Grün"));
    QCOMPARE(f.link.teamAtOpen->idMeineMannschaft, ListRows::rowTag(list, 2));
    QCOMPARE(f.link.teamAtOpen->lkFull, QString());
}

void TestWMain::binClickNeverOpensAndAsks()
{
    Fixture f;
    OfflineScope offline;
    f.threeTeams();
    wMain* window = f.openWindow();
    QVERIFY(window);
    QTreeView* list = window->lbMannschaften();
    f.dialogs.answerQuestion(-1); // the cancel button
    clickCell(list, 2, 6);
    QCOMPARE(f.dialogs.questions().size(), 1);
    const RecordingDialogs::Question question = f.dialogs.questions().first();
    QCOMPARE(question.text, QString("Mannschaft ' TV Grün' löschen?"));
    QCOMPARE(question.explanation, QString("Die Mannschaft, ihre Spieler und Spiele werden gelöscht. Dies kann nicht "
                                           "rückgängig gemacht werden!\n\nWirklich löschen?"));
    QCOMPARE(question.buttons, QStringList({"Löschen"}));
    QCOMPARE(question.defaultButton, 0);
    QVERIFY(question.cancelButton);
    QCOMPARE(f.link.opened, 0);
    QCOMPARE(ListRows::selectedRow(list), -1);
    QCOMPARE(ListRows::rowCount(list), 3);

    // The cancelled prompt leaves nothing that swallows the next choice, also of the same row.
    clickCell(list, 2, 2);
    QCOMPARE(f.link.opened, 1);
    QCOMPARE(f.link.teamAtOpen->MeineMannschaft, QString("TV Grün"));
}

void TestWMain::deleteThroughBin()
{
    Fixture f;
    OfflineScope offline;
    f.threeTeams();
    wMain* window = f.openWindow();
    QVERIFY(window);
    QTreeView* list = window->lbMannschaften();
    f.dialogs.answerQuestion(0); // "Löschen"
    clickCell(list, 0, 6);
    QCOMPARE(column(list, 1), QStringList({"hsg Nord", "TV Grün"}));
    QCOMPARE(f.link.opened, 0);
    QVERIFY(f.dialogs.messages().isEmpty());
    Statement count = f.db->prepare("SELECT count(*) AS n FROM `tMannschaft`");
    QVERIFY(count.next());
    QCOMPARE(count.integer("n"), 2);

    // A failing step is reported and the list stays as it was.
    QVERIFY(
        f.db->exec("CREATE TRIGGER `fail` BEFORE UPDATE ON `tMannschaft` BEGIN SELECT RAISE(ABORT, 'gesperrt'); END"));
    f.dialogs.answerQuestion(0);
    clickCell(list, 0, 6);
    QCOMPARE(
        f.dialogs.messages(),
        QStringList{"Datenbankfehler (Delete Mannschaft 7): Die Datenbank hat die Änderung abgelehnt (gesperrt)."});
    QCOMPARE(column(list, 1), QStringList({"hsg Nord", "TV Grün"}));
}

void TestWMain::deleteQuestionStandsOverTheList()
{
    Fixture f;
    OfflineScope offline;
    f.threeTeams();
    wMain* window = f.openWindow();
    QVERIFY(window);
    QTreeView* list = window->lbMannschaften();
    // Another window of the program has the keyboard, as a floating window has after its last use.
    QWidget floating(nullptr, Qt::Tool);
    floating.setGeometry(window->frameGeometry().right() - 200, window->frameGeometry().top() + 40, 180, 120);
    floating.show();
    floating.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&floating));
    QtDialogs desktop;
    Dialogs::setHandler(&desktop);
    const auto restore = qScopeGuard([&f] { Dialogs::setHandler(&f.dialogs); });

    QWidget* owner = nullptr;
    QRect frame;
    auto* timer = new QTimer(window);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        timer->stop();
        owner = dialog->parentWidget();
        frame = dialog->frameGeometry();
        saveScreenshot(dialog, "team-list-delete-question");
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    timer->start();
    // The user clicks "🗑" of the first team; the window system delivers the click before the activation it causes.
    const QPoint bin = list->viewport()->mapTo(window, cellCenter(list, 0, 6));
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, bin);
    QTRY_VERIFY(owner);
    // The question belongs to the team list and stands over it, on the screen (the headless screen is smaller than
    // the window, so it cannot stand at the window's centre here).
    QCOMPARE(owner, window);
    QVERIFY(window->frameGeometry().contains(frame));
    QVERIFY(QGuiApplication::primaryScreen()->availableGeometry().contains(frame));
    QCOMPARE(ListRows::rowCount(list), 3);
}

void TestWMain::openTeamCannotBeDeleted()
{
    Fixture f;
    OfflineScope offline;
    f.threeTeams();
    wMain* window = f.openWindow();
    QVERIFY(window);
    QTreeView* list = window->lbMannschaften();
    f.link.open_ = true;
    f.link.id = ListRows::rowTag(list, 2);
    clickCell(list, 2, 6);
    QCOMPARE(f.dialogs.messages(),
             QStringList{"Diese Mannschaft ist gerade geöffnet. Bitte schließe zuerst ihr Fenster."});
    QVERIFY(f.dialogs.questions().isEmpty());
    QCOMPARE(ListRows::rowCount(list), 3);
    QCOMPARE(f.link.opened, 0);
    QCOMPARE(f.link.broughtToFront, 0);
}

void TestWMain::rowWhileTeamWindowOpen_data()
{
    QTest::addColumn<QString>("shows"); // the team the open window shows
    QTest::addColumn<bool>("closes");   // whether it goes when asked to
    QTest::addColumn<bool>("replaced"); // whether the clicked team is opened in its place
    QTest::newRow("the clicked team") << "clicked" << true << false;
    QTest::newRow("another team") << "other" << true << true;
    QTest::newRow("no team: its opening failed") << "none" << true << true;
    QTest::newRow("another team, window stays open") << "other" << false << false;
}

void TestWMain::rowWhileTeamWindowOpen()
{
    QFETCH(QString, shows);
    QFETCH(bool, closes);
    QFETCH(bool, replaced);
    Fixture f;
    OfflineScope offline;
    f.threeTeams();
    wMain* window = f.openWindow();
    QVERIFY(window);
    QTreeView* list = window->lbMannschaften();
    const qint64 clicked = ListRows::rowTag(list, 2);
    const qint64 other = ListRows::rowTag(list, 0);
    QVERIFY(clicked != other);
    f.link.open_ = true;
    f.link.id = shows == "clicked" ? clicked : shows == "other" ? other : 0;
    f.link.closes = closes;
    clickCell(list, 2, 1);
    QCOMPARE(f.link.closed, shows == "clicked" ? 0 : 1);
    QCOMPARE(f.link.opened, replaced ? 1 : 0);
    QCOMPARE(f.link.broughtToFront, replaced ? 0 : 1);
    if (replaced) {
        QVERIFY(f.link.teamAtOpen);
        QCOMPARE(f.link.teamAtOpen->idMeineMannschaft, clicked);
        QCOMPARE(f.link.teamAtOpen->MeineMannschaft, QString("TV Grün"));
        QVERIFY(f.link.waitCursorAtOpen);
    } else {
        QCOMPARE(ListRows::selectedRow(list), -1);
        QVERIFY(!AppCursor::isWait());
    }
    QCOMPARE(f.dialogs.messages(), QStringList());
}

void TestWMain::vanishedRow()
{
    Fixture f;
    OfflineScope offline;
    f.threeTeams();
    wMain* window = f.openWindow();
    QVERIFY(window);
    QTreeView* list = window->lbMannschaften();
    QVERIFY(f.db->exec("DELETE FROM `tMannschaft` WHERE `Mannschaft`='TV Grün'"));
    clickCell(list, 2, 1);
    QCOMPARE(f.dialogs.messages(), QStringList{"Hoppla: Diese Mannschaft gibt es nicht mehr."});
    QCOMPARE(column(list, 1), QStringList({"SG Süd", "hsg Nord"}));
    QCOMPARE(f.link.opened, 0);
    QVERIFY(!AppCursor::isWait());
    QVERIFY(!f.link.teamAtOpen);
}

void TestWMain::registration_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("online");
    QTest::addColumn<QString>("help");
    QTest::addColumn<QString>("message");
    QTest::addColumn<Portal>("portal");
    QTest::addColumn<QString>("stored"); // the address the new team gets, when it differs from the typed one
    QTest::addColumn<QString>("way");    // "Los!" clicked, or "Return" or "Enter" pressed in the address field

    const QString sis =
        "https://www.sis-handball.de/Default.aspx?view=Mannschaft&Liga=001511504501509501000000000000000004000";
    const QString h4a = "https://spo.handball4all.de/Spielbetrieb/?orgGrpID=3&score=12345&teamID=67890";
    const QString h4aIndex = "https://spo.handball4all.de/Spielbetrieb/index.php?orgGrpID=3&score=1&teamID=2";
    const QString nu = "https://hnr-handball.liga.nu/cgi-bin/WebObjects/nuLigaHBDE.woa/wa/teamPortrait?teamtable=1&"
                       "pageState=vorrunde&championship=HNR+23%2F24&group=4";
    const QString unknown = "Das Sportsystem wurde nicht erkannt!";
    const QString offline = "Du bist gerade offline. Bitte gehe zunächst online, um neue Mannschaften einzulesen.";

    // The keys in the address field do what the button does, with the same checks.
    for (const QString& way : QStringList{"Los!", "Return", "Enter"}) {
        const auto row = [&way](const QString& name) -> QTestData& {
            return QTest::newRow(qPrintable(name + ", " + way));
        };
        row("empty, online") << "" << true << unknown << "" << Portal::None << QString() << way;
        row("empty, offline: portal test first") << "" << false << unknown << "" << Portal::None << QString() << way;
        row("other page of a portal, online") << "https://www.sis-handball.de/Default.aspx?view=Tabelle&Liga=001"
                                              << true << unknown << "" << Portal::None << QString() << way;
        row("SIS-Handball, online") << sis << true << ""
                                    << "" << Portal::Sis << QString() << way;
        row("SIS-Handball with blanks, online") << "  " + sis + " " << true << ""
                                                << "" << Portal::Sis << QString() << way;
        row("Handball4All, online") << h4a << true << ""
                                    << "" << Portal::H4a << QString() << way;
        row("Handball4All index.php, online") << h4aIndex << true << ""
                                              << "" << Portal::H4a << QString() << way;
        row("nuLiga, online") << nu << true << ""
                              << "" << Portal::Nuliga << QString() << way;
        row("SIS-Handball, offline") << sis << false << "" << offline << Portal::None << QString() << way;
        row("nuLiga, offline") << nu << false << "" << offline << Portal::None << QString() << way;
        // Only web addresses are fetched; one without a scheme is read as https, as a browser does.
        row("nuLiga as a file address") << "file://" + nu.mid(8) << true << unknown << "" << Portal::None << QString()
                                        << way;
        row("SIS-Handball without scheme") << sis.mid(8) << true << ""
                                           << "" << Portal::Sis << sis << way;
        row("nuLiga without scheme") << nu.mid(8) << true << ""
                                     << "" << Portal::Nuliga << nu << way;
    }
}

void TestWMain::registration()
{
    QFETCH(QString, address);
    QFETCH(bool, online);
    QFETCH(QString, help);
    QFETCH(QString, message);
    QFETCH(Portal, portal);
    QFETCH(QString, stored);
    QFETCH(QString, way);

    Fixture f;
    const Network network(online);
    wMain* window = f.openWindow();
    QVERIFY(window);
    QVERIFY(f.dialogs.messages().isEmpty() && f.dialogs.questions().isEmpty());
    window->txtURL()->setText(address);
    if (way == "Los!") {
        QTest::mouseClick(window->pbNeu(), Qt::LeftButton);
    } else {
        window->txtURL()->setFocus();
        QTest::keyClick(window->txtURL(), way == "Return" ? Qt::Key_Return : Qt::Key_Enter,
                        way == "Enter" ? Qt::KeypadModifier : Qt::NoModifier);
    }

    if (help.isEmpty()) {
        QVERIFY(f.dialogs.questions().isEmpty());
    } else {
        QCOMPARE(f.dialogs.questions().size(), 1);
        QCOMPARE(f.dialogs.questions().first().text, help);
        QCOMPARE(f.dialogs.questions().first().explanation, wMain::helpText());
        QCOMPARE(f.dialogs.questions().first().buttons, QStringList{"OK"});
    }
    QCOMPARE(f.dialogs.messages(), message.isEmpty() ? QStringList() : QStringList{message});
    QCOMPARE(window->txtURL()->text(), address);
    QVERIFY(!AppCursor::isWait());
    if (portal == Portal::None) {
        QCOMPARE(f.link.opened, 0);
        return;
    }
    QCOMPARE(f.link.opened, 1);
    QVERIFY(f.link.teamAtOpen);
    QCOMPARE(f.link.teamAtOpen->idSportsystem, idOf(portal));
    QCOMPARE(f.link.teamAtOpen->lkFull, stored.isEmpty() ? address : stored);
    QCOMPARE(f.link.teamAtOpen->idMeineMannschaft, 0);
    QCOMPARE(f.link.teamAtOpen->MeineMannschaft, QString());
}

void TestWMain::helpButton()
{
    Fixture f;
    OfflineScope offline;
    wMain* window = f.openWindow();
    QVERIFY(window);
    QTest::mouseClick(window->findChild<QPushButton*>("PushButton1"), Qt::LeftButton);
    QCOMPARE(f.dialogs.questions().size(), 1);
    QCOMPARE(f.dialogs.questions().first().text, QString("So erfasst Du neue Mannschaften"));
    QCOMPARE(f.dialogs.questions().first().buttons, QStringList{"OK"});
    QCOMPARE(f.dialogs.questions().first().explanation.split('\n'),
             QStringList(
                 {"Bitte gib folgende Links ein: ", "[...] durch Parameter Deiner Mannschaft ersetzen", "",
                  "SIS-Handball: http://www.sis-handball.de/Default.aspx?view=Mannschaft&Liga=[...]", "",
                  "Handball4All: http://spo.handball4all.de/Spielbetrieb/?orgGrpID=[...]&score=[...]&teamID=[...]", "",
                  "Nuliga: https://[...].liga.nu/cgi-bin/WebObjects/nuLigaHBDE.woa/wa/teamPortrait?teamtable="
                  "[...]&pageState=[...]&championship=[...]&group=[...]"}));
    QCOMPARE(f.link.opened, 0);
}

// Return registers from the address field alone, once per press: held down, its repeated presses add nothing, and
// in the search field it registers nothing.
void TestWMain::returnRegistersOncePerPress()
{
    Fixture f;
    const Network network(true);
    wMain* window = f.openWindow();
    QVERIFY(window);
    window->txtURL()->setText("https://www.sis-handball.de/Default.aspx?view=Mannschaft&Liga=1");
    window->findChild<QLineEdit*>("tSuche")->setFocus();
    QTest::keyClick(window->findChild<QLineEdit*>("tSuche"), Qt::Key_Return);
    QCOMPARE(f.link.opened, 0);

    window->txtURL()->setFocus();
    for (const bool repeated : {false, true, true}) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r", repeated);
        QApplication::sendEvent(window->txtURL(), &press);
    }
    QTest::keyRelease(window->txtURL(), Qt::Key_Return);
    QCOMPARE(f.link.opened, 1);
    QCOMPARE(f.dialogs.messages(), QStringList());
    QCOMPARE(f.dialogs.questions().size(), 0);
}

void TestWMain::losWhileTeamWindowOpen_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("online");
    QTest::addColumn<qint64>("shows"); // the id of the team the open window shows, 0 for none (a failed registration)
    QTest::addColumn<bool>("closes");  // whether the open window goes when asked to
    QTest::addColumn<QString>("said"); // the message or help text, "" for none
    QTest::addColumn<bool>("registered");

    const QString sis = "https://www.sis-handball.de/Default.aspx?view=Mannschaft&Liga=1";
    QTest::newRow("window of a stored team") << sis << true << qint64(7) << true << "" << true;
    QTest::newRow("empty window of a failed registration") << sis << true << qint64(0) << true << "" << true;
    QTest::newRow("window that stays open comes to the front") << sis << true << qint64(7) << false << "" << false;
    // A refused address or no connection leaves the open window as it is.
    QTest::newRow("unknown address") << "https://example.com/team" << true << qint64(7) << true
                                     << "Das Sportsystem wurde nicht erkannt!" << false;
    QTest::newRow("offline") << sis << false << qint64(7) << true
                             << "Du bist gerade offline. Bitte gehe zunächst online, um neue Mannschaften einzulesen."
                             << false;
}

// "Los!" with an address while a team window is open does what a click on another team does: the open window is
// closed (its run cancelled), and the new team is registered in its place.
void TestWMain::losWhileTeamWindowOpen()
{
    QFETCH(QString, address);
    QFETCH(bool, online);
    QFETCH(qint64, shows);
    QFETCH(bool, closes);
    QFETCH(QString, said);
    QFETCH(bool, registered);
    Fixture f;
    const Network network(online);
    wMain* window = f.openWindow();
    QVERIFY(window);
    f.link.open_ = true;
    f.link.id = shows;
    f.link.closes = closes;
    window->txtURL()->setText(address);
    QTest::mouseClick(window->pbNeu(), Qt::LeftButton);

    const bool refused = !said.isEmpty();
    QCOMPARE(f.link.closed, refused ? 0 : 1);
    QCOMPARE(f.link.opened, registered ? 1 : 0);
    QCOMPARE(f.link.broughtToFront, !refused && !registered ? 1 : 0);
    if (registered) {
        QVERIFY(f.link.teamAtOpen);
        QCOMPARE(f.link.teamAtOpen->lkFull, address);
        QCOMPARE(f.link.teamAtOpen->idMeineMannschaft, 0);
    }
    QStringList saidTexts = f.dialogs.messages();
    for (const RecordingDialogs::Question& question : f.dialogs.questions())
        saidTexts.append(question.text);
    QCOMPARE(saidTexts, refused ? QStringList{said} : QStringList());
    // The address stays until a registration has stored its team.
    QCOMPARE(window->txtURL()->text(), address);
    QVERIFY(!AppCursor::isWait());
}

void TestWMain::addressStaysUntilATeamIsRegistered()
{
    Fixture f;
    OfflineScope offline;
    f.threeTeams();
    wMain* window = f.openWindow();
    QVERIFY(window);
    QTreeView* list = window->lbMannschaften();
    const QString typed = "https://www.sis-handball.de/Default.aspx?view=Mannschaft&Liga=1";
    window->txtURL()->setText(typed);
    // A team window closes, for instance the empty one of a registration that failed: the list is read anew, the
    // address stays for another try.
    window->teamWindowClosed();
    QCOMPARE(window->txtURL()->text(), typed);
    QCOMPARE(column(list, 1), QStringList({"SG Süd", "hsg Nord", "TV Grün"}));

    // A registration stores its team while its window is open: the list shows it at once, and the address leaves
    // the field. Another address the user typed meanwhile (while the club chooser waited) stays.
    QVERIFY(f.team("2023/24", "HSG Öhringen", "Oberliga", "1", "2", "5/14"));
    const QString next = "https://www.sis-handball.de/Default.aspx?view=Mannschaft&Liga=2";
    window->txtURL()->setText(next);
    window->teamRegistered(typed);
    QCOMPARE(column(list, 1), QStringList({"SG Süd", "hsg Nord", "HSG Öhringen", "TV Grün"}));
    QCOMPARE(window->txtURL()->text(), next);
    window->teamRegistered(next);
    QCOMPARE(window->txtURL()->text(), QString());
    QCOMPARE(f.link.opened, 0);
    QVERIFY(f.dialogs.messages().isEmpty());
}

void TestWMain::logoAndLinkOpenHomePage_data()
{
    QTest::addColumn<QByteArray>("service"); // the KADERBLICK_SERVICE setting, empty for none
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("link");
    QTest::addColumn<QStringList>("opened");
    QTest::newRow("service set") << QByteArray("https://dienst.example.net:8443") << "dienst.example.net:8443" << true
                                 << QStringList{"https://dienst.example.net:8443", "https://dienst.example.net:8443"};
    // The reserved name belongs to no one: no address is shown (the program's name below is enough), and the logo
    // opens nothing.
    QTest::newRow("no service") << QByteArray() << "" << false << QStringList{};
}

void TestWMain::logoAndLinkOpenHomePage()
{
    QFETCH(QByteArray, service);
    QFETCH(QString, text);
    QFETCH(bool, link);
    QFETCH(QStringList, opened);
    EnvScope setting("KADERBLICK_SERVICE", service);
    Fixture f;
    OfflineScope offline;
    wMain* window = f.openWindow();
    QVERIFY(window);
    QCOMPARE(window->lkQX()->text(), text);
    QCOMPARE(window->lkQX()->isVisible(), link);
    QCOMPARE(window->lkQX()->font().underline(), link);
    QCOMPARE(window->lkQX()->palette().color(QPalette::WindowText) == QColor(0, 0, 255), link);
    const Qt::CursorShape cursor = link ? Qt::PointingHandCursor : Qt::ArrowCursor;
    QCOMPARE(window->lkQX()->cursor().shape(), cursor);
    QCOMPARE(window->Canvas1()->cursor().shape(), cursor);
    QTest::mouseClick(window->lkQX(), Qt::LeftButton);
    QTest::mouseClick(window->Canvas1(), Qt::LeftButton);
    QCOMPARE(f.dialogs.openedUrls(), opened);
    saveScreenshot(window, link ? QStringLiteral("wMain-service-link") : QStringLiteral("wMain-no-service"));
}

void TestWMain::versionNotice_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("notice");
    QTest::addColumn<QString>("versionAktuell");
    QTest::addColumn<QStringList>("urls");
    QTest::addColumn<QByteArray>("service"); // the KADERBLICK_SERVICE setting, empty for none

    const QByteArray own = Version::LongVersion().toUtf8();
    const int normal = int(StubHttpServer::Mode::Normal);
    const QString initial = "28.12.2018";
    QTest::newRow("equal") << 200 << own << normal << 0 << false << initial << QStringList{} << QByteArray();
    QTest::newRow("equal but blanks, further lines")
        << 200 << "  " + own + " \nNeu: alles\n"
        << normal << 0 << false << initial << QStringList{} << QByteArray();
    const QByteArray service = "https://dienst.example.net";
    QTest::newRow("different, OK") << 200 << QByteArray("15.01.2020, 10:00 Uhr \nNeu: Heat-Map\n") << normal << 0
                                   << true << "15.01.2020, 10:00 Uhr" << QStringList{} << service;
    QTest::newRow("different, Webseite besuchen")
        << 200 << QByteArray("2.0") << normal << 1 << true << "2.0"
        << QStringList{"https://dienst.example.net/qxk/index.html#bloc-8"} << service;
    // Without a service there is no site to name or open: the announced text and "OK" only.
    QTest::newRow("different, no service") << 200 << QByteArray("15.01.2020, 10:00 Uhr \nNeu: Heat-Map\n") << normal
                                           << 0 << true << "15.01.2020, 10:00 Uhr" << QStringList{} << QByteArray();
    QTest::newRow("error page 404") << 404 << QByteArray("<html>Not Found</html>") << normal << 0 << false << initial
                                    << QStringList{} << QByteArray();
    QTest::newRow("error page 500") << 500 << QByteArray("Internal Error") << normal << 0 << false << initial
                                    << QStringList{} << QByteArray();
    QTest::newRow("empty") << 200 << QByteArray() << normal << 0 << false << initial << QStringList{} << QByteArray();
    QTest::newRow("empty first line") << 200 << QByteArray(" \n2.0\n") << normal << 0 << false << initial
                                      << QStringList{} << QByteArray();
    // A proxy's error page comes with status 200: its first line is no version.
    QTest::newRow("proxy page with status 200")
        << 200 << QByteArray("<!DOCTYPE html>\n<html><body><h1>Zugriff verweigert</h1></body></html>\n") << normal << 0
        << false << initial << QStringList{} << QByteArray();
    QTest::newRow("proxy text with status 200") << 200 << QByteArray("502 Bad Gateway\nThe proxy server received")
                                                << normal << 0 << false << initial << QStringList{} << QByteArray();
    // A status line in the body: its version number of the protocol is no version of the program.
    QTest::newRow("HTTP status line with status 200")
        << 200 << QByteArray("HTTP/1.1 503 Service Unavailable\nRetry-After: 120\n") << normal << 0 << false << initial
        << QStringList{} << QByteArray();
    QTest::newRow("markup after a number") << 200 << QByteArray("1.0<br><b>Fehler</b>") << normal << 0 << false
                                           << initial << QStringList{} << QByteArray();
    QTest::newRow("time-out") << 200 << QByteArray("2.0") << int(StubHttpServer::Mode::Stall) << 0 << false << initial
                              << QStringList{} << QByteArray();
    QTest::newRow("cut off") << 200 << QByteArray("2.0 and a long text") << int(StubHttpServer::Mode::Cut) << 0 << false
                             << initial << QStringList{} << QByteArray();
}

void TestWMain::versionNotice()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(int, mode);
    QFETCH(int, answer);
    QFETCH(bool, notice);
    QFETCH(QString, versionAktuell);
    QFETCH(QStringList, urls);
    QFETCH(QByteArray, service);

    EnvScope setting("KADERBLICK_SERVICE", service);
    Fixture f;
    StubHttpServer server;
    RedirectScope redirect(server);
    server.route(kVersionPath, {status, body, StubHttpServer::Mode(mode)});
    server.route(kRulesPath, {200, {}});
    Http::setTransferTimeoutOverride(300);
    f.dialogs.answerQuestion(answer);
    wMain* window = f.openWindow();
    Http::setTransferTimeoutOverride(0);
    QVERIFY(window);
    if (notice) {
        QCOMPARE(f.dialogs.questions().size(), 1);
        const RecordingDialogs::Question question = f.dialogs.questions().first();
        QCOMPARE(question.text, QString("Es gibt eine neue Version"));
        if (service.isEmpty()) {
            QCOMPARE(question.explanation, QString::fromUtf8(body));
            QCOMPARE(question.buttons, QStringList({"OK"}));
        } else {
            QCOMPARE(question.explanation,
                     QString::fromUtf8(body) +
                         "\n\nDu kannst sie hier herunter laden: \n\nhttps://dienst.example.net/qxk");
            QCOMPARE(question.buttons, QStringList({"OK", "Webseite besuchen"}));
        }
    } else {
        QVERIFY(f.dialogs.questions().isEmpty());
    }
    QVERIFY(f.dialogs.messages().isEmpty());
    QCOMPARE(window->versionAktuell(), versionAktuell);
    QCOMPARE(f.dialogs.openedUrls(), urls);
    // The rule-set download follows, whatever the check found.
    QCOMPARE(server.requestLines(), QStringList({"HEAD /", "GET " + QString::fromLatin1(kVersionPath),
                                                 "GET " + QString::fromLatin1(kRulesPath)}));
}

void TestWMain::offlineStartAsksNothingMore()
{
    Fixture f;
    StubHttpServer server;
    RedirectScope redirect(server);
    server.route("/", {200, {}, StubHttpServer::Mode::Stall});
    wMain* window = wMain::open(*f.db);
    QSignalSpy finished(window, &wMain::onlinePartFinished);
    window->Show();
    // The start does not wait for the network: the window is up before the online test has answered.
    QVERIFY(window->isVisible());
    QCOMPARE(finished.count(), 0);
    QVERIFY(finished.wait(10000));
    QCOMPARE(server.requestLines(), QStringList{"HEAD /"});
    QVERIFY(f.dialogs.messages().isEmpty() && f.dialogs.questions().isEmpty());
}

void TestWMain::onlinePartHoldsNoInput_data()
{
    QTest::addColumn<QByteArray>("stalled");
    QTest::newRow("version file stalls") << kVersionPath;
    QTest::newRow("rule-set file stalls") << kRulesPath;
}

// The online part at start waits for nothing on the window's behalf: a click that the window system delivers while
// the version file or the rule-set file is still awaited is taken at once.
void TestWMain::onlinePartHoldsNoInput()
{
    QFETCH(QByteArray, stalled);
    Fixture f;
    StubHttpServer server;
    RedirectScope redirect(server);
    server.route(kVersionPath, {200, Version::LongVersion().toUtf8()});
    server.route(kRulesPath, {200, {}});
    server.route(stalled, {200, {}, StubHttpServer::Mode::Stall});
    Http::setTransferTimeoutOverride(20000);
    wMain* window = wMain::open(*f.db);
    window->setTeamWindowLink(&f.link);
    window->Show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QTRY_VERIFY(server.requestLines().contains("GET " + QString::fromLatin1(stalled)));

    auto* help = window->findChild<QPushButton*>("PushButton1");
    const QPointF local = help->mapTo(window, help->rect().center());
    const QPointF global = help->mapToGlobal(help->rect().center());
    QWindow* handle = window->windowHandle();
    QWindowSystemInterface::handleMouseEvent(handle, local, global, Qt::LeftButton, Qt::LeftButton,
                                             QEvent::MouseButtonPress);
    QWindowSystemInterface::handleMouseEvent(handle, local, global, Qt::NoButton, Qt::LeftButton,
                                             QEvent::MouseButtonRelease);
    QTRY_COMPARE(f.dialogs.questions().size(), 1);
    QCOMPARE(f.dialogs.questions().first().text, QString("So erfasst Du neue Mannschaften"));
    QVERIFY(window->onlinePartRunning());
    Http::setTransferTimeoutOverride(0);
}

void TestWMain::ruleSetDownload_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<bool>("replaced");

    const QByteArray good = R"(<RuleParser><Regelsatz bezeichnung="SISTabelle" url="http://x">)"
                            "\r\n<Item name=\"a\" wert=\"{%}\"/></Regelsatz></RuleParser>\r\n<!--break-->\r\n"
                            R"(<RuleParser><Regelsatz bezeichnung="Unbekannt" url="http://x"/></RuleParser>)";
    const int normal = int(StubHttpServer::Mode::Normal);
    QTest::newRow("file with an unknown name")
        << good << normal << QStringList{"Hoppla: Dieses Item kenne ich nicht (Unbekannt)"} << true;
    // Thousands of pieces of unknown name: one box, not one per piece.
    QByteArray many = good;
    for (int i = 1; i <= 2000; ++i)
        many += "<!--break-->\r\n<RuleParser><Regelsatz bezeichnung=\"Neu" + QByteArray::number(i) +
                "\" url=\"http://x\"/></RuleParser>";
    QTest::newRow("file with many unknown names")
        << many << normal
        << QStringList{"Hoppla: Diese Items kenne ich nicht (Unbekannt, Neu1, Neu2, Neu3, Neu4 und 1996 weitere)"}
        << true;
    QTest::newRow("error page") << QByteArray("<html><body>Fehler<br></body></html>") << normal
                                << QStringList{"FEHLER: XML error: Opening and ending tag mismatch."} << false;
    QTest::newRow("time-out") << good << int(StubHttpServer::Mode::Stall) << QStringList{} << false;
    QTest::newRow("empty") << QByteArray() << normal << QStringList{} << false;
}

void TestWMain::ruleSetDownload()
{
    QFETCH(QByteArray, file);
    QFETCH(int, mode);
    QFETCH(QStringList, messages);
    QFETCH(bool, replaced);

    RuleSets::resetToBuiltIn();
    Fixture f;
    StubHttpServer server;
    RedirectScope redirect(server);
    server.route(kVersionPath, {200, "2.0\nneue Version"});
    server.route(kRulesPath, {200, file, StubHttpServer::Mode(mode)});
    Http::setTransferTimeoutOverride(300);
    wMain* window = f.openWindow();
    Http::setTransferTimeoutOverride(0);
    QVERIFY(window);
    // The notice comes first; the download runs after it was closed.
    QCOMPARE(f.dialogs.questions().size(), 1);
    QCOMPARE(f.dialogs.messages(), messages);
    QCOMPARE(RuleSets::text("SISrpXMLTabelle") != RuleSets::builtIn("SISrpXMLTabelle"), replaced);
    RuleSets::resetToBuiltIn();
}

int main(int argc, char** argv)
{
    // The team list opens at its own size on a desktop; the headless platform's small screen would make it smaller.
    DesktopScreen screen;
    QApplication application(argc, argv);
    TestWMain test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_wmain.moc"
