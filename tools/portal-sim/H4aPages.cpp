/*
 * Builds the HTML pages the portal simulator serves for a simulated league: a team page with a
 * heading, the league table and the team's game list, and a report page for a single game. Both
 * read the league only through its teams, standings, games and per-game person lines, and
 * concatenate the markup by hand. The table and game list are put in the layout the comments below
 * describe, with "Platz" as the first table heading and the game rows cell by cell. Both pages
 * return UTF-8 bytes, matching the charset their head declares.
 */
#include "H4aPages.h"

#include "core/Hosts.h"

#include <QDate>

namespace H4aPages {

// `team` is an index into league.teams() and also the key for gamesOf, so the heading, the table
// links and the game list all refer to the same team.
QByteArray teamPage(const SimLeague& league, int team)
{
    const SimLeague::Team& own = league.teams().at(team);
    QString page = QStringLiteral("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>") + own.name +
                   QStringLiteral(" | Handball4All</title>\n</head>\n<body>\n");
    page += QStringLiteral("<table border=\"0\" class=\"GamesMenu\" cellspacing=\"0\">\n<tr><td><h1>") + own.name +
            QStringLiteral("<br>") + league.name() + QStringLiteral(" - ") + league.season() +
            QStringLiteral("</h1></td></tr>\n</table>\n");

    // The league table; its heading "Platz" is the first on the page, and no "</div>" stands inside the table.
    page += QStringLiteral("<div class=\"scoretable\">\n<table class=\"scoretable\">\n<tr><th>Platz</th>"
                           "<th>Mannschaft</th><th>Spiele</th><th>S</th><th>U</th><th>N</th><th colspan=\"3\">Tore</th>"
                           "<th colspan=\"3\">Punkte</th></tr>\n");
    // Places count from 1 in the order league.table() returns the standings. Each row links to the
    // team through its key in the same orgGrpID query the game list uses.
    int place = 0;
    for (const SimLeague::Standing& s : league.table()) {
        ++place;
        const SimLeague::Team& t = league.teams().at(s.team);
        page += QStringLiteral("<tr class=\"sportsrow\"><td class=\"gac\">%1</td><td><a href=\"?orgGrpID=").arg(place) +
                t.key + QStringLiteral("\">") + t.name + QStringLiteral("</a></td>\n");
        page += QStringLiteral("<td class=\"gac\">%1</td>\n<td class=\"gac\">%2</td>\n<td class=\"gac\">%3</td>\n"
                               "<td class=\"gac\">%4</td>\n<td class=\"gasr\">%5</td>\n<td class=\"gac\">:</td>\n"
                               "<td class=\"gasl\">%6</td>\n<td class=\"gasr\">%7</td>\n<td class=\"gac\">:</td>\n"
                               "<td class=\"gasl\">%8</td>\n</tr>\n")
                    .arg(s.played)
                    .arg(s.won)
                    .arg(s.drawn)
                    .arg(s.lost)
                    .arg(s.goalsFor)
                    .arg(s.goalsAgainst)
                    .arg(s.plusPoints)
                    .arg(s.minusPoints);
    }
    page += QStringLiteral("</table>\n</div>\n");

    // The game list in the portal's row layout: league code, game number, one "Wann" cell with weekday, date and
    // time, the hall number as a link, home, "-", guest, the goals in three cells and the report link. The list
    // writes the portal's short team names; the heading, the table and the reports the long ones.
    page += QStringLiteral("<div class=\"gametable\">\n<p>Letzte Aktualisierung: 01.12.2024 08:15</p>\n"
                           "<table class=\"gametable\">\n<tr><th align=\"left\">Staffel</th><th>Nr.</th><th>Wann</th>"
                           "<th>Halle</th><th>Heim</th><th></th><th>Gast</th><th colspan=\"3\">Tore</th>"
                           "<th>Bericht</th></tr>\n");
    // QDate::dayOfWeek gives 1 for Monday up to 7 for Sunday, hence the list starts with Monday
    // and is indexed with dayOfWeek - 1.
    static const char* const weekdays[] = {"Mo", "Di", "Mi", "Do", "Fr", "Sa", "So"};
    // Rows alternate between the two row classes, starting with "rug" for the first game.
    bool odd = true;
    for (int index : league.gamesOf(team)) {
        const SimLeague::Game& g = league.games().at(index);
        const QDate date = QDate::fromString(g.date, QStringLiteral("dd.MM.yyyy"));
        // The "Wann" cell reads weekday abbreviation, comma, the date with a two-digit year,
        // comma, then the game's time followed by "h".
        const QString when = QString::fromLatin1(weekdays[date.dayOfWeek() - 1]) + QStringLiteral(", ") +
                             date.toString(QStringLiteral("dd.MM.yy")) + QStringLiteral(", ") + g.time + u'h';
        page += QStringLiteral("<tr class=\"%1\">\n<td class=\"gal\">")
                    .arg(odd ? QStringLiteral("rug") : QStringLiteral("rge")) +
                league.code() + QStringLiteral("</td>\n<td>") + g.number + QStringLiteral("</td>\n<td>") + when +
                QStringLiteral("</td>\n<td><a href=\"?orgGrpID=56&gymID=%1\">%2</a></td>\n<td class=\"gal\">")
                    .arg(217 + g.home)
                    .arg(4040 + g.home) +
                league.teams().at(g.home).shortName + QStringLiteral("</td>\n<td>-</td>\n<td class=\"gal\">") +
                league.teams().at(g.guest).shortName + QStringLiteral("</td>\n");
        odd = !odd;
        // Played and unplayed games both end in four cells, three for the goals and one for the
        // report, so every row keeps the header's column count.
        if (g.played) {
            page += QStringLiteral("<td>%1</td>\n<td>:</td>\n<td>%2</td>\n").arg(g.homeGoals).arg(g.guestGoals);
            // The portal's pages link their reports with plain http addresses (the rule sets read the key from
            // such a link); the program asks for the report over https.
            page += QStringLiteral("<td><a href=\"http://") + Hosts::handball4All() +
                    QStringLiteral("/misc/sboPublicReports.php?sGID=") + g.key +
                    QStringLiteral("\" target=\"_blank\">PI</a>  </td>\n</tr>\n");
        } else {
            page += QStringLiteral("<td></td>\n<td>:</td>\n<td></td>\n<td></td>\n</tr>\n");
        }
    }
    page += QStringLiteral("</table>\n</div>\n</body>\n</html>\n");
    // Encoded as UTF-8, as the page's meta charset declares.
    return page.toUtf8();
}

namespace {

// One line per person: the jersey worn in `round`, the name, then only the figures that are
// non-zero. A changed number adds the squad number and the round's number, so jersey 7 worn as 17
// with 3 goals and 2 penalties taken, 1 scored, reads "17 Name (7->17) 3 2/1". Each time in
// line.times is appended, and every line ends in a "<br />" break.
QString personLines(const SimLeague::Team& team, const QList<SimLeague::Line>& lines, int round)
{
    QString text;
    for (const SimLeague::Line& line : lines) {
        const SimLeague::Person& p = team.squad.at(line.person);
        const QString jersey = p.jerseyIn(round);
        QString row = jersey + u' ' + p.name;
        // A number change stands after the name, old and new number.
        if (jersey != p.jersey)
            row += QStringLiteral(" (") + p.jersey + QStringLiteral("->") + jersey + u')';
        if (line.goals > 0)
            row += u' ' + QString::number(line.goals);
        if (line.m7Taken > 0)
            row += QStringLiteral(" %1/%2").arg(line.m7Taken).arg(line.m7Scored);
        for (const QString& time : line.times)
            row += u' ' + time;
        text += row + QStringLiteral("<br />\n");
    }
    return text;
}

// The summary line's total is the count of time entries over all lines of the side. Two players
// with one and two times give "Strafen gesamt 3".
QString side(const QString& label, const SimLeague::Team& team, const QList<SimLeague::Line>& lines, int round)
{
    int penalties = 0;
    for (const SimLeague::Line& line : lines)
        penalties += int(line.times.size());
    // The summary line closes the side; the import drops the last line of each side.
    return label + team.name + QStringLiteral("<br />\nNr. Name Tore 7m Verw. 2-Min. Disq. Strafe<br />\n") +
           personLines(team, lines, round) + QStringLiteral("Strafen gesamt %1<br />\n").arg(penalties);
}

} // namespace

// `game` indexes league.games(). The final score is followed by the half-time score in brackets,
// e.g. 28:25 and 14:12 give "Endstand 28:25 (14:12)". Each side's jerseys are resolved for the
// game's round.
QByteArray reportPage(const SimLeague& league, int game)
{
    const SimLeague::Game& g = league.games().at(game);
    const SimLeague::Team& home = league.teams().at(g.home);
    const SimLeague::Team& guest = league.teams().at(g.guest);
    QString page = QStringLiteral("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n"
                                  "<title>Spielbericht</title>\n</head>\n<body>\n");
    page += QStringLiteral("Spielbericht ") + league.name() + QStringLiteral("<br />\n");
    page += QStringLiteral("Spiel/Datum: ") + g.number + QStringLiteral(" am ") + g.date + QStringLiteral(" um ") +
            g.time + QStringLiteral(" Uhr<br />\n");
    page += QStringLiteral("Endstand %1:%2 (%3:%4)<br />\n")
                .arg(g.homeGoals)
                .arg(g.guestGoals)
                .arg(g.homeHalf)
                .arg(g.guestHalf);
    page += side(QStringLiteral("Heim: "), home, g.homeLines, g.round);
    page += side(QStringLiteral("Gast: "), guest, g.guestLines, g.round);
    page += QStringLiteral("Handball4all AG - Spielbericht erstellt aus dem PDF<br />\n</body>\n</html>\n");
    return page.toUtf8();
}

} // namespace H4aPages
