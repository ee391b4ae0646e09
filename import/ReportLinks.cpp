#include "import/ReportLinks.h"

#include "import/PortalAddress.h"

namespace {

// The address of the team's page as the team record knows it: the stored key (for nuLiga the whole address), or,
// for a team registered just now whose import has not set the key yet, the address that was typed.
QString ownTeamAddress(const MannschaftObj& team)
{
    return team.lkMannschaft.isEmpty() ? team.lkFull : team.lkMannschaft;
}

bool knownPortal(const MannschaftObj& team)
{
    return team.portal() != Portal::None;
}

Result<QString> opening(const MannschaftObj& team, const QString& address, const QString& unknownPortal)
{
    if (!knownPortal(team))
        return Failed{unknownPortal};
    // A nuLiga team whose own address names no association host has no address to open.
    if (address.isEmpty())
        return Failed{QStringLiteral("Hoppla: Die Adresse dieser Mannschaft kenne ich nicht!")};
    return {address};
}

} // namespace

QString ReportLinks::LinkSpielbericht(const MannschaftObj& team, const QString& lkLiveticker)
{
    return PortalAddress::reportLink(team.portal(), lkLiveticker, ownTeamAddress(team));
}

QString ReportLinks::LinkMannschaftsseite(const MannschaftObj& team)
{
    return PortalAddress::teamPage(team.portal(), team.lkMannschaft);
}

Result<QString> ReportLinks::openingSpielbericht(const MannschaftObj& team, const QString& lkLiveticker)
{
    return opening(team, LinkSpielbericht(team, lkLiveticker), unknownPortalReport());
}

Result<QString> ReportLinks::openingMannschaftsseite(const MannschaftObj& team)
{
    return opening(team, LinkMannschaftsseite(team), unknownPortalTeamPage());
}

QString ReportLinks::unknownPortalReport()
{
    return QStringLiteral("Hoppla: Das Sportsystem kenne ich nicht!");
}

QString ReportLinks::unknownPortalTeamPage()
{
    // Spelled as this message has always read.
    return QStringLiteral("Hoppla: Das Sprtsystem kenne ich nicht!");
}
