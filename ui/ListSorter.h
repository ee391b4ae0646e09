#pragma once

#include "ui/ItemRoles.h"

#include <QHash>
#include <QList>
#include <QSortFilterProxyModel>

class QTableView;
class QTreeView;

// The order of a list of the program: a proxy over the list's model that sorts by the value each cell gives under
// `ItemRoles::SortRole`. Numbers compare as numbers (jersey 2 before jersey 10, "50%" before "100%"), texts the German
// way ("Ößwald" with the O names, "ä" with "a", "ß" as "ss", letter case ignored). A press on a heading sorts by that
// column in the column's direction; a second press on the sorted column reverses it. Rows that compare equal keep
// the order they were shown in before, in both directions. An edit does not move a row; the next press or new rows do.
// A list may have a first order (`setFirstOrder`): its rows stand in it before any press, and new rows take it before
// they take the order of the column pressed last.
class ListSorter : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    explicit ListSorter(QObject* parent = nullptr);

    void setSourceModel(QAbstractItemModel* model) override;

    // Shows this order in `view` and sorts on its heading presses. With `clearSelectionFirst` a heading press clears
    // the selection before it sorts, so the press can never act as a choice of a row.
    void attach(QTreeView* view, bool clearSelectionFirst = false);
    // A table whose headings never sort it: a press on a heading neither moves nor selects anything.
    static void keepUnsorted(QTableView* table);

    // The direction a column sorts in at its first press (ascending unless set).
    void setDirection(int column, Qt::SortOrder order);
    Qt::SortOrder direction(int column) const;

    // The order of the rows before any press, column by column (rows equal in the first go by the second, ...),
    // each ascending; rows equal in all of them keep the model's order. New rows are put in this order first, so
    // rows equal in the pressed column stand in it.
    void setFirstOrder(const QList<int>& columns);

    // A press on the heading of `column`.
    void press(int column);

protected:
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    // Sorts the rows anew: the first order, then the column pressed last.
    void sortAnew();

    QMetaObject::Connection m_sourceReset;
    QList<int> m_firstOrder;
    int m_pressed = -1;
    QTreeView* m_view = nullptr;
    bool m_clearSelectionFirst = false;
    QHash<int, Qt::SortOrder> m_directions;
};
