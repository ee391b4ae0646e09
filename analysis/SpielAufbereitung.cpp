/*
 * Turns a finished run's results into the team window's texts: a count line of officials and
 * players and three rows of per-game figures for home, away and all games, or else an error text
 * that takes the place of all of these. The per-side sums are gathered in a Side and formatted
 * only at the end, so each average is rounded once from whole totals. The ResultText helpers are
 * shared with the player list.
 */
#include "analysis/SpielAufbereitung.h"

#include "analysis/GameOutcome.h"
#include "import/TextValue.h"

#include <algorithm>
#include <cmath>

namespace ResultText {

qint64 rounded(double numerator, double denominator)
{
    // A side without games has no average; it shows 0 instead of a division by zero.
    if (denominator == 0)
        return 0;
    // Adding a half before flooring rounds halves up: 600 / 9 = 66.67 gives 67, and 5 / 2 = 2.5
    // gives 3.
    return qint64(std::floor(numerator / denominator + 0.5));
}

qint64 shownJersey(const QString& trikot)
{
    if (trikot.isEmpty())
        return 0;
    QList<qint64> numbers;
    for (const QString& item : trikot.split(u','))
        numbers.append(TextValue::valueOf(item.trimmed()));
    // Sorting puts equal numbers side by side, so each run of equals is counted in one pass; the
    // strict > keeps the first, smallest, of equally long runs: "9,7,9,7" sorts to 7,7,9,9 and
    // gives 7.
    std::sort(numbers.begin(), numbers.end());
    qint64 best = 0;
    qsizetype bestCount = 0;
    for (qsizetype i = 0; i < numbers.size();) {
        qsizetype j = i;
        while (j < numbers.size() && numbers.at(j) == numbers.at(i))
            ++j;
        if (j - i > bestCount) {
            bestCount = j - i;
            best = numbers.at(i);
        }
        i = j;
    }
    return best;
}

} // namespace ResultText

namespace {

struct Side
{
    qint64 games = 0;
    qint64 players = 0;
    qint64 goalsFor = 0;
    qint64 goalsAgainst = 0;
    qint64 wins = 0;
};

// Every figure is divided by the side's games: 117 players over 9 games shows "13", and 6 wins
// gives "6/9 (67%)" from 600 / 9; a side without games shows 0 and "0/0 (0%)".
SideFigures statistikRow(const Side& s)
{
    const double games = double(s.games);
    const auto rounded = [games](qint64 figure) { return QString::number(ResultText::rounded(double(figure), games)); };
    return {rounded(s.players), rounded(s.goalsFor) + u':' + rounded(s.goalsAgainst),
            QString::number(s.wins) + u'/' + QString::number(s.games) + QStringLiteral(" (") + rounded(s.wins * 100) +
                QStringLiteral("%)")};
}

} // namespace

ResultTexts SpielAufbereitung(const AnalysisResults& results)
{
    ResultTexts out;
    const auto n = [](qint64 v) { return QString::number(v); };
    qsizetype players = 0;
    // Every record whose Rolle is not "Spieler" counts as an official.
    for (const SpielerPtr& p : results.dSpieler.values())
        players += p->Rolle == QStringLiteral("Spieler") ? 1 : 0;
    const qsizetype officials = results.dSpieler.size() - players;

    if (!results.unreadReports.isEmpty()) {
        out.notice = QStringLiteral("Die Spielberichte dieser Spiele konnten nicht gelesen werden. Die Spiele fehlen "
                                    "in der Auswertung und werden beim nächsten Öffnen erneut gelesen.\n\n") +
                     results.unreadReports.join(u'\n');
    }
    if (!results.ErrorMsg.isEmpty()) {
        // One message box: the error, and what else the run could not read.
        out.errorText = results.ErrorMsg;
        // The unread games join the error text only when the run kept some games; the notice is
        // cleared either way, so no second box follows.
        if (!out.notice.isEmpty() && !results.arrSpiele.isEmpty())
            out.errorText += QStringLiteral("\n\n") + out.notice;
        out.notice.clear();
        // Returning here leaves showStatistik false and the statistics rows empty.
        return out;
    }

    out.showStatistik = true;
    out.lblStatistik =
        n(officials) + QStringLiteral(" Offizielle gesamt, ") + n(players) + QStringLiteral(" Spieler gesamt");
    Side home, away;
    for (const SpielPtr& g : results.arrSpiele) {
        // Only games with a proper score are ever kept; a damaged one counts 0 goals on both sides.
        const GameOutcome::Score score = GameOutcome::readScore(g->Ergebnis);
        const bool isHome = g->isHomeGame();
        Side& s = isHome ? home : away;
        s.games += 1;
        s.players += g->AnzSpieler;
        s.goalsFor += isHome ? score.home : score.guest;
        s.goalsAgainst += isHome ? score.guest : score.home;
        if (g->SpielGewonnen == 1)
            s.wins += 1;
    }
    // Gesamt divides the summed totals rather than averaging the two rows: 60 goals in 2 home
    // games and 20 in 1 away game give 30 and 20, but Gesamt gives 80 / 3 = 27.
    Side total;
    total.games = home.games + away.games;
    total.players = home.players + away.players;
    total.goalsFor = home.goalsFor + away.goalsFor;
    total.goalsAgainst = home.goalsAgainst + away.goalsAgainst;
    total.wins = home.wins + away.wins;
    out.statistics = {statistikRow(home), statistikRow(away), statistikRow(total)};
    return out;
}
