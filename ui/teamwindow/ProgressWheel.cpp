/*
 * Draws a busy wheel whose brightest spoke advances on a timer that runs only while the widget is
 * shown, so a hidden wheel takes no ticks.
 */
#include "ui/teamwindow/ProgressWheel.h"

#include <QPainter>
#include <QTimer>

namespace {
constexpr int kSpokes = 12;
// One turn a second, the pace of the desktop's own busy wheels.
constexpr int kTickMs = 1000 / kSpokes;
} // namespace

ProgressWheel::ProgressWheel(QWidget* parent) : QWidget(parent), m_timer(new QTimer(this))
{
    setObjectName(QStringLiteral("pgwheel"));
    setAttribute(Qt::WA_TranslucentBackground);
    // kTickMs is 83 ms by integer division, so twelve steps take 996 ms.
    m_timer->setInterval(kTickMs);
    connect(m_timer, &QTimer::timeout, this, [this] {
        m_step = (m_step + 1) % kSpokes;
        update();
    });
}

void ProgressWheel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal side = qMin(width(), height());
    painter.translate(width() / 2.0, height() / 2.0);
    // For the 16 x 16 size hint: outer 7, inner 3.15, pen 1.6 pixels.
    const qreal outer = side / 2.0 - 1.0;
    const qreal inner = outer * 0.45;
    QColor colour = palette().color(QPalette::WindowText);
    for (int spoke = 0; spoke < kSpokes; ++spoke) {
        // The spoke of the current step is darkest; the ones behind it fade like a trail.
        const int behind = (m_step - spoke + kSpokes) % kSpokes;
        // behind runs from 0 to 11, so alpha falls from 1.0 at the current spoke to 0.2 at the
        // spoke eleven steps back; with step 3, spoke 2 is 1 behind.
        colour.setAlphaF(1.0 - 0.8 * behind / (kSpokes - 1));
        painter.setPen(QPen(colour, qMax(1.5, side / 10.0), Qt::SolidLine, Qt::RoundCap));
        painter.save();
        painter.rotate(spoke * 360.0 / kSpokes);
        painter.drawLine(QPointF(0.0, -inner), QPointF(0.0, -outer));
        painter.restore();
    }
}

void ProgressWheel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_timer->start();
}

void ProgressWheel::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_timer->stop();
}
