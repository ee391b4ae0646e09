/*
 * Keeps a row's tag as an integer under Qt::UserRole in column 0, and finds and selects top-level
 * rows of a QTreeWidget; child rows are neither searched nor counted.
 */
#include "ui/teamwindow/ListRows.h"

#include <QTreeWidget>

void ListRows::setRowTag(QTreeWidgetItem* row, qint64 id)
{
    row->setData(0, Qt::UserRole, id);
}

qint64 ListRows::rowTag(const QTreeWidgetItem* row)
{
    // A null row or an untagged one reads as 0.
    return row ? row->data(0, Qt::UserRole).toLongLong() : 0;
}

QTreeWidgetItem* ListRows::findRowByTag(const QTreeWidget* list, qint64 id)
{
    for (int index = 0; index < list->topLevelItemCount(); ++index) {
        QTreeWidgetItem* row = list->topLevelItem(index);
        // The validity check keeps untagged rows from matching id 0.
        if (row->data(0, Qt::UserRole).isValid() && rowTag(row) == id)
            return row;
    }
    return nullptr;
}

int ListRows::selectedRow(const QTreeWidget* list)
{
    const QList<QTreeWidgetItem*> selected = list->selectedItems();
    return selected.isEmpty() ? -1 : list->indexOfTopLevelItem(selected.first());
}

void ListRows::setSelectedRow(QTreeWidget* list, int index)
{
    QTreeWidgetItem* row = index >= 0 ? list->topLevelItem(index) : nullptr;
    if (!row) {
        list->clearSelection();
        return;
    }
    list->setCurrentItem(row);
    row->setSelected(true);
}
