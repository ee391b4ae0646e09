#pragma once

#include <QStyledItemDelegate>

// The cells of the program's lists as the toolkit paints them, but without the focus box on the current cell: a
// list that has the keyboard would show it on a cell nobody chose ("Heim" of the statistics, the clicked cell of the
// team list), and it reads as a selection. The keys still move the current cell; every list delegate builds on this.
class PlainCellDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};
