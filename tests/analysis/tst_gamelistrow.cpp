// The team page's game list as the analysis reads it: the row that links a game's report gives its date, opponent,
// teams and number on every portal's row layout.
#include "analysis/GameListRow.h"

#include <QTest>

namespace {

using Entry = GameListRow::Entry;

// One game row in Handball4All's layout: league code, game number, the "Wann" cell, the hall number as a link, home,
// "-", guest, the goals in three cells and the report link ("PI"); a game not played yet has neither goals nor link.
QString h4aRow(const QString& number, const QString& when, const QString& home, const QString& guest,
               const QString& key, const QString& goals = QString())
{
    const QString homeGoals = goals.section(':', 0, 0);
    const QString guestGoals = goals.section(':', 1, 1);
    QString row = "<tr class=\"rug\"><td class=\"gal\">M-BWOL</td><td>" + number + "</td><td>" + when +
                  "</td><td><a href=\"?orgGrpID=1&gymID=217\">4040</a></td><td class=\"gal\">" + home +
                  "</td><td>-</td><td class=\"gal\">" + guest + "</td><td>" + homeGoals + "</td><td>:</td><td>" +
                  guestGoals + "</td>";
    if (key.isEmpty())
        return row + "<td></td></tr>\n";
    return row + "<td><a href=\"http://spo.handball4all.de/misc/sboPublicReports.php?sGID=" + key +
           "\" target=\"_blank\">PI</a>  </td></tr>\n";
}

// A Handball4All team page: the league table first (long names, one team a row, no date), then the game list.
QString h4aPage(const QString& rows)
{
    return "<table class=\"scoretable\"><tr><th>Platz</th><th>Mannschaft</th></tr>\n"
           "<tr class=\"sportsrow\"><td class=\"gac\">1</td><td><a href=\"?orgGrpID=1&teamID=5\">SG H2Ku "
           "Herrenberg</a></td><td class=\"gac\">3</td></tr>\n</table>\n"
           "<table class=\"gametable\"><tr><th align=\"left\">Staffel</th><th>Nr.</th></tr>\n" +
           rows + "</table>\n";
}

const QString sisRows =
    "<table><tr><th>Datum</th></tr>\n"
    "<tr>\n<td>07.09.2024</td>\n<td>19:30</td>\n<td><a href=\"x\">TSV Musterstadt</a></td>\n"
    "<td><a href=\"y\">HSG Altdorf</a></td>\n<td>30:25</td>\n"
    "<td><a href=\"http://liveticker.sis-handball.org/game/show/22000011\">Liveticker</a></td>\n</tr>\n"
    "<tr>\n<td>14.09.2024</td>\n<td>19:30</td>\n<td><a href=\"x\">SG Bergheim</a></td>\n"
    "<td><a href=\"y\">TSV Musterstadt</a></td>\n<td>28:31</td>\n"
    "<td><a href=\"http://liveticker.sis-handball.org/game/show/2200001\">Liveticker</a></td>\n</tr>\n</table>";

const QString nuligaRow =
    "<tr>\n<td>Sa.</td>\n<td>21.09.2024</td>\n<td>19:30</td>\n<td><a href=\"h\"><span>5000</span></a></td>\n"
    "<td>3</td>\n<td nowrap=\"nowrap\">TSV Musterstadt</td>\n<td nowrap=\"nowrap\">TuS Celle&nbsp;</td>\n"
    "<td><span>20:22</span></td>\n<td><a href=\"/nuDokument?meeting=7400003\">Spielbericht</a></td>\n</tr>";

// The own team "SG H2Ku Herrenberg" ("H2Ku Herrenb." in the list) at home and away against one club.
const QString h4aGames =
    h4aPage(h4aRow("201005", "Sa, 08.09.18, 20:00h", "H2Ku Herrenb.", "SG Könd/Tening", "658043", "24:22") +
            h4aRow("201012", "Sa, 15.09.18, 19:30h", "TV N'hausen/E.", "H2Ku Herrenb.", "658050", "27:27") +
            h4aRow("201019", "So, 23.09.18, 17:00h", "H2Ku Herrenb.", "TSV Zizishaus.", "") +
            h4aRow("201083", "Sa, 19.01.19, 20:00h", "SG Könd/Tening", "H2Ku Herrenb.", "658112", "30:29"));

} // namespace

class TestGameListRow : public QObject
{
    Q_OBJECT

private slots:
    void describe_data();
    void describe();
    void readRow_data();
    void readRow();
    void rowsOfTheList();
    void dayOf_data();
    void dayOf();
    void sameTeams_data();
    void sameTeams();
};

void TestGameListRow::describe_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("own");
    QTest::addColumn<QString>("shortName");
    QTest::addColumn<QString>("name");

    QTest::newRow("own team away; a longer key is another game") << sisRows << "2200001"
                                                                 << "TSV Musterstadt"
                                                                 << ""
                                                                 << "Spiel am 14.09.2024 gegen SG Bergheim";
    QTest::newRow("own team at home") << sisRows << "22000011"
                                      << "TSV Musterstadt"
                                      << ""
                                      << "Spiel am 07.09.2024 gegen HSG Altdorf";
    QTest::newRow("own team by its short name") << sisRows << "22000011"
                                                << "TSV Musterstadt"
                                                << "Musterstadt"
                                                << "Spiel am 07.09.2024 gegen HSG Altdorf";
    QTest::newRow("nuLiga cells with a weekday and a hard blank") << "<table>" + nuligaRow + "</table>"
                                                                  << "7400003"
                                                                  << "TSV Musterstadt"
                                                                  << ""
                                                                  << "Spiel am 21.09.2024 gegen TuS Celle";
    QTest::newRow("Handball4All, own team at home") << h4aGames << "658043"
                                                    << "H2Ku Herrenb."
                                                    << ""
                                                    << "Spiel am 08.09.2018 gegen SG Könd/Tening";
    QTest::newRow("Handball4All, own team away") << h4aGames << "658050"
                                                 << "H2Ku Herrenb."
                                                 << ""
                                                 << "Spiel am 15.09.2018 gegen TV N'hausen/E.";
    // The club chooser took the table's long name as the own team's short name.
    QTest::newRow("Handball4All, own team by its table name") << h4aGames << "658112"
                                                              << "H2Ku Herrenb."
                                                              << "SG H2Ku Herrenberg"
                                                              << "Spiel am 19.01.2019 gegen SG Könd/Tening";
    QTest::newRow("key not in the list") << sisRows << "2200099"
                                         << "TSV Musterstadt"
                                         << ""
                                         << "Spiel 2200099";
    QTest::newRow("no page (offline)") << ""
                                       << "2200001"
                                       << "TSV Musterstadt"
                                       << ""
                                       << "Spiel 2200001";
}

void TestGameListRow::describe()
{
    QFETCH(QString, page);
    QFETCH(QString, key);
    QFETCH(QString, own);
    QFETCH(QString, shortName);
    QFETCH(QString, name);
    const Entry entry = GameListRow::find(page, key, own, shortName);
    QCOMPARE(GameListRow::describe(entry, key), name);
}

void TestGameListRow::readRow_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("own");
    // date, home, guest, number
    QTest::addColumn<QStringList>("read");

    QTest::newRow("Handball4All: league code, number, Wann cell, hall link, home - guest")
        << h4aGames << "658043"
        << "H2Ku Herrenb." << QStringList{"08.09.2018", "H2Ku Herrenb.", "SG Könd/Tening", "201005"};
    // Without the own team's name the "-" cell still tells home from guest.
    QTest::newRow("Handball4All, own team not named")
        << h4aGames << "658050"
        << "" << QStringList{"15.09.2018", "TV N'hausen/E.", "H2Ku Herrenb.", "201012"};
    QTest::newRow("SIS-Handball: no number")
        << sisRows << "2200001"
        << "TSV Musterstadt" << QStringList{"14.09.2024", "SG Bergheim", "TSV Musterstadt", ""};
    QTest::newRow("nuLiga: the number after the hall link")
        << "<table>" + nuligaRow + "</table>"
        << "7400003"
        << "TSV Musterstadt" << QStringList{"21.09.2024", "TSV Musterstadt", "TuS Celle", "3"};
}

void TestGameListRow::readRow()
{
    QFETCH(QString, page);
    QFETCH(QString, key);
    QFETCH(QString, own);
    QFETCH(QStringList, read);
    const Entry entry = GameListRow::find(page, key, own, "");
    QCOMPARE((QStringList{entry.date, entry.home, entry.guest, entry.number}), read);
}

// Every game row of the list, the one not played yet (no report link) included; the league table's rows are none.
void TestGameListRow::rowsOfTheList()
{
    QStringList read;
    for (const Entry& entry : GameListRow::rows(h4aGames, "H2Ku Herrenb.", ""))
        read.append(entry.number + ' ' + entry.date + ' ' + entry.home + " - " + entry.guest + " / " + entry.opponent);
    QCOMPARE(read, (QStringList{"201005 08.09.2018 H2Ku Herrenb. - SG Könd/Tening / SG Könd/Tening",
                                "201012 15.09.2018 TV N'hausen/E. - H2Ku Herrenb. / TV N'hausen/E.",
                                "201019 23.09.2018 H2Ku Herrenb. - TSV Zizishaus. / TSV Zizishaus.",
                                "201083 19.01.2019 SG Könd/Tening - H2Ku Herrenb. / SG Könd/Tening"}));
    QCOMPARE(GameListRow::rows(sisRows, "TSV Musterstadt", "").size(), 2);
}

void TestGameListRow::dayOf_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("day");
    const QDate day(2019, 1, 26);
    QTest::newRow("report, two-digit year") << "26.01.19" << day;
    QTest::newRow("Handball4All list: Wann cell") << "Sa, 26.01.19, 20:00h" << day;
    QTest::newRow("four-digit year") << "26.01.2019" << day;
    QTest::newRow("stored form") << "2019-01-26" << day;
    QTest::newRow("no date") << "20:00h" << QDate();
    QTest::newRow("no such day") << "31.02.2019" << QDate();
}

void TestGameListRow::dayOf()
{
    QFETCH(QString, text);
    QFETCH(QDate, day);
    QCOMPARE(GameListRow::dayOf(text), day);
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
