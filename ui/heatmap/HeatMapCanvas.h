#pragma once

#include <QWidget>

#include <functional>

class QPainter;

// A canvas whose paint and mouse-down events go to its window's handlers, as the heat map's court does. The
// background is not filled by the canvas; its paint handler draws all of it.
class HeatMapCanvas : public QWidget
{
    Q_OBJECT
public:
    using Paint = std::function<void(QPainter&)>;
    // Canvas coordinates of the press; the answer says whether the canvas wants the rest of the drag.
    using MouseDown = std::function<bool(int x, int y)>;

    HeatMapCanvas(const QString& name, QWidget* parent);
    void setPaint(Paint paint) { m_paint = std::move(paint); }
    void setMouseDown(MouseDown mouseDown) { m_mouseDown = std::move(mouseDown); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    Paint m_paint;
    MouseDown m_mouseDown;
};
