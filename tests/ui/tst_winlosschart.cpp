#include "support/ChartBars.h"
#include "support/RecordingDialogs.h"
#include "support/Screenshot.h"
#include "support/TempDataHome.h"
#include "ui/teamwindow/WinLossChart.h"

#include <QApplication>
#include <QChart>
#include <QHelpEvent>
#include <QScreen>
#include <QToolTip>
#include <QtTest>

Q_DECLARE_METATYPE(SpielPtr)

class TestWinLossChart : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void barsFromGrab();
    void repeatedDifferencesKeepTheirLabels();
    void fullSeasonKeepsEveryLabel_data();
    void fullSeasonKeepsEveryLabel();
    void drawHasAMark();
    void hitsAndMisses();
    void hitsFollowTheWidth();
    void toolTipText_data();
    void toolTipText();
    void toolTipShowsOnTheChart();
    void clickOpensReport_data();
    void clickOpensReport();
    void clickOutsideBarsOpensNothing();
    void noGames();

private:
    TempDataHome m_home;
};

namespace {

const QColor kGreen = ChartBars::kWin;
const QColor kRed = ChartBars::kLoss;
using ChartBars::dark;

SpielPtr game(qint64 diff, const QString& gegner = "Gegner", const QString& heimAus = "Heimspiel",
              const QString& ergebnis = "1:0", const QString& key = "1")
{
    auto g = std::make_shared<SpielObj>();
    g->Gegner = gegner;
    g->HeimAus = heimAus;
    g->Ergebnis = ergebnis;
    g->DiffErgebnis = diff;
    g->lkLiveticker = key;
    g->SpielGewonnen = diff > 0 ? 1 : 0;
    g->SpielVerloren = diff < 0 ? 1 : 0;
    g->SpielUnentschieden = diff == 0 ? 1 : 0;
    return g;
}

// A chart of the design size, shown and laid out.
struct Shown
{
    WinLossChart chart;
    explicit Shown(const QList<SpielPtr>& games, const QSize& size = QSize(359, 129))
    {
        chart.resize(size);
        chart.setSpiele(games);
        chart.show();
        QVERIFY(QTest::qWaitForWindowExposed(&chart));
        QCoreApplication::processEvents();
    }
    QImage grab() { return chart.grab().toImage(); }
    // Where bar `index` shows in the chart's pixels.
    QRectF bar(int index)
    {
        const QImage image = grab();
        return ChartBars::barOf(image, chart.width(), chart.height() - 20, int(chart.spiele().size()), index);
    }
};

// How many pixels of `colour` lie in `area` of `image`.
int count(const QImage& image, const QRect& area, const QColor& colour)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += image.pixelColor(x, y) == colour ? 1 : 0;
    return n;
}

} // namespace

void TestWinLossChart::initTestCase()
{
    // On a display the screen's pointer is out of the way, in a corner where no chart opens: its own moves would
    // reach a chart opened under it after those the tests make.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        QCursor::setPos(screen->geometry().bottomRight());
}

void TestWinLossChart::barsFromGrab()
{
    Shown shown({game(5), game(-3), game(0)});
    const QImage image = shown.grab();
    image.save(QDir(m_home.path()).filePath("chart.png"));
    const QRectF plot = shown.chart.plotArea();
    QCOMPARE(plot, QRectF(0, 0, 359, 109));
    const int zero = int(plot.height() / 2);
    const int third = int(plot.width() / 3);

    // The win rises from the zero line to the top edge, green; nothing of it below the line.
    const QRect win = shown.bar(0).toAlignedRect();
    QCOMPARE(image.pixelColor(win.center().x(), 2), kGreen);
    QCOMPARE(image.pixelColor(win.center().x(), zero - 2), kGreen);
    QCOMPARE(count(image, QRect(0, zero + 2, third, int(plot.height()) - zero - 4), kGreen), 0);
    QCOMPARE(count(image, QRect(0, 0, third, int(plot.height())), kRed), 0);
    // The loss falls from the zero line to the bottom edge, red.
    const QRect loss = shown.bar(1).toAlignedRect();
    QCOMPARE(image.pixelColor(loss.center().x(), zero + 2), kRed);
    QCOMPARE(image.pixelColor(loss.center().x(), int(plot.bottom()) - 2), kRed);
    QCOMPARE(count(image, QRect(third, 0, third, zero - 2), kRed), 0);
    QCOMPARE(count(image, QRect(third, 0, third, int(plot.height())), kGreen), 0);
    // The draw has no body, only its dark mark on the zero line.
    const QRect draw(2 * third + 1, 0, third - 2, int(plot.height()) - 1);
    QCOMPARE(count(image, draw, kGreen) + count(image, draw, kRed), 0);
    QCOMPARE(dark(image, draw), dark(image, QRect(2 * third + 1, zero - 3, third - 2, 7)));
    QVERIFY(dark(image, draw) > 0);

    QCOMPARE(shown.chart.labels(), QStringList({"5", "-3", "0"}));
}

void TestWinLossChart::repeatedDifferencesKeepTheirLabels()
{
    Shown shown({game(5), game(5), game(-3), game(-3)});
    QCOMPARE(shown.chart.labels(), QStringList({"5", "5", "-3", "-3"}));
    const QImage image = shown.grab();
    const QRectF plot = shown.chart.plotArea();
    for (int index = 0; index < 4; ++index) {
        // Each label stands in the band under its own bar, and shows.
        const QRectF label = shown.chart.labelRect(index);
        QVERIFY2(label.top() >= plot.bottom() && label.bottom() <= plot.bottom() + 21,
                 qPrintable(QString::number(index)));
        QVERIFY(qAbs(label.center().x() - shown.bar(index).center().x()) < 1.0);
        const QRect band(int(plot.width() * index / 4) + 1, int(plot.bottom()) + 2, int(plot.width() / 4) - 2, 17);
        QVERIFY2(dark(image, band) > 0, qPrintable(QString::number(index)));
    }
}

void TestWinLossChart::fullSeasonKeepsEveryLabel_data()
{
    QTest::addColumn<int>("games");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("rows"); // text rows in the label band
    QTest::newRow("4 games at the design width") << 4 << 359 << 1;
    QTest::newRow("24 games at the design width") << 24 << 359 << 2;
    QTest::newRow("30 games at the design width") << 30 << 359 << 2;
    QTest::newRow("30 games, window widened") << 30 << 718 << 1;
}

// Every bar of a full season keeps its label: where one row has no room, the labels alternate between two rows of
// the band. Read from the pixels: each label is centred under its own bar, stays within the room its row gives it,
// so no two labels touch, and no text stands anywhere else.
void TestWinLossChart::fullSeasonKeepsEveryLabel()
{
    // A season of two-digit wins and losses, with draws between: the widest labels there are.
    QFETCH(int, games);
    QFETCH(int, width);
    QFETCH(int, rows);
    QList<SpielPtr> season;
    const QList<qint64> differences{-13, 11, -10, 0, 12, -2, 15, -11, 3, -1};
    for (int index = 0; index < games; ++index)
        season.append(game(differences[index % differences.size()]));
    Shown shown(season, QSize(width, 129));
    const QImage image = shown.grab();
    saveScreenshot(&shown.chart, QStringLiteral("chart-%1-games-%2px").arg(games).arg(width));
    const int plotBottom = 129 - 20;
    for (int index = 0; index < games; ++index)
        QVERIFY2(shown.chart.labelShown(index), qPrintable(QString::number(index)));

    // The text rows of the band below the axis line: runs of pixel lines that hold text.
    QList<QPair<int, int>> textRows;
    for (int y = plotBottom + 1; y < 129; ++y) {
        if (dark(image, QRect(0, y, width, 1)) == 0)
            continue;
        if (!textRows.isEmpty() && textRows.last().second == y - 1)
            textRows.last().second = y;
        else
            textRows.append({y, y});
    }
    QCOMPARE(int(textRows.size()), rows);

    // Label k stands in row k % rows and owns the stretch of its row centred under its bar, as wide as the slots
    // of its row's labels.
    const double slot = double(width) / games;
    const double half = rows * slot / 2.0 - 1.0;
    QList<QPair<int, int>> extents(games, {width, -1});
    for (int row = 0; row < rows; ++row) {
        const QRect band(0, textRows[row].first, width, textRows[row].second - textRows[row].first + 1);
        for (const auto& run : ChartBars::darkRuns(image, band)) {
            const double centre = (run.first + run.second + 1) / 2.0;
            const int k = qBound(0, qRound((centre / slot - 0.5 - row) / rows), (games - 1 - row) / rows) * rows + row;
            extents[k].first = qMin(extents[k].first, run.first);
            extents[k].second = qMax(extents[k].second, run.second);
        }
    }
    for (int k = 0; k < games; ++k) {
        const QRect bar = ChartBars::barOf(image, width, plotBottom, games, k);
        const double barCentre = bar.left() + bar.width() / 2.0;
        const auto [left, right] = extents[k];
        QVERIFY2(right >= left, qPrintable(QString("label %1 does not show").arg(k)));
        const QString where =
            QString("label %1 from %2 to %3, its bar at %4").arg(k).arg(left).arg(right).arg(barCentre);
        QVERIFY2(left >= barCentre - half && right + 1 <= barCentre + half, qPrintable(where));
        QVERIFY2(qAbs((left + right + 1) / 2.0 - barCentre) <= 3.0, qPrintable(where));
    }
}

// A draw has no bar: it gets a mark on the zero line in its slot, and the mark is where a click finds the game.
void TestWinLossChart::drawHasAMark()
{
    Shown shown({game(5, "A"), game(0, "B", "Heimspiel", "20:20"), game(-3, "C")});
    const QImage image = shown.grab();
    const QRectF plot = shown.chart.plotArea();
    const int zero = int(plot.height() / 2);
    const int third = int(plot.width() / 3);
    const int centre = third + third / 2;
    QVERIFY(dark(image, QRect(centre - 2, zero - 2, 5, 5)) > 0);
    // Nothing else of it: the mark stays on the zero line.
    QCOMPARE(dark(image, QRect(third + 1, 0, third - 2, zero - 4)), 0);
    QCOMPARE(dark(image, QRect(third + 1, zero + 4, third - 2, int(plot.height()) - zero - 5)), 0);
    // Where it shows, it is the game.
    int y = zero - 2;
    while (y <= zero + 2 && qGray(image.pixel(centre, y)) >= 128)
        ++y;
    QVERIFY(y <= zero + 2);
    QCOMPARE(shown.chart.GetItem(centre, y).Gegner, QString("B"));
    saveScreenshot(&shown.chart, QStringLiteral("chart-draw"));
}

void TestWinLossChart::hitsAndMisses()
{
    Shown shown({game(5, "A"), game(-3, "B"), game(2, "C")});
    const QRectF plot = shown.chart.plotArea();
    for (int index = 0; index < 3; ++index) {
        const QPoint centre = shown.bar(index).center().toPoint();
        QCOMPARE(shown.chart.gameAt(centre), index);
        QCOMPARE(shown.chart.GetItem(centre.x(), centre.y()).Gegner, shown.chart.spiele()[index]->Gegner);
        // Below the plot area, in the label band under the bar.
        QCOMPARE(shown.chart.gameAt(QPoint(centre.x(), int(plot.bottom()) + 10)), -1);
    }
    // Between two bars, and on the far side of the zero line from a bar.
    const int between = int(plot.width() / 3);
    QCOMPARE(shown.chart.gameAt(QPoint(between, 20)), -1);
    QCOMPARE(shown.chart.gameAt(QPoint(between, 90)), -1);
    QCOMPARE(shown.chart.gameAt(QPoint(shown.bar(0).center().x(), 90)), -1);
    QCOMPARE(shown.chart.GetItem(between, 20).Gegner, QString());
    QCOMPARE(shown.chart.GetItem(between, 20).DiffErgebnis, 0);
}

void TestWinLossChart::hitsFollowTheWidth()
{
    Shown shown({game(1, "A"), game(1, "B")});
    const QPoint second = shown.bar(1).center().toPoint();
    shown.chart.resize(718, 129);
    QCoreApplication::processEvents();
    QCOMPARE(shown.chart.plotArea().width(), 718.0);
    const QPoint widened = shown.bar(1).center().toPoint();
    QVERIFY(widened.x() > second.x() + 100);
    QCOMPARE(shown.chart.gameAt(widened), 1);
    QCOMPARE(shown.grab().pixelColor(widened.x(), 20), kGreen);
}

void TestWinLossChart::toolTipText_data()
{
    QTest::addColumn<SpielPtr>("game");
    QTest::addColumn<QString>("expected");
    QTest::newRow("home win") << game(5, "TV Musterdorf", "Heimspiel", "30:25")
                              << "Gegner: TV Musterdorf\nHeimspiel\nErgebnis: 30:25 (5)";
    QTest::newRow("away loss, home goals first")
        << game(-3, "HSG Nord", "Auswärts", "28:25") << "Gegner: HSG Nord\nAuswärts\nErgebnis: 28:25 (-3)";
    QTest::newRow("draw") << game(0, "SG <Süd>", "Heimspiel", "20:20")
                          << "Gegner: SG <Süd>\nHeimspiel\nErgebnis: 20:20 (0)";
    QTest::newRow("no opponent") << game(2, "") << "";
}

void TestWinLossChart::toolTipText()
{
    QFETCH(SpielPtr, game);
    QFETCH(QString, expected);
    QCOMPARE(WinLossChart::toolTipText(*game), expected);

    // Moving the pointer onto the bar gives the chart that tooltip; moving off clears it.
    Shown shown({game});
    ChartBars::pointAt(shown.chart.viewport(), shown.bar(0).center().toPoint());
    QCOMPARE(shown.chart.chart()->toolTip(), expected);
    ChartBars::pointAt(shown.chart.viewport(), QPoint(2, 120));
    QCOMPARE(shown.chart.chart()->toolTip(), QString());
}

void TestWinLossChart::toolTipShowsOnTheChart()
{
    Shown shown({game(4, "A", "Heimspiel", "24:20"), game(-1, "B", "Auswärts", "21:20")});
    const QPoint point = shown.bar(1).center().toPoint();
    ChartBars::pointAt(shown.chart.viewport(), point);
    QHelpEvent help(QEvent::ToolTip, point, shown.chart.viewport()->mapToGlobal(point));
    QCoreApplication::sendEvent(shown.chart.viewport(), &help);
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), "Gegner: B\nAuswärts\nErgebnis: 21:20 (-1)");
    QToolTip::hideText();
}

void TestWinLossChart::clickOpensReport_data()
{
    QTest::addColumn<Portal>("portal");
    QTest::addColumn<QString>("lkMannschaft");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("browser"); // the desktop has a browser
    QTest::newRow("SIS-Handball") << Portal::Sis << "4711"
                                  << "http://liveticker.sis-handball.org/game/show/K2" << true;
    QTest::newRow("Handball4All") << Portal::H4a << "80"
                                  << "https://spo.handball4all.de/misc/sboPublicReports.php?sGID=K2" << true;
    QTest::newRow("nuLiga")
        << Portal::Nuliga
        << "https://hnr-handball.liga.nu/cgi-bin/WebObjects/nuLigaHBDE.woa/wa/teamPortrait?teamtable=1"
        << "https://hnr-handball.liga.nu/cgi-bin/WebObjects/nuLigaDokumentHBDE.woa/wa/"
           "nuDokument?dokument=meetingReportHB&meeting=K2"
        << true;
    QTest::newRow("unknown portal") << Portal::None << "4711"
                                    << "" << true;
    QTest::newRow("SIS-Handball, no browser") << Portal::Sis << "4711"
                                              << "http://liveticker.sis-handball.org/game/show/K2" << false;
    QTest::newRow("Handball4All, no browser")
        << Portal::H4a << "80"
        << "https://spo.handball4all.de/misc/sboPublicReports.php?sGID=K2" << false;
}

void TestWinLossChart::clickOpensReport()
{
    QFETCH(Portal, portal);
    QFETCH(QString, lkMannschaft);
    QFETCH(QString, expected);
    QFETCH(bool, browser);
    auto team = std::make_shared<MannschaftObj>();
    team->idSportsystem = idOf(portal);
    team->lkMannschaft = lkMannschaft;
    RecordingDialogs dialogs;
    dialogs.setNoBrowser(!browser);
    Shown shown({game(3, "A", "Heimspiel", "1:0", "K1"), game(-2, "B", "Heimspiel", "1:0", "K2"),
                 game(1, "C", "Heimspiel", "1:0", "K3")});
    shown.chart.setTeam(team);

    QTest::mouseClick(shown.chart.viewport(), Qt::LeftButton, {}, shown.bar(1).center().toPoint());
    if (expected.isEmpty()) {
        QVERIFY(dialogs.openedUrls().isEmpty());
        QCOMPARE(dialogs.messages(), QStringList{"Hoppla: Das Sportsystem kenne ich nicht!"});
    } else if (browser) {
        QCOMPARE(dialogs.openedUrls(), QStringList{expected});
        QVERIFY(dialogs.messages().isEmpty());
    } else {
        // Said, with the address on a line of its own to copy into a browser.
        QCOMPARE(dialogs.openedUrls(), QStringList{expected});
        QCOMPARE(dialogs.messages(), QStringList{"Fehler: Kann Link nicht öffnen!\n" + expected});
    }
}

void TestWinLossChart::clickOutsideBarsOpensNothing()
{
    RecordingDialogs dialogs;
    Shown shown({game(3), game(-2)});
    const QRectF plot = shown.chart.plotArea();
    QTest::mouseClick(shown.chart.viewport(), Qt::LeftButton, {}, QPoint(int(plot.width() / 2), 20));
    QTest::mouseClick(shown.chart.viewport(), Qt::LeftButton, {},
                      QPoint(shown.bar(0).center().toPoint().x(), int(plot.bottom()) + 10));
    QVERIFY(dialogs.openedUrls().isEmpty());
    QVERIFY(dialogs.messages().isEmpty());
}

void TestWinLossChart::noGames()
{
    RecordingDialogs dialogs;
    Shown shown({});
    QVERIFY(shown.chart.labels().isEmpty());
    const QImage image = shown.grab();
    // Background and the x axis along the bottom of the plot area, nothing else.
    QCOMPARE(image.pixelColor(100, 50), QColor(Qt::white));
    QVERIFY(dark(image, QRect(0, 107, 359, 4)) > 300);
    ChartBars::pointAt(shown.chart.viewport(), QPoint(100, 50));
    QCOMPARE(shown.chart.chart()->toolTip(), QString());
    QTest::mouseClick(shown.chart.viewport(), Qt::LeftButton, {}, QPoint(100, 50));
    QVERIFY(dialogs.openedUrls().isEmpty());
    QVERIFY(dialogs.messages().isEmpty());
}

QTEST_MAIN(TestWinLossChart)
#include "tst_winlosschart.moc"
