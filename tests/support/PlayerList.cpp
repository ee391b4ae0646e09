/*
 * Builds season records through SeasonRows, wraps them in a TeamResults for a team of one portal,
 * and shows a QTreeView over any model with the window's column widths. results and view hand
 * ownership to the caller. The view only uses the model it is given, so that model has to outlive
 * the view.
 */
#include "support/PlayerList.h"

#include "core/MannschaftObj.h"
#include "support/SeasonRows.h"
#include "ui/ListColumns.h"
#include "ui/teamwindow/TeamResults.h"

#include <QTreeView>
#include <QtTest>

namespace PlayerList {

SpielerPtr record(qint64 id, const QString& jersey, const QString& name, const QString& flags, const QString& main,
                  qint64 throws, qint64 hits, qint64 goals)
{
    SpielerPtr person = SeasonRows::player(id, name);
    person->Trikot = jersey;
    person->Position = flags;
    person->posHaupt = main;
    person->m7Gesamt = throws;
    person->m7Verwandelt = hits;
    person->Tore = goals;
    return person;
}

std::unique_ptr<TeamResults> results(Portal portal, const QList<SpielerPtr>& people)
{
    auto team = std::make_shared<MannschaftObj>();
    team->idSportsystem = idOf(portal);
    auto model = std::make_unique<TeamResults>(team);
    model->setResults(SeasonRows::of(people));
    return model;
}

std::unique_ptr<QTreeView> view(QAbstractItemModel* model, const QSize& size)
{
    auto tree = std::make_unique<QTreeView>();
    tree->setRootIsDecorated(false);
    tree->setUniformRowHeights(true);
    // The fixed 22-pixel item height, together with uniform row heights, puts every row at a
    // position a test can compute.
    tree->setStyleSheet("QTreeView::item { height: 22px; }");
    tree->setSelectionMode(QAbstractItemView::SingleSelection);
    tree->setSelectionBehavior(QAbstractItemView::SelectRows);
    tree->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    tree->resize(size);
    tree->setModel(model);
    // Widths are fitted after setModel, once the view knows the model's columns.
    ListColumns::fitWidths(tree.get());
    tree->show();
    // An unexposed list only warns, so the caller still gets it and fails in its own checks.
    if (!QTest::qWaitForWindowExposed(tree.get()))
        qWarning("list not exposed");
    return tree;
}

} // namespace PlayerList
