// The name of a game from the team page's game list: the row that links the game's report gives its date and its
// opponent, whichever side the own team plays on.
#include "analysis/GameListRow.h"

#include <QTest>

class TestGameListRow : public QObject
{
    Q_OBJECT

private slots:
    void describe_data();
    void describe();
    void sameTeams_data();
    void sameTeams();
};

void TestGameListRow::describe_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("shortName");
    QTest::addColumn<QString>("name");

    const QString sisRows =
        "<table><tr><th>Datum</th></tr>\n"
        "<tr>\n<td>07.09.2024</td>\n<td>19:30</td>\n<td><a href=\"x\">TSV Musterstadt</a></td>\n"
        "<td><a href=\"y\">HSG Altdorf</a></td>\n<td>30:25</td>\n"
        "<td><a href=\"http://liveticker.sis-handball.org/game/show/22000011\">Liveticker</a></td>\n</tr>\n"
        "<tr>\n<td>14.09.2024</td>\n<td>19:30</td>\n<td><a href=\"x\">SG Bergheim</a></td>\n"
        "<td><a href=\"y\">TSV Musterstadt</a></td>\n<td>28:31</td>\n"
        "<td><a href=\"http://liveticker.sis-handball.org/game/show/2200001\">Liveticker</a></td>\n</tr>\n</table>";
    QTest::newRow("own team away; a longer key is another game") << sisRows << "2200001"
                                                                 << ""
                                                                 << "Spiel am 14.09.2024 gegen SG Bergheim";
    QTest::newRow("own team at home") << sisRows << "22000011"
                                      << ""
                                      << "Spiel am 07.09.2024 gegen HSG Altdorf";
    QTest::newRow("own team by its short name") << sisRows << "22000011"
                                                << "Musterstadt"
                                                << "Spiel am 07.09.2024 gegen HSG Altdorf";
    QTest::newRow("nuLiga cells with a weekday and a hard blank")
        << "<tr>\n<td>Sa.</td>\n<td>21.09.2024</td>\n<td>19:30</td>\n<td><a href=\"h\"><span>5000</span></a></td>\n"
           "<td>3</td>\n<td nowrap=\"nowrap\">TSV Musterstadt</td>\n<td nowrap=\"nowrap\">TuS Celle&nbsp;</td>\n"
           "<td><span>20:22</span></td>\n<td><a href=\"/nuDokument?meeting=7400003\">Spielbericht</a></td>\n</tr>"
        << "7400003"
        << ""
        << "Spiel am 21.09.2024 gegen TuS Celle";
    QTest::newRow("key not in the list") << sisRows << "2200099"
                                         << ""
                                         << "Spiel 2200099";
    QTest::newRow("no page (offline)") << ""
                                       << "2200001"
                                       << ""
                                       << "Spiel 2200001";
}

void TestGameListRow::describe()
{
    QFETCH(QString, page);
    QFETCH(QString, key);
    QFETCH(QString, shortName);
    QFETCH(QString, name);
    const GameListRow::Entry entry = GameListRow::find(page, key, "TSV Musterstadt", shortName);
    QCOMPARE(GameListRow::describe(entry, key), name);
}

void TestGameListRow::sameTeams_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("home");
    QTest::addColumn<QString>("guest");
    QTest::addColumn<bool>("same");

    // Game 22000011: TSV Musterstadt (home) - HSG Altdorf; game 2200001: SG Bergheim (home) - TSV Musterstadt.
    QTest::newRow("the row's teams") << "2200001"
                                     << "SG Bergheim"
                                     << "TSV Musterstadt" << true;
    QTest::newRow("letter case and blanks aside") << "2200001"
                                                  << "sg  bergheim "
                                                  << "TSV MUSTERSTADT" << true;
    QTest::newRow("a longer spelling of a team") << "22000011"
                                                 << "TSV Musterstadt 1899"
                                                 << "HSG Altdorf" << true;
    QTest::newRow("another spelling of a team") << "2200001"
                                                << "SG Bergheim"
                                                << "TSV Muster-Stadt" << true;
    QTest::newRow("sides swapped") << "2200001"
                                   << "TSV Musterstadt"
                                   << "SG Bergheim" << false;
    QTest::newRow("the own team's other game") << "2200001"
                                               << "TSV Musterstadt"
                                               << "HSG Altdorf" << false;
    QTest::newRow("another opponent, the own team away") << "2200001"
                                                         << "TuS Celle"
                                                         << "TSV Musterstadt" << false;
    QTest::newRow("two other clubs") << "2200001"
                                     << "HSG Altdorf"
                                     << "TuS Celle" << false;
    QTest::newRow("no teams in the report") << "2200001"
                                            << ""
                                            << "" << false;
    // Without the row there is nothing to compare with.
    QTest::newRow("key not in the list") << "2200099"
                                         << "HSG Altdorf"
                                         << "TuS Celle" << true;
}

void TestGameListRow::sameTeams()
{
    QFETCH(QString, key);
    QFETCH(QString, home);
    QFETCH(QString, guest);
    QFETCH(bool, same);
    const QString page =
        "<table><tr><th>Datum</th></tr>\n"
        "<tr>\n<td>07.09.2024</td>\n<td>19:30</td>\n<td><a href=\"x\">TSV Musterstadt</a></td>\n"
        "<td><a href=\"y\">HSG Altdorf</a></td>\n<td>30:25</td>\n"
        "<td><a href=\"http://liveticker.sis-handball.org/game/show/22000011\">Liveticker</a></td>\n</tr>\n"
        "<tr>\n<td>14.09.2024</td>\n<td>19:30</td>\n<td><a href=\"x\">SG Bergheim</a></td>\n"
        "<td><a href=\"y\">TSV Musterstadt</a></td>\n<td>28:31</td>\n"
        "<td><a href=\"http://liveticker.sis-handball.org/game/show/2200001\">Liveticker</a></td>\n</tr>\n</table>";
    const GameListRow::Entry entry = GameListRow::find(page, key, "TSV Musterstadt", "");
    QCOMPARE(GameListRow::sameTeams(entry, home, guest), same);
}

QTEST_GUILESS_MAIN(TestGameListRow)
#include "tst_gamelistrow.moc"
