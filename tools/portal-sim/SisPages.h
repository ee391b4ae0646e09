#pragma once

#include "SimLeague.h"

#include <QByteArray>

// Pages of the SIS-Handball portal for one generated league, laid out as the SIS-Handball rule sets read them.
namespace SisPages {

QByteArray teamPage(const SimLeague& league, int team);
QByteArray tablePage(const SimLeague& league);
QByteArray tickerPage(const SimLeague& league, int game);

} // namespace SisPages
