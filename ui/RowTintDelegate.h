#pragma once

#include "ui/PlainCellDelegate.h"

// Rows of 20 pixels, every even row (the first, third, ...) tinted light blue under its text and selection, whatever
// the row holds after a sort. The team list and the club chooser paint their rows this way.
class RowTintDelegate : public PlainCellDelegate
{
public:
    using PlainCellDelegate::PlainCellDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    static QColor tint();
};
