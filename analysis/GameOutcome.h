#pragma once

#include <QString>

// Home or away, and the result of a game from the analysed team's side. Pure functions.
namespace GameOutcome {

// True when the analysed team played at home: the home team stands for it better than the guest does, by the rule
// that finds the own cell of a game row (TeamNameFit::likeness over its name and its name in the league table). On a
// tie, the home team counts as the own team only when its name is the own name (the table's when there is one,
// letter case ignored). The run asks this only where neither the game list's row nor the team's stored link to the
// game tells the side.
bool isHomeGame(const QString& meineMannschaft, const QString& meineMannschaftShort, const QString& heim,
                const QString& gast);

struct Score
{
    bool ok = false; // two numbers around one ":"
    qint64 home = 0;
    qint64 guest = 0;
};

// A score "home:guest"; blanks around the numbers are allowed. Anything else (empty, no colon, letters) is not a
// score.
Score readScore(const QString& ergebnis);

// Won, drawn or lost, and by how much.
struct Outcome
{
    qint64 r = 0; // 1 won, -1 lost, 0 drawn
    qint64 d = 0; // own goals minus the opponent's
};

Outcome outcome(const Score& score, bool homeGame);

} // namespace GameOutcome
