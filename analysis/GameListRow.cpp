#include "analysis/GameListRow.h"

#include "core/MyFunctions.h"
#include "import/PersonNames.h"
#include "import/TextValue.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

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

double likenessToOwn(const QString& own, const QString& cell)
{
    return cell.compare(own, Qt::CaseInsensitive) == 0 ? 1000 : MyFunctions::SimilarScore(own, cell);
}

// The row's cells read into an entry: its date, its teams, its number.
Entry readRow(const QList<Cell>& cells, const QString& ownTeam, const QString& ownShort)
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
    const QString own = ownShort.isEmpty() ? ownTeam : ownShort;
    if (homeAt >= 0) {
        // The own team is the side more like either of its names; the other side is the opponent.
        const auto toOwn = [&](const QString& cell) {
            return std::max(ownTeam.isEmpty() ? -1 : likenessToOwn(ownTeam, cell),
                            ownShort.isEmpty() ? -1 : likenessToOwn(ownShort, cell));
        };
        const double home = toOwn(cells.at(homeAt).text);
        const double guest = toOwn(cells.at(guestAt).text);
        if (home != guest)
            entry.opponent = cells.at(home > guest ? guestAt : homeAt).text;
    } else if (!own.isEmpty()) {
        // Elsewhere home and guest stand side by side: the own team's neighbour that names a team is the opponent
        // (the other neighbour is a time, a number or the score). The home team stands first.
        qsizetype ownCell = -1;
        double best = -1;
        for (qsizetype i = 0; i < cells.size(); ++i) {
            if (!namesTeam(cells.at(i).text))
                continue;
            const double score = likenessToOwn(own, cells.at(i).text);
            if (score > best) {
                best = score;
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
    // The game's number: digits alone, no link (the hall's number is one), before the home team.
    for (qsizetype i = 0; i < homeAt; ++i) {
        if (!cells.at(i).link && TextValue::isDigits(cells.at(i).text)) {
            entry.number = cells.at(i).text;
            break;
        }
    }
    return entry;
}

// How alike a list's and a report's name of a team are: equal names (letter case and blanks aside) above all,
// else the likeness of the two either way round, as one of them may be the longer spelling.
double likeness(const QString& listed, const QString& reported)
{
    const QString a = listed.simplified();
    const QString b = reported.simplified();
    if (a.compare(b, Qt::CaseInsensitive) == 0)
        return 1000;
    return std::max(MyFunctions::SimilarScore(a, b), MyFunctions::SimilarScore(b, a));
}

// Below this, two names are not taken for one team. Names of two other clubs score lower nearly always; one club's
// two spellings ("Groß-Umstadt", "Gross-Umstadt") score above it.
constexpr double kSameTeam = 80;

} // namespace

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
    return readRow(cellsOf(teamPage.mid(start, end - start)), ownTeam, ownShort);
}

QList<Entry> rows(const QString& teamPage, const QString& ownTeam, const QString& ownShort)
{
    static const QRegularExpression rowPattern(QStringLiteral("<tr\\b[^>]*>(.*?)</tr>"),
                                               QRegularExpression::CaseInsensitiveOption |
                                                   QRegularExpression::DotMatchesEverythingOption);
    QList<Entry> list;
    for (auto it = rowPattern.globalMatch(teamPage); it.hasNext();) {
        Entry entry = readRow(cellsOf(it.next().captured(1)), ownTeam, ownShort);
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

bool sameTeams(const Entry& entry, const QString& home, const QString& guest)
{
    if (entry.home.isEmpty() || entry.guest.isEmpty())
        return true;
    const double homeAsHome = likeness(entry.home, home);
    const double guestAsGuest = likeness(entry.guest, guest);
    if (homeAsHome < kSameTeam || guestAsGuest < kSameTeam)
        return false;
    return homeAsHome + guestAsGuest > likeness(entry.home, guest) + likeness(entry.guest, home);
}

} // namespace GameListRow
