/*
 * A small transparent widget that paints the close picture and closes its window on any press. It
 * takes no focus, so tabbing never stops on it.
 */
#include "ui/CloseGlyph.h"

#include "core/Pictures.h"

#include <QMouseEvent>
#include <QPainter>

CloseGlyph::CloseGlyph(QWidget* window, QWidget* parent, int left) : QWidget(parent), m_window(window)
{
    setObjectName(QStringLiteral("Canvas2"));
    setGeometry(left, 0, 32, 32);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TranslucentBackground);
}

void CloseGlyph::paintEvent(QPaintEvent*)
{
    const QImage glyph = Pictures::Close_16x16();
    // Without the picture nothing is drawn, but a press still closes the window.
    if (glyph.isNull())
        return;
    QPainter painter(this);
    painter.drawImage(QPoint(8, 8), glyph);
}

void CloseGlyph::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    // A window that deletes itself on close does so later, outside this event.
    m_window->close();
}
