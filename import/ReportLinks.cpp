#include "import/ReportLinks.h"

#include "core/Dialogs.h"
#include "core/Hosts.h"
#include "import/rpNuliga.h"

namespace {

// The address of the team's page as the team record knows it: the stored key (for nuLiga the whole address), or,
// for a team registered just now whose import has not set the key yet, the address that was typed.
QString ownTeamAddress(const MannschaftObj& team)
{
    return team.lkMannschaft.isEmpty() ? team.lkFull : team.lkMannschaft;
}

bool knownPortal(const MannschaftObj& team)
{
    return team.idSportsystem >= 1 && team.idSportsystem <= 3;
}

bool open(const MannschaftObj& team, const QString& address, const QString& unknownPortal)
{
    if (!knownPortal(team)) {
        Dialogs::message(unknownPortal);
        return false;
    }
    // A nuLiga team whose own address names no association host has no address to open.
    if (address.isEmpty()) {
        Dialogs::message(QStringLiteral("Hoppla: Die Adresse dieser Mannschaft kenne ich nicht!"));
        return false;
    }
    if (!Dialogs::openUrl(address)) {
        Dialogs::message(QStringLiteral("Hoppla: Diese Adresse kann ich nicht öffnen: ") + address);
        return false;
    }
    return true;
}

} // namespace

QString ReportLinks::LinkSpielbericht(qint64 idSportsystem, const QString& lkLiveticker, const QString& teamAddress)
{
    switch (idSportsystem) {
    case 1:
        return QStringLiteral("http://") + Hosts::sisLiveticker() + QStringLiteral("/game/show/") + lkLiveticker;
    case 2:
        return QStringLiteral("http://") + Hosts::handball4All() + QStringLiteral("/misc/sboPublicReports.php?sGID=") +
               lkLiveticker;
    case 3: {
        // Never a prefix left behind by another team: the report lies on this team's association host.
        const QString prefix = rpNuliga::nuligaUrlPref(teamAddress);
        if (prefix.isEmpty())
            return {};
        return prefix + Hosts::nuLigaDomain() +
               QStringLiteral("/cgi-bin/WebObjects/nuLigaDokumentHBDE.woa/wa/"
                              "nuDokument?dokument=meetingReportHB&meeting=") +
               lkLiveticker;
    }
    default:
        return {};
    }
}

QString ReportLinks::LinkMannschaftsseite(qint64 idSportsystem, const QString& lkMannschaft)
{
    switch (idSportsystem) {
    case 1:
        return QStringLiteral("http://") + Hosts::sisHandball() +
               QStringLiteral("/default.aspx?view=Mannschaft&Liga=") + lkMannschaft;
    case 2:
        return QStringLiteral("http://") + Hosts::handball4All() + QStringLiteral("/Spielbetrieb/index.php?orgGrpID=") +
               lkMannschaft;
    case 3:
        return lkMannschaft;
    default:
        return {};
    }
}

QString ReportLinks::LinkSpielbericht(const MannschaftObj& team, const QString& lkLiveticker)
{
    return LinkSpielbericht(team.idSportsystem, lkLiveticker, ownTeamAddress(team));
}

QString ReportLinks::LinkMannschaftsseite(const MannschaftObj& team)
{
    return LinkMannschaftsseite(team.idSportsystem, team.lkMannschaft);
}

bool ReportLinks::openSpielbericht(const MannschaftObj& team, const QString& lkLiveticker)
{
    return open(team, LinkSpielbericht(team, lkLiveticker), unknownPortalReport());
}

bool ReportLinks::openMannschaftsseite(const MannschaftObj& team)
{
    return open(team, LinkMannschaftsseite(team), unknownPortalTeamPage());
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
