// The rows of the player window's games list as a pure function of the season's games and the player's season log:
// one row per game in game order, each with the goals and 7-metre throws of the entry that names its game.
#include "analysis/PlayerGames.h"
#include "ui/ItemRoles.h"
#include "ui/player/PlayerGamesModel.h"

#include <QtTest>

namespace {

// Builds a game with only the fields the rows read; outcome 1 sets won, -1 lost, 0 drawn, and any
// other value (9 below) sets none of the three flags. The key lands in lkLiveticker, which the
// link role returns.
SpielPtr game(const QString& datum, const QString& gegner, const QString& heimAus, const QString& ergebnis,
              const QString& hz, int outcome, const QString& key)
{
    auto g = std::make_shared<SpielObj>();
    g->Datum = datum;
    g->Gegner = gegner;
    g->HeimAus = heimAus;
    g->Ergebnis = ergebnis;
    g->ErgebnisHZ = hz;
    g->SpielGewonnen = outcome == 1;
    g->SpielVerloren = outcome == -1;
    g->SpielUnentschieden = outcome == 0;
    g->lkLiveticker = key;
    return g;
}

} // namespace

class TestPlayerGames : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void gamesRows();
    void gamesRowsByTheEntrysOwnGame_data();
    void gamesRowsByTheEntrysOwnGame();
};

void TestPlayerGames::gamesRows()
{
    // The fourth game has no score yet: ":" as the result, an empty half-time and outcome 9.
    const QList<SpielPtr> games = {
        game("01.09.2024", "HSG Altdorf", "Heimspiel", "28:25", "13:12", 1, "11"),
        game("08.09.2024", "SG Bergheim", "Auswärts", "20:22", "10:11", -1, "12"),
        game("15.09.2024", "TuS Celle", "Heimspiel", "22:22", "11:11", 0, "13"),
        game("22.09.2024", "HSG Altdorf", "Auswärts", ":", "", 9, "14"),
    };
    // Entries are split at '|'. In these data the leading number of an entry equals the zero-based
    // row it fills: "0-3-2/1" fills row 0 with 3 goals and 2/1, and "2-5-0/0" fills row 2.
    const QList<PlayerGameRow> rows = PlayerGames(games, "0-3-2/1|2-5-0/0");
    PlayerGamesModel shown;
    shown.setRows(rows);
    QCOMPARE(shown.rowCount(), 4);
    const auto cells = [&](int row) {
        QStringList out;
        for (int column = 0; column < shown.columnCount(); ++column)
            out.append(shown.index(row, column).data().toString());
        return out;
    };
    QCOMPARE(cells(0), QStringList({"01.09.2024", "HSG Altdorf", "Heim", "28:25 (13:12)", "3", "2/1"}));
    // A game with no entry in the log still gets a row, with empty goal and 7-metre cells.
    QCOMPARE(cells(1), QStringList({"08.09.2024", "SG Bergheim", "Aus", "20:22 (10:11)", "", ""}));
    QCOMPARE(cells(2), QStringList({"15.09.2024", "TuS Celle", "Heim", "22:22 (11:11)", "5", "0/0"}));
    // The result cell is built as result plus " (" half-time ")" even when both are empty.
    QCOMPARE(cells(3), QStringList({"22.09.2024", "HSG Altdorf", "Aus", ": ()", "", ""}));
    QCOMPARE(rows.at(0).outcome(), PlayerGameRow::Outcome::Won);
    QCOMPARE(rows.at(1).outcome(), PlayerGameRow::Outcome::Lost);
    QCOMPARE(rows.at(2).outcome(), PlayerGameRow::Outcome::Drawn);
    // With none of the three flags set, the outcome is None rather than a guess.
    QCOMPARE(rows.at(3).outcome(), PlayerGameRow::Outcome::None);
    // The link role gives the game's key, here "12" for the second game.
    QCOMPARE(shown.index(1, 0).data(ItemRoles::LinkRole).toString(), "12");
}

void TestPlayerGames::gamesRowsByTheEntrysOwnGame_data()
{
    QTest::addColumn<QString>("log");
    QTest::addColumn<QStringList>("goals"); // of rows 0 to 3

    // Games 1 and 2 are played on the same day.
    QTest::newRow("both games of the day") << "1-4-1/1|2-6-0/0" << QStringList({"", "4", "6", ""});
    QTest::newRow("only the second game of the day") << "2-6-0/0" << QStringList({"", "", "6", ""});
    QTest::newRow("only the first game of the day") << "1-4-1/1" << QStringList({"", "4", "", ""});
    // Entry 7 has no game among the four and is dropped; entry 3 still fills the last row.
    QTest::newRow("entry of a game not in the season") << "7-4-1/1|3-2-0/0" << QStringList({"", "", "", "2"});
    // Only "0-5-1/0" has a number, goals and throws; the other three are skipped and leave every
    // other row empty.
    QTest::newRow("malformed entries") << "x-1-0/0|2|-3|0-5-1/0" << QStringList({"5", "", "", ""});
    QTest::newRow("empty log") << "" << QStringList({"", "", "", ""});
}

void TestPlayerGames::gamesRowsByTheEntrysOwnGame()
{
    QFETCH(QString, log);
    QFETCH(QStringList, goals);
    const QList<SpielPtr> games = {
        game("01.09.2024", "A", "Heimspiel", "1:0", "1:0", 1, "1"),
        game("07.09.2024", "B", "Heimspiel", "1:0", "1:0", 1, "2"),
        game("07.09.2024", "C", "Auswärts", "1:0", "1:0", 1, "3"),
        game("14.09.2024", "D", "Heimspiel", "1:0", "1:0", 1, "4"),
    };
    // There is one row per game whatever the log holds, so even an empty log yields four rows.
    const QList<PlayerGameRow> rows = PlayerGames(games, log);
    QStringList shown;
    for (const PlayerGameRow& row : rows)
        shown.append(row.goals);
    QCOMPARE(shown, goals);
}

QTEST_GUILESS_MAIN(TestPlayerGames)
#include "tst_playergames.moc"
