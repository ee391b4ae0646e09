/*
 * Tests the registered-teams list model. setTeams fills it with TeamStore rows, which the model
 * keeps in the order given. sorted() is the view the list shows; its press(column) sorts by that
 * column, and a second press reverses the direction. Before any press, the rows stand in a first
 * order by season, then name, then league. The helpers build rows that differ in one cell and read
 * ids or names back in shown order, so each test can compare whole orders at once.
 */
#include "ui/ItemRoles.h"
#include "ui/ListColumns.h"
#include "ui/ListSorter.h"
#include "ui/teamlist/RegisteredTeams.h"

#include <QAbstractItemModelTester>
#include <QtTest>

// Registering the type lets QTest data columns carry QList<TeamStore::Row>, as
// firstOrderBySeasonNameLeague_data does.
Q_DECLARE_METATYPE(TeamStore::Row)

namespace {

// Every cell is text, as stored, and has a default, so each test spells out only the cells it
// compares.
TeamStore::Row team(qint64 id, const QString& saison, const QString& name, const QString& liga = "Oberliga",
                    const QString& spiele = "10", const QString& punkte = "20", const QString& platz = "1/14")
{
    TeamStore::Row row;
    row.id = id;
    row.Saison = saison;
    row.Mannschaft = name;
    row.Liga = liga;
    row.SpieleGespielt = spiele;
    row.Punkte = punkte;
    row.Platz = platz;
    return row;
}

// A team whose cell in `column` reads `text`; the other cells alike for every team.
TeamStore::Row teamWith(qint64 id, int column, const QString& text)
{
    TeamStore::Row row = team(id, "2023/24", "TV Grün");
    // The int becomes a Column. Loeschen and ColumnCount have no stored cell, so the row stays the
    // base team; that is why "bin column all equal" expects 0.
    switch (RegisteredTeams::Column(column)) {
    case RegisteredTeams::Saison:
        row.Saison = text;
        break;
    case RegisteredTeams::Mannschaft:
        row.Mannschaft = text;
        break;
    case RegisteredTeams::Liga:
        row.Liga = text;
        break;
    case RegisteredTeams::Spiele:
        row.SpieleGespielt = text;
        break;
    case RegisteredTeams::Punkte:
        row.Punkte = text;
        break;
    case RegisteredTeams::Platz:
        row.Platz = text;
        break;
    case RegisteredTeams::Loeschen:
    case RegisteredTeams::ColumnCount:
        break;
    }
    return row;
}

// The ids of the rows as the list shows them.
QList<qint64> shownIds(const RegisteredTeams& model)
{
    QList<qint64> ids;
    // Reads through sorted(), not the model itself, so the ids come in the order the list shows.
    // Column 0 is enough because every cell of a row carries the row's IdRole.
    for (int row = 0; row < model.sorted().rowCount(); ++row)
        ids.append(model.sorted().index(row, 0).data(ItemRoles::IdRole).toLongLong());
    return ids;
}

QStringList shownNames(const RegisteredTeams& model)
{
    QStringList names;
    for (int row = 0; row < model.sorted().rowCount(); ++row)
        names.append(model.sorted().index(row, RegisteredTeams::Mannschaft).data().toString());
    return names;
}

} // namespace

class TestRegisteredTeams : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cellsHeadingsAndWidths();
    void passesTheModelTester();
    void cellsOrder_data();
    void cellsOrder();
    void firstOrderBySeasonNameLeague_data();
    void firstOrderBySeasonNameLeague();
    void newRowsKeepTheFirstOrderUnderThePressedColumn();
};

void TestRegisteredTeams::cellsHeadingsAndWidths()
{
    RegisteredTeams model;
    // Punkte "17:5" and Platz "3/14" must come back exactly as stored; the number-only reading
    // applies to sorting, not to display.
    model.setTeams({team(42, "2023/24", "TV Grün", "Oberliga", "11", "17:5", "3/14")});
    QCOMPARE(model.rowCount(), 1);
    QStringList cells;
    QStringList headings;
    QStringList widths;
    for (int column = 0; column < model.columnCount(); ++column) {
        cells.append(model.index(0, column).data().toString());
        headings.append(model.headerData(column, Qt::Horizontal).toString());
        widths.append(model.headerData(column, Qt::Horizontal, ItemRoles::WidthRole).toString());
    }
    QCOMPARE(cells, QStringList({"2023/24", "TV Grün", "Oberliga", "11", "17:5", "3/14", "..."}));
    QCOMPARE(headings, QStringList({"Saison", "Mannschaft", "Liga", "Spiele", "Punkte", "Platz", "🗑"}));
    // Joining the seven widths into one string checks all of them in a single comparison; "*" is
    // what WidthRole gives for Mannschaft and Liga.
    QCOMPARE(widths.join(','), QString("120,*,*,70,70,70,30"));
    // IdRole carries the store's id (42), which appears in no visible cell.
    QCOMPARE(model.index(0, 0).data(ItemRoles::IdRole).toLongLong(), 42);
    // The bin column, cells and heading, is centred; the others keep the list's alignment.
    QCOMPARE(model.index(0, RegisteredTeams::Loeschen).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignCenter));
    QCOMPARE(model.headerData(RegisteredTeams::Loeschen, Qt::Horizontal, Qt::TextAlignmentRole).toInt(),
             int(Qt::AlignCenter));
    QVERIFY(!model.index(0, RegisteredTeams::Mannschaft).data(Qt::TextAlignmentRole).isValid());
    // A NULL column shows as empty text.
    model.setTeams({team(1, {}, "Ohne", {}, {}, {}, {})});
    QCOMPARE(model.index(0, RegisteredTeams::Liga).data().toString(), QString());
    // A Platz with no number sorts as 0, the same rule the "no number counts 0" row checks for
    // Punkte.
    QCOMPARE(model.index(0, RegisteredTeams::Platz).data(ItemRoles::SortRole).toDouble(), 0.0);
}

void TestRegisteredTeams::passesTheModelTester()
{
    RegisteredTeams model;
    // One tester on the model and one on the sorted view. QtTest mode turns any broken model
    // contract into a test failure during the fill, press, emptying and refill below.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QAbstractItemModelTester sortedTester(&model.sorted(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setTeams({team(1, "2023/24", "TV Grün"), team(2, "2022/23", "hsg Nord")});
    model.sorted().press(RegisteredTeams::Punkte);
    // An empty list is the edge case; both testers must stay consistent through a reset to zero
    // rows.
    model.setTeams({});
    model.setTeams({team(3, "2023/24", "SG Süd")});
}

void TestRegisteredTeams::cellsOrder_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<int>("expected"); // -1: a before b, 1: b before a, 0: equal, they keep their order

    using C = RegisteredTeams;
    // Season compares as text: "2023/24" > "2022/23", so b comes first (1).
    QTest::newRow("season as text") << int(C::Saison) << "2023/24"
                                    << "2022/23" << 1;
    QTest::newRow("name ignores letter case") << int(C::Mannschaft) << "tv a"
                                              << "TV B" << -1;
    QTest::newRow("name equal but for case") << int(C::Mannschaft) << "SG"
                                             << "sg" << 0;
    QTest::newRow("umlaut with its vowel: Ö before Z") << int(C::Mannschaft) << "HSG Öhringen"
                                                       << "HSG Zwickau" << -1;
    QTest::newRow("umlaut with its vowel: Ä before B") << int(C::Mannschaft) << "TSV Ärzen"
                                                       << "TSV Bremen" << -1;
    QTest::newRow("ß as ss") << int(C::Mannschaft) << "SG Straße"
                             << "SG Strauch" << -1;
    QTest::newRow("lower case among upper case") << int(C::Mannschaft) << "hsg Nord"
                                                 << "TV Grün" << -1;
    // As text, "Liga 10" < "Liga 9" because '1' < '9'; contrast the Spiele row that follows.
    QTest::newRow("league as text: 10 before 9") << int(C::Liga) << "Liga 10"
                                                 << "Liga 9" << -1;
    QTest::newRow("league the German way") << int(C::Liga) << "Oberliga Süd"
                                           << "Oberliga Sz" << -1;
    QTest::newRow("games by value: 9 before 10") << int(C::Spiele) << "9"
                                                 << "10" << -1;
    QTest::newRow("points by value") << int(C::Punkte) << "21"
                                     << "3" << 1;
    // Only the number before the colon counts: 9 < 10, so "9:13" comes before "10:2" despite its
    // larger second number.
    QTest::newRow("points by the number before the colon") << int(C::Punkte) << "9:13"
                                                           << "10:2" << -1;
    QTest::newRow("place by number before slash") << int(C::Platz) << "9/14"
                                                  << "10/14" << -1;
    // Only the 3 before the slash counts, so the rows are equal and keep their order.
    QTest::newRow("place equal before slash") << int(C::Platz) << "3/14"
                                              << "3/12" << 0;
    QTest::newRow("no number counts 0") << int(C::Punkte) << "abc"
                                        << "0" << 0;
    QTest::newRow("empty counts 0") << int(C::Spiele) << ""
                                    << "1" << -1;
    QTest::newRow("leading blanks skipped") << int(C::Spiele) << "  7"
                                            << "7" << 0;
    QTest::newRow("sign") << int(C::Punkte) << "-2"
                          << "1" << -1;
    // The fraction counts: 2.5 > 2.
    QTest::newRow("decimal point") << int(C::Punkte) << "2.5"
                                   << "2" << 1;
    QTest::newRow("bin column all equal") << int(C::Loeschen) << ""
                                          << "" << 0;
}

// Two teams that differ in one column, b stored first: a press on that heading puts them in the column's order.
void TestRegisteredTeams::cellsOrder()
{
    QFETCH(int, column);
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, expected);
    RegisteredTeams model;
    // b (id 2) is stored first. For expected -1, a press shows {1, 2}; for 0 or 1 it shows {2, 1}.
    // Every other cell is equal, so the first order leaves id 2 first.
    model.setTeams({teamWith(2, column, b), teamWith(1, column, a)});
    model.sorted().press(column);
    QCOMPARE(shownIds(model), expected < 0 ? QList<qint64>({1, 2}) : QList<qint64>({2, 1}));
    // Pressed again, the other way round; equal cells keep the order shown.
    model.sorted().press(column);
    // On the second press, 1 gives {1, 2} and -1 gives {2, 1}. For 0 it stays {2, 1}: equal rows
    // are not reversed with the direction.
    QCOMPARE(shownIds(model), expected > 0 ? QList<qint64>({1, 2}) : QList<qint64>({2, 1}));
}

void TestRegisteredTeams::firstOrderBySeasonNameLeague_data()
{
    QTest::addColumn<QList<TeamStore::Row>>("teams");
    QTest::addColumn<QList<qint64>>("shown");
    QTest::newRow("season first, then name")
        << QList<TeamStore::Row>{team(1, "2023/24", "A"), team(2, "2022/23", "Z"), team(3, "2023/24", "B")}
        << QList<qint64>{2, 1, 3};
    QTest::newRow("names the German way, not by character codes")
        << QList<TeamStore::Row>{team(1, "2023/24", "TV Grün"), team(2, "2023/24", "HSG Zwickau"),
                                 team(3, "2023/24", "hsg Nord"), team(4, "2023/24", "HSG Öhringen")}
        << QList<qint64>{3, 4, 2, 1};
    QTest::newRow("same name, then league")
        << QList<TeamStore::Row>{team(1, "2023/24", "TV Grün", "Oberliga"), team(2, "2023/24", "TV Grün", "Landesliga"),
                                 team(3, "2023/24", "TV Grün", "Ärzteliga")}
        << QList<qint64>{3, 2, 1};
    QTest::newRow("equal in all three keep the stored order")
        << QList<TeamStore::Row>{team(5, "2023/24", "TV Grün"), team(4, "2023/24", "tv grün")} << QList<qint64>{5, 4};
}

void TestRegisteredTeams::firstOrderBySeasonNameLeague()
{
    QFETCH(QList<TeamStore::Row>, teams);
    QFETCH(QList<qint64>, shown);
    RegisteredTeams model;
    model.setTeams(teams);
    QCOMPARE(shownIds(model), shown);
    // The model keeps the rows as given.
    QCOMPARE(model.index(0, 0).data(ItemRoles::IdRole).toLongLong(), teams.first().id);
}

// After a heading press the list is rebuilt (a search, a registration): rows equal in the pressed column stand in the
// first order, whatever order the rows came in.
void TestRegisteredTeams::newRowsKeepTheFirstOrderUnderThePressedColumn()
{
    RegisteredTeams model;
    model.setTeams({team(1, "2023/24", "TV Grün", "Oberliga", "9"), team(2, "2023/24", "hsg Nord", "Oberliga", "10"),
                    team(3, "2022/23", "SG Süd", "Oberliga", "10")});
    model.sorted().press(RegisteredTeams::Spiele);
    // Ascending games: TV Grün (9) first. The two rows with 10 follow in first order: SG Süd's
    // earlier season 2022/23 puts it before hsg Nord.
    QCOMPARE(shownNames(model), QStringList({"TV Grün", "SG Süd", "hsg Nord"}));
    model.setTeams({team(2, "2023/24", "hsg Nord", "Oberliga", "10"), team(1, "2023/24", "TV Grün", "Oberliga", "9"),
                    team(3, "2022/23", "SG Süd", "Oberliga", "10"),
                    team(4, "2023/24", "HSG Öhringen", "Oberliga", "10")});
    // The new row HSG Öhringen ties at 10 and falls after hsg Nord by name (N before Ö read as O),
    // even though the rows arrived in another order.
    QCOMPARE(shownNames(model), QStringList({"TV Grün", "SG Süd", "hsg Nord", "HSG Öhringen"}));
    // The pressed column's direction stays for the new rows.
    model.sorted().press(RegisteredTeams::Spiele);
    model.setTeams({team(1, "2023/24", "TV Grün", "Oberliga", "9"),
                    team(4, "2023/24", "HSG Öhringen", "Oberliga", "10"),
                    team(2, "2023/24", "hsg Nord", "Oberliga", "10")});
    // Descending puts the 10s first, still in first order (hsg Nord, HSG Öhringen), then TV Grün
    // with 9.
    QCOMPARE(shownNames(model), QStringList({"hsg Nord", "HSG Öhringen", "TV Grün"}));
}

// QTEST_MAIN creates the application and runs the private slots in the order they are declared.
QTEST_MAIN(TestRegisteredTeams)
#include "tst_registeredteams.moc"
