#pragma once

#include "core/MannschaftObj.h"

#include <QString>

// Opens a game's match report or the team's own page in the browser for the team and player windows. An unknown
// portal or a team without a usable address shows its "Hoppla" message and opens nothing; so does an address the
// browser seam refuses (anything but http and https). A desktop without a browser is said by the seam. Return True
// when the browser took the address.
class BrowserLinks
{
public:
    static bool openSpielbericht(const MannschaftObj& team, const QString& lkLiveticker);
    static bool openMannschaftsseite(const MannschaftObj& team);
};
