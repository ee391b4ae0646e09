/*
 * Reads a game's side and result for the analysed team. isHomeGame weighs both team names against
 * the own names, readScore turns "home:guest" text into numbers, and outcome combines the two into
 * won, drawn or lost and the margin from the own side.
 */
#include "analysis/GameOutcome.h"

#include "import/TeamNameFit.h"
#include "import/TextValue.h"

#include <QStringList>

namespace GameOutcome {

bool isHomeGame(const QString& meineMannschaft, const QString& meineMannschaftShort, const QString& heim,
                const QString& gast)
{
    const QStringList own{meineMannschaft, meineMannschaftShort};
    const TeamNameFit::Likeness home = TeamNameFit::likeness(own, heim);
    const TeamNameFit::Likeness guest = TeamNameFit::likeness(own, gast);
    // The closer fit decides. An equal fit, for example neither name like the own team's, falls to
    // an exact name check.
    if (home != guest)
        return home > guest;
    const QString name = meineMannschaftShort.isEmpty() ? meineMannschaft : meineMannschaftShort;
    return heim.compare(name, Qt::CaseInsensitive) == 0;
}

Score readScore(const QString& ergebnis)
{
    const QStringList parts = ergebnis.split(u':');
    Score score;
    if (parts.size() != 2)
        return score;
    const QString home = parts.at(0).trimmed();
    const QString guest = parts.at(1).trimmed();
    if (!TextValue::isDigits(home) || !TextValue::isDigits(guest))
        return score;
    score.ok = true;
    score.home = TextValue::valueOf(home);
    score.guest = TextValue::valueOf(guest);
    return score;
}

Outcome outcome(const Score& score, bool homeGame)
{
    Outcome res;
    if (score.home == score.guest)
        return res;
    // The margin is taken from the own side. For example, 3:5 played away gives d = 5 - 3 = 2 and
    // r = 1.
    res.d = homeGame ? TextValue::minus(score.home, score.guest) : TextValue::minus(score.guest, score.home);
    res.r = res.d > 0 ? 1 : -1;
    return res;
}

} // namespace GameOutcome
