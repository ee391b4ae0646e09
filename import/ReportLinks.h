#pragma once

#include "core/MannschaftObj.h"

#include <QString>

// The web addresses the team window and the player window open in the browser: a game's match report and the team's
// own page, both by portal. Window-free, so the addresses can be checked headless; opening goes through the message
// seam, which opens only http and https addresses.
class ReportLinks
{
public:
    // The match report of the game `lkLiveticker` for `team`, the team whose window asks (its portal and its own
    // address; see PortalAddress::reportLink), and the team's page from its stored key; empty for an unknown portal.
    static QString LinkSpielbericht(const MannschaftObj& team, const QString& lkLiveticker);
    static QString LinkMannschaftsseite(const MannschaftObj& team);

    // Open the address for `team` in the browser. An unknown portal shows its "Hoppla" message and opens nothing;
    // so does an address the browser seam refuses. Return True when the address was handed on.
    static bool openSpielbericht(const MannschaftObj& team, const QString& lkLiveticker);
    static bool openMannschaftsseite(const MannschaftObj& team);

    static QString unknownPortalReport();
    static QString unknownPortalTeamPage();
};
