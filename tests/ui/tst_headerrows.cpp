#include "core/MannschaftObj.h"
#include "support/SeasonRows.h"
#include "ui/ListColumns.h"
#include "ui/teamwindow/HeaderRows.h"
#include "ui/teamwindow/TeamHeading.h"
#include "ui/teamwindow/TeamStanding.h"

#include <QAbstractItemModelTester>
#include <QtTest>

namespace {

using Stage = TeamPageImport::HeaderStage;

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

using SeasonRows::headings;

} // namespace

// The two header rows through the stages of one opening, as the header lists' models show them: a cell shows only
// what this opening has read, and the goals cell writes the stored difference as a plain integer for every portal.
class TestHeaderRows : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void rows_data();
    void rows();
    void columns();
};

void TestHeaderRows::rows_data()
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

void TestHeaderRows::rows()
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
void TestHeaderRows::columns()
{
    const TeamHeading heading;
    const TeamStanding standing;
    QCOMPARE(headings(heading), (QStringList{"Mannschaft", "Saison", "Liga"}));
    QCOMPARE(headings(standing), (QStringList{"Spiele", "G/U/V", "Tore (Diff)", "Punkte", "Tabellenplatz"}));
    QCOMPARE(ListColumns::widths(headings(heading, ItemRoles::WidthRole).join(','), 1036), (QList<int>{346, 345, 345}));
    QCOMPARE(ListColumns::widths(headings(standing, ItemRoles::WidthRole).join(','), 1036),
             (QList<int>{208, 207, 207, 207, 207}));
}

QTEST_GUILESS_MAIN(TestHeaderRows)
#include "tst_headerrows.moc"
