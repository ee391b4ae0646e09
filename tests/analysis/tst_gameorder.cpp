// The order the season's games stand in everywhere: the order they were played in, whatever order they were listed
// or stored in.
#include "analysis/GameOrder.h"

#include <QHash>
#include <QTest>

// Checks GameOrder::inPlayOrder as a data-driven QTest: each row that inPlayOrder_data adds is run
// once through inPlayOrder.
class TestGameOrder : public QObject
{
    Q_OBJECT

private slots:
    void inPlayOrder_data();
    void inPlayOrder();
};

void TestGameOrder::inPlayOrder_data()
{
    // The games as listed, each "key day time" (day "-" or time "-" when not known), and the keys in the order
    // expected.
    QTest::addColumn<QStringList>("games");
    QTest::addColumn<QStringList>("ordered");
    QTest::newRow("already in order") << QStringList{"a 2024-09-07 19:30", "b 2024-09-14 19:30", "c 2024-09-21 17:00"}
                                      << QStringList{"a", "b", "c"};
    QTest::newRow("a game stored late stands where it was played")
        << QStringList{"b 2024-09-14 19:30", "c 2024-09-21 17:00", "a 2024-09-07 19:30"} << QStringList{"a", "b", "c"};
    // b's day lies after c's, so b moves behind c even though it is listed between a and c.
    QTest::newRow("a game moved to a later day")
        << QStringList{"a 2024-09-07 -", "b 2024-11-30 -", "c 2024-09-21 -"} << QStringList{"a", "c", "b"};
    QTest::newRow("games of one day by their time")
        << QStringList{"a 2024-09-07 17:00", "b 2024-09-07 11:00", "c 2024-09-07 14:30"} << QStringList{"b", "c", "a"};
    // b has no time, so it keeps its place right behind a, the game listed before it, while c at
    // 11:00 comes first.
    QTest::newRow("a game of a day without its time after the one before it")
        << QStringList{"a 2024-09-07 17:00", "b 2024-09-07 -", "c 2024-09-07 11:00"} << QStringList{"c", "a", "b"};
    // x has neither a day nor a time and follows c, the game before it in the list, which itself
    // sorts after a by day.
    QTest::newRow("a game of no known day after the one before it")
        << QStringList{"c 2024-09-21 17:00", "x - -", "a 2024-09-07 19:30"} << QStringList{"a", "c", "x"};
    QTest::newRow("nothing known: as listed") << QStringList{"c - -", "a - -", "b - -"} << QStringList{"c", "a", "b"};
    // Days compare as full dates, so December of 2024 comes before January of 2025.
    QTest::newRow("a year turn") << QStringList{"b 2025-01-11 19:30", "a 2024-12-14 19:30"} << QStringList{"a", "b"};
}

void TestGameOrder::inPlayOrder()
{
    QFETCH(QStringList, games);
    QFETCH(QStringList, ordered);
    QHash<QString, GameOrder::Played> played;
    QStringList keys;
    for (const QString& game : games) {
        // Splitting on single blanks gives key, day and time; "-" parses to an invalid QDate or
        // QTime, which is how an unknown day or time reaches GameOrder.
        const QStringList parts = game.split(' ');
        keys.append(parts.at(0));
        played.insert(parts.at(0), {QDate::fromString(parts.at(1), Qt::ISODate), QTime::fromString(parts.at(2))});
    }
    QCOMPARE(GameOrder::inPlayOrder(keys, [&](const QString& key) { return played.value(key); }), ordered);
}

QTEST_GUILESS_MAIN(TestGameOrder)
#include "tst_gameorder.moc"
