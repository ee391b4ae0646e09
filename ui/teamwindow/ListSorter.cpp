/*
 * Sorts a QTreeWidget's top-level rows when a heading is clicked, in place of the view's own
 * sorting. install connects the heading's sectionClicked to press, and press settles the column
 * and its direction. sort then takes every row out, orders the rows with CellOrder::compare and
 * puts them back, shows the indicator and emits sorted. Each column's direction is remembered in
 * m_directions.
 */
#include "ui/teamwindow/ListSorter.h"

#include "core/CellOrder.h"

#include <QHeaderView>
#include <QTableView>
#include <QTreeWidget>

#include <algorithm>

ListSorter::ListSorter(QTreeWidget* list, const QList<int>& textColumns, bool clearSelectionFirst)
    : QObject(list), m_list(list), m_textColumns(textColumns), m_clearSelectionFirst(clearSelectionFirst)
{
    setObjectName(QStringLiteral("ListSorter"));
}

ListSorter* ListSorter::install(QTreeWidget* list, const QList<int>& textColumns, bool clearSelectionFirst)
{
    auto* sorter = new ListSorter(list, textColumns, clearSelectionFirst);
    // The view's own sorting would order by text only; the rows are ordered here instead.
    list->setSortingEnabled(false);
    QHeaderView* header = list->header();
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(false);
    connect(header, &QHeaderView::sectionClicked, sorter, &ListSorter::press);
    return sorter;
}

void ListSorter::keepUnsorted(QTreeWidget* list)
{
    list->setSortingEnabled(false);
    list->header()->setSectionsClickable(false);
    list->header()->setSortIndicatorShown(false);
}

void ListSorter::keepUnsorted(QTableView* table)
{
    table->setSortingEnabled(false);
    table->horizontalHeader()->setSectionsClickable(false);
    table->horizontalHeader()->setSortIndicatorShown(false);
}

void ListSorter::setDirection(int column, Qt::SortOrder order)
{
    m_directions.insert(column, order);
}

Qt::SortOrder ListSorter::direction(int column) const
{
    return m_directions.value(column, Qt::AscendingOrder);
}

void ListSorter::press(int column)
{
    if (column < 0 || column >= m_list->columnCount())
        return;
    if (m_clearSelectionFirst) {
        m_list->clearSelection();
        m_list->setCurrentItem(nullptr);
    }
    // Only a second press on the same column flips its direction, and the flip is stored: after
    // column 2 is pressed twice and then column 5, a press on column 2 sorts it descending again.
    if (column == m_sortedColumn)
        setDirection(column, direction(column) == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder);
    m_sortedColumn = column;
    sort();
}

void ListSorter::sort()
{
    if (m_sortedColumn < 0)
        return;
    const int column = m_sortedColumn;
    const bool numeric = !m_textColumns.contains(column);
    const bool descending = direction(column) == Qt::DescendingOrder;
    // Taking the children out and adding them back moves the same items, so each row's tag and
    // texts stay with it.
    QList<QTreeWidgetItem*> rows = m_list->invisibleRootItem()->takeChildren();
    // Stable, so rows with equal cells keep their order in both directions.
    std::stable_sort(rows.begin(), rows.end(), [&](const QTreeWidgetItem* a, const QTreeWidgetItem* b) {
        const int order = CellOrder::compare(a->text(column), b->text(column), numeric);
        return descending ? order > 0 : order < 0;
    });
    m_list->addTopLevelItems(rows);
    QHeaderView* header = m_list->header();
    header->setSortIndicatorShown(true);
    // The indicator shows only once a sort has happened; install hides it until then.
    header->setSortIndicator(column, direction(column));
    Q_EMIT sorted();
}
