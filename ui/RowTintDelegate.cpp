/*
 * Fills each row with an even index (0, 2, ...) with a fixed tint, then lets the base delegate
 * draw over it; every row is 20 pixels high.
 */
#include "ui/RowTintDelegate.h"

#include <QPainter>

void RowTintDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (index.row() % 2 == 0)
        painter->fillRect(option.rect, tint());
    PlainCellDelegate::paint(painter, option, index);
}

QSize RowTintDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    return {PlainCellDelegate::sizeHint(option, index).width(), 20};
}

QColor RowTintDelegate::tint()
{
    return {232, 235, 255};
}
