/*
 * Removes only the focus-state flag from each cell's otherwise standard style option.
 */
#include "ui/PlainCellDelegate.h"

void PlainCellDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    option->state &= ~QStyle::State_HasFocus;
}
