#include "ui/teamwindow/WinLossChart.h"

#include "ui/BrowserLinks.h"

#include <QBarCategoryAxis>
#include <QCandlestickSeries>
#include <QCandlestickSet>
#include <QChart>
#include <QCursor>
#include <QGraphicsLayout>
#include <QGraphicsLineItem>
#include <QGraphicsRectItem>
#include <QGraphicsSimpleTextItem>
#include <QMouseEvent>
#include <QToolTip>
#include <QValueAxis>

#include <cmath>

namespace {

constexpr int kLabelBand = 20;
// A bar's body takes half of its slot, at most 40 and at least 2 pixels wide; the series is told the same.
constexpr qreal kBodyWidth = 0.5;
constexpr qreal kMaximumBody = 40.0;
constexpr qreal kMinimumBody = 2.0;
// Half the height of the mark a drawn game gets on the zero line; the mark is where it can be pointed at.
constexpr qreal kDrawBand = 2.0;
// The labels of a long season shrink to this pixel size before they take two rows; below it digits blur. Two lines
// of it fit into the label band.
constexpr int kSmallestLabel = 8;
// The least room between two labels, so neighbours never read as one number.
constexpr qreal kLabelGap = 3.0;

const QColor kWin(0x00, 0xFF, 0x00);
const QColor kLoss(0xFF, 0x00, 0x00);
const QColor kBackground(Qt::white);
const QColor kLines(Qt::black);
const QColor kText(Qt::black);
const QColor kDraw(Qt::black);

} // namespace

WinLossChart::WinLossChart(QWidget* parent) : QChartView(parent)
{
    setObjectName(QStringLiteral("cnvSpiele"));
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setRenderHint(QPainter::Antialiasing, false);
    // With its plot area fixed the chart leaves its own background out; the view paints it.
    setBackgroundBrush(kBackground);
    setMouseTracking(true);
    viewport()->setMouseTracking(true);

    QChart* chart = this->chart();
    chart->legend()->hide();
    chart->setBackgroundRoundness(0);
    chart->setDropShadowEnabled(false);
    chart->setBackgroundBrush(kBackground);
    chart->setBackgroundPen(Qt::NoPen);
    chart->setPlotAreaBackgroundVisible(false);
    chart->setMargins(QMargins());
    chart->layout()->setContentsMargins(0, 0, 0, 0);
    chart->setAnimationOptions(QChart::NoAnimation);

    m_series = new QCandlestickSeries(chart);
    m_series->setIncreasingColor(kWin);
    m_series->setDecreasingColor(kLoss);
    m_series->setPen(QPen(kLines, 1));
    m_series->setBodyWidth(kBodyWidth);
    m_series->setMaximumColumnWidth(kMaximumBody);
    m_series->setMinimumColumnWidth(kMinimumBody);
    m_series->setCapsVisible(false);
    // Without outlines a draw, a body of no height, leaves no mark on the zero line.
    m_series->setBodyOutlineVisible(false);
    chart->addSeries(m_series);

    m_axisX = new QBarCategoryAxis(chart);
    chart->addAxis(m_axisX, Qt::AlignBottom);
    m_series->attachAxis(m_axisX);
    // After the axis joined the chart: joining applies the chart's theme to it.
    m_axisX->setGridLineVisible(false);
    m_axisX->setLabelsVisible(false);
    m_axisX->setLineVisible(false);

    m_axisY = new QValueAxis(chart);
    chart->addAxis(m_axisY, Qt::AlignLeft);
    m_series->attachAxis(m_axisY);
    m_axisY->setRange(-1.0, 1.0);
    m_axisY->setVisible(false);

    m_axisLine = new QGraphicsLineItem(chart);
    m_axisLine->setPen(QPen(kLines, 1));
    m_axisLine->setZValue(5);

    connect(chart, &QChart::plotAreaChanged, this, [this] { placeLabels(); });
    chart->setPlotArea(plotAreaFor(size()));
}

void WinLossChart::setSpiele(const QList<SpielPtr>& games)
{
    m_games = games;
    rebuild();
}

int WinLossChart::resultOf(const SpielObj& game)
{
    if (game.SpielGewonnen == 1)
        return 1;
    if (game.SpielVerloren == 1)
        return -1;
    return 0;
}

QString WinLossChart::label(qint64 difference)
{
    return QString::number(difference);
}

QString WinLossChart::toolTipText(const SpielObj& game)
{
    if (game.Gegner.isEmpty())
        return {};
    return QStringLiteral("Gegner: ") + game.Gegner + u'\n' + game.HeimAus + u'\n' + QStringLiteral("Ergebnis: ") +
           game.Ergebnis + QStringLiteral(" (") + QString::number(game.DiffErgebnis) + u')';
}

QRectF WinLossChart::plotAreaFor(const QSizeF& size)
{
    return {0.0, 0.0, size.width(), qMax(0.0, size.height() - kLabelBand)};
}

QRectF WinLossChart::barRect(const QRectF& plotArea, int count, int index, int result)
{
    if (count < 1 || index < 0 || index >= count)
        return {};
    const qreal slot = plotArea.width() / count;
    const qreal centre = plotArea.left() + (index + 0.5) * slot;
    const qreal width = qBound(kMinimumBody, slot * kBodyWidth, kMaximumBody);
    const qreal zero = plotArea.top() + plotArea.height() / 2.0;
    if (result > 0)
        return {centre - width / 2.0, plotArea.top(), width, zero - plotArea.top()};
    if (result < 0)
        return {centre - width / 2.0, zero, width, plotArea.bottom() - zero};
    return {centre - width / 2.0, zero - kDrawBand, width, 2.0 * kDrawBand};
}

int WinLossChart::barAt(const QRectF& plotArea, const QList<int>& results, const QPointF& point)
{
    const int count = int(results.size());
    for (int index = 0; index < count; ++index) {
        if (barRect(plotArea, count, index, results[index]).contains(point))
            return index;
    }
    return -1;
}

QRectF WinLossChart::plotArea() const
{
    const QRectF area = chart()->plotArea();
    return area.isValid() ? area : plotAreaFor(size());
}

int WinLossChart::gameAt(const QPoint& point) const
{
    const QPointF inChart = chart()->mapFromScene(mapToScene(point));
    return barAt(plotArea(), m_results, inChart);
}

SpielObj WinLossChart::GetItem(int x, int y) const
{
    const int index = gameAt(QPoint(x, y));
    if (index < 0 || index >= m_games.size() || !m_games[index])
        return {};
    return *m_games[index];
}

QStringList WinLossChart::labels() const
{
    QStringList texts;
    for (const QGraphicsSimpleTextItem* item : m_labels)
        texts.append(item->text());
    return texts;
}

bool WinLossChart::labelShown(int index) const
{
    return index >= 0 && index < m_labels.size() && m_labels[index]->isVisible();
}

QRectF WinLossChart::labelRect(int index) const
{
    if (index < 0 || index >= m_labels.size())
        return {};
    const QGraphicsSimpleTextItem* item = m_labels[index];
    return item->mapRectToParent(item->boundingRect());
}

void WinLossChart::cnvSpiele_MouseMove(int x, int y)
{
    // The chart shows the tooltip: it is the item under the pointer that carries one.
    const QString text = toolTipText(GetItem(x, y));
    if (text == chart()->toolTip())
        return;
    chart()->setToolTip(text);
    // A tooltip already up follows the pointer to the next bar, or goes when the pointer leaves the bars.
    if (QToolTip::isVisible()) {
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(QCursor::pos(), text, viewport());
    }
}

bool WinLossChart::cnvSpiele_MouseDown(int x, int y)
{
    const SpielObj game = GetItem(x, y);
    if (gameAt(QPoint(x, y)) >= 0)
        BrowserLinks::openSpielbericht(m_team ? *m_team : MannschaftObj(), game.lkLiveticker);
    return false;
}

void WinLossChart::resizeEvent(QResizeEvent* event)
{
    QChartView::resizeEvent(event);
    // The plot area follows the size, and with it the bars, the labels and the hit test.
    chart()->setPlotArea(plotAreaFor(size()));
    placeLabels();
}

void WinLossChart::mouseMoveEvent(QMouseEvent* event)
{
    QChartView::mouseMoveEvent(event);
    const QPoint point = event->position().toPoint();
    cnvSpiele_MouseMove(point.x(), point.y());
}

void WinLossChart::mousePressEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    if (event->button() == Qt::LeftButton)
        cnvSpiele_MouseDown(point.x(), point.y());
    event->accept();
}

void WinLossChart::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
}

void WinLossChart::rebuild()
{
    m_series->clear();
    qDeleteAll(m_labels);
    m_labels.clear();
    m_results.clear();

    qDeleteAll(m_drawMarks);
    m_drawMarks.clear();

    QStringList categories;
    for (int index = 0; index < m_games.size(); ++index) {
        const SpielPtr& game = m_games[index];
        const int result = game ? resultOf(*game) : 0;
        m_results.append(result);
        // Open 0, close the result; high and low at the body's ends, so no wick shows.
        const qreal close = result;
        auto* set = new QCandlestickSet(0.0, qMax(0.0, close), qMin(0.0, close), close, index);
        m_series->append(set);
        // The axis needs distinct categories; the labels under the bars are the chart's own.
        categories.append(QString::number(index + 1));

        auto* text = new QGraphicsSimpleTextItem(label(game ? game->DiffErgebnis : 0), chart());
        text->setBrush(kText);
        text->setZValue(10);
        m_labels.append(text);

        // A draw has a body of no height: without a mark of its own its slot would look empty.
        QGraphicsRectItem* mark = nullptr;
        if (result == 0) {
            mark = new QGraphicsRectItem(chart());
            mark->setBrush(kDraw);
            mark->setPen(Qt::NoPen);
            mark->setZValue(6);
        }
        m_drawMarks.append(mark);
    }
    m_axisX->clear();
    m_axisX->append(categories);
    placeLabels();
    chart()->setToolTip(QString());
}

void WinLossChart::placeLabels()
{
    const QRectF area = plotArea();
    m_axisLine->setLine(area.left(), area.bottom(), area.right(), area.bottom());
    const int count = int(m_labels.size());
    if (count == 0)
        return;
    const qreal slot = area.width() / count;

    for (int index = 0; index < count; ++index) {
        if (QGraphicsRectItem* mark = m_drawMarks.value(index))
            mark->setRect(barRect(area, count, index, 0));
    }

    // A full season leaves a bar a few pixels: the labels first get smaller, down to a size still readable, and
    // when even that is too wide they alternate between two rows, so each has the room of two slots and every bar
    // keeps its label. Only a season too long even for that shows every n-th label; the tooltip names every game's
    // difference anyway.
    QFont font = this->font();
    const int largest = qMax(kSmallestLabel, QFontInfo(font).pixelSize());
    qreal widest = 0.0;
    for (int pixels = largest; pixels >= kSmallestLabel; --pixels) {
        font.setPixelSize(pixels);
        widest = 0.0;
        for (QGraphicsSimpleTextItem* text : m_labels) {
            text->setFont(font);
            widest = qMax(widest, text->boundingRect().width());
        }
        if (widest + kLabelGap <= slot)
            break;
    }
    const bool twoRows = widest + kLabelGap > slot;
    const int rows = twoRows ? 2 : 1;
    const int every = qMax(1, int(std::ceil((widest + kLabelGap) / qMax(1.0, rows * slot))));

    for (int index = 0; index < count; ++index) {
        QGraphicsSimpleTextItem* text = m_labels[index];
        const int shown = index / every; // the place of the label among those shown
        text->setVisible(index % every == 0);
        const QRectF bounds = text->boundingRect();
        const qreal centre = area.left() + (index + 0.5) * slot;
        qreal top = area.bottom() + (kLabelBand - bounds.height()) / 2.0;
        if (twoRows) {
            // Upper row just under the axis line, lower row at the band's bottom edge.
            top = shown % 2 == 0 ? area.bottom() + 1.0 : area.bottom() + kLabelBand - bounds.height();
        }
        text->setPos(centre - bounds.width() / 2.0, top);
    }
}
