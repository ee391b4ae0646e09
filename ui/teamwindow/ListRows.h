#pragma once

#include <QtGlobal>

class QTreeWidget;
class QTreeWidgetItem;

// Rows of the team window's lists by tag and by index. A player row carries the player's tSpieler id as its tag;
// a window that writes back into a row finds it by that tag, since a heading sort moves the rows.
class ListRows
{
public:
    static void setRowTag(QTreeWidgetItem* row, qint64 id);
    static qint64 rowTag(const QTreeWidgetItem* row);
    // The first row tagged `id`, or nullptr.
    static QTreeWidgetItem* findRowByTag(const QTreeWidget* list, qint64 id);

    // The index of the selected row, -1 for none.
    static int selectedRow(const QTreeWidget* list);
    // Selects row `index`; -1 (or any index without a row) clears the selection.
    static void setSelectedRow(QTreeWidget* list, int index);
};
