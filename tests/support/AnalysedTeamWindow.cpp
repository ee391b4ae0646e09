/*
 * Builds the team window through analysed() on the sim, then clicks its buttons as a user would
 * and finds the child windows those clicks open; both open methods give null when no window was
 * built.
 */
#include "support/AnalysedTeamWindow.h"

#include "ui/dossier/dlgTextanalyse.h"
#include "ui/heatmap/dlgHeatMap.h"
#include "ui/teamwindow/wStart.h"

#include <QPushButton>
#include <QtTest>

AnalysedTeamWindow::AnalysedTeamWindow(PortalSim::Portal portal, const QStringList& simArgs) : sim(simArgs)
{
    window = analysed(sim, portal);
}

dlgHeatMap* AnalysedTeamWindow::openHeatMap()
{
    if (!window)
        return nullptr;
    QTest::mouseClick(window->pbHeatMap(), Qt::LeftButton);
    dlgHeatMap* heat = dlgHeatMap::current();
    // The opening computes all games and shows the map at once.
    const QWidget* canvas = heat ? heat->findChild<QWidget*>(QStringLiteral("cnvHeatMap")) : nullptr;
    // The heat map counts as open only once its cnvHeatMap canvas is visible; a missing or hidden
    // canvas gives null.
    return canvas && canvas->isVisible() ? heat : nullptr;
}

dlgTextanalyse* AnalysedTeamWindow::openDossier()
{
    if (!window)
        return nullptr;
    QTest::mouseClick(window->pbTextAnalyse(), Qt::LeftButton);
    return window->findChild<dlgTextanalyse*>();
}
