#include "analysis/SpielAufbereitung.h"
#include "core/MannschaftObj.h"
#include "core/Portal.h"
#include "ui/teamwindow/TeamResults.h"

#include <QAbstractItemModelTester>
#include <QPersistentModelIndex>
#include <QSignalSpy>
#include <QtTest>

namespace {

ResultCells::PlayerRow player(qint64 tag, const QString& jersey, const QString& name, const QString& average)
{
    return {{jersey, name, "", "", "", "3", "18", average, "4", "3", "75%", "1", "0", "0"}, tag};
}

// Three players of an SIS-Handball team, in the order of the run.
std::unique_ptr<TeamResults> results()
{
    auto team = std::make_shared<MannschaftObj>();
    team->idSportsystem = idOf(Portal::Sis);
    auto model = std::make_unique<TeamResults>(team);
    ResultCells cells;
    cells.lbErgebnisse = {player(11, "10", "Jonas Müller", "6"), player(12, "23", "Lukas Schäfer", "5"),
                          player(13, "7", "Tim Weber", "2")};
    model->setResults(AnalysisResults(), cells);
    return model;
}

QStringList names(const TeamResults& model)
{
    QStringList out;
    for (int row = 0; row < model.rowCount(); ++row)
        out.append(model.cell(row, TeamResults::Spieler));
    return out;
}

} // namespace

class TestTeamResults : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cellsByName();
    void editReportsTheChangedCell();
    void sortedRowsLeaveTheModelAlone();
};

void TestTeamResults::cellsByName()
{
    const auto model = results();
    QAbstractItemModelTester tester(model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(model->rowCount(), 3);
    QCOMPARE(model->columnCount(), 14);
    QCOMPARE(model->playerCell(12, TeamResults::Trikot), "23");
    QCOMPARE(model->playerCell(12, TeamResults::ToreSchnitt), "5");
    QCOMPARE(model->playerCell(99, TeamResults::Trikot), "");
    QCOMPARE(model->headerData(TeamResults::Spieler, Qt::Horizontal).toString(), "Spieler");
    QCOMPARE(model->headerData(TeamResults::Disqualifikation, Qt::Horizontal).toString(), "D/D+B");
    QCOMPARE(model->data(model->index(1, TeamResults::Spieler)).toString(), "Lukas Schäfer");
    QCOMPARE(model->data(model->index(1, 0), Qt::UserRole).toLongLong(), 12);
}

void TestTeamResults::editReportsTheChangedCell()
{
    const auto model = results();
    QAbstractItemModelTester tester(model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy changed(model.get(), &TeamResults::dataChanged);
    model->setPlayerCell(12, TeamResults::Positionen, "[RL]");
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed.at(0).at(0).toModelIndex(), model->index(1, TeamResults::Positionen));
    QCOMPARE(changed.at(0).at(1).toModelIndex(), model->index(1, TeamResults::Positionen));
    QCOMPARE(model->playerCell(12, TeamResults::Positionen), "[RL]");
    QCOMPARE(model->playerCell(11, TeamResults::Positionen), "");
    // A player the results do not hold: nothing changes, nothing is reported.
    model->setPlayerCell(99, TeamResults::Positionen, "[RL]");
    QCOMPARE(changed.size(), 1);
}

void TestTeamResults::sortedRowsLeaveTheModelAlone()
{
    const auto model = results();
    QAbstractItemModelTester tester(model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    QAbstractItemModelTester sortedTester(&model->sorted(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy moved(model.get(), &TeamResults::layoutChanged);
    // "Ø Tore" ascending: Weber (2), Schäfer (5), Müller (6).
    model->sorted().sort(TeamResults::ToreSchnitt, Qt::AscendingOrder);
    QStringList shown;
    for (int row = 0; row < model->sorted().rowCount(); ++row)
        shown.append(model->sorted().index(row, TeamResults::Spieler).data().toString());
    QCOMPARE(shown, (QStringList{"Tim Weber", "Lukas Schäfer", "Jonas Müller"}));
    QCOMPARE(names(*model), (QStringList{"Jonas Müller", "Lukas Schäfer", "Tim Weber"}));
    QCOMPARE(moved.size(), 0);
    // An edit reaches the sorted rows at the player's place there.
    model->setPlayerCell(11, TeamResults::Trikot, "4");
    QCOMPARE(model->sorted().index(2, TeamResults::Trikot).data().toString(), "4");
    QCOMPARE(model->sorted().index(2, 0).data(Qt::UserRole).toLongLong(), 11);
}

QTEST_MAIN(TestTeamResults)
#include "tst_teamresults.moc"
