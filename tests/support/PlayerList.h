#pragma once

#include "core/Portal.h"
#include "core/SpielerObj.h"

#include <QList>
#include <QSize>
#include <QString>

#include <memory>

class QAbstractItemModel;
class QTreeView;
class TeamResults;

// The team window's player and officials lists outside the window, for the tests of their columns, cells and order:
// season records with the figures a list shows, a team's results holding them, and a list shown as the window shows
// it.
namespace PlayerList {

// A player's season record: one game, his jersey, name and positions ("1000000" and the main one), his 7m throws and
// how many went in, his field goals.
SpielerPtr record(qint64 id, const QString& jersey, const QString& name, const QString& flags = "0000000",
                  const QString& main = "", qint64 throws = 0, qint64 hits = 0, qint64 goals = 0);

// The results of a team of `portal` with the season records `people`.
std::unique_ptr<TeamResults> results(Portal portal, const QList<SpielerPtr>& people);

// A list as the team window shows it: fixed size, shown, over `model`.
std::unique_ptr<QTreeView> view(QAbstractItemModel* model, const QSize& size = {1038, 300});

} // namespace PlayerList
