#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

class QTableView;
class QTreeWidget;

// Sorting of a team-window list by its headings: a press on a heading sorts by that column in the column's
// direction; a second press on the sorted column reverses it. Text columns compare as text (letter case ignored),
// all others by the number their cells begin with, so jersey 2 comes before jersey 10 and "50%" before "100%".
// The rows are moved, not rebuilt: every row keeps its items, its tag and its texts. Works with any item class.
class ListSorter : public QObject
{
    Q_OBJECT
public:
    // Installs the sorter on `list`'s heading. `textColumns` compare as text. With `clearSelectionFirst` a heading
    // press clears the selection before it sorts, so the press can never act as a choice of a row.
    static ListSorter* install(QTreeWidget* list, const QList<int>& textColumns, bool clearSelectionFirst = false);
    // A list or table whose headings never sort it: a press on a heading neither moves nor selects anything.
    static void keepUnsorted(QTreeWidget* list);
    static void keepUnsorted(QTableView* table);

    // The direction a column sorts in at its first press (ascending unless set).
    void setDirection(int column, Qt::SortOrder order);
    Qt::SortOrder direction(int column) const;
    int sortedColumn() const { return m_sortedColumn; }

    // A press on the heading of `column`.
    void press(int column);
    // Sorts the rows again by the sorted column in its direction (nothing while no column was pressed).
    void sort();

Q_SIGNALS:
    // The rows have been put in a new order.
    void sorted();

private:
    ListSorter(QTreeWidget* list, const QList<int>& textColumns, bool clearSelectionFirst);

    QTreeWidget* m_list;
    QList<int> m_textColumns;
    bool m_clearSelectionFirst;
    int m_sortedColumn = -1;
    QHash<int, Qt::SortOrder> m_directions;
};
