#include "support/TeamWindowFixture.h"

#include "core/DBUpdate.h"
#include "core/DataFile.h"
#include "core/Globals.h"
#include "core/MannschaftObj.h"
#include "import/RuleSets.h"
#include "ui/AppCursor.h"
#include "ui/teamlist/TeamWindowLink.h"
#include "ui/teamwindow/wStart.h"

#include <QApplication>
#include <QFrame>
#include <QtTest>

TeamWindowFixture::TeamWindowFixture()
{
    RuleSets::resetToBuiltIn();
    db = DataFile::openOrCreate(DataFile::path()).db;
    DBUpdate(*db).Check();
    Globals::db = db.get();
    Globals::oMannschaft.reset();
    wStart::registerLink();
}

TeamWindowFixture::~TeamWindowFixture()
{
    QApplication::closeAllWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    TeamWindowLink::setCurrent(nullptr);
    Globals::db = nullptr;
    Globals::oMannschaft.reset();
    AppCursor::setStandard();
}

qint64 TeamWindowFixture::count(const char* table)
{
    Statement query = db->prepare(QString("SELECT COUNT(*) FROM `%1`").arg(QLatin1String(table)));
    return query.next() ? query.integer(0) : -1;
}

void TeamWindowFixture::chooseTeam(const PortalSim& sim, PortalSim::Portal portal)
{
    auto team = std::make_shared<MannschaftObj>();
    team->idSportsystem = portal;
    team->lkFull = sim.demoAddress(portal);
    Globals::oMannschaft = team;
}

wStart* TeamWindowFixture::open(const PortalSim& sim, PortalSim::Portal portal)
{
    chooseTeam(sim, portal);
    AppCursor::setWait();
    TeamWindowLink::current()->open();
    return wStart::exists() ? wStart::instance() : nullptr;
}

wStart* TeamWindowFixture::analysed(const PortalSim& sim, PortalSim::Portal portal)
{
    chooseTeam(sim, portal);
    TeamWindowLink::current()->open();
    if (!wStart::exists())
        return nullptr;
    wStart* window = wStart::instance();
    if (!QTest::qWaitFor([window] { return window->findChild<QFrame*>("rect")->isVisible(); }, 30000))
        return nullptr;
    QCoreApplication::processEvents();
    return window;
}
