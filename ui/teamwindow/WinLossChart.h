#pragma once

#include "core/MannschaftObj.h"
#include "core/SpielObj.h"

#include <QChartView>
#include <QList>
#include <QStringList>

class QBarCategoryAxis;
class QCandlestickSeries;
class QGraphicsLineItem;
class QGraphicsRectItem;
class QGraphicsSimpleTextItem;
class QValueAxis;

// The season at a glance: one candlestick bar per game in game order, a green bar up for a win, a red bar down for a
// loss, a short black mark on the zero line for a draw, each labelled with its goal difference; no y axis. The plot
// area runs from the top-left corner to 20 pixels above the bottom edge, with the zero line in its middle; the band
// below holds the labels, on two alternating rows when one row has no room for all of them.
// Resting the pointer on a bar shows the game as the chart's tooltip; a click opens its match report.
//
// The labels are drawn by the chart itself rather than by its category axis: an axis keeps each label text once,
// so two games with the same difference would lose a label. The axis line is the chart's own as well: the category
// axis leaves it out when its categories arrive before the first layout.
class WinLossChart : public QChartView
{
    Q_OBJECT
public:
    explicit WinLossChart(QWidget* parent = nullptr);

    // The team whose games the chart shows: a click opens the match report on its portal. Without a team a click
    // finds no portal.
    void setTeam(MannschaftPtr team) { m_team = std::move(team); }
    const MannschaftPtr& team() const { return m_team; }

    // The games of the run, in game order; the chart is rebuilt from them.
    void setSpiele(const QList<SpielPtr>& games);
    const QList<SpielPtr>& spiele() const { return m_games; }

    // 1 for a won game, -1 for a lost one, 0 for a draw.
    static int resultOf(const SpielObj& game);
    // The goal difference as the label under its bar: 5, 0, -3.
    static QString label(qint64 difference);
    // The tooltip of a game: opponent, home or away, score with the difference; empty for a game without opponent.
    static QString toolTipText(const SpielObj& game);

    // The plot area of a chart of `size`.
    static QRectF plotAreaFor(const QSizeF& size);
    // The body of bar `index` of `count` bars in `plotArea`; a draw gets a thin band on the zero line, drawn as its
    // mark, so its game can be seen and pointed at as well.
    static QRectF barRect(const QRectF& plotArea, int count, int index, int result);
    // The index of the bar under `point` (chart coordinates), -1 for none.
    static int barAt(const QRectF& plotArea, const QList<int>& results, const QPointF& point);

    // The chart's plot area as it is drawn now.
    QRectF plotArea() const;
    // The game index under `point` of the view, -1 for none.
    int gameAt(const QPoint& point) const;
    // The game under the point of the view; an empty game when no bar is there.
    SpielObj GetItem(int x, int y) const;
    // Every game's label text, shown or not.
    QStringList labels() const;
    // False for a label left out because its neighbours need the room.
    bool labelShown(int index) const;
    // Where label `index` stands (chart coordinates).
    QRectF labelRect(int index) const;

    // Pointer events, in view coordinates.
    void cnvSpiele_MouseMove(int x, int y);
    bool cnvSpiele_MouseDown(int x, int y);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void rebuild();
    void placeLabels();

    MannschaftPtr m_team;
    QList<SpielPtr> m_games;
    QList<int> m_results;
    QCandlestickSeries* m_series = nullptr;
    QBarCategoryAxis* m_axisX = nullptr;
    QValueAxis* m_axisY = nullptr;
    QGraphicsLineItem* m_axisLine = nullptr;
    QList<QGraphicsSimpleTextItem*> m_labels;
    QList<QGraphicsRectItem*> m_drawMarks; // per game; none for a game that is no draw
};
