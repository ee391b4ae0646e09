/*
 * Reads, tags and selects a list's rows through the model the view shows, so behind a sorting
 * proxy every row index is the one on screen. A row's tag is the IdRole data of its first cell.
 * Without a model the readers answer 0, -1 or empty, and without a selection model the selection
 * calls do nothing.
 */
#include "ui/ListRows.h"
#include "ui/ItemRoles.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <QTreeWidgetItem>

void ListRows::setRowTag(QTreeWidgetItem* row, qint64 id)
{
    // Only column 0 carries the tag; every reader below looks for it there alone.
    row->setData(0, ItemRoles::IdRole, id);
}

qint64 ListRows::rowTag(const QAbstractItemView* list, int row)
{
    const QAbstractItemModel* model = list->model();
    // A row out of range gives an invalid index, whose data converts to 0 like an untagged row.
    return model ? model->index(row, 0).data(ItemRoles::IdRole).toLongLong() : 0;
}

int ListRows::findRowByTag(const QAbstractItemView* list, qint64 id)
{
    return findRowByTag(list->model(), id);
}

int ListRows::findRowByTag(const QAbstractItemModel* rows, qint64 id)
{
    for (int row = 0; rows && row < rows->rowCount(); ++row) {
        const QVariant tag = rows->index(row, 0).data(ItemRoles::IdRole);
        // The validity check keeps an untagged row from matching id 0, since its empty tag would
        // also convert to 0.
        if (tag.isValid() && tag.toLongLong() == id)
            return row;
    }
    return -1;
}

QStringList ListRows::rowTexts(const QAbstractItemView* list, int row)
{
    QStringList texts;
    const QAbstractItemModel* model = list->model();
    for (int column = 0; model && column < model->columnCount(); ++column)
        texts.append(model->index(row, column).data().toString());
    return texts;
}

QString ListRows::cellText(const QAbstractItemView* list, int row, int column)
{
    const QAbstractItemModel* model = list->model();
    return model ? model->index(row, column).data().toString() : QString();
}

int ListRows::rowCount(const QAbstractItemView* list)
{
    return list->model() ? list->model()->rowCount() : 0;
}

int ListRows::selectedRow(const QAbstractItemView* list)
{
    return selectedRow(list->selectionModel());
}

int ListRows::selectedRow(const QItemSelectionModel* selection)
{
    if (!selection)
        return -1;
    const QModelIndexList rows = selection->selectedRows();
    // selectedRows lists only rows whose every column is selected, so a selection of single cells
    // reads as -1.
    return rows.isEmpty() ? -1 : rows.first().row();
}

void ListRows::setSelectedRow(QAbstractItemView* list, int index)
{
    setSelectedRow(list->selectionModel(), index);
}

void ListRows::setSelectedRow(QItemSelectionModel* selection, int index)
{
    if (!selection || !selection->model())
        return;
    const QModelIndex row = selection->model()->index(index, 0);
    // An index out of range, -1 among them, gives an invalid index, so the selection is cleared
    // instead.
    if (!row.isValid()) {
        selection->clearSelection();
        return;
    }
    // Setting the current index with the selection moves the focus row too; ClearAndSelect with
    // Rows drops any earlier selection.
    selection->setCurrentIndex(row, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}
