#pragma once

#include <QColor>
#include <QList>
#include <QRect>

class QImage;
class QWidget;
class WinLossChart;

// The win/loss chart as a user sees it: bars and labels found in a grab of the chart's pixels, not taken from the
// chart's own geometry, so a test that points at a bar fails when the bar is drawn elsewhere.
namespace ChartBars {

inline const QColor kWin{0, 255, 0};
inline const QColor kLoss{255, 0, 0};

struct Bar
{
    QRect body; // the coloured pixels
    bool win = false;
};

// The pointer moved onto `at` in `widget` (the chart's viewport), handed to the window as the window system hands
// it over. Not by moving the screen's pointer: on a display that arrives later, and where the window manager put the
// window, which the program may not know yet.
void pointAt(QWidget* widget, QPoint at);

// Every green or red body of the grab, left to right.
QList<Bar> barsIn(const QImage& grab);
// The body drawn in slot `index` of `count` evenly spaced slots over `plotWidth`; for a game without a body (a draw)
// a 1-pixel rectangle on the zero line in the middle of its slot.
QRect barOf(const QImage& grab, int plotWidth, int plotHeight, int count, int index);
// The columns of `band` holding dark pixels, as runs [first, last] of neighbouring columns.
QList<QPair<int, int>> darkRuns(const QImage& grab, const QRect& band);
// How many dark pixels (text, lines) lie in `area`.
int dark(const QImage& grab, const QRect& area);

} // namespace ChartBars
