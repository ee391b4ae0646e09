// Draws the program's own pictures: the half court of the heat map, the close glyph, the photo placeholder and the
// logo. The results are committed under resources/pictures; this program is how they were made.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>

namespace {

// Half court, 20 m wide at 25 pixels a metre, goal line at the top: goal, 6 m and 9 m lines, 7 m mark.
QImage court()
{
    constexpr double m = 25.0;
    QImage image(500, 310, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(222, 184, 135));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const double centre = 250.0;
    const double postLeft = centre - 1.5 * m;
    const double postRight = centre + 1.5 * m;

    auto area = [&](double radius) {
        QPainterPath path;
        path.moveTo(postLeft - radius, 0);
        path.arcTo(QRectF(postLeft - radius, -radius, 2 * radius, 2 * radius), 180, 90);
        path.lineTo(postRight, radius);
        path.arcTo(QRectF(postRight - radius, -radius, 2 * radius, 2 * radius), 270, 90);
        return path;
    };
    // Goal area filled in the floor's darker tone, as courts paint it.
    QPainterPath six = area(6 * m);
    QPainterPath filled = six;
    filled.closeSubpath();
    p.fillPath(filled, QColor(100, 149, 237, 120));
    p.setPen(QPen(Qt::white, 3));
    p.drawPath(six);
    QPen dashed(Qt::white, 3, Qt::DashLine);
    dashed.setDashPattern({4, 3});
    p.setPen(dashed);
    p.drawPath(area(9 * m));
    p.setPen(QPen(Qt::white, 3));
    p.drawLine(QPointF(centre - 0.5 * m, 7 * m), QPointF(centre + 0.5 * m, 7 * m));
    p.drawLine(QPointF(centre - 0.075 * m, 4 * m), QPointF(centre + 0.075 * m, 4 * m));
    // The goal and the side lines.
    p.setPen(QPen(Qt::white, 4));
    p.drawLine(QPointF(0, 1), QPointF(500, 1));
    p.drawRect(QRectF(0, 0, 499, 309));
    p.setPen(QPen(QColor(200, 30, 30), 6));
    p.drawLine(QPointF(postLeft, 2), QPointF(postRight, 2));
    return image;
}

QImage closeGlyph()
{
    QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(120, 120, 120));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRectF(0.5, 0.5, 15, 15));
    p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(5, 5), QPointF(11, 11));
    p.drawLine(QPointF(11, 5), QPointF(5, 11));
    return image;
}

QImage placeholder()
{
    QImage image(80, 100, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(235, 235, 235));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(175, 175, 175));
    p.drawEllipse(QRectF(24, 18, 32, 34));
    QPainterPath body;
    body.moveTo(8, 100);
    body.cubicTo(8, 62, 72, 62, 72, 100);
    p.drawPath(body);
    p.setPen(QPen(QColor(200, 200, 200), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(0.5, 0.5, 79, 99));
    return image;
}

// Drawn on a 100 x 100 grid and scaled, so the icons of the desktop's theme are sharp at every size.
QImage logo(int size = 100)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 100.0, size / 100.0);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 84, 147));
    p.drawRoundedRect(QRectF(2, 2, 96, 96), 18, 18);
    // A ball in front of a magnifier: looking closely at a team.
    p.setBrush(QColor(255, 204, 0));
    p.drawEllipse(QRectF(18, 18, 48, 48));
    p.setPen(QPen(QColor(0, 84, 147), 3));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(18, 18, 48, 48).adjusted(8, -10, -8, 10), 0, 16 * 360);
    p.drawLine(QPointF(18, 42), QPointF(66, 42));
    p.setPen(QPen(Qt::white, 8, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(62, 62), QPointF(82, 82));
    return image;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER [ICON_FOLDER]\n", argv[0]);
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    bool ok = court().save(out.filePath(QStringLiteral("torraum_simple.png"))) &&
              closeGlyph().save(out.filePath(QStringLiteral("Close_16x16.png"))) &&
              placeholder().save(out.filePath(QStringLiteral("nopic80x100.png"))) &&
              logo().save(out.filePath(QStringLiteral("QXALogo.png")));
    // The logo at the sizes of the desktop's icon theme, installed with the program.
    if (argc > 2) {
        const QDir icons(QString::fromLocal8Bit(argv[2]));
        for (int size : {16, 32, 48, 64, 128, 256})
            ok = ok && logo(size).save(icons.filePath(QString::number(size) + QStringLiteral(".png")));
    }
    return ok ? 0 : 1;
}
