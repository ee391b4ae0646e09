#include "analysis/AnalysisSnapshot.h"

#include "import/PortalAddress.h"
#include "import/ReportReader.h"
#include "import/RuleSets.h"

AnalysisSnapshot AnalysisSnapshot::take(const MannschaftObj& team, const QString& linkMannschaftsseite,
                                        const QString& dataFile)
{
    AnalysisSnapshot s;
    s.team = team;
    s.LinkMannschaftsseite = linkMannschaftsseite;
    s.dataFile = dataFile;
    // The prefix comes from the address the team page is read from; a stored nuLiga team keeps its whole address
    // in lkMannschaft, a team registered just now in lkFull.
    s.nuligaUrlPref = PortalAddress::nuligaUrlPref(linkMannschaftsseite);
    s.rulesLinkLiveticker = RuleSets::forPortal(team.portal(), QStringLiteral("LinkLiveticker"));
    s.reportRules = ReportReader::rulesInForce(team.portal());
    return s;
}
