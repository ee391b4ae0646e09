#pragma once

#include "core/MannschaftObj.h"
#include "core/Result.h"

#include <QString>

// The web addresses the team window and the player window open in the browser: a game's match report and the team's
// own page, both by portal. Window-free, so the addresses can be checked headless; the windows open them through
// BrowserLinks, which says what went wrong.
class ReportLinks
{
public:
    // The match report of the game `lkLiveticker` for `team`, the team whose window asks (its portal and its own
    // address; see PortalAddress::reportLink), and the team's page from its stored key; empty for an unknown portal.
    static QString LinkSpielbericht(const MannschaftObj& team, const QString& lkLiveticker);
    static QString LinkMannschaftsseite(const MannschaftObj& team);

    // What opening the address for `team` comes to: the address for the browser, or the "Hoppla" message that says
    // why there is none (an unknown portal, a team without a usable address).
    static Result<QString> openingSpielbericht(const MannschaftObj& team, const QString& lkLiveticker);
    static Result<QString> openingMannschaftsseite(const MannschaftObj& team);

    static QString unknownPortalReport();
    static QString unknownPortalTeamPage();
};
