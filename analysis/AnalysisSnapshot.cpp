#include "analysis/AnalysisSnapshot.h"

#include "import/ReportCutter.h"
#include "import/RuleSets.h"
#include "import/rpNuliga.h"

AnalysisSnapshot AnalysisSnapshot::take(const MannschaftObj& team, const QString& linkMannschaftsseite,
                                        const QString& dataFile)
{
    AnalysisSnapshot s;
    s.team = team;
    s.LinkMannschaftsseite = linkMannschaftsseite;
    s.dataFile = dataFile;
    // The prefix comes from the address the team page is read from; a stored nuLiga team keeps its whole address
    // in lkMannschaft, a team registered just now in lkFull.
    s.nuligaUrlPref = rpNuliga::nuligaUrlPref(linkMannschaftsseite);
    s.rulesLinkLiveticker = RuleSets::forPortal(team.idSportsystem, QStringLiteral("LinkLiveticker"));
    const auto rules = [&](const char* kind) { return RuleSets::forPortal(team.idSportsystem, QLatin1String(kind)); };
    s.reportRules[size_t(ReportKind::SpielTeams)] = rules("LivetickerTeams");
    s.reportRules[size_t(ReportKind::SpielErgebnis)] = rules("LivetickerErgebnis");
    s.reportRules[size_t(ReportKind::SpielerHeim)] = rules("LivetickerHeim");
    s.reportRules[size_t(ReportKind::SpielerGast)] = rules("LivetickerGast");
    return s;
}
