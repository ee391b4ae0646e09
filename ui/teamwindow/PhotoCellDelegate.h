#pragma once

#include "ui/PlainCellDelegate.h"

// The "Info" cell of the player list: the photo the model gives under Qt::DecorationRole, fitted into 20 x 20 pixels
// and drawn stretched into the box at x 20 of the cell, then the cell's text over it as usual. The other cells, and
// a cell without a picture, are drawn as every list draws them. A new photo shows when the model reports the cell.
class PhotoCellDelegate : public PlainCellDelegate
{
    Q_OBJECT
public:
    using PlainCellDelegate::PlainCellDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The box of the photo inside a cell.
    static QRect photoBox(const QRect& cell);

protected:
    // The photo is no icon beside the text: it takes no room of its own in the cell.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};
