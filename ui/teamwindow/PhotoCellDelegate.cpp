#include "ui/teamwindow/PhotoCellDelegate.h"

#include "core/MyFunctions.h"
#include "core/Pictures.h"
#include "ui/ItemRoles.h"

#include <QApplication>
#include <QPainter>

PhotoCellDelegate::PhotoCellDelegate(int column, PhotoLookup lookup, QObject* parent)
    : PlainCellDelegate(parent), m_column(column), m_lookup(std::move(lookup))
{
}

QRect PhotoCellDelegate::photoBox(const QRect& cell)
{
    return {cell.left() + 20, cell.top(), 20, 20};
}

void PhotoCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (index.column() != m_column || !m_lookup) {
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

    const qint64 id = index.siblingAtColumn(0).data(ItemRoles::IdRole).toLongLong();
    const QRect box = photoBox(cell.rect);
    for (const QImage& photo : m_lookup(id)) {
        const QImage picture = MyFunctions::ImgScale(photo.isNull() ? Pictures::nopic80x100() : photo, 20, 20);
        if (!picture.isNull())
            painter->drawImage(box, picture);
    }

    if (text.isEmpty())
        return;
    cell.text = text;
    const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &cell, widget);
    const bool selected = cell.state & QStyle::State_Selected;
    painter->setFont(cell.font);
    style->drawItemText(painter, textRect, int(cell.displayAlignment), cell.palette, cell.state & QStyle::State_Enabled,
                        text, selected ? QPalette::HighlightedText : QPalette::Text);
}
