#include "core/MannschaftObj.h"
#include "core/MyFunctions.h"
#include "core/Pictures.h"
#include "support/SeasonRows.h"
#include "support/TempDataHome.h"
#include "ui/ItemRoles.h"
#include "ui/ListColumns.h"
#include "ui/ListRows.h"
#include "ui/ListSorter.h"
#include "ui/teamwindow/LinkCellDelegate.h"
#include "ui/teamwindow/PhotoCellDelegate.h"
#include "ui/teamwindow/TeamResults.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPainter>
#include <QTreeView>
#include <QTreeWidget>
#include <QtTest>

class TestTeamLists : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void columnSets_data();
    void columnSets();
    void sorting_data();
    void sorting();
    void namesSortTheGermanWay_data();
    void namesSortTheGermanWay();
    void headingPressClearsSelectionFirst();
    void rowsAreFoundByTagAfterSorting();
    void editsStayInPlaceUntilTheNextSort();
    void photoCell();
    void teamNameIsALink();

private:
    TempDataHome m_home;
};

namespace {

using Rows = QList<QStringList>;

// A player's season record: one game, his jersey, name and positions ("1000000" and the main one), his 7m throws and
// how many went in, his field goals.
SpielerPtr record(qint64 id, const QString& jersey, const QString& name, const QString& flags = "0000000",
                  const QString& main = "", qint64 throws = 0, qint64 hits = 0, qint64 goals = 0)
{
    SpielerPtr person = SeasonRows::player(id, name);
    person->Trikot = jersey;
    person->Position = flags;
    person->posHaupt = main;
    person->m7Gesamt = throws;
    person->m7Verwandelt = hits;
    person->Tore = goals;
    return person;
}

// Zoe ("10", "LA", "50%", 9 goals), adam ("2", "RM, [KR]", "100%", 10 goals) and Bernd ("7", "KR", "0%", 100 goals),
// tagged 100, 101, 102.
QList<SpielerPtr> threePlayers()
{
    return {record(100, "10", "Zoe", "1000000", "", 2, 1, 9), record(101, "2", "adam", "0010010", "KR", 1, 1, 10),
            record(102, "7", "Bernd", "0000010", "", 0, 0, 100)};
}

// The results of a team of `portal` with the season records `people`.
std::unique_ptr<TeamResults> results(Portal portal, const QList<SpielerPtr>& people)
{
    auto team = std::make_shared<MannschaftObj>();
    team->idSportsystem = idOf(portal);
    auto model = std::make_unique<TeamResults>(team);
    model->setResults(SeasonRows::of(people));
    return model;
}

// A list as the team window shows it: fixed size, shown, over `model`.
std::unique_ptr<QTreeView> view(QAbstractItemModel* model, const QSize& size = {1038, 300})
{
    auto tree = std::make_unique<QTreeView>();
    tree->setRootIsDecorated(false);
    tree->setUniformRowHeights(true);
    tree->setStyleSheet("QTreeView::item { height: 22px; }");
    tree->setSelectionMode(QAbstractItemView::SingleSelection);
    tree->setSelectionBehavior(QAbstractItemView::SelectRows);
    tree->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    tree->resize(size);
    tree->setModel(model);
    ListColumns::fitWidths(tree.get());
    tree->show();
    if (!QTest::qWaitForWindowExposed(tree.get()))
        qWarning("list not exposed");
    return tree;
}

// The player list of `model`'s team window: its sorted rows, the selection cleared by a heading press.
std::unique_ptr<QTreeView> playerList(TeamResults& model)
{
    auto tree = view(&model.sorted());
    model.sorted().attach(tree.get(), true);
    return tree;
}

QStringList column(const QTreeView& tree, int index)
{
    QStringList cells;
    for (int row = 0; row < ListRows::rowCount(&tree); ++row)
        cells.append(ListRows::cellText(&tree, row, index));
    return cells;
}

QStringList headings(const QAbstractItemModel& model)
{
    QStringList texts;
    for (int index = 0; index < model.columnCount(); ++index)
        texts.append(model.headerData(index, Qt::Horizontal).toString());
    return texts;
}

void pressHeading(QTreeView& tree, int index)
{
    QHeaderView* header = tree.header();
    const QPoint point(header->sectionViewportPosition(index) + header->sectionSize(index) / 2, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, point);
}

} // namespace

void TestTeamLists::columnSets_data()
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
void TestTeamLists::columnSets()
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
}

void TestTeamLists::sorting_data()
{
    QTest::addColumn<QList<int>>("presses");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("jersey numbers by value") << QList<int>{0} << QStringList{"adam", "Bernd", "Zoe"};
    QTest::newRow("jersey numbers, pressed again") << QList<int>{0, 0} << QStringList{"Zoe", "Bernd", "adam"};
    QTest::newRow("jersey numbers, three presses") << QList<int>{0, 0, 0} << QStringList{"adam", "Bernd", "Zoe"};
    QTest::newRow("goals by value, 9 before 10 before 100") << QList<int>{6} << QStringList{"Zoe", "adam", "Bernd"};
    QTest::newRow("percentages, no throws count 0") << QList<int>{10} << QStringList{"Bernd", "Zoe", "adam"};
    QTest::newRow("names as text, case ignored") << QList<int>{1} << QStringList{"adam", "Bernd", "Zoe"};
    QTest::newRow("names, pressed again") << QList<int>{1, 1} << QStringList{"Zoe", "Bernd", "adam"};
    QTest::newRow("positions as text") << QList<int>{2} << QStringList{"Bernd", "Zoe", "adam"};
    QTest::newRow("back to a column keeps its direction")
        << QList<int>{0, 0, 1, 0} << QStringList{"Zoe", "Bernd", "adam"};
    // Every game count is 1: the rows keep the order shown before, in both directions.
    QTest::newRow("equal cells keep the order shown") << QList<int>{1, 5} << QStringList{"adam", "Bernd", "Zoe"};
    QTest::newRow("equal cells keep it descending") << QList<int>{1, 1, 5, 5} << QStringList{"Zoe", "Bernd", "adam"};
}

void TestTeamLists::sorting()
{
    QFETCH(QList<int>, presses);
    QFETCH(QStringList, names);
    const auto model = results(Portal::Sis, threePlayers());
    auto tree = playerList(*model);
    for (int press : presses)
        pressHeading(*tree, press);
    QCOMPARE(column(*tree, 1), names);
    QCOMPARE(tree->header()->sortIndicatorSection(), presses.last());
    // The model keeps the order of the run; only the list's rows move.
    QCOMPARE(model->cell(0, TeamResults::Spieler), "Zoe");
    QCOMPARE(model->cell(2, TeamResults::Spieler), "Bernd");
}

void TestTeamLists::namesSortTheGermanWay_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("sorted");
    QTest::newRow("Ö with the O names, ß as ss")
        << QStringList{"Schwarz", "Ößwald", "Otto", "Osswa"} << QStringList{"Osswa", "Ößwald", "Otto", "Schwarz"};
    QTest::newRow("Ä with the A names") << QStringList{"Bauer", "Ähm", "Ahn", "Abel"}
                                        << QStringList{"Abel", "Ähm", "Ahn", "Bauer"};
    QTest::newRow("ß as ss inside a name") << QStringList{"Strauch", "Straße", "Strobel", "Stramm"}
                                           << QStringList{"Stramm", "Straße", "Strauch", "Strobel"};
    QTest::newRow("ü with u, letter case ignored")
        << QStringList{"zander", "Übel", "Ulm", "unger"} << QStringList{"Übel", "Ulm", "unger", "zander"};
}

void TestTeamLists::namesSortTheGermanWay()
{
    QFETCH(QStringList, names);
    QFETCH(QStringList, sorted);
    QList<SpielerPtr> people;
    for (const QString& name : names)
        people.append(record(100 + people.size(), "1", name));
    const auto model = results(Portal::Sis, people);
    auto tree = playerList(*model);
    pressHeading(*tree, TeamResults::Spieler);
    QCOMPARE(column(*tree, TeamResults::Spieler), sorted);
    pressHeading(*tree, TeamResults::Spieler);
    std::reverse(sorted.begin(), sorted.end());
    QCOMPARE(column(*tree, TeamResults::Spieler), sorted);
}

void TestTeamLists::headingPressClearsSelectionFirst()
{
    const auto model = results(Portal::H4a, threePlayers());
    auto tree = playerList(*model);
    ListRows::setSelectedRow(tree.get(), 1);
    QCOMPARE(ListRows::selectedRow(tree.get()), 1);

    // What the player list's selection handler would see: any row index 0 or more would open the player window.
    QList<int> seen;
    connect(tree->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [&] { seen.append(ListRows::selectedRow(tree.get())); });
    pressHeading(*tree, 0);
    QCOMPARE(ListRows::selectedRow(tree.get()), -1);
    QVERIFY(!seen.isEmpty());
    for (int row : seen)
        QCOMPARE(row, -1);
    QCOMPARE(column(*tree, 0), QStringList({"2", "7", "10"}));
}

void TestTeamLists::rowsAreFoundByTagAfterSorting()
{
    const auto model = results(Portal::Sis, threePlayers());
    auto tree = playerList(*model);
    pressHeading(*tree, 0);
    // The tags travel with their rows: Zoe was tagged first, and is now the last row.
    const int zoe = ListRows::findRowByTag(tree.get(), 100);
    QCOMPARE(zoe, 2);
    QCOMPARE(ListRows::cellText(tree.get(), zoe, 1), "Zoe");
    QCOMPARE(ListRows::rowTag(tree.get(), 0), 101);
    QCOMPARE(ListRows::findRowByTag(tree.get(), 4711), -1);
}

void TestTeamLists::editsStayInPlaceUntilTheNextSort()
{
    const auto model = results(Portal::Sis, threePlayers());
    auto tree = playerList(*model);
    pressHeading(*tree, 0);
    QCOMPARE(column(*tree, 1), QStringList({"adam", "Bernd", "Zoe"}));
    // Zoe's new jersey shows at once in her row, which stays where it is.
    QCOMPARE(model->storeJersey(100, 1), "");
    QCOMPARE(column(*tree, 0), QStringList({"2", "7", "1"}));
    QCOMPARE(column(*tree, 1), QStringList({"adam", "Bernd", "Zoe"}));
    // New rows come in the order of the column pressed last.
    model->setResults(SeasonRows::of({record(200, "30", "Carl"), record(201, "3", "Dora")}));
    QCOMPARE(column(*tree, 1), QStringList({"Dora", "Carl"}));
    QCOMPARE(tree->header()->sortIndicatorSection(), 0);
}

namespace {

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

// The player list draws each row's photo from the model (Qt::DecorationRole of the "Info" cell), and a photo stored
// through the model shows at once, without the list being told by anyone else.
void TestTeamLists::photoCell()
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
    QCOMPARE(model->storeFoto(102, blue), QString());
    image = grab();
    QCOMPARE(image.pixelColor(box(2).center()), QColor(Qt::blue));
    QCOMPARE(model->photo(102).size(), QSize(10, 10));
    // Removed: the placeholder again.
    QCOMPARE(model->storeFoto(102, QImage()), QString());
    QCOMPARE(model->photo(102).cacheKey(), Pictures::nopic80x100().cacheKey());
    QCOMPARE(differing(grab(), 2), 0);
}

void TestTeamLists::teamNameIsALink()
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

QTEST_MAIN(TestTeamLists)
#include "tst_teamlists.moc"
