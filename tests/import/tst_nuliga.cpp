/*
 * Tests the nuLiga person-text readers against data tables. Parse takes one piece of the text and
 * the jersey number read before it, and returns a colon-separated record of mark, name, three
 * figures and a count of times, or an empty string for an empty piece. GetTore7m splits a run of
 * figures into field goals, seven-metre goals and seven-metre throws. GetSpieler splits a leading
 * mark from the rest. Each slot compares the reader's text output with its row's expected string.
 */
#include "import/Nuliga.h"

#include <QtTest>

// The nuLiga piece reader. The rows follow the worked example of the person text
// 7Alpha--52/305:3012Beta--3AGamma--12:30 and its odd cases.
class TestNuliga : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void parse_data();
    void parse();
    void tore7m_data();
    void tore7m();
    void getSpieler_data();
    void getSpieler();
};

void TestNuliga::parse_data()
{
    QTest::addColumn<QString>("piece");
    QTest::addColumn<qint64>("previous");
    QTest::addColumn<QString>("record");

    QTest::newRow("first piece") << "7Alpha" << qint64(0) << "7:Alpha::::0";
    QTest::newRow("first piece, no digit gives mark 0") << "AGamma" << qint64(0) << "0:AGamma::::0";
    QTest::newRow("first piece, name untrimmed") << "7 Alpha" << qint64(0) << "7: Alpha::::0";
    // Trace: after "7Alpha", the figures "52/3" give 3 field goals, 2 of 3 seven-metres, and one
    // time "05:30". The record then leads with the next player, "12" and "Beta", because 12 is an
    // ending above the previous 7.
    QTest::newRow("figures, 7m and one time, next player") << "52/305:3012Beta" << qint64(7) << "12:Beta:3:2:3:1";
    QTest::newRow("figures then official") << "3AGamma" << qint64(12) << "A:Gamma:3:0:0:0";
    QTest::newRow("last piece, time only") << "12:30" << qint64(12) << "::0:0:0:1";
    // Two times lie between the figures and the next jersey, yet the time field counts 2, not 3.
    QTest::newRow("two times: only first and last read") << "305:3048:1012Beta" << qint64(7) << "12:Beta:3:0:0:2";
    QTest::newRow("7m: shortest ending above previous") << "52/312Beta" << qint64(7) << "12:Beta:3:2:3:0";
    QTest::newRow("no ending above previous") << "3AGamma" << qint64(7) << "A:Gamma:3:0:0:0";
    // 9 is not above the previous 12, so it is read as goals and the letter D becomes the mark,
    // which leaves "elta" as the name.
    QTest::newRow("out of order jersey") << "9Delta" << qint64(12) << "D:elta:9:0:0:0";
    QTest::newRow("figures only, last piece") << "5" << qint64(7) << "::5:0:0:0";
    QTest::newRow("time head shorter than minutes") << "5:30" << qint64(7) << "::0:0:0:1";
    // An empty piece yields an empty string, not a record of empty fields.
    QTest::newRow("empty piece") << "" << qint64(7) << "";
}

void TestNuliga::parse()
{
    QFETCH(QString, piece);
    QFETCH(qint64, previous);
    QFETCH(QString, record);
    QCOMPARE(Nuliga::Parse(piece, previous), record);
}

void TestNuliga::tore7m_data()
{
    QTest::addColumn<QString>("figures");
    QTest::addColumn<QString>("split");

    // The first field is the total minus the seven-metre goals, so 5 total and 2 seven-metre goals
    // give 3.
    QTest::newRow("5 goals, 2 of 3 seven-metres") << "52/3"
                                                  << "3:2:3";
    QTest::newRow("12 goals, 2 of 3") << "122/3"
                                      << "10:2:3";
    QTest::newRow("12 goals, 10 of 12") << "1210/12"
                                        << "2:10:12";
    QTest::newRow("goals only") << "5"
                                << "5:0:0";
    QTest::newRow("throws only") << "/3"
                                 << "0:0:3";
    QTest::newRow("ending 00 ends the scan") << "100/2"
                                             << "1:0:2";
    QTest::newRow("empty") << ""
                           << "0:0:0";
    QTest::newRow("two slashes: goals of first part") << "5/2/1"
                                                      << "5:0:0";
    // No ending of 59 fits, so the last digit 9 is taken as seven-metre goals and 59 minus 9 gives
    // 50.
    QTest::newRow("no ending small enough") << "59/3"
                                            << "50:9:3";
    // The total saturates at the largest qint64, 9223372036854775807, and minus the 9 seven-metre
    // goals gives 9223372036854775798.
    QTest::newRow("huge digit run saturates") << "99999999999999999999999/1"
                                              << "9223372036854775798:9:1";
}

void TestNuliga::tore7m()
{
    QFETCH(QString, figures);
    QFETCH(QString, split);
    QCOMPARE(Nuliga::GetTore7m(figures), split);
}

void TestNuliga::getSpieler_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("markAndRest");

    QTest::newRow("digits") << "12Beta"
                            << "12:Beta";
    QTest::newRow("letter") << "AGamma"
                            << "A:Gamma";
    // A mark with nothing after it still gets its colon, so the output always has two fields.
    QTest::newRow("digits only") << "12"
                                 << "12:";
    QTest::newRow("empty") << ""
                           << ":";
}

void TestNuliga::getSpieler()
{
    QFETCH(QString, text);
    QFETCH(QString, markAndRest);
    QCOMPARE(Nuliga::GetSpieler(text), markAndRest);
}

QTEST_GUILESS_MAIN(TestNuliga)
#include "tst_nuliga.moc"
