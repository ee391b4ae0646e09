/*
 * Builds the HTML pages a nuLiga portal would serve for one simulated league: a team page with its
 * standing box and its schedule, and a report page per game. teamPage reads the league's table,
 * games and byes, merges a team's games and byes in round order, and writes one schedule row for
 * each, with byeRow writing the bye rows. reportPage totals both teams' 7-metre counts and writes
 * labelled plain-text lines, with personText running each team's lines together. Both pages are
 * returned as UTF-8 bytes, which matches their meta charset.
 */
#include "NuligaPages.h"

#include <algorithm>

namespace {

// Every portal link starts with this action path, and the hall and group links append an action
// and its query to it.
const QString kPortal = QStringLiteral("/cgi-bin/WebObjects/nuLigaHBDE.woa/wa/");

// A bye as nuLiga lists it: no number, no score, no report, "spielfrei" in the opponent cell; some such rows
// carry a hall link like a game row, some none.
QString byeRow(const SimLeague& league, const SimLeague::Bye& bye)
{
    // The hall number is 5000 plus the team index, as in game rows, so a bye shows the number of
    // the team's home hall.
    const QString own = league.teams().at(bye.team).name;
    const QString free = QStringLiteral("spielfrei");
    QString row = QStringLiteral("<tr>\n<td>Sa.</td>\n<td>") + bye.date + QStringLiteral("</td>\n<td></td>\n");
    if (bye.hallLink)
        row += QStringLiteral("<td><a href=\"") + kPortal +
               QStringLiteral("courtInfo?federation=HNR&location=%1\" title=\"Halle\"><span>%1</span></a></td>\n")
                   .arg(5000 + bye.team);
    else
        row += QStringLiteral("<td></td>\n");
    // For a home bye, the team name goes in the home cell and "spielfrei" in the guest cell;
    // otherwise they swap. The guest cell ends in "&nbsp;", as it does in game rows.
    row += QStringLiteral("<td></td>\n<td nowrap=\"nowrap\">") + (bye.home ? own : free) +
           QStringLiteral("</td>\n<td nowrap=\"nowrap\">") + (bye.home ? free : own) +
           QStringLiteral("&nbsp;</td>\n<td><span>&nbsp;</span></td>\n<td></td>\n</tr>\n");
    return row;
}

} // namespace

namespace NuligaPages {

QByteArray teamPage(const SimLeague& league, int team)
{
    const SimLeague::Team& own = league.teams().at(team);
    const QList<SimLeague::Standing> table = league.table();
    // If the team is missing from the table, place stays 0 and the standing keeps its default
    // values. The loop does not stop at a match, so on duplicates the last one wins.
    int place = 0;
    SimLeague::Standing standing;
    for (int i = 0; i < table.size(); ++i) {
        if (table.at(i).team == team) {
            place = i + 1;
            standing = table.at(i);
        }
    }
    // The championship value is fixed, and only the group value changes, since it comes from the
    // league key.
    const QString groupLink = kPortal + QStringLiteral("groupPage?championship=HNR2425&group=") + league.key();

    QString page = QStringLiteral("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>") + own.name +
                   QStringLiteral(" - nuLiga Handball</title>\n</head>\n<body>\n<div id=\"content\">\n");
    page += QStringLiteral("<h1>") + SimLeague::tableNameOf(own) + QStringLiteral("</h1>\n");
    // The standing box comes first: its heading is the first "Tabelle" of the page and the league manager's line
    // closes it. The figures stand one per line, as the import reads them by line position.
    page += QStringLiteral("<h2><b>Tabelle</b></h2>\n<table class=\"result-set\">\n<tr>\n<td>\n<b>") + league.season() +
            QStringLiteral("</b>\n</td>\n<td>\n<a href=\"") + groupLink + QStringLiteral("\">") + league.name() +
            QStringLiteral("</a><br />%1. Platz<br />&nbsp;").arg(place);
    // The points and goals come before their labels, while the wins, draws and losses come after
    // theirs. For example, 10 points, 4 minus points, 250:230 goals and 5 wins give
    // "10:4\nPunkte\n250:230\nTore\nSiege\n5".
    page += QStringLiteral("%1:%2\nPunkte\n%3:%4\nTore\nSiege\n%5\nUnentschieden\n%6\nNiederlagen\n%7</td>\n</tr>\n"
                           "</table>\n")
                .arg(standing.plusPoints)
                .arg(standing.minusPoints)
                .arg(standing.goalsFor)
                .arg(standing.goalsAgainst)
                .arg(standing.won)
                .arg(standing.drawn)
                .arg(standing.lost);
    page += QStringLiteral("<p>Spielleiter: Staffelleitung ") + league.code() + QStringLiteral("</p>\n");

    page += QStringLiteral("<h2>Spieltermine (Saison ") + league.season() +
            QStringLiteral(")</h2>\n<table class=\"result-set\">\n<tr><th>Tag</th><th>Datum</th><th>Zeit</th>"
                           "<th>Halle</th><th>Nr.</th><th>Heimmannschaft</th><th>Gastmannschaft</th>"
                           "<th>Tore</th><th>Bericht</th></tr>\n");
    // The rows in round order: the games, and in a league with an odd number of teams the byes between them.
    QList<QPair<int, int>> rows; // round, game index or -1 - bye index
    for (int index : league.gamesOf(team))
        rows.append({league.games().at(index).round, index});
    for (int b = 0; b < league.byes().size(); ++b) {
        if (league.byes().at(b).team == team)
            rows.append({league.byes().at(b).round, -1 - b});
    }
    // Because the sort is stable, a game stays before a bye within the same round, and games keep
    // the order in which gamesOf returns them.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const QPair<int, int>& x, const QPair<int, int>& y) { return x.first < y.first; });
    for (const auto& [round, index] : rows) {
        if (index < 0) {
            page += byeRow(league, league.byes().at(-1 - index));
            continue;
        }
        const SimLeague::Game& g = league.games().at(index);
        // The "Nr." cell is the game's position in the league list plus one, not g.number. The
        // hall is that of the home team.
        page += QStringLiteral("<tr>\n<td>Sa.</td>\n<td>") + g.date + QStringLiteral("</td>\n<td>") + g.time +
                QStringLiteral("</td>\n<td><a href=\"") + kPortal +
                QStringLiteral("courtInfo?federation=HNR&location=%1\" title=\"Halle\"><span>%1</span></a></td>\n"
                               "<td>%2</td>\n")
                    .arg(5000 + g.home)
                    .arg(index + 1);
        page += QStringLiteral("<td nowrap=\"nowrap\">") + league.teams().at(g.home).name +
                QStringLiteral("</td>\n<td nowrap=\"nowrap\">") + league.teams().at(g.guest).name +
                QStringLiteral("&nbsp;</td>\n");
        // Unplayed games still write both cells, empty, so every row keeps nine cells.
        if (g.played) {
            page += QStringLiteral("<td><span>%1:%2</span></td>\n").arg(g.homeGoals).arg(g.guestGoals);
            // The report link identifies the game by g.key, passed as the meeting parameter.
            page += QStringLiteral("<td><a href=\"/cgi-bin/WebObjects/nuLigaDokumentHBDE.woa/wa/nuDokument?"
                                   "dokument=meetingReportHB&meeting=") +
                    g.key + QStringLiteral("\">Spielbericht</a></td>\n");
        } else {
            page += QStringLiteral("<td><span>&nbsp;</span></td>\n<td></td>\n");
        }
        page += QStringLiteral("</tr>\n");
    }
    page += QStringLiteral("</table>\n</div>\n</body>\n</html>\n");
    return page.toUtf8();
}

// No separator stands between lines or figures. For example, jersey "7", name "Max", 5 goals, 3
// throws with 2 scored and one time "12:34" give "7Max--52/312:34". With no goals and no throws,
// only the mark, the name and "--" remain.
QString personText(const SimLeague::Team& team, const QList<SimLeague::Line>& lines)
{
    // Mark and name, "--", then the figures: total goals, 7-metre goals "/" throws, one "MM:SS" per penalty.
    QString text;
    for (const SimLeague::Line& line : lines) {
        const SimLeague::Person& p = team.squad.at(line.person);
        text += p.jersey + p.name + QStringLiteral("--");
        if (line.goals > 0)
            text += QString::number(line.goals);
        if (line.m7Taken > 0)
            text += QStringLiteral("%1/%2").arg(line.m7Scored).arg(line.m7Taken);
        for (const QString& time : line.times)
            text += time;
    }
    return text;
}

QByteArray reportPage(const SimLeague& league, int game)
{
    const SimLeague::Game& g = league.games().at(game);
    const SimLeague::Team& home = league.teams().at(g.home);
    const SimLeague::Team& guest = league.teams().at(g.guest);
    // These totals feed each team's "7-Meter: scored/taken" line.
    int homeM7Taken = 0, homeM7Scored = 0, guestM7Taken = 0, guestM7Scored = 0;
    for (const SimLeague::Line& line : g.homeLines) {
        homeM7Taken += line.m7Taken;
        homeM7Scored += line.m7Scored;
    }
    for (const SimLeague::Line& line : g.guestLines) {
        guestM7Taken += line.m7Taken;
        guestM7Scored += line.m7Scored;
    }
    QString page = QStringLiteral("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n"
                                  "<title>Spielbericht</title>\n</head>\n<body>\n");
    // Each label and its value share a line, which ends in a break, so the labels mark where each
    // value starts.
    page += QStringLiteral("Spielinformation<br />\nMeisterschaft ") + league.name() + QStringLiteral("<br />\n");
    page += QStringLiteral("Datum ") + g.date + QStringLiteral(", ") + g.time + QStringLiteral(" Uhr<br />\n");
    page += QStringLiteral("Spielbeginn ") + g.time + QStringLiteral("<br />\n");
    // Plain text lines here: the import takes what stands between these labels.
    page += QStringLiteral("Heimmannschaft ") + home.name + QStringLiteral("\nSpielort Sporthalle ") + home.name +
            QStringLiteral("<br />\n");
    // The full-time score comes first, then the half-time score in brackets, home goals before
    // guest goals in both.
    page += QStringLiteral("Schiedsrichterbericht<br />\nErgebnis %1:%2 (%3:%4)<br />\n")
                .arg(g.homeGoals)
                .arg(g.guestGoals)
                .arg(g.homeHalf)
                .arg(g.guestHalf);
    // The column header runs straight into personText's output with no space or break between
    // them. The team's 7-metre total then follows on its own line.
    page += QStringLiteral("Heimmannschaft<br />\n") + home.name +
            QStringLiteral("<br />\nNr. Name Tore 7m Zeitstrafen m.B.") + personText(home, g.homeLines) +
            QStringLiteral("\n7-Meter: %1/%2<br />\n").arg(homeM7Scored).arg(homeM7Taken);
    page += QStringLiteral("Gastmannschaft<br />\n") + guest.name +
            QStringLiteral("<br />\nNr. Name Tore 7m Zeitstrafen m.B.") + personText(guest, g.guestLines) +
            QStringLiteral("\n7-Meter: %1/%2<br />\n").arg(guestM7Scored).arg(guestM7Taken);
    page += QStringLiteral("</body>\n</html>\n");
    return page.toUtf8();
}

} // namespace NuligaPages
