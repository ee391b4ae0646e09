#include "analysis/GameListRow.h"

#include "core/MyFunctions.h"
#include "import/PersonNames.h"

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

bool namesTeam(const QString& cell)
{
    // A team's name has letters; a time, a score or a number has none. A weekday ("Sa.") is too short for a name.
    qsizetype letters = 0;
    for (const QChar c : cell)
        letters += c.isLetter() ? 1 : 0;
    return letters >= 3;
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

Entry find(const QString& teamPage, const QString& key, const QString& ownTeam, const QString& ownShort)
{
    Entry entry;
    if (key.isEmpty())
        return entry;
    const qsizetype at = keyPosition(teamPage, key);
    if (at < 0)
        return entry;
    const qsizetype start = teamPage.lastIndexOf(QStringLiteral("<tr"), at, Qt::CaseInsensitive);
    const qsizetype end = teamPage.indexOf(QStringLiteral("</tr>"), at, Qt::CaseInsensitive);
    if (start < 0 || end < 0)
        return entry;
    const QString row = teamPage.mid(start, end - start);

    static const QRegularExpression cellPattern(QStringLiteral("<td[^>]*>(.*?)</td>"),
                                                QRegularExpression::CaseInsensitiveOption |
                                                    QRegularExpression::DotMatchesEverythingOption);
    QStringList cells;
    for (auto it = cellPattern.globalMatch(row); it.hasNext();)
        cells.append(cellText(it.next().captured(1)));

    static const QRegularExpression datePattern(QStringLiteral(R"((?<!\d)\d{1,2}\.\d{1,2}\.\d{2,4}(?!\d))"));
    for (const QString& cell : std::as_const(cells)) {
        const QRegularExpressionMatch date = datePattern.match(cell);
        if (date.hasMatch()) {
            entry.date = date.captured();
            break;
        }
    }

    const QString own = ownShort.isEmpty() ? ownTeam : ownShort;
    qsizetype ownCell = -1;
    double best = -1;
    for (qsizetype i = 0; i < cells.size(); ++i) {
        if (!namesTeam(cells.at(i)) || own.isEmpty())
            continue;
        const double score =
            cells.at(i).compare(own, Qt::CaseInsensitive) == 0 ? 1000 : MyFunctions::SimilarScore(own, cells.at(i));
        if (score > best) {
            best = score;
            ownCell = i;
        }
    }
    // Home and guest stand side by side in every portal's list: the own team's neighbour that names a team is the
    // opponent (the other neighbour is a time, a number or the score).
    // The home team stands first.
    if (ownCell >= 0) {
        if (ownCell + 1 < cells.size() && namesTeam(cells.at(ownCell + 1))) {
            entry.opponent = cells.at(ownCell + 1);
            entry.home = cells.at(ownCell);
            entry.guest = entry.opponent;
        } else if (ownCell > 0 && namesTeam(cells.at(ownCell - 1))) {
            entry.opponent = cells.at(ownCell - 1);
            entry.home = entry.opponent;
            entry.guest = cells.at(ownCell);
        }
    }
    return entry;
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
