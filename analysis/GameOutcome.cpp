#include "analysis/GameOutcome.h"

#include "core/MyFunctions.h"
#include "import/TextValue.h"

#include <QStringList>

namespace GameOutcome {

bool isHomeGame(const QString& meineMannschaft, const QString& meineMannschaftShort, const QString& heim,
                const QString& gast)
{
    const QString own = meineMannschaftShort.isEmpty() ? meineMannschaft : meineMannschaftShort;
    double sh = MyFunctions::SimilarScore(own, heim);
    double sg = MyFunctions::SimilarScore(own, gast);
    if (sh == sg) {
        const bool ownIsHome = heim.compare(own, Qt::CaseInsensitive) == 0;
        sh = ownIsHome ? 100 : 99;
        sg = ownIsHome ? 99 : 100;
    }
    return sh > sg;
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
    res.d = homeGame ? TextValue::minus(score.home, score.guest) : TextValue::minus(score.guest, score.home);
    res.r = res.d > 0 ? 1 : -1;
    return res;
}

} // namespace GameOutcome
