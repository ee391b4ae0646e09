/*
 * Draws one user-guide screenshot per canvas. picture() maps the canvas index to a loaded picture
 * scaled into 450 x 350, and placement() centres it in the widget. On every paint, paintEvent asks
 * the virtual shownPicture() for the image and draws it at the placed corner, skipping a null one.
 */
#include "ui/guide/cnvBedienung.h"

#include "core/MyFunctions.h"
#include "core/Pictures.h"

#include <QPainter>

cnvBedienung::cnvBedienung(int index, QWidget* parent) : QWidget(parent), m_index(index)
{
    setObjectName(QStringLiteral("cnvBedienung%1").arg(index));
    setFocusPolicy(Qt::NoFocus);
    // The canvas paints no background of its own, so the page behind it shows wherever the picture
    // does not cover it.
    setAttribute(Qt::WA_TranslucentBackground);
}

QImage cnvBedienung::picture(int index)
{
    QImage screenshot;
    switch (index) {
    case 0:
        screenshot = Pictures::StartOverview();
        break;
    case 1:
        screenshot = Pictures::AnalyseOverview();
        break;
    case 2:
        screenshot = Pictures::AnalyseSpielerInfos();
        break;
    case 3:
        screenshot = Pictures::AnalyseHeatMap();
        break;
    case 4:
        screenshot = Pictures::AnalyseTextanalyse();
        break;
    default:
        return Pictures::nopic80x100();
    }
    // Scaled again at every paint; only the loaded pictures are kept.
    return MyFunctions::ImgScale(screenshot, 450, 350);
}

QRect cnvBedienung::placement(const QImage& picture, const QSize& canvas)
{
    if (picture.isNull())
        return {};
    // Halved in whole pixels, the remainder dropped.
    const int left = canvas.width() > picture.width() ? (canvas.width() - picture.width()) / 2 : 0;
    const int top = canvas.height() > picture.height() ? (canvas.height() - picture.height()) / 2 : 0;
    // A 300 x 200 picture on a 450 x 350 canvas stands at (75, 75). On a canvas only 150 high, its
    // top is 0 and it runs past the bottom edge.
    return {QPoint(left, top), picture.size()};
}

QImage cnvBedienung::shownPicture() const
{
    return picture(m_index);
}

void cnvBedienung::paintEvent(QPaintEvent*)
{
    // A screenshot missing from the resources leaves the canvas empty rather than failing the page.
    const QImage shown = shownPicture();
    const QRect target = placement(shown, size());
    // Only a null picture gives a null rectangle here, since any loaded picture has a non-zero
    // size.
    if (target.isNull())
        return;
    QPainter painter(this);
    painter.drawImage(target.topLeft(), shown);
}
