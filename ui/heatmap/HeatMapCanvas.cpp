/*
 * Paint and mouse-press events go to handlers set by the owning window; without a paint handler
 * nothing is drawn, and without a press handler the press goes on to QWidget.
 */
#include "ui/heatmap/HeatMapCanvas.h"

#include <QMouseEvent>
#include <QPainter>

HeatMapCanvas::HeatMapCanvas(const QString& name, QWidget* parent) : QWidget(parent)
{
    setObjectName(name);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TranslucentBackground);
}

void HeatMapCanvas::paintEvent(QPaintEvent*)
{
    if (!m_paint)
        return;
    QPainter painter(this);
    m_paint(painter);
}

void HeatMapCanvas::mousePressEvent(QMouseEvent* event)
{
    // A missing press handler leaves the event to QWidget's default handling.
    if (!m_mouseDown) {
        QWidget::mousePressEvent(event);
        return;
    }
    const QPoint at = event->position().toPoint();
    m_mouseDown(at.x(), at.y());
    event->accept();
}
