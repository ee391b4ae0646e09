/*
 * Paints a cell that has a photo under Qt::DecorationRole in three layers. First the style draws
 * the item's background and selection with the text removed, then the photo goes in scaled to 20 x
 * 20 in photoBox, and last the text is drawn in the style's text rect. Cells without a photo fall
 * through to PlainCellDelegate::paint.
 */
#include "ui/teamwindow/PhotoCellDelegate.h"

#include "core/MyFunctions.h"

#include <QApplication>
#include <QPainter>

QRect PhotoCellDelegate::photoBox(const QRect& cell)
{
    // A box 20 pixels in from the cell's left edge, starting at its top, always 20 x 20 whatever
    // the row height.
    return {cell.left() + 20, cell.top(), 20, 20};
}

void PhotoCellDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    PlainCellDelegate::initStyleOption(option, index);
    option->features &= ~QStyleOptionViewItem::HasDecoration;
    option->icon = QIcon();
    option->decorationSize = QSize();
}

void PhotoCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QImage photo = index.data(Qt::DecorationRole).value<QImage>();
    if (photo.isNull()) {
        PlainCellDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem cell(option);
    initStyleOption(&cell, index);
    const QWidget* widget = cell.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();

    // Background and selection first, the photo over them, the text last.
    const QString text = cell.text;
    cell.text.clear();
    style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, widget);

    const QImage picture = MyFunctions::ImgScale(photo, 20, 20);
    if (!picture.isNull())
        painter->drawImage(photoBox(cell.rect), picture);

    if (text.isEmpty())
        return;
    cell.text = text;
    const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &cell, widget);
    // Selected cells take the highlighted text colour, so the text reads against the selection.
    const bool selected = cell.state & QStyle::State_Selected;
    painter->setFont(cell.font);
    style->drawItemText(painter, textRect, int(cell.displayAlignment), cell.palette, cell.state & QStyle::State_Enabled,
                        text, selected ? QPalette::HighlightedText : QPalette::Text);
}
