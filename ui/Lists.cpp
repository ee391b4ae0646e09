/*
 * Builds the windows' tree views, tables and list widgets, each passed through one shared setup
 * driven by a Look. The tree and table setups add their heading settings around that step.
 */
#include "ui/Lists.h"

#include "ui/PlainCellDelegate.h"
#include "ui/RowTintDelegate.h"

#include <QHeaderView>
#include <QListWidget>
#include <QTableView>
#include <QTreeView>

namespace {

void setUp(QAbstractItemView* view, const QString& name, const Lists::Look& look)
{
    view->setObjectName(name);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setDragEnabled(false);
    view->setAttribute(Qt::WA_MacShowFocusRect, false);
    view->setVerticalScrollBarPolicy(look.scrolls ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    if (!look.framed)
        view->setFrameShape(QFrame::NoFrame);
    if (!look.takesFocus)
        view->setFocusPolicy(Qt::NoFocus);
    // The delegate is parented to the view, so each view owns one of its own, deleted with it.
    if (look.tinted)
        view->setItemDelegate(new RowTintDelegate(view));
    else
        view->setItemDelegate(new PlainCellDelegate(view));
}

} // namespace

namespace Lists {

namespace {

void setUpTree(QTreeView* list, const QString& name, const Look& look, QHeaderView* header)
{
    // A given header replaces the view's own before the settings below, so list->header() then
    // returns it.
    if (header) {
        list->setHeader(header);
        header->setSectionsMovable(false);
    }
    // Without decoration or expanding the tree shows flat rows; uniform heights spare measuring
    // each row.
    list->setRootIsDecorated(false);
    list->setItemsExpandable(false);
    list->setUniformRowHeights(true);
    setUp(list, name, look);
    // Stretch and sort indicator start off; ListColumns and ListSorter set them as they need.
    list->header()->setStretchLastSection(false);
    list->header()->setSortIndicatorShown(false);
}

} // namespace

QTreeView* view(QWidget* parent, const QString& name, const Look& look, QHeaderView* header)
{
    auto* list = new QTreeView(parent);
    setUpTree(list, name, look, header);
    return list;
}

namespace {

void setUpTable(QTableView* table, const QString& name, const Look& look)
{
    // Hiding the vertical header leaves no row-number column.
    table->verticalHeader()->hide();
    table->setShowGrid(true);
    table->setGridStyle(Qt::SolidLine);
    setUp(table, name, look);
    QHeaderView* header = table->horizontalHeader();
    header->setSectionsMovable(false);
    header->setSectionsClickable(false);
    header->setHighlightSections(false);
}

} // namespace

QTableView* tableView(QWidget* parent, const QString& name, const Look& look)
{
    auto* table = new QTableView(parent);
    setUpTable(table, name, look);
    return table;
}

QListWidget* list(QWidget* parent, const QString& name, const Look& look)
{
    auto* list = new QListWidget(parent);
    // Uniform sizes take every row's size from one row, which holds for one-line rows.
    list->setUniformItemSizes(true);
    setUp(list, name, look);
    return list;
}

} // namespace Lists
