/*
 * Gives each GUI test built-in rule sets and a fresh data file in its own data folder, opens the
 * team window through wStart, and tears every window down afterwards. The members are built before
 * the constructor body runs, so the temporary folder is in force when the data file is made.
 */
#include "support/TeamWindowFixture.h"

#include "core/MannschaftObj.h"
#include "import/RuleSets.h"
#include "ui/AppCursor.h"
#include "ui/teamwindow/wStart.h"

#include <QApplication>
#include <QFrame>
#include <QtTest>

TeamWindowFixture::TeamWindowFixture()
{
    RuleSets::resetToBuiltIn();
    db = TempDataHome::makeDataFile();
}

TeamWindowFixture::~TeamWindowFixture()
{
    QApplication::closeAllWindows();
    // A team window kept open (its player window was told to stay with unstored text) goes all the same: its data
    // file goes with the fixture.
    delete wStart::instance();
    // Deletions still queued are run now, before the fixture's members, data file included, are
    // destroyed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    AppCursor::setStandard();
}

qint64 TeamWindowFixture::count(const char* table)
{
    // `table` is pasted into the SQL as given; -1 when no row comes back.
    Statement query = db->prepare(QString("SELECT COUNT(*) FROM `%1`").arg(QLatin1String(table)));
    return query.next() ? query.integer(0) : -1;
}

MannschaftPtr TeamWindowFixture::chooseTeam(const PortalSim& sim, PortalSim::Portal portal)
{
    auto team = std::make_shared<MannschaftObj>();
    team->idSportsystem = idOf(portal);
    team->lkFull = sim.demoAddress(portal);
    return team;
}

wStart* TeamWindowFixture::open(const PortalSim& sim, PortalSim::Portal portal)
{
    AppCursor::setWait();
    wStart::open(chooseTeam(sim, portal), *db);
    return wStart::instance();
}

wStart* TeamWindowFixture::analysed(const PortalSim& sim, PortalSim::Portal portal)
{
    wStart::open(chooseTeam(sim, portal), *db);
    wStart* window = wStart::instance();
    if (!window)
        return nullptr;
    // The run counts as ended once the child frame named "rect" is visible; after 30 seconds the
    // wait gives up with null.
    if (!QTest::qWaitFor([window] { return window->findChild<QFrame*>("rect")->isVisible(); }, 30000))
        return nullptr;
    // Handles events the end of the run posted before the test looks at the window.
    QCoreApplication::processEvents();
    return window;
}
