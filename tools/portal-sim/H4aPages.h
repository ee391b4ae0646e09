#pragma once

#include "SimLeague.h"

#include <QByteArray>

// Pages of Handball4All for one generated league: the team page with game list and league table, and the match
// report as the maker's web service converts it from the portal's PDF.
namespace H4aPages {

QByteArray teamPage(const SimLeague& league, int team);
QByteArray reportPage(const SimLeague& league, int game);

} // namespace H4aPages
