// Where the team window's controls stand and what its lists' columns are: each portal's column set of the player and
// officials lists with its headings and widths (the one table of them, `columnSets`), the window's layout with its
// lists' headings and widths, the short sets in the window of a portal with one penalty count, and how the photo
// and the link cells draw.
#include "DesktopScreen.h"
#include "core/MyFunctions.h"
#include "core/Pictures.h"
#include "support/AnalysedTeamWindow.h"
#include "support/PlayerList.h"
#include "support/SeasonRows.h"
#include "support/TeamWindowFixture.h"
#include "support/TempDataHome.h"
#include "ui/ListRows.h"
#include "ui/ListSorter.h"
#include "ui/teamwindow/LinkCellDelegate.h"
#include "ui/teamwindow/PhotoCellDelegate.h"
#include "ui/teamwindow/TeamResults.h"
#include "ui/teamwindow/wStart.h"

#include <QFrame>
#include <QHeaderView>
#include <QPainter>
#include <QScreen>
#include <QTreeView>
#include <QTreeWidget>
#include <QtTest>

class TestTeamWindowLayout : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void columnSets_data();
    void columnSets();
    void layout();
    void shorterColumnSetsFromTheStart();
    void photoCell();
    void teamNameIsALink();

private:
    TempDataHome m_home;
};

namespace {

using Rows = QList<QStringList>;
using PlayerList::record;
using PlayerList::results;
using PlayerList::view;
using SeasonRows::headings;

QStringList headings(QTreeView* list)
{
    return headings(*list->model());
}

QList<int> sections(const QHeaderView* header)
{
    QList<int> widths;
    for (int column = 0; column < header->count(); ++column)
        widths.append(header->sectionSize(column));
    return widths;
}

// A plain list of the given headings, column widths and rows (tagged 100, 101, ...), shown.
std::unique_ptr<QTreeWidget> widgetList(const QStringList& headings, const QList<int>& widths, const Rows& rows,
                                        const QSize& size)
{
    auto tree = std::make_unique<QTreeWidget>();
    tree->setRootIsDecorated(false);
    tree->setUniformRowHeights(true);
    tree->setStyleSheet("QTreeView::item { height: 22px; }");
    tree->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    tree->resize(size);
    tree->setColumnCount(int(headings.size()));
    tree->setHeaderLabels(headings);
    for (int column = 0; column < widths.size(); ++column)
        tree->setColumnWidth(column, widths.at(column));
    qint64 id = 100;
    for (const QStringList& cells : rows) {
        auto* row = new QTreeWidgetItem(cells);
        ListRows::setRowTag(row, id++);
        tree->addTopLevelItem(row);
    }
    tree->show();
    if (!QTest::qWaitForWindowExposed(tree.get()))
        qWarning("list not exposed");
    return tree;
}

} // namespace

void TestTeamWindowLayout::columnSets_data()
{
    QTest::addColumn<bool>("players");
    QTest::addColumn<Portal>("portal");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("last");
    QTest::addColumn<QStringList>("expectedHeadings");
    QTest::addColumn<QList<int>>("fixedWidths"); // -1: the column that takes the rest

    const QStringList officials{"Offizielle", "Spiele", "Gelb", "2m", "D"};
    const QStringList officialsShort{"Offizielle", "Spiele", "Strafen"};
    const QStringList players{"#",      "Spieler", "Positionen", "LH",       "Info", "Spiele", "Feldtore",
                              "Ø Tore", "7m",      "7m Erfolg",  "% Erfolg", "Gelb", "2m",     "D/D+B"};
    const QStringList playersShort{"#",        "Spieler", "Positionen", "LH",        "Info",     "Spiele",
                                   "Feldtore", "Ø Tore",  "7m",         "7m Erfolg", "% Erfolg", "Strafen"};
    const QList<int> officialWidths{-1, 50, 40, 40, 40};
    const QList<int> officialShortWidths{-1, 50, 60};
    const QList<int> playerWidths{40, 270, -1, 30, 45, 50, 60, 60, 60, 70, 60, 60, 60, 60};
    const QList<int> playerShortWidths{40, 270, -1, 30, 45, 50, 60, 60, 60, 70, 60, 60};

    QTest::newRow("officials, SIS-Handball") << false << Portal::Sis << 5 << "D" << officials << officialWidths;
    QTest::newRow("officials, Handball4All")
        << false << Portal::H4a << 3 << "Strafen" << officialsShort << officialShortWidths;
    QTest::newRow("officials, nuLiga") << false << Portal::Nuliga << 3 << "Strafen" << officialsShort
                                       << officialShortWidths;
    QTest::newRow("officials, none stored") << false << portalOf(0) << 5 << "D" << officials << officialWidths;
    QTest::newRow("players, SIS-Handball") << true << Portal::Sis << 14 << "D/D+B" << players << playerWidths;
    QTest::newRow("players, Handball4All")
        << true << Portal::H4a << 12 << "Strafen" << playersShort << playerShortWidths;
    QTest::newRow("players, nuLiga") << true << Portal::Nuliga << 12 << "Strafen" << playersShort << playerShortWidths;
    QTest::newRow("players, unknown number stored") << true << portalOf(7) << 14 << "D/D+B" << players << playerWidths;
}

// The model is the one source of the columns: their count, their headings and the widths the list gives them.
void TestTeamWindowLayout::columnSets()
{
    QFETCH(bool, players);
    QFETCH(Portal, portal);
    QFETCH(int, count);
    QFETCH(QString, last);
    QFETCH(QStringList, expectedHeadings);
    QFETCH(QList<int>, fixedWidths);

    const auto model = results(portal, {});
    QAbstractItemModel* shown = players ? static_cast<QAbstractItemModel*>(model.get()) : model->officials();
    QCOMPARE(shown->columnCount(), count);
    QCOMPARE(shown->headerData(count - 1, Qt::Horizontal).toString(), last);
    QCOMPARE(shown->headerData(count, Qt::Horizontal).toString(), "");
    QCOMPARE(headings(*shown), expectedHeadings);
    if (players) {
        // The sorted rows the team window shows have the same columns.
        QCOMPARE(model->sorted().columnCount(), count);
        QCOMPARE(headings(model->sorted()), expectedHeadings);
    }

    const QSize size = players ? QSize(1038, 514) : QSize(331, 129);
    auto tree = view(shown, size);
    int fixed = 0;
    for (int width : fixedWidths)
        fixed += qMax(0, width);
    const int available = tree->viewport()->width();
    for (int index = 0; index < fixedWidths.size(); ++index) {
        const int expected = fixedWidths[index] < 0 ? available - fixed : fixedWidths[index];
        QCOMPARE(tree->columnWidth(index), expected);
    }

    // The rest follows the list's width.
    tree->resize(size.width() + 100, size.height());
    QCoreApplication::processEvents();
    const int star = int(fixedWidths.indexOf(-1));
    QCOMPARE(tree->columnWidth(star), tree->viewport()->width() - fixed);

    // On a list narrower than its design (the window on a small screen) the shared column keeps room for its heading,
    // the widest fixed column gives up what it lacks and the others keep their widths; together they fill the list.
    tree->resize(size.width() - 80, size.height());
    QCoreApplication::processEvents();
    const QHeaderView* header = tree->header();
    const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    const QString starHeading = expectedHeadings.at(star);
    QVERIFY2(tree->columnWidth(star) >= header->fontMetrics().horizontalAdvance(starHeading) + 2 * margin,
             qPrintable(QString::number(tree->columnWidth(star))));
    const auto widest = std::max_element(fixedWidths.cbegin(), fixedWidths.cend()) - fixedWidths.cbegin();
    int total = 0;
    for (int index = 0; index < fixedWidths.size(); ++index) {
        total += tree->columnWidth(index);
        if (index != star && index != widest)
            QCOMPARE(tree->columnWidth(index), fixedWidths[index]);
    }
    QCOMPARE(total, tree->viewport()->width());
}

void TestTeamWindowLayout::layout()
{
    // The design's places: on a screen too small for the window at its own size (KB_TEST_SCREEN) it opens fitted to
    // the screen, as tst_windowplacement checks.
    const QRect free = QGuiApplication::primaryScreen()->availableGeometry();
    if (free.width() < 1100 || free.height() < 900)
        QSKIP("the team window opens at its own size only on a desktop-sized screen");
    TeamWindowFixture f;
    auto team = std::make_shared<MannschaftObj>();
    team->idSportsystem = idOf(Portal::None);
    wStart* window = wStart::open(team, *f.db);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QWidget* content = window->centralWidget();
    QCOMPARE(content->size(), QSize(1078, 800));
    QCOMPARE(window->windowTitle(), "Kaderblick");

    struct Expect
    {
        const char* name;
        QRect geometry;
        bool visible;
    };
    const QList<Expect> controls = {
        {"lbHeader1", {20, 20, 1038, 43}, true},     {"lbHeader2", {20, 75, 1038, 43}, true},
        {"pgwheel", {20, 121, 16, 16}, false},       {"lblStatus", {48, 121, 105, 20}, false},
        {"rect", {20, 130, 1038, 655}, false},       {"lblOffline", {958, 0, 100, 20}, false},
        {"lbOffizielle", {0, 0, 331, 129}, true},    {"lbStatistik", {343, 64, 324, 63}, false},
        {"pbTextAnalyse", {557, 0, 110, 20}, true},  {"pbHeatMap", {435, 0, 110, 20}, true},
        {"lblStatistik", {343, 32, 324, 20}, false}, {"cnvSpiele", {679, 0, 359, 129}, true},
        {"lbErgebnisse", {0, 141, 1038, 514}, true},
    };
    for (const Expect& e : controls) {
        auto* widget = window->findChild<QWidget*>(QString::fromLatin1(e.name));
        QVERIFY2(widget, e.name);
        QCOMPARE(widget->geometry(), e.geometry);
        QCOMPARE(widget->isVisibleTo(widget->parentWidget()), e.visible);
    }
    QCOMPARE(headings(window->lbHeader1()), (QStringList{"Mannschaft", "Saison", "Liga"}));
    QCOMPARE(headings(window->lbHeader2()), (QStringList{"Spiele", "G/U/V", "Tore (Diff)", "Punkte", "Tabellenplatz"}));
    QCOMPARE(headings(window->lbOffizielle()), (QStringList{"Offizielle", "Spiele", "Gelb", "2m", "D"}));
    QCOMPARE(headings(window->lbErgebnisse()).size(), 14);
    QCOMPARE(window->lbErgebnisse()->header()->sectionSize(1), 270);
    // The header lists' columns share their width.
    QCOMPARE(sections(window->lbHeader1()->header()), (QList<int>{346, 345, 345}));
    QCOMPARE(sections(window->lbHeader2()->header()), (QList<int>{208, 207, 207, 207, 207}));

    // Growing the window stretches the results area with it (shown here as at the end of a run):  the header
    // lists and the player list grow, the buttons keep their places.
    window->findChild<QFrame*>("rect")->show();
    window->resize(window->width() + 200, window->height() + 100);
    QTRY_COMPARE(window->lbHeader1()->width(), 1238);
    QTRY_COMPARE(sections(window->lbHeader1()->header()), (QList<int>{412, 412, 412}));
    QTRY_COMPARE(window->lbErgebnisse()->size(), QSize(1238, 614));
    QCOMPARE(window->pbHeatMap()->pos(), QPoint(435, 0));
}

void TestTeamWindowLayout::shorterColumnSetsFromTheStart()
{
    AnalysedTeamWindow f(PortalSim::H4a);
    wStart* window = f.window;
    QVERIFY(window);
    QCOMPARE(window->lbOffizielle()->model()->columnCount(), 3);
    QCOMPARE(window->lbOffizielle()->model()->headerData(2, Qt::Horizontal).toString(), "Strafen");
    QCOMPARE(window->lbOffizielle()->columnWidth(2), 60);
    QCOMPARE(window->lbErgebnisse()->model()->columnCount(), 12);
    QCOMPARE(window->lbErgebnisse()->model()->headerData(11, Qt::Horizontal).toString(), "Strafen");
    QCOMPARE(window->lbErgebnisse()->columnWidth(1), 270);
}

// The player list draws each row's photo from the model (Qt::DecorationRole of the "Info" cell), and a photo stored
// through the model shows at once, without the list being told by anyone else.
void TestTeamWindowLayout::photoCell()
{
    QImage red(80, 100, QImage::Format_RGB32);
    red.fill(Qt::red);
    QImage blue(10, 10, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    QList<SpielerPtr> people{record(100, "1", "Rot"), record(101, "2", "Ohne Foto"), record(102, "3", "Bald Blau")};
    people.at(0)->Foto = red;
    const auto model = results(Portal::Sis, people);
    auto tree = view(model.get());
    tree->setItemDelegate(new PhotoCellDelegate(tree.get()));
    const int info = model->columnOf(TeamResults::Info);
    auto grab = [&] {
        QCoreApplication::processEvents();
        return tree->viewport()->grab().toImage();
    };
    auto box = [&](int row) { return PhotoCellDelegate::photoBox(tree->visualRect(model->index(row, info))); };
    QCOMPARE(box(0).size(), QSize(20, 20));

    // A red photo fills its box red (80 x 100 scaled to 16 x 20, then stretched to 20 x 20).
    QImage image = grab();
    const QRect redBox = box(0);
    for (const QPoint& point : {redBox.topLeft(), redBox.center(), redBox.bottomRight()})
        QCOMPARE(image.pixelColor(point), QColor(Qt::red));
    QCOMPARE(image.pixelColor(redBox.left() - 1, redBox.center().y()) == QColor(Qt::red), false);

    // No photo: the placeholder, fitted and stretched the same way, over the row's background.
    const QColor background = image.pixelColor(redBox.left() - 1, redBox.center().y());
    QImage expected(20, 20, QImage::Format_ARGB32_Premultiplied);
    expected.fill(background);
    {
        QPainter painter(&expected);
        painter.drawImage(QRect(0, 0, 20, 20), MyFunctions::ImgScale(Pictures::nopic80x100(), 20, 20));
    }
    QVERIFY(expected != QImage(20, 20, QImage::Format_ARGB32_Premultiplied)); // the placeholder is not blank
    auto differing = [&](const QImage& shown, int row) {
        int count = 0;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x)
                count += shown.pixel(box(row).left() + x, box(row).top() + y) != expected.pixel(x, y);
        return count;
    };
    QCOMPARE(differing(image, 1), 0);
    QCOMPARE(differing(image, 2), 0);

    // A photo stored through the model: the list draws it at once.
    QCOMPARE(model->storeFoto(102, blue).error, QString());
    image = grab();
    QCOMPARE(image.pixelColor(box(2).center()), QColor(Qt::blue));
    QCOMPARE(model->photo(102).size(), QSize(10, 10));
    // Removed: the placeholder again.
    QCOMPARE(model->storeFoto(102, QImage()).error, QString());
    QCOMPARE(model->photo(102).cacheKey(), Pictures::nopic80x100().cacheKey());
    QCOMPARE(differing(grab(), 2), 0);
}

void TestTeamWindowLayout::teamNameIsALink()
{
    auto tree = widgetList({"Mannschaft", "Saison", "Liga"}, {346, 346, 346},
                           {{"TV Musterdorf", "2018/19", "Landesliga"}}, {1038, 43});
    tree->setItemDelegate(new LinkCellDelegate(0, tree.get()));
    tree->viewport()->update();
    QCoreApplication::processEvents();
    const QImage image = tree->viewport()->grab().toImage();
    const QRect row = tree->visualItemRect(tree->topLevelItem(0));
    auto longestBlueRun = [&](int left, int width) {
        int longest = 0;
        for (int y = row.top(); y <= row.bottom(); ++y) {
            int run = 0;
            for (int x = left; x < left + width; ++x) {
                // The style may blend the text a shade into the row's background.
                const QColor colour = image.pixelColor(x, y);
                const bool blue = colour.red() < 40 && colour.green() < 40 && colour.blue() > 215;
                run = blue ? run + 1 : 0;
                longest = qMax(longest, run);
            }
        }
        return longest;
    };
    // The underline is a long run of blue under the name; the season is drawn plain.
    QVERIFY(longestBlueRun(0, tree->columnWidth(0)) > 40);
    QCOMPARE(longestBlueRun(tree->columnWidth(0), tree->columnWidth(1)), 0);
}

int main(int argc, char** argv)
{
    // The window's design is laid out on a desktop; on the headless platform's small screen it opens smaller.
    DesktopScreen screen;
    QApplication application(argc, argv);
    TestTeamWindowLayout test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_teamwindowlayout.moc"
