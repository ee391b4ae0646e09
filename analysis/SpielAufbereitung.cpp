#include "analysis/SpielAufbereitung.h"

#include "analysis/GameOutcome.h"
#include "core/Portal.h"
#include "import/PortalTraits.h"
#include "import/TextValue.h"

#include <algorithm>
#include <cmath>

namespace ResultText {

QString rounded(double numerator, double denominator)
{
    // A side without games has no average; it shows 0 instead of a division by zero.
    if (denominator == 0)
        return QStringLiteral("0");
    return QString::number(qint64(std::floor(numerator / denominator + 0.5)));
}

qint64 shownJersey(const QString& trikot)
{
    if (trikot.isEmpty())
        return 0;
    QList<qint64> numbers;
    for (const QString& item : trikot.split(u','))
        numbers.append(TextValue::valueOf(item.trimmed()));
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

QString leftHand(bool linkshaender)
{
    return linkshaender ? QStringLiteral("\u2713") : QString();
}

QString infoMark(bool marked)
{
    return marked ? QStringLiteral("\u24d8") : QString();
}

QString positions(const QString& flags, const QString& posHaupt)
{
    static const char* const codes[] = {"LA", "RL", "RM", "RR", "RA", "KR", "Tor"};
    QString text;
    for (qsizetype k = 0; k < 7; ++k) {
        if (k >= flags.size() || flags.at(k) != u'1')
            continue;
        if (!text.isEmpty())
            text += QStringLiteral(", ");
        const QString code = QLatin1String(codes[k]);
        text += code.compare(posHaupt, Qt::CaseInsensitive) == 0 ? u'[' + code + u']' : code;
    }
    return text;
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

QStringList statistikRow(const Side& s)
{
    using ResultText::rounded;
    const double games = double(s.games);
    return {rounded(double(s.players), games),
            rounded(double(s.goalsFor), games) + u':' + rounded(double(s.goalsAgainst), games),
            QString::number(s.wins) + u'/' + QString::number(s.games) + QStringLiteral(" (") +
                rounded(double(s.wins) * 100, games) + QStringLiteral("%)")};
}

} // namespace

ResultCells SpielAufbereitung(const AnalysisResults& results, Portal portal)
{
    using ResultText::rounded;
    ResultCells out;
    // Three penalty cells where the portal's reports tell the kinds apart, one ("Strafen") otherwise.
    const PortalTraits* traits = PortalTraits::find(portal);
    const bool sis = traits && traits->penaltiesApart;
    const auto n = [](qint64 v) { return QString::number(v); };

    for (const SpielerPtr& p : results.dSpieler.values()) {
        const QString name = p->Name.mid(2);
        if (p->Rolle != QStringLiteral("Spieler")) {
            if (sis)
                out.lbOffizielle.append(
                    {name, n(p->AnzSpiele), n(p->Verwarnung), n(p->ZweiMinuten), n(p->Disqualifikation)});
            else
                out.lbOffizielle.append({name, n(p->AnzSpiele), n(p->Strafen)});
            continue;
        }
        const QString rate =
            (p->m7Gesamt >= 1 ? rounded(double(p->m7Verwandelt) * 100, double(p->m7Gesamt)) : QStringLiteral("0")) +
            u'%';
        ResultCells::PlayerRow row;
        row.cells = {n(ResultText::shownJersey(p->Trikot)),
                     name,
                     ResultText::positions(p->Position, p->posHaupt),
                     ResultText::leftHand(p->Linkshaender),
                     ResultText::infoMark(!p->Bemerkung.isEmpty() || !p->NameAlternativ.isEmpty()),
                     n(p->AnzSpiele),
                     n(p->Tore),
                     rounded(double(p->Tore), double(p->AnzSpiele)),
                     n(p->m7Gesamt),
                     n(p->m7Verwandelt),
                     rate};
        if (sis)
            row.cells << n(p->Verwarnung) << n(p->ZweiMinuten) << n(p->Disqualifikation);
        else
            row.cells << n(p->Strafen);
        row.tag = p->id;
        out.lbErgebnisse.append(row);
    }

    if (!results.unreadReports.isEmpty()) {
        out.notice = QStringLiteral("Die Spielberichte dieser Spiele konnten nicht gelesen werden. Die Spiele fehlen "
                                    "in der Auswertung und werden beim nächsten Öffnen erneut gelesen.\n\n") +
                     results.unreadReports.join(u'\n');
    }
    if (!results.ErrorMsg.isEmpty()) {
        // One message box: the error, and what else the run could not read.
        out.errorText = results.ErrorMsg;
        if (!out.notice.isEmpty() && !results.arrSpiele.isEmpty())
            out.errorText += QStringLiteral("\n\n") + out.notice;
        out.notice.clear();
        return out;
    }

    out.showStatistik = true;
    out.lblStatistik = n(out.lbOffizielle.size()) + QStringLiteral(" Offizielle gesamt, ") +
                       n(out.lbErgebnisse.size()) + QStringLiteral(" Spieler gesamt");
    Side home, away;
    for (const SpielPtr& g : results.arrSpiele) {
        // Only games with a proper score are ever kept; a damaged one counts 0 goals on both sides.
        const GameOutcome::Score score = GameOutcome::readScore(g->Ergebnis);
        const bool isHome = g->HeimAus == QStringLiteral("Heimspiel");
        Side& s = isHome ? home : away;
        s.games += 1;
        s.players += g->AnzSpieler;
        s.goalsFor += isHome ? score.home : score.guest;
        s.goalsAgainst += isHome ? score.guest : score.home;
        if (g->SpielGewonnen == 1)
            s.wins += 1;
    }
    Side total;
    total.games = home.games + away.games;
    total.players = home.players + away.players;
    total.goalsFor = home.goalsFor + away.goalsFor;
    total.goalsAgainst = home.goalsAgainst + away.goalsAgainst;
    total.wins = home.wins + away.wins;
    out.lbStatistik = {statistikRow(home), statistikRow(away), statistikRow(total)};
    return out;
}
