#pragma once

#include <QString>

// Home or away, and the result of a game from the analysed team's side. Pure functions.
namespace GameOutcome {

// True when the analysed team played at home: its name (the league-table short name when there is one) is more
// like the home team's than the guest team's. On a tie, the home team counts as the own team only when its name is
// the own name (letter case ignored). Names alone point at the other team where a list and its reports write a team
// differently ("TSV Weinsberg 2", "TSV Weinsberg II"): the run asks this only where neither the game list's row nor
// the team's stored link to the game tells the side.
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
