// The team page's game list as the analysis reads it: the row that links a game's report gives its date, opponent,
// teams and number on every portal's row layout, and a report that came for the game's key is held against that row
// by what the portal prints: the game's number, its day, its two teams, the names last.
#include "analysis/GameListRow.h"
#include "import/H4aReportPdf.h"
#include "import/TeamNameFit.h"
#include "support/H4aReportFiles.h"

#include <QTest>

namespace {

using Entry = GameListRow::Entry;
using Printed = GameListRow::Printed;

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

// One game row in SIS-Handball's layout: date, time, home and guest side by side (each a link), the score and the
// ticker's link.
QString sisRow(const QString& date, const QString& home, const QString& guest, const QString& key)
{
    return "<tr>\n<td>" + date + "</td>\n<td>19:30</td>\n<td><a href=\"x\">" + home + "</a></td>\n<td><a href=\"y\">" +
           guest + "</a></td>\n<td>30:25</td>\n<td><a href=\"http://liveticker.sis-handball.org/game/show/" + key +
           "\">Liveticker</a></td>\n</tr>\n";
}

// One game row in nuLiga's layout: weekday, date, time, the hall link, the game's number, home and guest side by
// side, the score and the report's link.
QString nuligaGameRow(const QString& date, const QString& number, const QString& home, const QString& guest,
                      const QString& key)
{
    return "<tr>\n<td>Sa.</td>\n<td>" + date +
           "</td>\n<td>19:30</td>\n<td><a href=\"h\"><span>5000</span></a></td>\n<td>" + number +
           "</td>\n<td nowrap=\"nowrap\">" + home + "</td>\n<td nowrap=\"nowrap\">" + guest +
           "&nbsp;</td>\n<td><span>20:22</span></td>\n<td><a href=\"/nuDokument?meeting=" + key +
           "\">Spielbericht</a></td>\n</tr>\n";
}

enum class Layout
{
    H4a,
    Sis,
    Nuliga,
};

// A game list of `layout` with the analysed team's games: the game of `home` and `guest` (key 658043), its return
// game (658112), and a game of the analysed team `own` against a third club (658200).
QString gameList(Layout layout, const QString& home, const QString& guest, const QString& own)
{
    const QString third = "SV Heilbronn";
    switch (layout) {
    case Layout::H4a:
        return h4aPage(h4aRow("201005", "Sa, 08.09.18, 20:00h", home, guest, "658043", "24:22") +
                       h4aRow("201020", "Sa, 24.11.18, 20:00h", own, third, "658200", "25:20") +
                       h4aRow("201083", "Sa, 19.01.19, 20:00h", guest, home, "658112", "30:29"));
    case Layout::Sis:
        return "<table><tr><th>Datum</th></tr>\n" + sisRow("08.09.2018", home, guest, "658043") +
               sisRow("24.11.2018", own, third, "658200") + sisRow("19.01.2019", guest, home, "658112") + "</table>";
    case Layout::Nuliga:
        return "<table>" + nuligaGameRow("08.09.2018", "5", home, guest, "658043") +
               nuligaGameRow("24.11.2018", "40", own, third, "658200") +
               nuligaGameRow("19.01.2019", "83", guest, home, "658112") + "</table>";
    }
    return {};
}

Printed printed(const QString& home, const QString& guest, const QString& number = QString(),
                const QString& date = QString())
{
    return Printed{home, guest, number, date};
}

} // namespace

Q_DECLARE_METATYPE(GameListRow::Printed)
Q_DECLARE_METATYPE(GameListRow::Side)
Q_DECLARE_METATYPE(Layout)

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
    void belongs_data();
    void belongs();
    void sideOfNamesakes_data();
    void sideOfNamesakes();
    void whichIsOurs_data();
    void whichIsOurs();
    void realNamePairs_data();
    void realNamePairs();
    void realReports_data();
    void realReports();
    void realLeagueForEveryTeam_data();
    void realLeagueForEveryTeam();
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
    // date, home, guest, number, time (before the teams: a score after them reads like one)
    QTest::addColumn<QStringList>("read");

    QTest::newRow("Handball4All: league code, number, Wann cell, hall link, home - guest")
        << h4aGames << "658043"
        << "H2Ku Herrenb." << QStringList{"08.09.2018", "H2Ku Herrenb.", "SG Könd/Tening", "201005", "20:00"};
    // Without the own team's name the "-" cell still tells home from guest.
    QTest::newRow("Handball4All, own team not named")
        << h4aGames << "658050"
        << "" << QStringList{"15.09.2018", "TV N'hausen/E.", "H2Ku Herrenb.", "201012", "19:30"};
    QTest::newRow("SIS-Handball: no number")
        << sisRows << "2200001"
        << "TSV Musterstadt" << QStringList{"14.09.2024", "SG Bergheim", "TSV Musterstadt", "", "19:30"};
    QTest::newRow("nuLiga: the number after the hall link")
        << "<table>" + nuligaRow + "</table>"
        << "7400003"
        << "TSV Musterstadt" << QStringList{"21.09.2024", "TSV Musterstadt", "TuS Celle", "3", "19:30"};
}

void TestGameListRow::readRow()
{
    QFETCH(QString, page);
    QFETCH(QString, key);
    QFETCH(QString, own);
    QFETCH(QStringList, read);
    const Entry entry = GameListRow::find(page, key, own, "");
    QCOMPARE((QStringList{entry.date, entry.home, entry.guest, entry.number, entry.time}), read);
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

void TestGameListRow::belongs_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("key");
    QTest::addColumn<Printed>("report");
    QTest::addColumn<bool>("belongs");

    // Each row is decided by one rule; taking that rule out turns its answer.
    // Game 658043, number 201005 on 08.09.18: H2Ku Herrenb. - SG Könd/Tening.
    const QString& games = h4aGames;
    QTest::newRow("as printed: long names, number, day")
        << games << "658043" << printed("SG H2Ku Herrenberg", "SG Köndringen/Teningen", "201005", "08.09.2018") << true;
    QTest::newRow("another game's number, same teams and day")
        << games << "658043" << printed("SG H2Ku Herrenberg", "SG Köndringen/Teningen", "201006", "08.09.2018")
        << false;
    QTest::newRow("another day, same teams and number")
        << games << "658043" << printed("SG H2Ku Herrenberg", "SG Köndringen/Teningen", "201005", "09.09.2017")
        << false;
    QTest::newRow("the same day written otherwise")
        << games << "658043" << printed("SG H2Ku Herrenberg", "SG Köndringen/Teningen", "", "2018-09-08") << true;
    // The list holds no game of the two teams the other way round: the row itself, its sides exchanged, fits
    // better.
    QTest::newRow("sides swapped") << h4aPage(h4aRow("201012", "Sa, 15.09.18, 19:30h", "TV N'hausen/E.",
                                                     "H2Ku Herrenb.", "658050", "27:27"))
                                   << "658050" << printed("SG H2Ku Herrenberg", "TV 1893 Neuhausen/E.") << false;
    // The row of game 201019 fits it better.
    QTest::newRow("another game of the list")
        << games << "658043" << printed("SG H2Ku Herrenberg", "TSV Zizishausen") << false;
    QTest::newRow("the club's other team")
        << games << "658043" << printed("SG H2Ku Herrenberg 2", "SG Köndringen/Teningen") << false;
    QTest::newRow("the opponent's other team")
        << games << "658043" << printed("SG H2Ku Herrenberg", "SG Köndringen/Teningen III") << false;
    QTest::newRow("a founding year is no team number")
        << games << "658050" << printed("TV 1893 Neuhausen/E.", "SG H2Ku Herrenberg") << true;
    // "NSU" spells the initials of the long name: the row of "NSU Neckarsulm" fits better than this one.
    QTest::newRow("an acronym of the long name")
        << h4aPage(h4aRow("201030", "Sa, 06.10.18, 20:00h", "H2Ku Herrenb.", "TB Neckarstein", "658070") +
                   h4aRow("201031", "Sa, 13.10.18, 20:00h", "H2Ku Herrenb.", "NSU Neckarsulm", "658071"))
        << "658070" << printed("SG H2Ku Herrenberg", "Neckarsulmer Sport-Union") << false;
    // A combined club's short form keeps two letters of each town; a club of one of those towns keeps more of the
    // long name, but with letters it lacks: each report belongs to its own team's row.
    const QString townClubs =
        h4aPage(h4aRow("201040", "Sa, 20.10.18, 20:00h", "H2Ku Herrenb.", "SG Ka/St", "658080") +
                h4aRow("201041", "Sa, 27.10.18, 20:00h", "H2Ku Herrenb.", "TSG Steinbach", "658081"));
    QTest::newRow("a combined club beside a club of its town")
        << townClubs << "658080" << printed("SG H2Ku Herrenberg", "SG Kappelwindeck/Steinbach") << true;
    QTest::newRow("the town's club beside the combined club")
        << townClubs << "658081" << printed("SG H2Ku Herrenberg", "TSG Steinbach") << true;
    QTest::newRow("the town's club's report for the combined club")
        << townClubs << "658080" << printed("SG H2Ku Herrenberg", "TSG Steinbach") << false;
    // No row fits better: a likeness however low refuses nothing by itself.
    QTest::newRow("a name unlike the list's")
        << games << "658050" << printed("Turnverein Neuhausen", "SG H2Ku Herrenberg") << true;
    QTest::newRow("no teams in the report") << games << "658043" << printed("", "", "201005", "08.09.2018") << false;
    // One team named on both sides: the row's order and the exchanged one fit alike, and only the analysed team's
    // name tells that it does not stand where the row has it.
    QTest::newRow("the own team on both sides")
        << games << "658043" << printed("SG H2Ku Herrenberg", "SG H2Ku Herrenberg", "201005", "08.09.2018") << false;
    QTest::newRow("the opponent on both sides")
        << games << "658043" << printed("SG Köndringen/Teningen", "SG Köndringen/Teningen", "201005", "08.09.2018")
        << false;
    QTest::newRow("the opponent on both sides, spelt otherwise")
        << games << "658050" << printed("TV 1893 Neuhausen/E.", "TV NEUHAUSEN/E.", "201012", "15.09.2018") << false;
    // Without the row there is nothing to compare with.
    QTest::newRow("key not in the list") << games << "999999" << printed("HSG Altdorf", "TuS Celle", "1", "01.01.2020")
                                         << true;
}

void TestGameListRow::belongs()
{
    QFETCH(QString, page);
    QFETCH(QString, key);
    QFETCH(Printed, report);
    QFETCH(bool, belongs);
    const Entry row = GameListRow::find(page, key, "H2Ku Herrenb.", "");
    QCOMPARE(GameListRow::judge(row, GameListRow::rows(page, "H2Ku Herrenb.", ""), report, {"H2Ku Herrenb."}).belongs,
             belongs);
}

void TestGameListRow::sideOfNamesakes_data()
{
    QTest::addColumn<QString>("listed");   // the analysed team as the list writes it
    QTest::addColumn<QString>("reported"); // ... and as its table and reports do
    QTest::addColumn<QString>("opponent"); // the other team, the same in the list and the reports
    QTest::addColumn<QString>("opponentReported");
    QTest::addColumn<GameListRow::Side>("side");

    // A club's two teams in one league, the report writing "II" where the list writes "2"; teams known by a short
    // form or written out, against another club of their town. Held against the report's names by likeness alone,
    // the team's list name (all a later opening has of it) takes the opponent's side in eight of these fourteen
    // games. The reports of the last four were once refused: the team's list name is as like the other club's name
    // as its own long one.
    const auto home = GameListRow::Side::Home;
    const auto guest = GameListRow::Side::Guest;
    QTest::newRow("second team at home") << "TSV Weinsberg 2"
                                         << "TSV Weinsberg II"
                                         << "TSV Weinsberg"
                                         << "TSV Weinsberg" << home;
    QTest::newRow("second team away") << "TSV Weinsberg 2"
                                      << "TSV Weinsberg II"
                                      << "TSV Weinsberg"
                                      << "TSV Weinsberg" << guest;
    QTest::newRow("first team at home") << "TSV Weinsberg"
                                        << "TSV Weinsberg"
                                        << "TSV Weinsberg 2"
                                        << "TSV Weinsberg II" << home;
    QTest::newRow("first team away") << "TSV Weinsberg"
                                     << "TSV Weinsberg"
                                     << "TSV Weinsberg 2"
                                     << "TSV Weinsberg II" << guest;
    QTest::newRow("letters of the long name at home") << "SG Könd/Tening"
                                                      << "SG Köndringen/Teningen"
                                                      << "TV Teningen"
                                                      << "TV Teningen" << home;
    QTest::newRow("letters of the long name away") << "SG Könd/Tening"
                                                   << "SG Köndringen/Teningen"
                                                   << "TV Teningen"
                                                   << "TV Teningen" << guest;
    QTest::newRow("two letters of each town at home") << "SG Ka/St"
                                                      << "SG Kappelwindeck/Steinbach"
                                                      << "TV Steinbach"
                                                      << "TV Steinbach" << home;
    QTest::newRow("two letters of each town away") << "SG Ka/St"
                                                   << "SG Kappelwindeck/Steinbach"
                                                   << "TV Steinbach"
                                                   << "TV Steinbach" << guest;
    QTest::newRow("initials at home") << "NSU"
                                      << "Neckarsulmer Sport-Union"
                                      << "TSV Neckarsulm"
                                      << "TSV Neckarsulm" << home;
    QTest::newRow("initials away") << "NSU"
                                   << "Neckarsulmer Sport-Union"
                                   << "TSV Neckarsulm"
                                   << "TSV Neckarsulm" << guest;
    QTest::newRow("written out, beside a club of a part of its town, at home") << "TV Lübeck"
                                                                               << "Turnverein Lübeck"
                                                                               << "TV Lübeck-Ost"
                                                                               << "TV Lübeck-Ost" << home;
    QTest::newRow("written out, beside a club of a part of its town, away") << "TV Lübeck"
                                                                            << "Turnverein Lübeck"
                                                                            << "TV Lübeck-Ost"
                                                                            << "TV Lübeck-Ost" << guest;
    QTest::newRow("initials and town at home") << "NSU Neckarsulm"
                                               << "Neckarsulmer Sport-Union"
                                               << "TSV Neckarsulm"
                                               << "TSV Neckarsulm" << home;
    QTest::newRow("initials and town away") << "NSU Neckarsulm"
                                            << "Neckarsulmer Sport-Union"
                                            << "TSV Neckarsulm"
                                            << "TSV Neckarsulm" << guest;
}

// The game of two namesakes and its return game in the list; the report of the game, with the names it writes,
// belongs to its row and gives the analysed team the side the row has it on, whether its record holds its list name
// alone (a later opening) or the table's name beside it (the registration): the run reads home or away, the opponent
// and the team's persons from that one side. The report of the return game, with the same names in the other
// order, belongs to the return game's row only.
void TestGameListRow::sideOfNamesakes()
{
    QFETCH(QString, listed);
    QFETCH(QString, reported);
    QFETCH(QString, opponent);
    QFETCH(QString, opponentReported);
    QFETCH(GameListRow::Side, side);
    const bool atHome = side == GameListRow::Side::Home;
    const QString page = h4aPage(h4aRow("201005", "Sa, 08.09.18, 20:00h", atHome ? listed : opponent,
                                        atHome ? opponent : listed, "658043", "24:22") +
                                 h4aRow("201083", "Sa, 19.01.19, 20:00h", atHome ? opponent : listed,
                                        atHome ? listed : opponent, "658112", "30:29"));
    const Printed report = atHome ? printed(reported, opponentReported) : printed(opponentReported, reported);
    const Printed returnGame = printed(report.guest, report.home);
    for (const QStringList& ownNames : {QStringList{listed}, QStringList{listed, reported}}) {
        const QList<Entry> list = GameListRow::rows(page, ownNames.first(), ownNames.value(1));
        const Entry row = GameListRow::find(page, "658043", ownNames.first(), ownNames.value(1));
        const Entry returnRow = GameListRow::find(page, "658112", ownNames.first(), ownNames.value(1));
        QCOMPARE(row.opponent, opponent);
        const GameListRow::Verdict verdict = GameListRow::judge(row, list, report, ownNames);
        QVERIFY(verdict.belongs);
        QCOMPARE(verdict.side, side);
        QVERIFY(!GameListRow::judge(row, list, returnGame, ownNames).belongs);
        QVERIFY(!GameListRow::judge(returnRow, list, report, ownNames).belongs);
        const GameListRow::Verdict returned = GameListRow::judge(returnRow, list, returnGame, ownNames);
        QVERIFY(returned.belongs);
        QCOMPARE(returned.side, atHome ? GameListRow::Side::Guest : GameListRow::Side::Home);
    }
}

void TestGameListRow::whichIsOurs_data()
{
    QTest::addColumn<Layout>("layout");
    QTest::addColumn<QString>("listed");           // the analysed team as the game list writes it
    QTest::addColumn<QString>("tableName");        // ... as the league table writes it
    QTest::addColumn<QString>("reported");         // ... as its reports write it
    QTest::addColumn<QString>("opponent");         // the other team as the game list writes it
    QTest::addColumn<QString>("opponentReported"); // ... as its reports write it
    QTest::addColumn<GameListRow::Side>("side");   // where the analysed team stands in the game

    struct Teams
    {
        const char* name;
        QString listed, tableName, reported, opponent, opponentReported;
    };
    const QList<Teams> teams = {
        // The table's name shares its one long word with the town's other club, and not the list's.
        {"a rival sharing a word with the short name", "HSG Weinsberg/Obersulm", "HSG Weinsberg",
         "HSG Weinsberg/Obersulm", "TSV Weinsberg", "TSV Weinsberg"},
        // The table writes the second team's number in Roman numerals: as like the first team as the second.
        {"a club against its own second team", "TSV Weinsberg 2", "TSV Weinsberg II", "TSV Weinsberg II",
         "TSV Weinsberg", "TSV Weinsberg"},
        {"the first team against its second", "TSV Weinsberg", "TSV Weinsberg", "TSV Weinsberg", "TSV Weinsberg 2",
         "TSV Weinsberg II"},
        {"initials beside a club of the town", "NSU Neckarsulm", "Neckarsulmer Sport-Union", "Neckarsulmer Sport-Union",
         "TSV Neckarsulm", "TSV Neckarsulm"},
        {"a combined club cut short beside a club of one of its towns", "SG Ka/St", "SG Kappelwindeck/Steinbach",
         "SG Kappelwindeck/Steinbach", "TSG Steinbach", "TSG Steinbach"},
    };
    const QList<QPair<Layout, QString>> layouts = {{Layout::H4a, "home - guest"},
                                                   {Layout::Sis, "SIS-Handball, side by side"},
                                                   {Layout::Nuliga, "nuLiga, side by side"}};
    for (const Teams& t : teams) {
        for (const auto& [layout, layoutName] : layouts) {
            for (const GameListRow::Side side : {GameListRow::Side::Home, GameListRow::Side::Guest}) {
                const QString name = QString::fromUtf8(t.name) + ", " + layoutName +
                                     (side == GameListRow::Side::Home ? QString(", at home") : QString(", away"));
                QTest::newRow(qPrintable(name))
                    << layout << t.listed << t.tableName << t.reported << t.opponent << t.opponentReported << side;
            }
        }
    }
}

// Which team of a game row is ours, as the run and the import ask it: the own cell of the row, read in either
// layout from the team's list and table names, and whether a report belongs to the row and on which side, judged by
// the team's names. The team's own report belongs, from its own side, whether the record holds both names (the
// registration) or the list's alone (a later opening); a report that does not name the team, names one team on both
// sides (whether or not the row tells the side), has the sides exchanged, or comes from another league with the
// same team numbers, does not.
void TestGameListRow::whichIsOurs()
{
    QFETCH(Layout, layout);
    QFETCH(QString, listed);
    QFETCH(QString, tableName);
    QFETCH(QString, reported);
    QFETCH(QString, opponent);
    QFETCH(QString, opponentReported);
    QFETCH(GameListRow::Side, side);
    const bool atHome = side == GameListRow::Side::Home;
    const QString page = gameList(layout, atHome ? listed : opponent, atHome ? opponent : listed, listed);
    const Printed own = atHome ? printed(reported, opponentReported) : printed(opponentReported, reported);
    const auto atOwnSide = [&](const QString& name) {
        return atHome ? printed(name, opponentReported) : printed(opponentReported, name);
    };
    // A club of the list where the team stands, one team on both sides, the sides exchanged; and where the game's
    // teams carry a number, a game of another league between teams of those numbers.
    QList<QPair<QString, Printed>> foreign = {
        {"the report names a third club of the list where the team stands", atOwnSide("SV Heilbronn")},
        {"the report names the opponent on both sides", printed(opponentReported, opponentReported)},
        {"the report names the team on both sides", printed(reported, reported)},
        {"the report names the sides the other way round", printed(own.guest, own.home)},
    };
    const auto numbered = [](const QString& club, const QString& team) {
        return TeamNameFit::teamNumber(team) > 1 ? club + ' ' + QString::number(TeamNameFit::teamNumber(team)) : club;
    };
    if (TeamNameFit::teamNumber(listed) > 1 || TeamNameFit::teamNumber(opponent) > 1) {
        const QString ownSide = numbered("HC Eschweiler", listed);
        const QString otherSide = numbered("TuS Opladen", opponent);
        foreign.append({"the report is another league's, with the teams' numbers",
                        atHome ? printed(ownSide, otherSide) : printed(otherSide, ownSide)});
    }
    for (const QStringList& ownNames : {QStringList{listed, tableName}, QStringList{listed, ""}}) {
        const QString says = ownNames.join(" / ") + ": ";
        const Entry row = GameListRow::find(page, "658043", ownNames.at(0), ownNames.at(1));
        QCOMPARE(row.opponent, opponent);
        QCOMPARE(row.home, atHome ? listed : opponent);
        QCOMPARE(row.guest, atHome ? opponent : listed);
        const QList<Entry> list = GameListRow::rows(page, ownNames.at(0), ownNames.at(1));
        QCOMPARE(list.size(), 3);
        for (const Entry& entry : list)
            QVERIFY2(entry.opponent != listed, qPrintable(says + entry.home + " - " + entry.guest));

        const GameListRow::Verdict verdict = GameListRow::judge(row, list, own, ownNames);
        QVERIFY2(verdict.belongs, qPrintable(says + own.home + " - " + own.guest));
        QCOMPARE(verdict.side, side);
        // The row whose reader could not tell the side (no names, or the same name twice) is judged by the
        // team's names all the same.
        Entry untold = row;
        untold.opponent.clear();
        QVERIFY(GameListRow::judge(untold, list, own, ownNames).belongs);
        // A row read with the team's cell taken for the opponent's: the report, which names the team on the other
        // side, vetoes it.
        Entry misread = row;
        misread.opponent = listed;
        QVERIFY2(!GameListRow::judge(misread, list, own, ownNames).belongs, qPrintable(says + "misread row"));
        for (const auto& [why, report] : foreign) {
            QVERIFY2(!GameListRow::judge(row, list, report, ownNames).belongs,
                     qPrintable(says + why + ": " + report.home + " - " + report.guest));
            QVERIFY2(!GameListRow::judge(untold, list, report, ownNames).belongs,
                     qPrintable(says + "untold, " + why + ": " + report.home + " - " + report.guest));
        }
    }
}

void TestGameListRow::realNamePairs_data()
{
    // Short names of a real Handball4All game list and the long names of the same teams in its table and report
    // PDFs; the last three pairs from the two real report PDFs (short names from their game logs).
    QTest::addColumn<QString>("listed");
    QTest::addColumn<QString>("reported");
    QTest::newRow("SG Könd/Tening") << "SG Könd/Tening"
                                    << "SG Köndringen/Teningen";
    QTest::newRow("SG PF/Eutingen") << "SG PF/Eutingen"
                                    << "SG Pforzheim/Eutingen";
    QTest::newRow("TV N'hausen/E.") << "TV N'hausen/E."
                                    << "TV 1893 Neuhausen/E.";
    QTest::newRow("NSU Neckarsulm") << "NSU Neckarsulm"
                                    << "Neckarsulmer Sport-Union";
    QTest::newRow("TSV Zizishaus.") << "TSV Zizishaus."
                                    << "TSV Zizishausen";
    QTest::newRow("TB Neckarstein 2") << "TB Neckarstein 2"
                                      << "TB Neckarsteinach 2";
    QTest::newRow("TSV Rot-Malsch 4") << "TSV Rot-Malsch 4"
                                      << "TSV Rot-Malsch 4";
    QTest::newRow("TSV Germania Malsch") << "TSV Germania Malsch"
                                         << "TSV Germania Malsch";
    QTest::newRow("SV Langensteinbach") << "SV Langensteinbach"
                                        << "SV Langensteinbach";
}

// The own team (real pair "H2Ku Herrenb." / "SG H2Ku Herrenberg") plays every team of the table above at home and
// away. The report of each game, with the long names and no number or date, belongs to its row and to no other:
// the names alone tell the games of one list apart.
void TestGameListRow::realNamePairs()
{
    QFETCH(QString, listed);
    QFETCH(QString, reported);
    const QString ownListed = "H2Ku Herrenb.";
    const QString ownReported = "SG H2Ku Herrenberg";
    const QList<QPair<QString, QString>> league = {
        {"SG Könd/Tening", "SG Köndringen/Teningen"}, {"SG PF/Eutingen", "SG Pforzheim/Eutingen"},
        {"TV N'hausen/E.", "TV 1893 Neuhausen/E."},   {"NSU Neckarsulm", "Neckarsulmer Sport-Union"},
        {"TSV Zizishaus.", "TSV Zizishausen"},        {"TB Neckarstein 2", "TB Neckarsteinach 2"},
        {"TSV Rot-Malsch 4", "TSV Rot-Malsch 4"},     {"TSV Germania Malsch", "TSV Germania Malsch"},
        {"SV Langensteinbach", "SV Langensteinbach"}};
    QString rows;
    QList<Printed> reports; // in the order of the rows
    int number = 201001;
    for (const auto& [shortName, longName] : league) {
        rows += h4aRow(QString::number(number), "Sa, 08.09.18, 20:00h", ownListed, shortName,
                       QString::number(number + 450000), "20:20");
        reports.append(printed(ownReported, longName));
        ++number;
        rows += h4aRow(QString::number(number), "Sa, 08.09.18, 20:00h", shortName, ownListed,
                       QString::number(number + 450000), "20:20");
        reports.append(printed(longName, ownReported));
        ++number;
    }
    const QString page = h4aPage(rows);
    const QList<Entry> list = GameListRow::rows(page, ownListed, "");
    QCOMPARE(list.size(), 2 * league.size());

    const qsizetype pair =
        std::find_if(league.cbegin(), league.cend(), [&](const auto& team) { return team.first == listed; }) -
        league.cbegin();
    QCOMPARE(league.at(pair).second, reported);
    for (const qsizetype own : {2 * pair, 2 * pair + 1}) {
        const Entry row = GameListRow::find(page, QString::number(201001 + own + 450000), ownListed, "");
        QCOMPARE(row.number, QString::number(201001 + own));
        for (qsizetype other = 0; other < reports.size(); ++other) {
            const Printed& report = reports.at(other);
            QVERIFY2(GameListRow::judge(row, list, report, {ownListed}).belongs == (other == own),
                     qPrintable(row.home + " - " + row.guest + " / " + report.home + " - " + report.guest));
        }
        // Even rows have the own team at home.
        QCOMPARE(GameListRow::judge(row, list, reports.at(own), {ownListed}).side,
                 own % 2 ? GameListRow::Side::Guest : GameListRow::Side::Home);
    }
}

void TestGameListRow::realReports_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("otherRow");

    // The real reports' games as the portal's list writes them: the number, the day, the hall the report names,
    // and the short names its game log writes (the 2019 log names no teams: the list writes them as the report).
    const QString rotMalsch =
        h4aRow("221412", "So, 29.10.23, 11:00h", "TSV Rot-Malsch 4", "TB Neckarstein 2", "1001", "39:25");
    const QString malsch =
        h4aRow("210312", "Sa, 26.01.19, 19:45h", "TSV Germania Malsch", "SV Langensteinbach", "1001", "24:22");
    QTest::newRow("report-barnt-mbzl-221412-2023-10.pdf")
        << "report-barnt-mbzl-221412-2023-10.pdf" << rotMalsch << malsch;
    QTest::newRow("report-bhv-mvl-210312-2019-01.pdf") << "report-bhv-mvl-210312-2019-01.pdf" << malsch << rotMalsch;
}

// The two real report PDFs, read by the program's reader, belong to their games' rows, and neither to the other's,
// whichever team of the row is the analysed one.
void TestGameListRow::realReports()
{
    QFETCH(QString, file);
    QFETCH(QString, row);
    QFETCH(QString, otherRow);
    const Result<H4aReport> read = H4aReportPdf::read(h4aReportFile(file));
    QCOMPARE(read.error, QString());
    const H4aReport& report = read.value;
    const Printed printed{report.home.team, report.guest.team, report.game, report.date};
    // Each team of the row as the analysed one: the report belongs to its row; held against the other row, as
    // either of its teams, it does not.
    const QString page = h4aPage(row);
    const QString otherPage = h4aPage(otherRow);
    const Entry teams = GameListRow::rows(page, "", "").value(0);
    const Entry otherTeams = GameListRow::rows(otherPage, "", "").value(0);
    for (const QString& own : {teams.home, teams.guest}) {
        const Entry entry = GameListRow::find(page, "1001", own, "");
        QVERIFY2(GameListRow::judge(entry, GameListRow::rows(page, own, ""), printed, {own}).belongs, qPrintable(own));
    }
    for (const QString& own : {otherTeams.home, otherTeams.guest}) {
        const Entry other = GameListRow::find(otherPage, "1001", own, "");
        QVERIFY2(!GameListRow::judge(other, GameListRow::rows(otherPage, own, ""), printed, {own}).belongs,
                 qPrintable(own));
    }
}

void TestGameListRow::realLeagueForEveryTeam_data()
{
    QTest::addColumn<int>("team");
    for (int team = 0; team < 10; ++team)
        QTest::newRow(qPrintable(QString::number(team))) << team;
}

// Every team of the real names above as the analysed team, with its game list of a double round robin against the
// nine others (list names) and each game's report (long names, no number or day, so only the names decide). Its
// own report belongs to every row, the report of every other game of its list to none, and neither a report that
// names one of the two teams on both sides nor one with the sides exchanged belongs. The analysed team is named as
// its record may hold it: by its list name alone, or with its long name beside it. Nor does the report of the game of
// another club of the league against the row's opponent, which does not name the team.
void TestGameListRow::realLeagueForEveryTeam()
{
    QFETCH(int, team);
    const QList<QPair<QString, QString>> league = {
        {"H2Ku Herrenb.", "SG H2Ku Herrenberg"},        {"SG Könd/Tening", "SG Köndringen/Teningen"},
        {"SG PF/Eutingen", "SG Pforzheim/Eutingen"},    {"TV N'hausen/E.", "TV 1893 Neuhausen/E."},
        {"NSU Neckarsulm", "Neckarsulmer Sport-Union"}, {"TSV Zizishaus.", "TSV Zizishausen"},
        {"TB Neckarstein 2", "TB Neckarsteinach 2"},    {"TSV Rot-Malsch 4", "TSV Rot-Malsch 4"},
        {"TSV Germania Malsch", "TSV Germania Malsch"}, {"SV Langensteinbach", "SV Langensteinbach"}};
    const auto& [ownListed, ownLong] = league.at(team);
    QString rows;
    QList<Printed> reports; // in the order of the rows
    int number = 201001;
    for (const auto& [shortName, longName] : league) {
        if (shortName == ownListed)
            continue;
        for (const bool home : {true, false}) {
            rows += h4aRow(QString::number(number), "Sa, 08.09.18, 20:00h", home ? ownListed : shortName,
                           home ? shortName : ownListed, QString::number(number + 450000), "20:20");
            reports.append(home ? printed(ownLong, longName) : printed(longName, ownLong));
            ++number;
        }
    }
    const QString page = h4aPage(rows);
    const QList<Entry> list = GameListRow::rows(page, ownListed, "");
    QCOMPARE(list.size(), 18);
    for (const QStringList& ownNames : {QStringList{ownListed}, QStringList{ownListed, ownLong}}) {
        for (qsizetype own = 0; own < reports.size(); ++own) {
            const Entry row = GameListRow::find(page, QString::number(201001 + own + 450000), ownListed, "");
            const auto says = [&](const Printed& report) {
                return qPrintable(row.home + " - " + row.guest + " / " + report.home + " - " + report.guest);
            };
            for (qsizetype other = 0; other < reports.size(); ++other)
                QVERIFY2(GameListRow::judge(row, list, reports.at(other), ownNames).belongs == (other == own),
                         says(reports.at(other)));
            // The side the report is held against is the side the run reads; even rows have the own team at home.
            QCOMPARE(GameListRow::judge(row, list, reports.at(own), ownNames).side,
                     own % 2 ? GameListRow::Side::Guest : GameListRow::Side::Home);
            const Printed& report = reports.at(own);
            for (const Printed& wrong : {printed(report.home, report.home), printed(report.guest, report.guest),
                                         printed(report.guest, report.home)})
                QVERIFY2(!GameListRow::judge(row, list, wrong, ownNames).belongs, says(wrong));
            // Another club of the league where the team stands, against the row's opponent: the report does not name
            // the team, and no number or day tells it apart.
            const bool ownHome = own % 2 == 0;
            for (const auto& [shortName, longName] : league) {
                if (shortName == ownListed || shortName == row.opponent)
                    continue;
                const Printed other = ownHome ? printed(longName, report.guest) : printed(report.home, longName);
                QVERIFY2(!GameListRow::judge(row, list, other, ownNames).belongs, says(other));
            }
        }
    }
}

QTEST_GUILESS_MAIN(TestGameListRow)
#include "tst_gamelistrow.moc"
