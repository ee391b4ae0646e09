/*
 * Builds the HTML that a simulated SIS-Handball portal serves for a generated league: a team page
 * with that team's games, the league table, and the live-ticker report of one game. Each public
 * function starts with head(), appends its tables as strings, closes the container itself or
 * through foot(), and returns the page as UTF-8 bytes. Team and table links come from portalLink
 * with the explicit port, and report links come from PortalAddress. Cells are written one per line
 * because the import reads them by line position. Nothing is stored between calls, so the same
 * league always yields the same bytes.
 */
#include "SisPages.h"

#include "core/Hosts.h"
#include "import/PortalAddress.h"

#include <algorithm>

namespace {

// The portal writes its own links with the port, and the rule sets match them that way.
QString portalLink(const QString& view, const QString& key)
{
    // Teams and leagues share the "Liga" parameter, and only the view tells them apart: a team
    // page is view=Mannschaft&Liga=<team key>, the table is view=Tabelle&Liga=<league key>.
    return QStringLiteral("http://") + Hosts::sisHandball() + QStringLiteral(":80/default.aspx?view=") + view +
           QStringLiteral("&Liga=") + key;
}

QString head(const QString& title)
{
    // Opens the container div that foot() closes, or that tickerPage's own closing string closes.
    return QStringLiteral("<!DOCTYPE html>\n<html lang=\"de\">\n<head>\n<meta charset=\"utf-8\">\n<title>") + title +
           QStringLiteral(" - SIS Handball</title>\n</head>\n<body>\n"
                          "<div class=\"container\">\n");
}

QString foot()
{
    return QStringLiteral("<footer><p>Sport-Informations-System Handball</p></footer>\n</div>\n</body>\n</html>\n");
}

// A team's link under the name the game list writes, or (`inTable`) the one the league table writes.
QString teamLink(const SimLeague& league, int team, bool inTable = false)
{
    const SimLeague::Team& t = league.teams().at(team);
    // Game rows always print the name; only the table passes inTable, and tableNameOf falls back
    // to the name when the team has no table name.
    return QStringLiteral("<a href=\"") + portalLink(QStringLiteral("Mannschaft"), t.key) + QStringLiteral("\">") +
           (inTable ? SimLeague::tableNameOf(t) : t.name) + QStringLiteral("</a>");
}

} // namespace

namespace SisPages {

QByteArray teamPage(const SimLeague& league, int team)
{
    const SimLeague::Team& own = league.teams().at(team);
    QString page = head(own.name);
    page += QStringLiteral("<div class=\"row\">\n<div class=\"col-md-5 col-md-offset-1\">\n<h1 class=\"pull-left\">") +
            own.name + QStringLiteral("</h1>\n</div>\n</div>\n");
    page += QStringLiteral("<ul class=\"nav nav-tabs\">\n<li class=\"active\"><a href=\"#\">Mannschaft</a></li>\n"
                           "<li><a href=\"") +
            portalLink(QStringLiteral("Tabelle"), league.key()) + QStringLiteral("\">Tabelle</a></li>\n</ul>\n");
    page += QStringLiteral("<h2 id=\"ligen\">Letzte Spiele</h2>\n<table class=\"table table-striped\">\n<thead>\n"
                           "<tr><th>Datum</th><th>Zeit</th><th>Heim</th><th>Gast</th><th>Ergebnis</th><th></th></tr>\n"
                           "</thead>\n<tbody>\n");
    // gamesOf also returns unplayed games, so a coming game still gets a row with its date, time
    // and both teams.
    for (int index : league.gamesOf(team)) {
        const SimLeague::Game& g = league.games().at(index);
        page += QStringLiteral("<tr>\n<td>") + g.date + QStringLiteral("</td>\n<td>") + g.time +
                QStringLiteral("</td>\n<td>") + teamLink(league, g.home) + QStringLiteral("</td>\n<td>") +
                teamLink(league, g.guest) + QStringLiteral("</td>\n");
        if (g.played) {
            page += QStringLiteral("<td>%1:%2</td>\n").arg(g.homeGoals).arg(g.guestGoals);
            // The ticker link is built from the game key alone; the empty third argument adds
            // nothing to the address.
            page += QStringLiteral("<td><a href=\"") + PortalAddress::reportLink(Portal::Sis, g.key, {}) +
                    QStringLiteral("\" target=\"_blank\">Liveticker</a></td>\n");
        } else {
            // Two empty cells keep the row at six cells, like a played row.
            page += QStringLiteral("<td></td>\n<td></td>\n");
        }
        page += QStringLiteral("</tr>\n");
    }
    page += QStringLiteral("</tbody>\n</table>\n");
    page += foot();
    return page.toUtf8();
}

QByteArray tablePage(const SimLeague& league)
{
    QString page = head(league.name());
    page += QStringLiteral("<div class=\"row\">\n<div class=\"col-md-5 col-md-offset-1\">\n<h1 class=\"pull-left\">") +
            league.name() +
            QStringLiteral("</h1>\n<ul class=\"pull-right breadcrumb\">\n<li><a href=\"/\">Start</a></li>\n"
                           "<li><a id=\"Saison\" href=\"#\">Saison ") +
            league.season() + QStringLiteral("</a></li>\n</ul>\n</div>\n</div>\n");
    page += QStringLiteral("<h2 id=\"ligen\">Tabelle</h2>\n<table class=\"table table-striped\">\n<thead>\n"
                           "<tr><th></th><th>Platz</th><th>Mannschaft</th><th>Spiele</th><th>S</th><th>U</th><th>N</th>"
                           "<th>Tore</th><th>Diff.</th><th>Punkte</th></tr>\n</thead>\n<tbody>\n");
    // Ranks follow table()'s order, counting from 1; the first row is "odd" and the classes
    // alternate from there.
    int place = 0;
    for (const SimLeague::Standing& s : league.table()) {
        ++place;
        // A positive difference gets an explicit "+", for example 250:230 gives "+20", while zero
        // prints "0" and a negative value keeps its own minus.
        const int diff = s.goalsFor - s.goalsAgainst;
        // One cell per line: the import reads the standings by line position.
        page += QStringLiteral("<tr class=\"%1\"><td class=\"icon\"></td><td>%2</td><td class=\"team\">")
                    .arg(place % 2 ? QStringLiteral("odd") : QStringLiteral("even"))
                    .arg(place) +
                teamLink(league, s.team, true) + QStringLiteral("</td>\n");
        // The games cell pairs games played with the season's total, for example "5/18"; points
        // print as "plus:minus".
        page += QStringLiteral("<td>%1/%2</td>\n<td>%3</td>\n<td>%4</td>\n<td>%5</td>\n<td>%6:%7</td>\n<td>%8</td>\n"
                               "<td>%9:%10</td>\n</tr>\n")
                    .arg(s.played)
                    .arg(league.gamesPerTeam())
                    .arg(s.won)
                    .arg(s.drawn)
                    .arg(s.lost)
                    .arg(s.goalsFor)
                    .arg(s.goalsAgainst)
                    .arg(diff > 0 ? QStringLiteral("+%1").arg(diff) : QString::number(diff))
                    .arg(s.plusPoints)
                    .arg(s.minusPoints);
    }
    page += QStringLiteral("</tbody>\n</table>\n");
    page += foot();
    return page.toUtf8();
}

namespace {

QString personRows(const SimLeague::Team& team, const QList<SimLeague::Line>& lines)
{
    QString rows;
    for (const SimLeague::Line& line : lines) {
        // line.person must be a valid index into the squad of the team whose lines these are.
        const SimLeague::Person& p = team.squad.at(line.person);
        // The ticker's own marks: officials "OA" to "OD", "0/0" for no 7-metre throw, "x" for a warning, "*D" and
        // the minute for a disqualification ("*D+B" with a report to follow: all but one after the third
        // suspension), empty cells for none.
        QString sevenMetres;
        // Officials get empty 7-metre and goals cells; a player with no throws shows "0/0".
        if (!p.official)
            sevenMetres = QStringLiteral("%1/%2").arg(line.m7Taken).arg(line.m7Scored);
        QString disqualification;
        if (line.disqualifications > 0) {
            // The copy is sorted because "MM:SS" strings sort in time order, so last() is the
            // latest penalty, which the cell takes as the disqualification minute.
            QStringList times = line.times;
            std::sort(times.begin(), times.end());
            // Three or more suspensions give "*D", fewer give "*D+B". For example, suspensions at
            // 12:40, 31:05 and 48:10 produce "*D 48:10"; a disqualification with no recorded times
            // shows "60:00".
            disqualification = (line.twoMinutes >= 3 ? QStringLiteral("*D ") : QStringLiteral("*D+B ")) +
                               (times.isEmpty() ? QStringLiteral("60:00") : times.last());
        }
        // Plain "<td>" cells, one per line: the import strips the tags and takes the cells by line.
        rows += QStringLiteral("<tr>\n<td>") + (p.official ? u'O' + p.jersey : p.jersey) +
                QStringLiteral("</td>\n<td>") + p.name + QStringLiteral("</td>\n<td></td>\n<td>") +
                (p.official ? QString() : QString::number(line.goals)) + QStringLiteral("</td>\n<td>") + sevenMetres +
                QStringLiteral("</td>\n<td>") + (line.warnings > 0 ? QStringLiteral("x") : QString()) +
                QStringLiteral("</td>\n<td>") + (line.twoMinutes > 0 ? QString::number(line.twoMinutes) : QString()) +
                QStringLiteral("</td>\n<td>") + disqualification + QStringLiteral("</td>\n</tr>\n");
    }
    return rows;
}

QString personTable(const QString& id, const SimLeague::Team& team, const QList<SimLeague::Line>& lines)
{
    return QStringLiteral("<table id=\"") + id +
           QStringLiteral("\" class=\"table\">\n<thead>\n<tr><th>#</th><th>Name</th><th>Position</th><th>Tore</th>"
                          "<th>7m</th><th>V</th><th>2min</th><th>D/D+B</th></tr>\n</thead>\n<tbody>\n") +
           personRows(team, lines) + QStringLiteral("</tbody>\n</table>\n");
}

} // namespace

QByteArray tickerPage(const SimLeague& league, int game)
{
    // game must be a valid index into games(); unplayed games have no lines, so both person tables
    // come out empty.
    const SimLeague::Game& g = league.games().at(game);
    const SimLeague::Team& home = league.teams().at(g.home);
    const SimLeague::Team& guest = league.teams().at(g.guest);
    // The title and the two headings name the sides from the game's home and guest indices, so a
    // league built with renamed teams changes them here.
    QString page = head(home.name + QStringLiteral(" - ") + guest.name);
    page += QStringLiteral("<div class=\"row\" id=\"teams\">\n<div class=\"col-md-6\"><h3>") + home.name +
            QStringLiteral("</h3></div>\n<div class=\"col-md-6\"><h3>") + guest.name +
            QStringLiteral("</h3></div>\n</div>\n");
    // The minute of play is always 60, and the half-time score sits next to it.
    page += QStringLiteral("<table class=\"table\" id=\"gameinfo\">\n<thead>\n<tr><th>Datum</th><th>Zeit</th>"
                           "<th>Spielminute</th><th>Halbzeit</th></tr>\n</thead>\n<tbody>\n<tr><td>") +
            g.date + QStringLiteral("</td><td>") + g.time +
            QStringLiteral("</td><td id=\"minute_of_play\">60</td><td>%1:%2</td></tr>\n</tbody>\n</table>\n")
                .arg(g.homeHalf)
                .arg(g.guestHalf);
    page += QStringLiteral("<div id=\"score\"><h1 class=\"text-center\">%1:%2</h1></div>\n")
                .arg(g.homeGoals)
                .arg(g.guestGoals);
    // Each side's lines are resolved against its own squad, under the table id "home" or "guest".
    page += personTable(QStringLiteral("home"), home, g.homeLines);
    page += personTable(QStringLiteral("guest"), guest, g.guestLines);
    // Closes the container and the page without the footer.
    page += QStringLiteral("</div>\n</body>\n</html>\n");
    return page.toUtf8();
}

} // namespace SisPages
