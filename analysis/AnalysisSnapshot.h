#pragma once

#include "core/MannschaftObj.h"

#include <QString>

#include <array>
#include <functional>

// Everything the analysis worker needs of the open team and the program, copied on the main thread when the run
// starts. The worker reads nothing else that the main thread may change meanwhile (the team record, the rule-set
// store), and it opens its own connection to the data file.
struct AnalysisSnapshot
{
    MannschaftObj team;
    QString LinkMannschaftsseite;       // the team page the game keys are read from
    QString teamPage;                   // its text when the window's import has just fetched it; empty: fetch it
    QString dataFile;                   // path of the data file
    QString nuligaUrlPref;              // scheme and association host of a nuLiga team's address
    QString rulesLinkLiveticker;        // the portal's rule set for the game list of the team page
    std::array<QString, 4> reportRules; // the portal's report rule sets, indexed by ReportKind
    // How many reports the run fetches at a time (requests under way to the portal at once); 1 fetches each when
    // its game needs it.
    int reportsInFlight = 4;
    // The online test; empty: MyFunctions::IsConnected. Tests put a fixed answer here.
    std::function<bool()> isConnected;
    // The data file can store nothing (Database::isReadOnly): the run reads the stored season, as offline, and stores
    // nothing; the portal's new games are not read, as they could not be kept.
    bool readOnly = false;

    // The snapshot of `team` with the rule sets in force now.
    static AnalysisSnapshot take(const MannschaftObj& team, const QString& linkMannschaftsseite,
                                 const QString& dataFile);
};
