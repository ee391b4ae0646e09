#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>

#include <functional>

// The order in which a team's games stand wherever the program shows them (the win/loss chart, the player window's
// games, the heat map's choice of games by count or number; the per-game logs of the season records count in it):
// the order they were played in, online and offline alike, whatever order the portal lists them in or the file
// stored them in.
namespace GameOrder {

// When a game was played, as far as it is known: an invalid day or time where it is not.
struct Played
{
    QDate day;
    QTime time;
};

// `keys` by day, and the games of one day by their time. A game whose day is not known stays right after the game
// before it in `keys`, one without a time after the games of its day before it; games that cannot be told apart
// keep the order of `keys`.
QStringList inPlayOrder(const QStringList& keys, const std::function<Played(const QString&)>& playedOf);

} // namespace GameOrder
