#include "support/SeasonRows.h"
#include "ui/ListColumns.h"
#include "ui/teamwindow/TeamStatistics.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest>

using SeasonRows::headings;
using SeasonRows::rows;

// The team window's statistics table as its model gives it: three named rows, their figures by name, and the
// widths of the columns.
class TestTeamStatistics : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void rowsBeforeAndAfterARun();
    void columns();
};

void TestTeamStatistics::rowsBeforeAndAfterARun()
{
    TeamStatistics model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // Before a run: the rows' names, no figures.
    QCOMPARE(rows(model), (QList<QStringList>{{"Heim", "", "", ""}, {"Auswärts", "", "", ""}, {"Gesamt", "", "", ""}}));

    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    SeasonStatistics figures;
    figures.home = {"13", "29:26", "6/9 (67%)"};
    figures.away = {"12", "27:28", "4/9 (44%)"};
    figures.total = {"13", "28:27", "10/18 (56%)"};
    model.setFigures(figures);
    QCOMPARE(rows(model), (QList<QStringList>{{"Heim", "13", "29:26", "6/9 (67%)"},
                                              {"Auswärts", "12", "27:28", "4/9 (44%)"},
                                              {"Gesamt", "13", "28:27", "10/18 (56%)"}}));
    // The view hears of every figure cell.
    QCOMPARE(changed.size(), 1);
    const QModelIndex first = changed.first().at(0).toModelIndex();
    const QModelIndex last = changed.first().at(1).toModelIndex();
    QCOMPARE(QPoint(first.column(), first.row()), QPoint(TeamStatistics::Spieler, 0));
    QCOMPARE(QPoint(last.column(), last.row()), QPoint(TeamStatistics::Gewonnen, 2));
    QCOMPARE(model.figures().away.goals, "27:28");
}

void TestTeamStatistics::columns()
{
    const TeamStatistics model;
    QCOMPARE(headings(model), (QStringList{" ", "Ø Spieler", "Ø Tore", "Gewonnen"}));
    // The names in 65 pixels, the figures share the rest of the table's 324.
    QCOMPARE(ListColumns::widths(headings(model, ItemRoles::WidthRole).join(','), 324), (QList<int>{65, 87, 86, 86}));
}

QTEST_GUILESS_MAIN(TestTeamStatistics)
#include "tst_teamstatistics.moc"
