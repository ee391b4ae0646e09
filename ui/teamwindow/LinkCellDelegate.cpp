/*
 * Draws one chosen column of a list as a link, with underlined pure-blue text, while every other
 * column keeps the look PlainCellDelegate gives it.
 */
#include "ui/teamwindow/LinkCellDelegate.h"

LinkCellDelegate::LinkCellDelegate(int column, QObject* parent) : PlainCellDelegate(parent), m_column(column) {}

QColor LinkCellDelegate::linkColour()
{
    return {0, 0, 255};
}

void LinkCellDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    PlainCellDelegate::initStyleOption(option, index);
    if (index.column() != m_column)
        return;
    option->font.setUnderline(true);
    option->palette.setColor(QPalette::Text, linkColour());
    option->palette.setColor(QPalette::HighlightedText, linkColour());
}
