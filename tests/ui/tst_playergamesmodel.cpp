/*
 * Tests the player window's games list (PlayerGamesModel), fed rows of PlayerGameRow that join a
 * game record with the player's goals and 7m entry. The cases cover the headings and widths given
 * through header roles, the cell texts, the result tint by outcome, and the report link on every
 * cell. They also cover typed sorting through ListSorter and that setRows replaces the whole
 * content while Qt's model tester watches both the model and the proxy.
 */
#include "ui/ItemRoles.h"
#include "ui/ListSorter.h"
#include "ui/player/PlayerGamesModel.h"

#include <QAbstractItemModelTester>
#include <QColor>
#include <QtTest>

namespace {

// A home game 30:28 (15:14) in which the player scored `goals` and one 7m of one.
PlayerGameRow game(const QString& date, const QString& opponent, const QString& goals,
                   PlayerGameRow::Outcome outcome = PlayerGameRow::Outcome::None, const QString& link = {})
{
    // Fixed game fields keep every expected cell predictable: "Heimspiel" shows as "Heim", and
    // Ergebnis with ErgebnisHZ becomes "30:28 (15:14)".
    auto record = std::make_shared<SpielObj>();
    record->Datum = date;
    record->Gegner = opponent;
    record->HeimAus = "Heimspiel";
    record->Ergebnis = "30:28";
    record->ErgebnisHZ = "15:14";
    // At most one flag is set; with Outcome::None all three stay false, which the tint test
    // expects to give no colour at all.
    record->SpielGewonnen = outcome == PlayerGameRow::Outcome::Won;
    record->SpielVerloren = outcome == PlayerGameRow::Outcome::Lost;
    record->SpielUnentschieden = outcome == PlayerGameRow::Outcome::Drawn;
    record->lkLiveticker = link;
    // The third field, "1/1", is what the 7m column shows.
    return {record, goals, "1/1"};
}

// The texts of one column of `model`, top to bottom.
QStringList texts(const QAbstractItemModel& model, int column)
{
    QStringList out;
    // Reads through whatever model is given, so for a ListSorter it yields the proxy's sorted
    // order rather than the source's.
    for (int row = 0; row < model.rowCount(); ++row)
        out.append(model.index(row, column).data().toString());
    return out;
}

} // namespace

class TestPlayerGamesModel : public QObject
{
    Q_OBJECT
private slots:
    void headingsAndWidthsComeFromTheModel();
    void cellsShowTheGameAndTheEntry();
    void resultTintedByOutcome_data();
    void resultTintedByOutcome();
    void everyCellOfARowGivesItsReport();
    void sortsByTypedValues_data();
    void sortsByTypedValues();
    void newRowsReplaceTheOldOnes();
};

void TestPlayerGamesModel::headingsAndWidthsComeFromTheModel()
{
    PlayerGamesModel model;
    // The tester checks the model's consistency while its header data is read.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QStringList headings;
    QStringList widths;
    for (int section = 0; section < model.columnCount(); ++section) {
        headings.append(model.headerData(section, Qt::Horizontal).toString());
        widths.append(model.headerData(section, Qt::Horizontal, ItemRoles::WidthRole).toString());
    }
    QCOMPARE(headings, QStringList({"Datum", "Gegner", "H/A", "Ergebnis", "Tore", "7m"}));
    // The opponent takes what the others leave.
    QCOMPARE(widths, QStringList({"80", "*", "40", "100", "40", "60"}));
}

void TestPlayerGamesModel::cellsShowTheGameAndTheEntry()
{
    PlayerGamesModel model;
    model.setRows({game("14.09.2024", "HSG Nord", "6")});
    QCOMPARE(model.rowCount(), 1);
    QStringList cells;
    for (int c = 0; c < model.columnCount(); ++c)
        cells.append(model.index(0, c).data().toString());
    QCOMPARE(cells, QStringList({"14.09.2024", "HSG Nord", "Heim", "30:28 (15:14)", "6", "1/1"}));
}

void TestPlayerGamesModel::resultTintedByOutcome_data()
{
    QTest::addColumn<PlayerGameRow::Outcome>("outcome");
    QTest::addColumn<QVariant>("colour");
    QTest::newRow("won dark green") << PlayerGameRow::Outcome::Won << QVariant(QColor(0x00, 0x64, 0x00));
    QTest::newRow("lost red") << PlayerGameRow::Outcome::Lost << QVariant(QColor(0xFF, 0x00, 0x00));
    QTest::newRow("drawn black") << PlayerGameRow::Outcome::Drawn << QVariant(QColor(0x00, 0x00, 0x00));
    QTest::newRow("not played: the list's own colour") << PlayerGameRow::Outcome::None << QVariant();
}

void TestPlayerGamesModel::resultTintedByOutcome()
{
    QFETCH(PlayerGameRow::Outcome, outcome);
    QFETCH(QVariant, colour);
    PlayerGamesModel model;
    // Only the outcome differs between rows of the data table; date, opponent and score are the
    // same.
    model.setRows({game("14.09.2024", "HSG Nord", "6", outcome)});
    QCOMPARE(model.index(0, PlayerGamesModel::Ergebnis).data(Qt::ForegroundRole), colour);
    // Only the result is tinted.
    QCOMPARE(model.index(0, PlayerGamesModel::Gegner).data(Qt::ForegroundRole), QVariant());
}

void TestPlayerGamesModel::everyCellOfARowGivesItsReport()
{
    PlayerGamesModel model;
    // `{}` is Outcome::None; the second row's link must come back from every column, so a row's
    // report opens from any cell.
    model.setRows({game("14.09.2024", "A", "1", {}, "https://a/1"), game("21.09.2024", "B", "2", {}, "https://a/2")});
    for (int c = 0; c < model.columnCount(); ++c)
        QCOMPARE(model.index(1, c).data(ItemRoles::LinkRole).toString(), "https://a/2");
}

void TestPlayerGamesModel::sortsByTypedValues_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QStringList>("ascending");
    // Shown in game order: rows a, b, c, d.
    QTest::newRow("dates across the turn of the year")
        << int(PlayerGamesModel::Datum) << QStringList({"14.09.2024", "20.12.2024", "02.01.2025", "11.01.2025"});
    // The empty goals cell sorts first, and "10" after "9": compared as text, "10" would come
    // before "2".
    QTest::newRow("goals as numbers") << int(PlayerGamesModel::Tore) << QStringList({"", "2", "9", "10"});
    // "Ölbronn" sorts among the O's; compared by character code it would come after "Zell".
    QTest::newRow("opponents the German way")
        << int(PlayerGamesModel::Gegner) << QStringList({"Ahrweiler", "Ölbronn", "Pforzheim", "Zell"});
}

void TestPlayerGamesModel::sortsByTypedValues()
{
    QFETCH(int, column);
    QFETCH(QStringList, ascending);
    PlayerGamesModel model;
    // The dates are not in calendar order, and sorted as text "02.01.2025" would lead and
    // "20.12.2024" would come last, so only real dates give the expected order.
    model.setRows({game("14.09.2024", "Zell", "10"), game("02.01.2025", "Ölbronn", "9"),
                   game("20.12.2024", "Pforzheim", ""), game("11.01.2025", "Ahrweiler", "2")});
    ListSorter order;
    order.setSourceModel(&model);
    // Unsorted, the list keeps the game order.
    QCOMPARE(texts(order, PlayerGamesModel::Datum),
             QStringList({"14.09.2024", "02.01.2025", "20.12.2024", "11.01.2025"}));
    // Sorting happens in the proxy; the model's own rows keep the game order.
    order.sort(column, Qt::AscendingOrder);
    QCOMPARE(texts(order, column), ascending);
}

void TestPlayerGamesModel::newRowsReplaceTheOldOnes()
{
    PlayerGamesModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // The proxy the player window shows it through, too.
    ListSorter order;
    order.setSourceModel(&model);
    // A second tester on the proxy catches inconsistent signals it passes on when the source's
    // rows are replaced.
    QAbstractItemModelTester orderTester(&order, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setRows({game("14.09.2024", "A", "1"), game("21.09.2024", "B", "2")});
    // Two rows become one, so the change must drop the old rows rather than only overwrite the
    // first.
    model.setRows({game("28.09.2024", "C", "3")});
    QCOMPARE(texts(model, PlayerGamesModel::Gegner), QStringList({"C"}));
    QCOMPARE(texts(order, PlayerGamesModel::Gegner), QStringList({"C"}));
}

// Runs under a core application with no window, as the model needs no widgets.
QTEST_GUILESS_MAIN(TestPlayerGamesModel)
#include "tst_playergamesmodel.moc"
