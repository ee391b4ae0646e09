#include "ui/teamwindow/SortHeader.h"

#include <QPainter>
#include <QStyleOptionHeader>

namespace {
constexpr qreal kArrowWidth = 7.0;
constexpr qreal kArrowHeight = 4.0;
constexpr int kIndicatorStrip = 4;
} // namespace

SortHeader::SortHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent)
{
    // What a tree view gives the heading row it makes itself.
    setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

QSize SortHeader::sizeHint() const
{
    QSize size = QHeaderView::sizeHint();
    if (sectionsClickable())
        size.rheight() += kIndicatorStrip;
    return size;
}

void SortHeader::initStyleOptionForIndex(QStyleOptionHeader* option, int logicalIndex) const
{
    QHeaderView::initStyleOptionForIndex(option, logicalIndex);
    // The style would take the indicator's width from the text; it is drawn above the text instead.
    option->sortIndicator = QStyleOptionHeader::None;
}

void SortHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    QHeaderView::paintSection(painter, rect, logicalIndex);
    if (!isSortIndicatorShown() || sortIndicatorSection() != logicalIndex || !rect.isValid())
        return;
    const QRectF r(rect.center().x() - kArrowWidth / 2.0 + 0.5, rect.top() + 1.0, kArrowWidth, kArrowHeight);
    QPolygonF triangle;
    if (sortIndicatorOrder() == Qt::AscendingOrder)
        triangle << r.bottomLeft() << r.bottomRight() << QPointF(r.center().x(), r.top());
    else
        triangle << r.topLeft() << r.topRight() << QPointF(r.center().x(), r.bottom());
    painter->save();
    // The style leaves the painter clipped to what it had before, which may be nothing at all.
    painter->setClipRect(rect);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(palette().color(QPalette::ButtonText));
    painter->drawPolygon(triangle);
    painter->restore();
}
