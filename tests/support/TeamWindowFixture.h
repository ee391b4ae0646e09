#pragma once

#include "core/Database.h"
#include "core/MannschaftObj.h"
#include "support/PortalSim.h"
#include "support/RecordingDialogs.h"
#include "support/TempDataHome.h"

#include <memory>

class wStart;

// A fresh data file, and the team window opened on it for a team of the stand-in the way the team list opens it;
// closes every window after the test. Links the widgets: for tests of tests/ui only.
struct TeamWindowFixture
{
    TempDataHome home;
    RecordingDialogs dialogs;
    std::unique_ptr<Database> db;

    TeamWindowFixture();
    ~TeamWindowFixture();
    TeamWindowFixture(const TeamWindowFixture&) = delete;
    TeamWindowFixture& operator=(const TeamWindowFixture&) = delete;

    qint64 count(const char* table);

    // Registers the fixture team of a portal the way the team list does, wait cursor included.
    wStart* open(const PortalSim& sim, PortalSim::Portal portal);
    // Registers the fixture team of a portal and waits for its run to end.
    wStart* analysed(const PortalSim& sim, PortalSim::Portal portal);

private:
    static MannschaftPtr chooseTeam(const PortalSim& sim, PortalSim::Portal portal);
};
