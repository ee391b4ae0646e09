#pragma once

#include "ui/PlainCellDelegate.h"

// A column drawn as a link: pure blue, underlined. The click is the list's business.
class LinkCellDelegate : public PlainCellDelegate
{
    Q_OBJECT
public:
    explicit LinkCellDelegate(int column, QObject* parent = nullptr);

    static QColor linkColour();

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    int m_column;
};
