#include "core/Globals.h"
#include "support/RecordingDialogs.h"
#include "ui/teamwindow/WinLossChart.h"

#include <QApplication>
#include <QChart>
#include <QHelpEvent>
#include <QToolTip>
#include <QtTest>

class TestWinLossChart : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void grabLook();
};

namespace {
SpielPtr game(const QString& gegner, const QString& heimAus, const QString& ergebnis, qint64 diff, const QString& key)
{
    auto g = std::make_shared<SpielObj>();
    g->Gegner = gegner;
    g->HeimAus = heimAus;
    g->Ergebnis = ergebnis;
    g->DiffErgebnis = diff;
    g->lkLiveticker = key;
    g->SpielGewonnen = diff > 0;
    g->SpielVerloren = diff < 0;
    g->SpielUnentschieden = diff == 0;
    return g;
}
}

void TestWinLossChart::grabLook()
{
    WinLossChart chart;
    chart.resize(359, 129);
    chart.setSpiele({game("A", "Heimspiel", "30:25", 5, "1"), game("B", "Auswärts", "28:25", -3, "2"),
                     game("C", "Heimspiel", "20:20", 0, "3"), game("D", "Heimspiel", "30:25", 5, "4")});
    chart.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chart));
    QApplication::processEvents();
    QTest::qWait(100);
    QImage img = chart.grab().toImage();
    img.save("/tmp/chartgrab/chart.png");
    qDebug() << chart.plotArea() << chart.labels();
    for (int i = 0; i < 4; ++i) qDebug() << WinLossChart::barRect(chart.plotArea(), 4, i, WinLossChart::resultOf(*chart.spiele()[i]));
    for (int y = 0; y < 129; ++y) if (img.pixel(5, y) != 0xffffffff) qDebug() << "x5" << y << Qt::hex << img.pixel(5,y);
    for (auto* a : chart.chart()->axes()) qDebug() << a->orientation() << a->isVisible() << a->isLineVisible() << a->linePen() << a->alignment();
    qDebug() << chart.chart()->geometry() << chart.sceneRect() << chart.chart()->plotArea();
    for (int y = 100; y < 129; ++y) { QString s; QRgb last = 0; for (int x = 0; x < img.width(); ++x) { QRgb p = img.pixel(x, y); if (p != last) { s += QString("%1:%2 ").arg(x).arg(p, 0, 16); last = p; } } qDebug() << y << s.left(120); }
    // scan row at y=20 for colours
    for (int y : {20, 80}) {
        QString s;
        QRgb last = 0; 
        for (int x = 0; x < img.width(); ++x) { QRgb p = img.pixel(x, y); if (p != last) { s += QString("%1:%2 ").arg(x).arg(p, 0, 16); last = p; } }
        qDebug() << y << s;
    }
}

QTEST_MAIN(TestWinLossChart)
#include "tst_winlosschart.moc"
