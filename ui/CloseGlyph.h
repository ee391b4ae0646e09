#pragma once

#include <QWidget>

// The close glyph in the top-right corner of the sheets and the guide: a 32 x 32 canvas that draws the picture
// Close_16x16 at (8, 8) and closes its window on any mouse press. The window keeps its own close box as well.
class CloseGlyph : public QWidget
{
    Q_OBJECT
public:
    // Placed at (left, 0) of `parent`; a press closes `window`.
    CloseGlyph(QWidget* window, QWidget* parent, int left);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QWidget* m_window;
};
