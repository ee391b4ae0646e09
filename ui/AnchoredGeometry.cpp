/*
 * Keeps registered widgets at their design rectangles, shifted or stretched by how much the
 * container differs from the design size. The constructor installs an event filter on the
 * container. `add` places a widget at once, and every later container resize runs `apply`, which
 * re-places each entry whose widget still exists.
 */
#include "ui/AnchoredGeometry.h"

#include <QEvent>
#include <QWidget>

AnchoredGeometry::AnchoredGeometry(QWidget* container, const QSize& designSize)
    : QObject(container), m_container(container), m_designSize(designSize)
{
    container->installEventFilter(this);
}

void AnchoredGeometry::add(QWidget* widget, const QRect& design, int edges)
{
    m_entries.append({widget, design, edges});
    widget->setGeometry(place(design, edges, m_designSize, m_container->size()));
}

void AnchoredGeometry::apply()
{
    for (const Entry& entry : std::as_const(m_entries)) {
        // The `QPointer` turns null once its widget is deleted, so deleted widgets are skipped.
        if (entry.widget)
            entry.widget->setGeometry(place(entry.design, entry.edges, m_designSize, m_container->size()));
    }
}

// Only the size difference counts. With a design width of 400 and a container width of 500, dx is
// 100: a Left|Right rect 80 wide becomes 180 wide, and a Right-only rect moves from x 10 to 110.
// Left or Top alone keeps the design rect.
QRect AnchoredGeometry::place(const QRect& design, int edges, const QSize& designSize, const QSize& size)
{
    const int dx = size.width() - designSize.width();
    const int dy = size.height() - designSize.height();
    QRect rect = design;
    if ((edges & Left) && (edges & Right))
        rect.setWidth(design.width() + dx);
    else if (edges & Right)
        rect.moveLeft(design.left() + dx);
    if ((edges & Top) && (edges & Bottom))
        rect.setHeight(design.height() + dy);
    else if (edges & Bottom)
        rect.moveTop(design.top() + dy);
    return rect;
}

bool AnchoredGeometry::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_container && event->type() == QEvent::Resize)
        apply();
    return QObject::eventFilter(watched, event);
}
