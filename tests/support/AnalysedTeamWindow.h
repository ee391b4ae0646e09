#pragma once

#include "support/PortalSim.h"
#include "support/TeamWindowFixture.h"

#include <QStringList>

class dlgHeatMap;
class dlgTextanalyse;
class wStart;

// The start of most window tests: a fresh data file (TeamWindowFixture), the stand-in serving a season (the fixed
// one unless told otherwise) and the team window of a portal's team opened on it the way the team list opens it,
// its run ended. `window` is null when the run did not end. The child windows open the way the user opens them.
// Links the widgets: for tests of tests/ui only.
struct AnalysedTeamWindow : TeamWindowFixture
{
    explicit AnalysedTeamWindow(PortalSim::Portal portal = PortalSim::Sis,
                                const QStringList& simArgs = {QStringLiteral("--fixture")});

    PortalSim sim;
    wStart* window = nullptr;

    // A click on "Heat-Map": the heat map once it shows its map, or null.
    dlgHeatMap* openHeatMap();
    // A click on "Analyse": the dossier over the team window, or null.
    dlgTextanalyse* openDossier();
};
