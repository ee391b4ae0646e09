// The team's figures above the team window's lists, as their models give them: the two header rows through the
// stages of one opening, and the statistics table before and after a run, each with its headings and widths.
#include "core/MannschaftObj.h"
#include "support/SeasonRows.h"
#include "ui/ListColumns.h"
#include "ui/teamwindow/HeaderRows.h"
#include "ui/teamwindow/TeamHeading.h"
#include "ui/teamwindow/TeamStanding.h"
#include "ui/teamwindow/TeamStatistics.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest>

namespace {

using Stage = TeamPageImport::HeaderStage;
using SeasonRows::headings;
using SeasonRows::rows;

// A stored SIS-Handball team as the team list loads it.
MannschaftObj storedTeam()
{
    MannschaftObj team;
    team.idSportsystem = 1;
    team.MeineMannschaft = "SG Neuötting";
    team.Saison = "2024/25";
    team.Liga = "Männer Oberliga Süd";
    team.SpieleGespielt = "15/18";
    team.SpieleGUV = "10/0/5";
    team.Tore = "439:418";
    team.ToreDiff = 21;
    team.Punkte = "20:10";
    team.Platz = "1/10";
    return team;
}

// The cells of the model's only row, or an empty list when it has no row.
QStringList rowOf(const QAbstractItemModel& model)
{
    const QList<QStringList> rows = SeasonRows::rows(model);
    if (rows.size() > 1)
        return {QString("rows: %1").arg(rows.size())};
    return rows.value(0);
}

} // namespace

class TestTeamWindowFigures : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void headerRows_data();
    void headerRows();
    void headerColumns();
    void statisticsBeforeAndAfterARun();
    void statisticsColumns();
};

// The two header rows through the stages of one opening, as the header lists' models show them: a cell shows only
// what this opening has read, and the goals cell writes the stored difference as a plain integer for every portal.
void TestTeamWindowFigures::headerRows_data()
{
    QTest::addColumn<Stage>("stage");
    QTest::addColumn<qint64>("diff");
    QTest::addColumn<QStringList>("header1"); // empty: no row
    QTest::addColumn<QStringList>("header2");

    const QStringList complete = {"SG Neuötting", "2024/25", "Männer Oberliga Süd"};
    const QStringList nameOnly = {"SG Neuötting", "", ""};
    QTest::newRow("nothing read yet, or the game list failed")
        << Stage::Nothing << qint64(21) << QStringList() << QStringList();
    // The record still holds the stored standing, league and season; none of it is this opening's yet.
    QTest::newRow("after the game list") << Stage::OwnTeam << qint64(21) << nameOnly << QStringList();
    QTest::newRow("after the table") << Stage::Standing << qint64(21) << nameOnly
                                     << QStringList{"15/18", "10/0/5", "439:418 (21)", "20:10", "1/10"};
    // No sign before a positive difference, whichever portal the figures came from.
    QTest::newRow("complete, positive difference")
        << Stage::Complete << qint64(21) << complete << QStringList{"15/18", "10/0/5", "439:418 (21)", "20:10", "1/10"};
    QTest::newRow("complete, negative difference") << Stage::Complete << qint64(-13) << complete
                                                   << QStringList{"15/18", "10/0/5", "439:418 (-13)", "20:10", "1/10"};
    QTest::newRow("complete, no difference")
        << Stage::Complete << qint64(0) << complete << QStringList{"15/18", "10/0/5", "439:418 (0)", "20:10", "1/10"};
}

void TestTeamWindowFigures::headerRows()
{
    QFETCH(Stage, stage);
    QFETCH(qint64, diff);
    QFETCH(QStringList, header1);
    QFETCH(QStringList, header2);

    MannschaftObj team = storedTeam();
    team.ToreDiff = diff;
    TeamHeading heading;
    TeamStanding standing;
    QAbstractItemModelTester headingTester(&heading, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QAbstractItemModelTester standingTester(&standing, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // From a row shown before, as at every stage of an opening.
    heading.setLine(TeamHeading::Line{"alt", "alt", "alt"});
    standing.setFigures(TableFigures{"alt", "alt", "alt", "alt", "alt"});
    heading.setLine(HeaderRows::heading(team, stage));
    standing.setFigures(HeaderRows::table(team, stage));
    QCOMPARE(rowOf(heading), header1);
    QCOMPARE(rowOf(standing), header2);
    // Before the standing is read, the figures the dossier exports are empty too.
    const TableFigures& figures = standing.figures();
    const QStringList exported{figures.games, figures.wonDrawnLost, figures.goals, figures.points, figures.place};
    QCOMPARE(exported, header2.isEmpty() ? QStringList(5, QString()) : header2);
}

// The headings, and widths that share the list equally.
void TestTeamWindowFigures::headerColumns()
{
    const TeamHeading heading;
    const TeamStanding standing;
    QCOMPARE(headings(heading), (QStringList{"Mannschaft", "Saison", "Liga"}));
    QCOMPARE(headings(standing), (QStringList{"Spiele", "G/U/V", "Tore (Diff)", "Punkte", "Tabellenplatz"}));
    QCOMPARE(ListColumns::widths(headings(heading, ItemRoles::WidthRole).join(','), 1036), (QList<int>{346, 345, 345}));
    QCOMPARE(ListColumns::widths(headings(standing, ItemRoles::WidthRole).join(','), 1036),
             (QList<int>{208, 207, 207, 207, 207}));
}

// The team window's statistics table as its model gives it: three named rows, their figures by name, and the
// widths of the columns.
void TestTeamWindowFigures::statisticsBeforeAndAfterARun()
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

void TestTeamWindowFigures::statisticsColumns()
{
    const TeamStatistics model;
    QCOMPARE(headings(model), (QStringList{" ", "Ø Spieler", "Ø Tore", "Gewonnen"}));
    // The names in 65 pixels, the figures share the rest of the table's 324.
    QCOMPARE(ListColumns::widths(headings(model, ItemRoles::WidthRole).join(','), 324), (QList<int>{65, 87, 86, 86}));
}

QTEST_GUILESS_MAIN(TestTeamWindowFigures)
#include "tst_teamwindowfigures.moc"
