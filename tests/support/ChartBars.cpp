/*
 * Finds the win/loss chart's bars in a grab by exact colour, column by column, and maps them to
 * evenly spaced game slots. barsIn feeds barOf, while darkRuns and dark count pixels darker than
 * mid-grey for text and lines. pointAt hands a pointer move to the window that holds a widget. No
 * function keeps state between calls.
 */
#include "support/ChartBars.h"

#include <QImage>
#include <QTest>
#include <QWidget>
#include <QWindow>

namespace ChartBars {

void pointAt(QWidget* widget, QPoint at)
{
    QWidget* window = widget->window();
    // The position is mapped into the top-level window because QTest::mouseMove on a QWindow takes
    // window coordinates.
    QTest::mouseMove(window->windowHandle(), widget->mapTo(window, at));
}

QList<Bar> barsIn(const QImage& grab)
{
    QList<Bar> bars;
    int runColour = 0; // 1 green, -1 red, 0 none in the previous column
    for (int x = 0; x < grab.width(); ++x) {
        int colour = 0;
        int top = grab.height();
        int bottom = -1;
        for (int y = 0; y < grab.height(); ++y) {
            const QColor pixel = grab.pixelColor(x, y);
            // Only pixels exactly equal to kWin or kLoss count, so antialiased edges in other
            // shades stay outside a body.
            const int here = pixel == kWin ? 1 : pixel == kLoss ? -1 : 0;
            if (here == 0)
                continue;
            colour = here;
            top = qMin(top, y);
            bottom = qMax(bottom, y);
        }
        // A column of the previous column's colour widens the last bar, and a column without
        // coloured pixels ends the run. Green in columns 10 to 14 and then red in 15 gives two
        // bars, spanning 10..14 and 15..15.
        if (colour != 0 && colour == runColour) {
            Bar& bar = bars.last();
            bar.body = bar.body.united(QRect(x, top, 1, bottom - top + 1));
        } else if (colour != 0) {
            bars.append({QRect(x, top, 1, bottom - top + 1), colour > 0});
        }
        runColour = colour;
    }
    return bars;
}

QRect barOf(const QImage& grab, int plotWidth, int plotHeight, int count, int index)
{
    const double slot = double(plotWidth) / count;
    for (const Bar& bar : barsIn(grab)) {
        // With plotWidth 300 and count 3 the slot is 100, so a body spanning x 120..139 has centre
        // 130 and belongs to index 1.
        const double centre = bar.body.left() + bar.body.width() / 2.0;
        if (centre >= index * slot && centre < (index + 1) * slot)
            return bar.body;
    }
    // For index 1 with slot 100 and plotHeight 200, the fallback is the 1×1 rectangle at (150,
    // 100).
    return {int((index + 0.5) * slot), plotHeight / 2, 1, 1};
}

QList<QPair<int, int>> darkRuns(const QImage& grab, const QRect& band)
{
    QList<QPair<int, int>> runs;
    bool inRun = false;
    for (int x = band.left(); x <= band.right(); ++x) {
        // A column counts as dark when any pixel of it inside the band is dark.
        const bool any = dark(grab, QRect(x, band.top(), 1, band.height())) > 0;
        if (any && inRun)
            runs.last().second = x;
        else if (any)
            runs.append({x, x});
        inRun = any;
    }
    return runs;
}

int dark(const QImage& grab, const QRect& area)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += qGray(grab.pixel(x, y)) < 128 ? 1 : 0;
    return n;
}

} // namespace ChartBars
