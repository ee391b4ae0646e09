// What a click in the team window opens: the team's page from its name, the player window from a player's row (never
// from a heading), the heat map and the dossier from their buttons, and a game's report from its bar in the chart.
// The lists without a selection keep none.
#include "support/AnalysedTeamWindow.h"
#include "support/ChartBars.h"
#include "ui/ListRows.h"
#include "ui/dossier/dlgTextanalyse.h"
#include "ui/heatmap/dlgHeatMap.h"
#include "ui/player/dlgSpieler.h"
#include "ui/teamwindow/TeamResults.h"
#include "ui/teamwindow/WinLossChart.h"
#include "ui/teamwindow/wStart.h"

#include <QChart>
#include <QDir>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeView>
#include <QtTest>

namespace {

void clickCell(QTreeView* list, int row, int column)
{
    const QRect rect = list->visualRect(list->model()->index(row, column));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
}

void pressHeading(QTreeView* list, int column)
{
    QHeaderView* header = list->header();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(column) + 10, header->height() / 2));
}

} // namespace

class TestTeamWindowClicks : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void teamNameOpensTeamPage();
    void playerRowShowsPlayerWindow();
    void buttonsShowTheirWindows();
    void chartShowsTheRun();
};

void TestTeamWindowClicks::teamNameOpensTeamPage()
{
    AnalysedTeamWindow f;
    wStart* window = f.window;
    QVERIFY(window);
    clickCell(window->lbHeader1(), 0, 1);
    clickCell(window->lbHeader1(), 0, 2);
    QVERIFY(f.dialogs.openedUrls().isEmpty());
    clickCell(window->lbHeader1(), 0, 0);
    const QString page =
        "https://www.sis-handball.de/default.aspx?view=Mannschaft&Liga=" + window->team()->lkMannschaft;
    QCOMPARE(f.dialogs.openedUrls(), QStringList{page});
    // A desktop without a browser: the click says so, with the address to copy.
    f.dialogs.clear();
    f.dialogs.setNoBrowser(true);
    clickCell(window->lbHeader1(), 0, 0);
    QCOMPARE(f.dialogs.messages(), QStringList{"Fehler: Kann Link nicht öffnen!\n" + page});
    f.dialogs.setNoBrowser(false);
    clickCell(window->lbHeader2(), 0, 0);
    clickCell(window->lbOffizielle(), 0, 0);
    QCOMPARE(ListRows::selectedRow(window->lbHeader1()), -1);
    QCOMPARE(ListRows::selectedRow(window->lbHeader2()), -1);
    QCOMPARE(ListRows::selectedRow(window->lbOffizielle()), -1);
    // Nor does a row chosen from outside stay selected.
    for (QTreeView* list : {static_cast<QTreeView*>(window->lbHeader1()), static_cast<QTreeView*>(window->lbHeader2()),
                            window->lbOffizielle()}) {
        ListRows::setSelectedRow(list, 0);
        QCOMPARE(ListRows::selectedRow(list), -1);
        QVERIFY(list->selectionModel()->selectedIndexes().isEmpty());
    }
}

void TestTeamWindowClicks::playerRowShowsPlayerWindow()
{
    AnalysedTeamWindow f;
    wStart* window = f.window;
    QVERIFY(window);
    QTreeView* list = window->lbErgebnisse();

    // A heading press sorts and never opens it.
    pressHeading(list, 0);
    QCOMPARE(list->header()->sortIndicatorSection(), 0);
    QCOMPARE(ListRows::cellText(list, 0, 0), "10");
    pressHeading(list, 0);
    QCOMPARE(ListRows::cellText(list, 0, 0), "23");
    QVERIFY(!dlgSpieler::exists());

    clickCell(list, 1, 1);
    QVERIFY(dlgSpieler::exists());
    QVERIFY(dlgSpieler::existing()->isVisible());
    dlgSpieler::existing()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(ListRows::selectedRow(list), -1);

    // With a row selected (set quietly here, so the window stays closed), a heading press clears the selection
    // and opens nothing.
    {
        const QSignalBlocker quiet(list->selectionModel());
        ListRows::setSelectedRow(list, 0);
    }
    QCOMPARE(ListRows::selectedRow(list), 0);
    pressHeading(list, 1);
    QCOMPARE(ListRows::selectedRow(list), -1);
    QVERIFY(!dlgSpieler::exists());

    // The heat map's player list chooses a row by its tag, wherever the sort has put it.
    const qint64 tag = window->results().record(0)->id;
    const int row = ListRows::findRowByTag(list, tag);
    QVERIFY(row >= 0);
    ListRows::setSelectedRow(list, row);
    QVERIFY(dlgSpieler::exists());
}

void TestTeamWindowClicks::buttonsShowTheirWindows()
{
    AnalysedTeamWindow f;
    wStart* window = f.window;
    QVERIFY(window);
    QTest::mouseClick(window->pbHeatMap(), Qt::LeftButton);
    QVERIFY(dlgHeatMap::exists());
    QCOMPARE(dlgHeatMap::current()->parentWidget(), window);
    dlgHeatMap::current()->close();
    QTest::mouseClick(window->pbTextAnalyse(), Qt::LeftButton);
    QVERIFY(dlgTextanalyse::exists());
    QVERIFY(window->findChild<dlgTextanalyse*>());
}

void TestTeamWindowClicks::chartShowsTheRun()
{
    AnalysedTeamWindow f;
    wStart* window = f.window;
    QVERIFY(window);
    auto* chart = window->findChild<WinLossChart*>("cnvSpiele");
    QVERIFY(chart);
    QCOMPARE(window->results().arrSpiele().size(), 3);
    QCOMPARE(chart->spiele(), window->results().arrSpiele());
    QStringList labels;
    for (const SpielPtr& game : window->results().arrSpiele())
        labels.append(QString::number(game->DiffErgebnis));
    QCOMPARE(chart->labels(), labels);
    window->grab().save(QDir(f.home.path()).filePath("wstart.png"));

    // The first bar as it shows in the window's pixels.
    const SpielPtr first = window->results().arrSpiele().first();
    const QRectF bar = ChartBars::barOf(chart->grab().toImage(), chart->width(), chart->height() - 20,
                                        int(window->results().arrSpiele().size()), 0);
    QVERIFY(bar.height() > 10);
    ChartBars::pointAt(chart->viewport(), bar.center().toPoint());
    QCOMPARE(chart->chart()->toolTip(), WinLossChart::toolTipText(*first));
    QTest::mouseClick(chart->viewport(), Qt::LeftButton, {}, bar.center().toPoint());
    QCOMPARE(f.dialogs.openedUrls(),
             QStringList{"http://liveticker.sis-handball.org/game/show/" + first->lkLiveticker});
}

QTEST_MAIN(TestTeamWindowClicks)
#include "tst_teamwindowclicks.moc"
