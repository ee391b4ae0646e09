#pragma once

#include <QImage>
#include <QRect>
#include <QWidget>

// One screenshot canvas of the user guide. The members of the set carry their index, which names the picture they
// draw: 0 StartOverview, 1 AnalyseOverview, 2 AnalyseSpielerInfos, 3 AnalyseHeatMap, 4 AnalyseTextanalyse; any other
// index draws the photo placeholder.
class cnvBedienung : public QWidget
{
    Q_OBJECT
public:
    explicit cnvBedienung(int index, QWidget* parent = nullptr);
    int index() const { return m_index; }

    // The picture a member of `index` shows: the screenshot fitted into 450 x 350 without enlarging, or the
    // placeholder at its own size. A picture that cannot be loaded comes back null.
    static QImage picture(int index);
    // Where `picture` stands in a canvas of `canvas`: centred where the canvas is larger, at the top or left edge
    // where it is not, at the picture's own size. Null for a null picture, which is not drawn.
    static QRect placement(const QImage& picture, const QSize& canvas);

protected:
    void paintEvent(QPaintEvent* event) override;
    // The picture this member draws now; a separate step so that a test can hand it a missing one.
    virtual QImage shownPicture() const;

private:
    int m_index;
};
