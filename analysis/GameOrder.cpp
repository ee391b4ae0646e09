#include "analysis/GameOrder.h"

#include <QList>

#include <algorithm>

namespace GameOrder {

QStringList inPlayOrder(const QStringList& keys, const std::function<Played(const QString&)>& playedOf)
{
    struct Game
    {
        QString key;
        Played when;
    };
    QList<Game> games;
    games.reserve(keys.size());
    Played before; // the game before in `keys`, as placed
    for (const QString& key : keys) {
        Played when = playedOf(key);
        // What is not known is taken from the game before, so the game keeps its place behind it.
        if (!when.day.isValid())
            when = before;
        else if (!when.time.isValid())
            when.time = when.day == before.day ? before.time : QTime(0, 0);
        games.append({key, when});
        before = when;
    }
    std::stable_sort(games.begin(), games.end(), [](const Game& a, const Game& b) {
        if (a.when.day != b.when.day)
            return a.when.day < b.when.day;
        return a.when.time.isValid() && b.when.time.isValid() && a.when.time < b.when.time;
    });
    QStringList ordered;
    ordered.reserve(games.size());
    for (const Game& game : games)
        ordered.append(game.key);
    return ordered;
}

} // namespace GameOrder
