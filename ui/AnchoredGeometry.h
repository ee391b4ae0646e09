#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>

class QWidget;

// Fixed design positions that keep their distance to chosen edges of their container when it is resized: a control
// locked to two opposite edges stretches, one locked to the right or bottom edge only moves with it.
class AnchoredGeometry : public QObject
{
    Q_OBJECT
public:
    enum Edge
    {
        Left = 1,
        Top = 2,
        Right = 4,
        Bottom = 8
    };

    // `designSize` is the container's size the design positions refer to.
    AnchoredGeometry(QWidget* container, const QSize& designSize);

    void add(QWidget* widget, const QRect& design, int edges);
    // Places every control for the container's current size.
    void apply();

    static QRect place(const QRect& design, int edges, const QSize& designSize, const QSize& size);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Entry
    {
        QPointer<QWidget> widget;
        QRect design;
        int edges = 0;
    };

    QWidget* m_container;
    QSize m_designSize;
    QList<Entry> m_entries;
};
