#pragma once

#include "ui/ItemRoles.h"

#include <QHash>
#include <QSortFilterProxyModel>

class QTableView;
class QTreeView;

// The order of a team-window list: a proxy over the list's model that sorts by the value each cell gives under
// `ItemRoles::SortRole`. Numbers compare as numbers (jersey 2 before jersey 10, "50%" before "100%"), texts the German
// way
// ("Ößwald" with the O names, "ä" with "a", "ß" as "ss", letter case ignored). A press on a heading sorts by that
// column in the column's direction; a second press on the sorted column reverses it. Rows that compare equal keep
// the order they were shown in before, in both directions. An edit does not move a row; the next press or new rows do.
class ListSorter : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    explicit ListSorter(QObject* parent = nullptr);

    // Shows this order in `view` and sorts on its heading presses. With `clearSelectionFirst` a heading press clears
    // the selection before it sorts, so the press can never act as a choice of a row.
    void attach(QTreeView* view, bool clearSelectionFirst = false);
    // A table whose headings never sort it: a press on a heading neither moves nor selects anything.
    static void keepUnsorted(QTableView* table);

    // The direction a column sorts in at its first press (ascending unless set).
    void setDirection(int column, Qt::SortOrder order);
    Qt::SortOrder direction(int column) const;

    // A press on the heading of `column`.
    void press(int column);

protected:
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    QTreeView* m_view = nullptr;
    bool m_clearSelectionFirst = false;
    QHash<int, Qt::SortOrder> m_directions;
};
