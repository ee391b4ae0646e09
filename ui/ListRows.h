#pragma once

#include "ui/ItemRoles.h"

#include <QStringList>
#include <QtGlobal>

class QAbstractItemModel;
class QAbstractItemView;
class QItemSelectionModel;
class QTreeWidgetItem;

// Rows of a list by tag and by index, in the order the list shows them. A player row carries the player's tSpieler
// id as its tag (ItemRoles::IdRole of its first cell); a window that writes back into a row finds it by that tag, since
// a heading sort moves the rows.
class ListRows
{
public:
    static void setRowTag(QTreeWidgetItem* row, qint64 id);

    // The tag of row `row` as shown, 0 for none.
    static qint64 rowTag(const QAbstractItemView* list, int row);
    // The first row shown tagged `id`, or -1.
    static int findRowByTag(const QAbstractItemView* list, qint64 id);
    // The first row of `rows` tagged `id`, or -1 (none for no model).
    static int findRowByTag(const QAbstractItemModel* rows, qint64 id);
    // The texts of row `row` as shown, every column.
    static QStringList rowTexts(const QAbstractItemView* list, int row);
    // The text of one cell as shown.
    static QString cellText(const QAbstractItemView* list, int row, int column);
    static int rowCount(const QAbstractItemView* list);

    // The index of the selected row, -1 for none.
    static int selectedRow(const QAbstractItemView* list);
    // The same for a selection shared between views (none selected for no selection).
    static int selectedRow(const QItemSelectionModel* selection);
    // Selects row `index`; -1 (or any index without a row) clears the selection.
    static void setSelectedRow(QAbstractItemView* list, int index);
    // The same for a selection shared between views.
    static void setSelectedRow(QItemSelectionModel* selection, int index);
};
