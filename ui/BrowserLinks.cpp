/*
 * Turns a team's report or team-page address into a browser opening through `Dialogs::openUrl`, so
 * that each way of failing shows exactly one message.
 */
#include "ui/BrowserLinks.h"

#include "import/ReportLinks.h"
#include "ui/Dialogs.h"

namespace {

bool open(const Result<QString>& address)
{
    if (!address.ok()) {
        Dialogs::message(address.error);
        return false;
    }
    // A refused address gets its message here. For a failed opening, `openUrl` already told the
    // user.
    switch (Dialogs::openUrl(address.value)) {
    case Dialogs::UrlOpening::Opened:
        return true;
    case Dialogs::UrlOpening::Refused:
        Dialogs::message(QStringLiteral("Hoppla: Diese Adresse kann ich nicht öffnen: ") + address.value);
        return false;
    case Dialogs::UrlOpening::Failed:
        // Already said, with the address to copy.
        return false;
    }
    // Reached only for a value outside the three listed cases.
    return false;
}

} // namespace

bool BrowserLinks::openSpielbericht(const MannschaftObj& team, const QString& lkLiveticker)
{
    return open(ReportLinks::openingSpielbericht(team, lkLiveticker));
}

bool BrowserLinks::openMannschaftsseite(const MannschaftObj& team)
{
    return open(ReportLinks::openingMannschaftsseite(team));
}
