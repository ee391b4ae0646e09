#pragma once

#include "SimLeague.h"

#include <QByteArray>

// Pages of nuLiga for one generated league: the team portrait with the team's standing and game list, and the
// match report as the maker's web service converts it from the portal's PDF.
namespace NuligaPages {

QByteArray teamPage(const SimLeague& league, int team);
QByteArray reportPage(const SimLeague& league, int game);
// One team's persons as the converted report writes them (see the README for the layout).
QString personText(const SimLeague::Team& team, const QList<SimLeague::Line>& lines);

} // namespace NuligaPages
