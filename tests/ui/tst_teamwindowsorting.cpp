// The order of the team window's lists: a heading press sorts by the cells' values (numbers as numbers, names the
// German way), a second press turns it round, equal rows keep the order shown, a press never chooses a row, rows are
// found by their tags wherever the sort put them, an edit stays in place until the next sort, the officials start
// from their columns' first directions, and the statistics table never sorts.
#include "support/AnalysedTeamWindow.h"
#include "support/PlayerList.h"
#include "support/SeasonRows.h"
#include "support/TempDataHome.h"
#include "ui/ListRows.h"
#include "ui/ListSorter.h"
#include "ui/teamwindow/TeamResults.h"
#include "ui/teamwindow/wStart.h"

#include <QCollator>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTableView>
#include <QTreeView>
#include <QtTest>

#include <algorithm>

class TestTeamWindowSorting : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void sorting_data();
    void sorting();
    void namesSortTheGermanWay_data();
    void namesSortTheGermanWay();
    void headingPressClearsSelectionFirst();
    void rowsAreFoundByTagAfterSorting();
    void editsStayInPlaceUntilTheNextSort();
    void officialsSortFromTheirFirstDirections();
    void statisticsNeverSort();

private:
    TempDataHome m_home;
};

namespace {

using PlayerList::record;
using PlayerList::results;
using PlayerList::view;

// Zoe ("10", "LA", "50%", 9 goals), adam ("2", "RM, [KR]", "100%", 10 goals) and Bernd ("7", "KR", "0%", 100 goals),
// tagged 100, 101, 102.
QList<SpielerPtr> threePlayers()
{
    return {record(100, "10", "Zoe", "1000000", "", 2, 1, 9), record(101, "2", "adam", "0010010", "KR", 1, 1, 10),
            record(102, "7", "Bernd", "0000010", "", 0, 0, 100)};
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

void pressHeading(QTreeView& tree, int index)
{
    QHeaderView* header = tree.header();
    const QPoint point(header->sectionViewportPosition(index) + header->sectionSize(index) / 2, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, point);
}

} // namespace

void TestTeamWindowSorting::sorting_data()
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

void TestTeamWindowSorting::sorting()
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

void TestTeamWindowSorting::namesSortTheGermanWay_data()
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

void TestTeamWindowSorting::namesSortTheGermanWay()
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

void TestTeamWindowSorting::headingPressClearsSelectionFirst()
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

void TestTeamWindowSorting::rowsAreFoundByTagAfterSorting()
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

void TestTeamWindowSorting::editsStayInPlaceUntilTheNextSort()
{
    const auto model = results(Portal::Sis, threePlayers());
    auto tree = playerList(*model);
    pressHeading(*tree, 0);
    QCOMPARE(column(*tree, 1), QStringList({"adam", "Bernd", "Zoe"}));
    // Zoe's new jersey shows at once in her row, which stays where it is.
    QCOMPARE(model->storeJersey(100, 1).error, "");
    QCOMPARE(column(*tree, 0), QStringList({"2", "7", "1"}));
    QCOMPARE(column(*tree, 1), QStringList({"adam", "Bernd", "Zoe"}));
    // New rows come in the order of the column pressed last.
    model->setResults(SeasonRows::of({record(200, "30", "Carl"), record(201, "3", "Dora")}));
    QCOMPARE(column(*tree, 1), QStringList({"Dora", "Carl"}));
    QCOMPARE(tree->header()->sortIndicatorSection(), 0);
}

void TestTeamWindowSorting::officialsSortFromTheirFirstDirections()
{
    // A generated season: every team has two to four officials, with their own counts of games and penalties.
    AnalysedTeamWindow f(PortalSim::Sis, {});
    wStart* window = f.window;
    QVERIFY(window);
    QTreeView* list = window->lbOffizielle();
    QVERIFY(ListRows::rowCount(list) >= 2);
    auto cells = [list](int column) {
        QStringList texts;
        for (int row = 0; row < ListRows::rowCount(list); ++row)
            texts.append(ListRows::cellText(list, row, column));
        return texts;
    };
    auto numbers = [&](int column) {
        QList<int> values;
        for (const QString& text : cells(column))
            values.append(text.toInt());
        return values;
    };
    auto descending = [](QList<int> values) {
        std::sort(values.begin(), values.end(), std::greater<int>());
        return values;
    };

    // "Spiele" starts with the most games, a second press turns it round; "Offizielle" starts from A.
    pressHeading(*list, 1);
    QCOMPARE(numbers(1), descending(numbers(1)));
    pressHeading(*list, 1);
    QList<int> ascending = numbers(1);
    std::sort(ascending.begin(), ascending.end());
    QCOMPARE(numbers(1), ascending);
    pressHeading(*list, 0);
    QStringList names = cells(0);
    // Names in the German order, letter case ignored.
    QCollator german{QLocale(QLocale::German, QLocale::Germany)};
    german.setCaseSensitivity(Qt::CaseInsensitive);
    std::sort(names.begin(), names.end(), german);
    QCOMPARE(cells(0), names);
    QCOMPARE(ListRows::selectedRow(list), -1);
}

void TestTeamWindowSorting::statisticsNeverSort()
{
    AnalysedTeamWindow f;
    wStart* window = f.window;
    QVERIFY(window);
    QTableView* table = window->lbStatistik();
    QVERIFY(table->isVisible());
    auto rows = [table] {
        QStringList texts;
        for (int row = 0; row < ListRows::rowCount(table); ++row)
            texts += ListRows::rowTexts(table, row);
        return texts;
    };
    QCOMPARE(ListRows::rowCount(table), 3);
    const QStringList before = rows();
    QCOMPARE(before.at(0), "Heim");
    QHeaderView* header = table->horizontalHeader();
    for (int column : {0, 1, 3, 1}) {
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(column) + 5, header->height() / 2));
        QCOMPARE(rows(), before);
    }
    QVERIFY(table->selectionModel()->selectedIndexes().isEmpty());
}

QTEST_MAIN(TestTeamWindowSorting)
#include "tst_teamwindowsorting.moc"
