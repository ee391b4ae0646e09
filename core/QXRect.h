#pragma once

#include <QRect>
#include <QString>

// The clickable square of a heat-map circle, with the position it stands for and the goal figure drawn in it.
class QXRect : public QRect
{
public:
    QXRect(int left, int top, int width, int height) : QRect(left, top, width, height) {}

    QString Position;
    qint64 Tore = 0;
};
