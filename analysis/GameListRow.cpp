#include "analysis/GameListRow.h"

#include "import/PersonNames.h"
#include "import/TeamNameFit.h"
#include "import/TextValue.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <optional>
#include <tuple>
#include <utility>

namespace GameListRow {

namespace {

// Where the key stands as a number of its own, not as part of a longer one.
qsizetype keyPosition(const QString& page, const QString& key)
{
    for (qsizetype at = page.indexOf(key); at >= 0; at = page.indexOf(key, at + 1)) {
        const qsizetype end = at + key.size();
        const bool before = at == 0 || !page.at(at - 1).isDigit();
        const bool after = end >= page.size() || !page.at(end).isDigit();
        if (before && after)
            return at;
    }
    return -1;
}

// A cell's text: tags out, entities (the &nbsp; of nuLiga's team cells) decoded, white space collapsed.
QString cellText(const QString& html)
{
    QString text = html;
    static const QRegularExpression tags(QStringLiteral("<[^>]*>"));
    text.replace(tags, QStringLiteral(" "));
    text.replace(QStringLiteral("&nbsp;"), QStringLiteral(" "));
    text.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    text.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    text.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    text.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    return PersonNames::cleaned(text);
}

struct Cell
{
    QString text;
    bool link = false; // the cell links somewhere (a hall, a report)
};

QList<Cell> cellsOf(const QString& row)
{
    static const QRegularExpression cellPattern(QStringLiteral("<td[^>]*>(.*?)</td>"),
                                                QRegularExpression::CaseInsensitiveOption |
                                                    QRegularExpression::DotMatchesEverythingOption);
    QList<Cell> cells;
    for (auto it = cellPattern.globalMatch(row); it.hasNext();) {
        const QString html = it.next().captured(1);
        cells.append({cellText(html), html.contains(QStringLiteral("<a"), Qt::CaseInsensitive)});
    }
    return cells;
}

bool namesTeam(const QString& cell)
{
    // A team's name has letters; a time, a score or a number has none. A weekday ("Sa.") is too short for a name,
    // and a cell with a date ("Sa, 08.09.18, 20:00h") says when, not who.
    qsizetype letters = 0;
    for (const QChar c : cell)
        letters += c.isLetter() ? 1 : 0;
    return letters >= 3 && !dayOf(cell).isValid();
}

using TeamNameFit::Fit;
using TeamNameFit::fit;
using TeamNameFit::teamNumber;

bool anyName(const QStringList& names)
{
    return std::any_of(names.cbegin(), names.cend(), [](const QString& name) { return !name.trimmed().isEmpty(); });
}

// The row's cells read into an entry: its date, its teams, its number.
Entry readRow(const QList<Cell>& cells, const QStringList& ownNames)
{
    Entry entry;
    for (const Cell& cell : cells) {
        const QDate day = dayOf(cell.text);
        if (day.isValid()) {
            entry.date = day.toString(QStringLiteral("dd.MM.yyyy"));
            break;
        }
    }

    qsizetype homeAt = -1;
    qsizetype guestAt = -1;
    // Handball4All writes home and guest on either side of a cell that holds only "-".
    for (qsizetype i = 1; i + 1 < cells.size() && homeAt < 0; ++i) {
        if (cells.at(i).text == QStringLiteral("-") && namesTeam(cells.at(i - 1).text) &&
            namesTeam(cells.at(i + 1).text)) {
            homeAt = i - 1;
            guestAt = i + 1;
        }
    }
    if (homeAt >= 0) {
        // The own team is the side that fits its names better; the other side is the opponent.
        const auto home = TeamNameFit::likeness(ownNames, cells.at(homeAt).text);
        const auto guest = TeamNameFit::likeness(ownNames, cells.at(guestAt).text);
        if (anyName(ownNames) && home != guest)
            entry.opponent = cells.at(home > guest ? guestAt : homeAt).text;
    } else if (anyName(ownNames)) {
        // Elsewhere home and guest stand side by side: the own team is the cell that fits its names best, by the
        // same rule, and its neighbour that names a team is the opponent (the other neighbour is a time, a number or
        // the score). The home team stands first.
        qsizetype ownCell = -1;
        TeamNameFit::Likeness best;
        for (qsizetype i = 0; i < cells.size(); ++i) {
            if (!namesTeam(cells.at(i).text))
                continue;
            const auto likeness = TeamNameFit::likeness(ownNames, cells.at(i).text);
            if (ownCell < 0 || likeness > best) {
                best = likeness;
                ownCell = i;
            }
        }
        if (ownCell >= 0 && ownCell + 1 < cells.size() && namesTeam(cells.at(ownCell + 1).text)) {
            homeAt = ownCell;
            guestAt = ownCell + 1;
            entry.opponent = cells.at(guestAt).text;
        } else if (ownCell > 0 && namesTeam(cells.at(ownCell - 1).text)) {
            homeAt = ownCell - 1;
            guestAt = ownCell;
            entry.opponent = cells.at(homeAt).text;
        }
    }
    if (homeAt < 0)
        return entry;
    entry.home = cells.at(homeAt).text;
    entry.guest = cells.at(guestAt).text;
    // The time stands before the teams, with the date or in a cell of its own; after them a score looks like one.
    for (qsizetype i = 0; i < homeAt; ++i) {
        if (const QTime time = timeOf(cells.at(i).text); time.isValid()) {
            entry.time = time.toString(QStringLiteral("hh:mm"));
            break;
        }
    }
    // The game's number: digits alone, no link (the hall's number is one), before the home team.
    for (qsizetype i = 0; i < homeAt; ++i) {
        if (!cells.at(i).link && TextValue::isDigits(cells.at(i).text)) {
            entry.number = cells.at(i).text;
            break;
        }
    }
    return entry;
}

// How well a row's two teams fit a report's, home to home and guest to guest; none when a team's number tells them
// apart.
std::optional<Fit> pairFit(const QString& rowHome, const QString& rowGuest, const QString& home, const QString& guest)
{
    if (teamNumber(rowHome) != teamNumber(home) || teamNumber(rowGuest) != teamNumber(guest))
        return std::nullopt;
    return fit(rowHome, home) + fit(rowGuest, guest);
}

// How well a report's name stands for a team called `names`, at the best of its names: how much of the shorter name
// stands in the longer one, then whether a team's number agrees, then how much of the longer one is covered. The
// letters come first: a number that agrees tells a club's teams apart ("TSV Weinsberg 2" and "TSV Weinsberg" for
// "TSV Weinsberg II"), never makes another club's name the team's ("2" against "2").
std::tuple<double, bool, double> standsFor(const QStringList& names, const QString& reported)
{
    std::tuple<double, bool, double> best{-1, false, -1};
    for (const QString& name : names) {
        if (name.trimmed().isEmpty())
            continue;
        const Fit f = fit(name, reported);
        best = std::max(best,
                        std::tuple<double, bool, double>{f.kept, teamNumber(name) == teamNumber(reported), f.covered});
    }
    return best;
}

bool sameName(const QString& a, const QString& b)
{
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

// The team of `teams` a cell of the list writes.
qsizetype teamOf(const QList<QStringList>& teams, const QString& cell)
{
    for (qsizetype i = 0; i < teams.size(); ++i) {
        const QStringList& names = teams.at(i);
        if (std::any_of(names.cbegin(), names.cend(), [&](const QString& name) { return sameName(name, cell); }))
            return i;
    }
    return -1;
}

// The league's teams as the game list writes them: the analysed team first, under its own names (a cell that writes
// one of them is its), then every other name the rows write, each a team.
QList<QStringList> teamsOf(const QList<Entry>& list, const Entry& row, const QStringList& ownNames)
{
    QList<QStringList> teams{QStringList()};
    for (const QString& name : ownNames) {
        if (!name.trimmed().isEmpty())
            teams.first().append(name);
    }
    const auto add = [&](const QString& cell) {
        if (teamOf(teams, cell) < 0 && !cell.trimmed().isEmpty())
            teams.append({cell});
    };
    add(row.home);
    add(row.guest);
    for (const Entry& entry : list) {
        add(entry.home);
        add(entry.guest);
    }
    return teams;
}

// The team of `teams` a report's name stands for: the one it fits best; none where two fit alike.
qsizetype namedTeam(const QList<QStringList>& teams, const QString& reported)
{
    qsizetype named = -1;
    bool alike = false;
    std::tuple<double, bool, double> best{-1, false, -1};
    for (qsizetype i = 0; i < teams.size(); ++i) {
        const auto likeness = standsFor(teams.at(i), reported);
        if (likeness > best) {
            best = likeness;
            named = i;
            alike = false;
        } else if (likeness == best) {
            alike = true;
        }
    }
    return alike ? -1 : named;
}

// The side the row gives the analysed team: the one its opponent does not stand on.
Side sideOf(const Entry& row)
{
    if (row.opponent.isEmpty() || row.home == row.guest)
        return Side::Untold;
    if (row.opponent == row.guest)
        return Side::Home;
    return row.opponent == row.home ? Side::Guest : Side::Untold;
}

// A game's number without leading zeros.
QString numberText(const QString& number)
{
    QString digits = number.trimmed();
    while (digits.size() > 1 && digits.startsWith(u'0'))
        digits.remove(0, 1);
    return digits;
}

} // namespace

QTime timeOf(const QString& text)
{
    static const QRegularExpression clock(QStringLiteral(R"((?<![\d:.])(\d{1,2}):(\d{2})(?![\d:]))"));
    const QRegularExpressionMatch m = clock.match(text);
    return m.hasMatch() ? QTime(m.captured(1).toInt(), m.captured(2).toInt()) : QTime();
}

QDate dayOf(const QString& text)
{
    static const QRegularExpression german(QStringLiteral(R"((?<!\d)(\d{1,2})\.(\d{1,2})\.(\d{4}|\d{2})(?!\d))"));
    static const QRegularExpression iso(QStringLiteral(R"((?<!\d)(\d{4})-(\d{1,2})-(\d{1,2})(?!\d))"));
    if (const QRegularExpressionMatch m = german.match(text); m.hasMatch()) {
        int year = m.captured(3).toInt();
        if (m.capturedLength(3) == 2)
            year += 2000;
        return QDate(year, m.captured(2).toInt(), m.captured(1).toInt());
    }
    if (const QRegularExpressionMatch m = iso.match(text); m.hasMatch())
        return QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    return {};
}

Entry find(const QString& teamPage, const QString& key, const QString& ownTeam, const QString& ownShort)
{
    if (key.isEmpty())
        return {};
    const qsizetype at = keyPosition(teamPage, key);
    if (at < 0)
        return {};
    const qsizetype start = teamPage.lastIndexOf(QStringLiteral("<tr"), at, Qt::CaseInsensitive);
    const qsizetype end = teamPage.indexOf(QStringLiteral("</tr>"), at, Qt::CaseInsensitive);
    if (start < 0 || end < 0)
        return {};
    return readRow(cellsOf(teamPage.mid(start, end - start)), {ownTeam, ownShort});
}

QList<Entry> rows(const QString& teamPage, const QString& ownTeam, const QString& ownShort)
{
    static const QRegularExpression rowPattern(QStringLiteral("<tr\\b[^>]*>(.*?)</tr>"),
                                               QRegularExpression::CaseInsensitiveOption |
                                                   QRegularExpression::DotMatchesEverythingOption);
    QList<Entry> list;
    for (auto it = rowPattern.globalMatch(teamPage); it.hasNext();) {
        Entry entry = readRow(cellsOf(it.next().captured(1)), {ownTeam, ownShort});
        // A row of the league table names one team and no date.
        if (!entry.date.isEmpty() && !entry.home.isEmpty() && !entry.guest.isEmpty())
            list.append(std::move(entry));
    }
    return list;
}

QString describe(const Entry& entry, const QString& key)
{
    if (entry.date.isEmpty() && entry.opponent.isEmpty())
        return QStringLiteral("Spiel ") + key;
    QString text = QStringLiteral("Spiel");
    if (!entry.date.isEmpty())
        text += QStringLiteral(" am ") + entry.date;
    if (!entry.opponent.isEmpty())
        text += QStringLiteral(" gegen ") + entry.opponent;
    return text;
}

Verdict judge(const Entry& row, const QList<Entry>& list, const Printed& printed, const QStringList& ownNames)
{
    if (!row.number.isEmpty() && !printed.number.trimmed().isEmpty() &&
        numberText(row.number) != numberText(printed.number))
        return {};
    const QDate rowDay = dayOf(row.date);
    const QDate printedDay = dayOf(printed.date);
    if (rowDay.isValid() && printedDay.isValid() && rowDay != printedDay)
        return {};

    if (row.home.isEmpty() || row.guest.isEmpty())
        return {true, Side::Untold};
    if (printed.home.trimmed().isEmpty() || printed.guest.trimmed().isEmpty())
        return {};
    const QString& home = printed.home;
    const QString& guest = printed.guest;
    const std::optional<Fit> own = pairFit(row.home, row.guest, home, guest);
    if (!own)
        return {};
    // The return game fits better: the report names the sides the other way round.
    if (const std::optional<Fit> exchanged = pairFit(row.guest, row.home, home, guest); exchanged > own)
        return {};
    // Each of the report's names stands for the team of the list it fits best, the analysed team under its own
    // names, never under the cell the row's reader took for it (which is what is checked here): the row's home team
    // at home and its guest as the guest, two teams, the analysed team one of them and on the side the row has it.
    // So a report of another club's game against the row's opponent ("X – opponent" for "team – opponent"), one
    // that names one team on both sides, and one of another league are refused where no number or day tells them.
    const QList<QStringList> teams = teamsOf(list, row, ownNames);
    const qsizetype homeTeam = namedTeam(teams, home);
    const qsizetype guestTeam = namedTeam(teams, guest);
    if (homeTeam < 0 || guestTeam < 0 || homeTeam == guestTeam || homeTeam != teamOf(teams, row.home) ||
        guestTeam != teamOf(teams, row.guest))
        return {};
    const Side side = sideOf(row);
    if (anyName(ownNames)) {
        if (homeTeam != 0 && guestTeam != 0)
            return {};
        if (side != Side::Untold && (side == Side::Home ? homeTeam : guestTeam) != 0)
            return {};
    }
    const bool otherFitsBetter = std::any_of(list.cbegin(), list.cend(), [&](const Entry& other) {
        return pairFit(other.home, other.guest, home, guest) > own;
    });
    if (otherFitsBetter)
        return {};
    return {true, side};
}

} // namespace GameListRow
