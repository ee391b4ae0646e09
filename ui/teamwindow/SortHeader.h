#pragma once

#include <QHeaderView>

// The heading row of the team window's lists: the sort indicator is a small triangle above the middle of the
// heading, as the desktop's file lists draw it, instead of taking width beside the text. At the design widths
// ("Feldtore" in 60 pixels, "Spiele" in 50) a heading then stays whole whichever column is sorted.
class SortHeader : public QHeaderView
{
    Q_OBJECT
public:
    explicit SortHeader(QWidget* parent = nullptr);

    // A heading row that sorts (its sections are clickable) is a few pixels higher, so the indicator has a strip of
    // its own above the text.
    QSize sizeHint() const override;

protected:
    void initStyleOptionForIndex(QStyleOptionHeader* option, int logicalIndex) const override;
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
};
