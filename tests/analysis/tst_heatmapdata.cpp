/*
 * Tests HeatMapData, which averages a team's stored field goals per game, either by position code
 * or, for one code, by player. initTestCase analyses the simulated three-game fixture once into a
 * temporary data file. Later tests store the two fixture players' positions with setPositions,
 * call GetPosTore with a selection of all games, the first n, the last n or a listed set of games,
 * and compare the table as ordered key=value lines together with the messages. The HeatMapTable
 * container and the static GetFeldTore rounding are also tested alone. databaseFailures swaps the
 * player-line table for a copy lacking one column to reach each query's error path.
 */
#include "analysis/AnalysisRun.h"
#include "analysis/HeatMapData.h"
#include "core/DataFile.h"
#include "support/AnalysisFixture.h"
#include "support/PortalSim.h"
#include "support/TempDataHome.h"

#include <QTest>

#include <memory>

namespace {

// A map as "key=value" lines in key order, with the players map's position last, so a comparison shows the order.
QStringList entries(const HeatMapTable& table)
{
    QStringList lines;
    // Entries come in the table's own order, which table() shows to be insertion order, so the
    // compared lists pin the order as well as the values.
    for (qsizetype i = 0; i < table.size(); ++i)
        lines.append(table.keys().at(i) + u'=' + QString::number(table.valueAt(i)));
    // pos is added only when it is set. A position map therefore gives entries only, while a
    // players map ends in "pos:" with the code exactly as it was given, case included.
    if (!table.pos.isEmpty())
        lines.append(QStringLiteral("pos:") + table.pos);
    return lines;
}

// Returns the game ids in the order the run's results list them. This list becomes the selection's
// games, so "first" and "last" count along it.
QList<qint64> idsOf(const QList<SpielPtr>& games)
{
    QList<qint64> ids;
    for (const SpielPtr& game : games)
        ids.append(game->id);
    return ids;
}

// Analyses one more team of the fixture league into the same data file (SIS-Handball team index `index`).
bool analyseLeagueMate(Database& db, const PortalSim& sim, int index, const QString& name)
{
    // Adds a team row for the same season and league. Its new id becomes idMeineMannschaft, so the
    // analysis below stores its games under that team. A failed insert returns false before any
    // analysis runs.
    Statement insert = db.prepare("INSERT INTO `tMannschaft` (`Saison`, `Liga`, `Mannschaft`, `lkMannschaft`, "
                                  "`idSportsystem`) VALUES ('2024/25', 'Testliga', ?, 'key', 1)");
    insert.bind(1, name);
    if (!insert.exec())
        return false;
    MannschaftObj team;
    team.MeineMannschaft = name;
    team.Liga = "Testliga";
    team.Saison = "2024/25";
    team.idSportsystem = idOf(Portal::Sis);
    team.idMeineMannschaft = db.lastInsertId();
    // chop(3) removes the last three characters and 100 + index puts three digits in their place
    // for indexes 0 to 899: index 3 ends the address in "103".
    QString address = sim.demoAddress(PortalSim::Sis);
    address.chop(3);
    address += QString::number(100 + index);
    AnalysisSnapshot snapshot = AnalysisSnapshot::take(team, address, DataFile::path());
    // The connectivity check is replaced by one that always answers true, so the run never stops
    // on it.
    snapshot.isConnected = [] { return true; };
    AnalysisRun run;
    // Success needs both a run that finished and an empty error message.
    return AnalysisFixture::runToEnd(run, std::move(snapshot)) && run.results().ErrorMsg.isEmpty();
}

} // namespace

// All tests share one analysed fixture. m_home and m_fixture live from initTestCase to
// cleanupTestCase, and each test stores the two players' positions it needs before it queries.
class TestHeatMapData : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void table();
    void selections_data();
    void selections();
    void roundedOncePerPosition();
    void recordsDecideTheMainPosition_data();
    void recordsDecideTheMainPosition();
    void noGames();
    void gameOrderOfTheTeamWindow();
    void databaseFailures_data();
    void databaseFailures();

private:
    std::unique_ptr<TempDataHome> m_home;
    std::unique_ptr<AnalysisFixture> m_fixture;
    // The fixture run's game ids in results order; they serve as the games of every selection.
    QList<qint64> m_games;
};

void TestHeatMapData::initTestCase()
{
    // The temporary home is created before the fixture opens its data file, and cleanupTestCase
    // releases them in the reverse order.
    m_home = std::make_unique<TempDataHome>();
    m_fixture = std::make_unique<AnalysisFixture>(PortalSim::Sis);
    QVERIFY(m_fixture->isOpen());
    // The simulator runs only inside initTestCase; later tests read only what this single run
    // stored.
    PortalSim sim({"--fixture"});
    QVERIFY2(sim.isRunning(), qPrintable(sim.output()));
    AnalysisRun run;
    QVERIFY(AnalysisFixture::runToEnd(run, m_fixture->snapshot(&sim)));
    QCOMPARE(run.results().ErrorMsg, QString());
    m_games = idsOf(run.results().arrSpiele);
    // Every worked average in the data rows divides by these three games.
    QCOMPARE(m_games.size(), 3);
}

void TestHeatMapData::cleanupTestCase()
{
    m_fixture.reset();
    m_home.reset();
}

void TestHeatMapData::table()
{
    HeatMapTable t;
    t.insert("RL", 3);
    t.insert("LA", 1);
    t.insert("rl", 5); // the same key: keeps its place, takes the value
    t.insert("m7Gesamt", 2);
    // A key keeps the spelling of its first insert, even after "rl" replaced its value.
    QCOMPARE(t.keys(), (QStringList{"RL", "LA", "m7Gesamt"}));
    // Lookups ignore case, and a key that is absent reads as 0.
    QCOMPARE(t.value("Rl"), qint64(5));
    QVERIFY(t.contains("M7GESAMT"));
    t.remove("la");
    QCOMPARE(entries(t), (QStringList{"RL=5", "m7Gesamt=2"}));
    QCOMPARE(t.value("LA"), qint64(0));
    // Once removed, a key inserted again goes to the end, not back to its old place.
    t.insert("LA", 7);
    QCOMPARE(t.keys(), (QStringList{"RL", "m7Gesamt", "LA"}));
}

void TestHeatMapData::selections_data()
{
    // A position text for each of the two fixture players, as setPositions takes it. "NULL" and ""
    // both end up as Unbekannt.
    QTest::addColumn<QString>("mueller");
    QTest::addColumn<QString>("schaefer");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QStringList>("messages");

    // The fixture's field goals per game: Müller 6, 6, 6; Schäfer 5, -, 4. 7-metre throws taken/scored: 3/2, 0/0,
    // 1/1 (Müller's). Over all three games: Müller 18/3 = 6, Schäfer 9/3 = 3, 7 m 4/3 = 1 and 3/3 = 1.
    const QString alle = "Alle Spiele", letzte = "Die letzten ...", erste = "Die ersten ...", auswahl = "Auswahl";
    const QStringList none;
    // The message for any list entry that is not a positive whole number, empty entries included.
    const QString unknownNumber = "Hoppla: Ungültige Zahl! Bitte trenne einzelne Spiele durch Semikolon!";

    // With neither player placed, both count as Unbekannt: 6 + 3 = 9 per game. The 7-metre
    // averages 4/3 and 3/3 both round to 1.
    QTest::newRow("all, NULL and empty are Unbekannt")
        << "NULL"
        << ""
        << "" << alle << "" << QStringList{"Unbekannt=9", "m7Gesamt=1", "m7Verwandelt=1"} << none;
    // LA comes before RL although the RL player is set first: the entries follow the position code
    // order, not the players' order.
    QTest::newRow("all, positions in code order")
        << "RL"
        << "LA"
        << "" << alle << "" << QStringList{"LA=3", "RL=6", "m7Gesamt=1", "m7Verwandelt=1"} << none;
    // Unbekannt comes before the real codes.
    QTest::newRow("all, Unbekannt first")
        << "RL"
        << "NULL"
        << "" << alle << "" << QStringList{"Unbekannt=3", "RL=6", "m7Gesamt=1", "m7Verwandelt=1"} << none;
    QTest::newRow("all, one position sums its players")
        << "RL"
        << "RL"
        << "" << alle << "" << QStringList{"RL=9", "m7Gesamt=1", "m7Verwandelt=1"} << none;
    // For all games the text field is not read, so text that is not a number changes nothing.
    QTest::newRow("all, text is ignored")
        << "RL"
        << "LA"
        << "" << alle << "junk" << QStringList{"LA=3", "RL=6", "m7Gesamt=1", "m7Verwandelt=1"} << none;

    // Games 1 and 2: Schäfer 5/2 = 2.5 gives 3 (halves away from zero), 7 m 3/2 = 1.5 gives 2.
    QTest::newRow("first 2") << "RL"
                             << "RA"
                             << "" << erste << "2" << QStringList{"RA=3", "RL=6", "m7Gesamt=2", "m7Verwandelt=1"}
                             << none;
    // 2.9 is cut down to 2, not rounded to 3.
    QTest::newRow("first 2.9 is 2") << "RL"
                                    << "RA"
                                    << "" << erste << "2.9"
                                    << QStringList{"RA=3", "RL=6", "m7Gesamt=2", "m7Verwandelt=1"} << none;
    QTest::newRow("first, blanks around the count")
        << "RL"
        << "RA"
        << "" << erste << " 2 " << QStringList{"RA=3", "RL=6", "m7Gesamt=2", "m7Verwandelt=1"} << none;
    // Games 2 and 3: Schäfer 4/2 = 2, 7 m 1/2 = 0.5 gives 1.
    QTest::newRow("last 2") << "RL"
                            << "RA"
                            << "" << letzte << "2" << QStringList{"RA=2", "RL=6", "m7Gesamt=1", "m7Verwandelt=1"}
                            << none;
    // The last game alone: RA 4 and 7-metre throws 1/1.
    QTest::newRow("last 1") << "RL"
                            << "RA"
                            << "" << letzte << "1" << QStringList{"RA=4", "RL=6", "m7Gesamt=1", "m7Verwandelt=1"}
                            << none;
    // A count larger than the number of games takes all three and divides by 3, not by 5: RA 9/3 =
    // 3.
    QTest::newRow("last 5 of 3 divides by 3")
        << "RL"
        << "RA"
        << "" << letzte << "5" << QStringList{"RA=3", "RL=6", "m7Gesamt=1", "m7Verwandelt=1"} << none;
    // A count of 0, a negative count or text that is not a number gives an empty table and no
    // message. A bad entry in an Auswahl list, by contrast, gets a message.
    QTest::newRow("last 0") << "RL"
                            << "RA"
                            << "" << letzte << "0" << QStringList{} << none;
    QTest::newRow("last -2") << "RL"
                             << "RA"
                             << "" << letzte << "-2" << QStringList{} << none;
    QTest::newRow("last, not a number") << "RL"
                                        << "RA"
                                        << "" << letzte << "drei" << QStringList{} << none;
    // An empty count gives no table at all; selections prints this as "unchanged".
    QTest::newRow("first, empty field waits") << "RL"
                                              << "RA"
                                              << "" << erste << "" << QStringList{"unchanged"} << none;

    // Games 1 and 3: Schäfer 9/2 = 4.5 gives 5, 7 m 4/2 = 2 and 3/2 = 1.5 gives 2.
    const QStringList oneAndThree{"RA=5", "RL=6", "m7Gesamt=2", "m7Verwandelt=2"};
    // Entries are trimmed and a repeated game counts once, so "1;3;1" still divides by 2.
    QTest::newRow("list 1;3") << "RL"
                              << "RA"
                              << "" << auswahl << "1;3" << oneAndThree << none;
    QTest::newRow("list with blanks") << "RL"
                                      << "RA"
                                      << "" << auswahl << " 1 ; 3 " << oneAndThree << none;
    QTest::newRow("list, repeated entry counts once") << "RL"
                                                      << "RA"
                                                      << "" << auswahl << "1;3;1" << oneAndThree << none;
    // In game 2 only the RL player has a line, so RA is missing, RL is 6/1 = 6, and both 7-metre
    // keys appear with 0.
    QTest::newRow("list 2: Schäfer has no line")
        << "RL"
        << "RA"
        << "" << auswahl << "2" << QStringList{"RL=6", "m7Gesamt=0", "m7Verwandelt=0"} << none;
    // Empty entries, a trailing semicolon, 0, negative numbers and letters all give the same
    // message and an empty table.
    QTest::newRow("list, empty entry in between")
        << "RL"
        << "RA"
        << "" << auswahl << "1;;3" << QStringList{} << QStringList{unknownNumber};
    QTest::newRow("list, semicolon at the end")
        << "RL"
        << "RA"
        << "" << auswahl << "1;3;" << QStringList{} << QStringList{unknownNumber};
    QTest::newRow("list, 0") << "RL"
                             << "RA"
                             << "" << auswahl << "0" << QStringList{} << QStringList{unknownNumber};
    QTest::newRow("list, -2") << "RL"
                              << "RA"
                              << "" << auswahl << "1;-2" << QStringList{} << QStringList{unknownNumber};
    QTest::newRow("list, a letter") << "RL"
                                    << "RA"
                                    << "" << auswahl << "x" << QStringList{} << QStringList{unknownNumber};
    // A number beyond the known games is named in the message. Checking stops at the first bad
    // entry, so in "7;0" the 7 is reported and the 0 is not.
    QTest::newRow("list, unknown game") << "RL"
                                        << "RA"
                                        << "" << auswahl << "2;9" << QStringList{}
                                        << QStringList{"Hoppla: Das Spiel Nr. 9 kenne ich nicht!"};
    QTest::newRow("list, the first bad entry stops")
        << "RL"
        << "RA"
        << "" << auswahl << "7;0" << QStringList{} << QStringList{"Hoppla: Das Spiel Nr. 7 kenne ich nicht!"};
    // When a code is given, a failed list still returns a table holding pos, with no entries.
    QTest::newRow("list, bad entry with a code keeps pos")
        << "RL"
        << "RA"
        << "RL" << auswahl << "0" << QStringList{"pos:RL"} << QStringList{unknownNumber};

    // Players maps.
    QTest::newRow("players of RL") << "RL"
                                   << "RL"
                                   << "RL" << alle << "" << QStringList{"Jonas Müller=6", "Lukas Schäfer=3", "pos:RL"}
                                   << none;
    // The code matches the stored position regardless of case, while pos keeps the case as it was
    // given.
    QTest::newRow("players, code in other case")
        << "RL"
        << "RA"
        << "ra" << alle << "" << QStringList{"Lukas Schäfer=3", "pos:ra"} << none;
    QTest::newRow("players of Unbekannt, NULL and empty")
        << "NULL"
        << ""
        << "Unbekannt" << alle << "" << QStringList{"Jonas Müller=6", "Lukas Schäfer=3", "pos:Unbekannt"} << none;
    // Unbekannt takes only unplaced players, so with the first player on RL only the second
    // appears.
    QTest::newRow("players of Unbekannt, not the placed")
        << "RL"
        << ""
        << "Unbekannt" << alle << "" << QStringList{"Lukas Schäfer=3", "pos:Unbekannt"} << none;
    QTest::newRow("players of a position nobody plays") << "RL"
                                                        << "RA"
                                                        << "KR" << alle << "" << QStringList{"pos:KR"} << none;
    // Game 2 has no line for the second player, so only the first player appears, with 6/1 = 6.
    QTest::newRow("players, without lines in the games")
        << "RL"
        << "RL"
        << "RL" << auswahl << "2" << QStringList{"Jonas Müller=6", "pos:RL"} << none;
    // The code with quotes is matched as one plain value, so it finds no player and gives only
    // pos.
    QTest::newRow("players, a quote in the code is a value")
        << "RL"
        << "RA"
        << "RL' OR '1'='1" << alle << "" << QStringList{"pos:RL' OR '1'='1"} << none;
}

// Each row stores its positions before a fresh HeatMapData is built. The selection carries the
// item, the text and the fixture's game ids.
void TestHeatMapData::selections()
{
    QFETCH(QString, mueller);
    QFETCH(QString, schaefer);
    QFETCH(QString, code);
    QFETCH(QString, item);
    QFETCH(QString, text);
    QFETCH(QStringList, expected);
    QFETCH(QStringList, messages);

    AnalysisFixture::setPositions(m_fixture->db(), mueller, schaefer);
    HeatMapData data(m_fixture->db(), m_fixture->teamId());
    const HeatMapData::Map map = data.GetPosTore(code, {item, text, m_games});
    const std::optional<HeatMapTable>& t = map.table;
    // A missing table is printed as "unchanged", so a row can expect it in the same list form as
    // entries.
    QCOMPARE(t ? entries(*t) : QStringList{"unchanged"}, expected);
    QCOMPARE(map.messages, messages);
}

void TestHeatMapData::roundedOncePerPosition()
{
    // Two RL players with 7 and 6 goals over 4 games: 13/4 = 3.25 gives 3, not 2 + 2 from 1.75 and 1.5.
    const QList<HeatMapData::GoalRow> rows = {{"RL", 7, "A", 1}, {"RL", 6, "B", 2}, {"", 2, "C", 3}};
    // A row with an empty position counts as Unbekannt: 2/4 = 0.5 rounds away from zero to 1.
    QCOMPARE(entries(HeatMapData::GetFeldTore(rows, "", 4)), (QStringList{"RL=3", "Unbekannt=1"}));
    const HeatMapTable players = HeatMapData::GetFeldTore(rows, "RL", 4);
    // With a code, each player is averaged and rounded alone: 7/4 = 1.75 and 6/4 = 1.5 both give
    // 2.
    QCOMPARE(entries(players), (QStringList{"A=2", "B=2"}));
    // Each player's entry keeps his id through the averaging: the players sheet finds his record by it.
    QCOMPARE((QList<qint64>{players.idAt(0), players.idAt(1)}), (QList<qint64>{1, 2}));
    // Position entries hold no player id, so idAt gives 0.
    QCOMPARE(HeatMapData::GetFeldTore(rows, "", 4).idAt(0), 0);
    // Two players of one stored name share an entry, which holds the later row's figure and id.
    const QList<HeatMapData::GoalRow> twins = {{"LA", 8, "Kim", 1}, {"LA", 4, "Kim", 2}};
    const HeatMapTable kim = HeatMapData::GetFeldTore(twins, "LA", 2);
    // The later row wins: 4/2 = 2 with id 2, not 8/2 = 4 with id 1.
    QCOMPARE(entries(kim), (QStringList{"Kim=2"}));
    QCOMPARE(kim.idAt(0), 2);
    // No games, no division.
    QCOMPARE(entries(HeatMapData::GetFeldTore(rows, "", 0)), (QStringList{"RL=0", "Unbekannt=0"}));
}

void TestHeatMapData::recordsDecideTheMainPosition_data()
{
    QTest::addColumn<QString>("mueller"); // his record's main position; "-" for a player the records do not hold
    QTest::addColumn<QString>("schaefer");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QStringList>("expected");

    // The file holds RL for Müller (6 per game) and RA for Schäfer (3).
    QTest::newRow("no records: the rows'") << "-"
                                           << "-"
                                           << "" << QStringList{"RA=3", "RL=6", "m7Gesamt=1", "m7Verwandelt=1"};
    QTest::newRow("records as the rows") << "RL"
                                         << "RA"
                                         << "" << QStringList{"RA=3", "RL=6", "m7Gesamt=1", "m7Verwandelt=1"};
    // The first record says RA and the second player has none, so he keeps his row's RA: RA is 6 +
    // 3 = 9 and RL is gone.
    QTest::newRow("one record moved") << "RA"
                                      << "-"
                                      << "" << QStringList{"RA=9", "m7Gesamt=1", "m7Verwandelt=1"};
    QTest::newRow("moved before the others in code order")
        << "RL"
        << "LA"
        << "" << QStringList{"LA=3", "RL=6", "m7Gesamt=1", "m7Verwandelt=1"};
    // An empty record position makes the player Unbekannt although his row says RL, so a record
    // overrides the row in both directions.
    QTest::newRow("none in the record") << ""
                                        << "RA"
                                        << "" << QStringList{"Unbekannt=6", "RA=3", "m7Gesamt=1", "m7Verwandelt=1"};
    QTest::newRow("players of the record's position")
        << "RA"
        << "RA"
        << "RA" << QStringList{"Jonas Müller=6", "Lukas Schäfer=3", "pos:RA"};
    // Once the record moves the only RL player to RA, the RL players map holds just pos.
    QTest::newRow("players of the row's position moved away") << "RA"
                                                              << "-"
                                                              << "RL" << QStringList{"pos:RL"};
    // Only the player with an empty record counts under Unbekannt; the other keeps his row's RA.
    QTest::newRow("players without one in the record") << ""
                                                       << "-"
                                                       << "Unbekannt" << QStringList{"Jonas Müller=6", "pos:Unbekannt"};
}

// The main positions the season records hold decide where a player counts, over what his row held when they were
// read: an edit reaches the records and the map alike.
void TestHeatMapData::recordsDecideTheMainPosition()
{
    QFETCH(QString, mueller);
    QFETCH(QString, schaefer);
    QFETCH(QString, code);
    QFETCH(QStringList, expected);

    Database& db = m_fixture->db();
    AnalysisFixture::setPositions(db, "RL", "RA");
    // Looks a player up by stored name and gives 0 when the name is not found.
    const auto idOf = [&db](const QString& name) {
        Statement query = db.prepare("SELECT `id` FROM `tSpieler` WHERE `Name` = ?");
        query.bind(1, name);
        return query.next() ? query.integer("id") : qint64(0);
    };
    // An all-games selection whose last member maps a player id to a record position. It is filled
    // only for columns that are not "-".
    HeatMapData::Selection selection{"Alle Spiele", "", m_games, {}};
    if (mueller != "-")
        selection.mainPositions.insert(idOf("Jonas Müller"), mueller);
    if (schaefer != "-")
        selection.mainPositions.insert(idOf("Lukas Schäfer"), schaefer);
    // An id of 0 would mean a name lookup failed, and that record would then belong to no player.
    QVERIFY(!selection.mainPositions.contains(0));
    HeatMapData data(db, m_fixture->teamId());
    const HeatMapData::Map map = data.GetPosTore(code, selection);
    QVERIFY(map.table);
    QCOMPARE(entries(*map.table), expected);
    QCOMPARE(map.messages, QStringList());
}

// With an empty games list, all, first and last give an empty table and no message. A list naming
// game 1 reports it as unknown, since an empty list has no game 1.
void TestHeatMapData::noGames()
{
    AnalysisFixture::setPositions(m_fixture->db(), "RL", "RA");
    HeatMapData data(m_fixture->db(), m_fixture->teamId());
    for (const QString& item : QStringList{"Alle Spiele", "Die letzten ...", "Die ersten ..."}) {
        const HeatMapData::Map map = data.GetPosTore("", {item, "3", {}});
        const std::optional<HeatMapTable>& t = map.table;
        QVERIFY(t);
        QCOMPARE(entries(*t), QStringList());
        QCOMPARE(map.messages, QStringList());
    }
    const HeatMapData::Map map = data.GetPosTore("", {"Auswahl", "1", {}});
    const std::optional<HeatMapTable>& list = map.table;
    QVERIFY(list && list->isEmpty());
    QCOMPARE(map.messages, QStringList{"Hoppla: Das Spiel Nr. 1 kenne ich nicht!"});
}

void TestHeatMapData::gameOrderOfTheTeamWindow()
{
    // "TuS Celle" is analysed first, so the game Musterstadt plays third gets the smallest id.
    TempDataHome home;
    PortalSim sim({"--fixture"});
    QVERIFY2(sim.isRunning(), qPrintable(sim.output()));
    AnalysisFixture fixture(PortalSim::Sis);
    QVERIFY(analyseLeagueMate(fixture.db(), sim, 3, "TuS Celle"));
    AnalysisRun run;
    QVERIFY(AnalysisFixture::runToEnd(run, fixture.snapshot(&sim)));
    const QList<qint64> games = idsOf(run.results().arrSpiele);
    QCOMPARE(games.size(), 3);
    // In results order the ids run third < first < second, so the checks below show that
    // selections follow the results order, not the ids.
    QVERIFY2(games.at(2) < games.at(0) && games.at(0) < games.at(1), "the ids do not follow the season");

    AnalysisFixture::setPositions(fixture.db(), "RL", "RA");
    HeatMapData data(fixture.db(), fixture.teamId());
    // The first game: Schäfer 5, 7 m 3/2.
    QCOMPARE(entries(*data.GetPosTore("", {"Die ersten ...", "1", games}).table),
             (QStringList{"RA=5", "RL=6", "m7Gesamt=3", "m7Verwandelt=2"}));
    // The last two games: Schäfer 4/2 = 2 (he misses game 2), 7 m 1/2 = 0.5 gives 1.
    QCOMPARE(entries(*data.GetPosTore("", {"Die letzten ...", "2", games}).table),
             (QStringList{"RA=2", "RL=6", "m7Gesamt=1", "m7Verwandelt=1"}));
    // "Auswahl 3" means the third game of the list, here the one with the smallest id. It gives
    // the same figures as the last game alone: RA 4.
    QCOMPARE(entries(*data.GetPosTore("", {"Auswahl", "3", games}).table),
             (QStringList{"RA=4", "RL=6", "m7Gesamt=1", "m7Verwandelt=1"}));
    // Celle's persons are another team's and never counted.
    QCOMPARE(entries(*data.GetPosTore("", {"Alle Spiele", "", games}).table),
             (QStringList{"RA=3", "RL=6", "m7Gesamt=1", "m7Verwandelt=1"}));
}

void TestHeatMapData::databaseFailures_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("renamed"); // the column of rSpielerSpiel taken away
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QStringList>("messages");

    // Each expected message wraps the database's own missing-column text in the program's error
    // text.
    const QString noTore = "Unerwarteter Fehler der Datenbank (no such column: rSpielerSpiel.Tore).";
    const QString noM7 = "Unerwarteter Fehler der Datenbank (no such column: rSpielerSpiel.m7Verwandelt).";
    // Each message names the failing query and the step, 1 for goals and 2 for 7-metre throws. A
    // failure in step 1 leaves the table empty, and only the all-games case adds the no-data
    // message. A failure in step 2 keeps the position entries but leaves out both 7-metre keys.
    QTest::newRow("all, goals") << "Alle Spiele"
                                << ""
                                << "Tore" << QStringList{}
                                << QStringList{"Datenbankfehler (GetToreSpieleAlle, 1): " + noTore,
                                               "Keine Daten gefunden!"};
    QTest::newRow("all, 7 m") << "Alle Spiele"
                              << ""
                              << "m7Verwandelt" << QStringList{"RA=3", "RL=6"}
                              << QStringList{"Datenbankfehler (GetToreSpieleAlle, 2): " + noM7};
    QTest::newRow("last, goals") << "Die letzten ..."
                                 << "3"
                                 << "Tore" << QStringList{}
                                 << QStringList{"Datenbankfehler (GetToreSpieleEingrenzung, 1): " + noTore};
    QTest::newRow("first, 7 m") << "Die ersten ..."
                                << "3"
                                << "m7Verwandelt" << QStringList{"RA=3", "RL=6"}
                                << QStringList{"Datenbankfehler (GetToreSpieleEingrenzung, 2): " + noM7};
    QTest::newRow("list, goals") << "Auswahl"
                                 << "1;2;3"
                                 << "Tore" << QStringList{}
                                 << QStringList{"Datenbankfehler (GetToreSpieleAuswahl, 1): " + noTore};
    QTest::newRow("list, 7 m") << "Auswahl"
                               << "1;2;3"
                               << "m7Verwandelt" << QStringList{"RA=3", "RL=6"}
                               << QStringList{"Datenbankfehler (GetToreSpieleAuswahl, 2): " + noM7};
}

void TestHeatMapData::databaseFailures()
{
    QFETCH(QString, item);
    QFETCH(QString, text);
    QFETCH(QString, renamed);
    QFETCH(QStringList, expected);
    QFETCH(QStringList, messages);

    Database& db = m_fixture->db();
    AnalysisFixture::setPositions(db, "RL", "RA");
    // The lines' table without the one column, the rest of its lines as they were.
    QStringList columns{"id", "idSpieler", "idSpiel", "Tore", "m7Gesamt", "m7Verwandelt", "Rolle"};
    columns.removeOne(renamed);
    QVERIFY2(
        db.exec("ALTER TABLE `rSpielerSpiel` RENAME TO `rSpielerSpielAlt`; CREATE TABLE `rSpielerSpiel` AS SELECT " +
                columns.join(", ") + " FROM `rSpielerSpielAlt`"),
        qPrintable(db.lastError()));
    HeatMapData data(db, m_fixture->teamId());
    const HeatMapData::Map map = data.GetPosTore("", {item, text, m_games});
    // The original table is restored right after the query and before any check, so a failing
    // comparison does not leave later rows and tests with the altered table.
    QVERIFY(db.exec("DROP TABLE `rSpielerSpiel`; ALTER TABLE `rSpielerSpielAlt` RENAME TO `rSpielerSpiel`"));
    const std::optional<HeatMapTable>& t = map.table;
    QVERIFY(t);
    QCOMPARE(entries(*t), expected);
    QCOMPARE(map.messages, messages);
}

QTEST_GUILESS_MAIN(TestHeatMapData)
#include "tst_heatmapdata.moc"
