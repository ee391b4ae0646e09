/*
 * Tests TeamResults as an item model of player rows. The checks cover cell lookup by player tag
 * and column, header texts, the tag under Qt::UserRole, the sorted rows that leave the model's own
 * order alone, and edits through the setters. Each edit must change the player's SpielerObj
 * record, update exactly one cell and emit exactly one dataChanged for that cell. results() builds
 * the model from hand-made ResultCells, while editsReachRecordAndRow builds it from a run of
 * records through SpielAufbereitung. QAbstractItemModelTester watches the model throughout for
 * consistency.
 */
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
    // The row has fourteen cells, one for each of the 14 columns expected below, with the average
    // eighth, followed by the player's tag.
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
    // The analysis results are empty, so the rows come only from the cells.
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
    void editsReachRecordAndRow_data();
    void editsReachRecordAndRow();
};

void TestTeamResults::cellsByName()
{
    const auto model = results();
    // The tester stays attached for the whole test and reports any inconsistency as a QtTest
    // failure.
    QAbstractItemModelTester tester(model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(model->rowCount(), 3);
    QCOMPARE(model->columnCount(), 14);
    QCOMPARE(model->playerCell(12, TeamResults::Trikot), "23");
    QCOMPARE(model->playerCell(12, TeamResults::ToreSchnitt), "5");
    // An unknown tag gives an empty string, not a failure.
    QCOMPARE(model->playerCell(99, TeamResults::Trikot), "");
    QCOMPARE(model->headerData(TeamResults::Spieler, Qt::Horizontal).toString(), "Spieler");
    QCOMPARE(model->headerData(TeamResults::Disqualifikation, Qt::Horizontal).toString(), "D/D+B");
    QCOMPARE(model->data(model->index(1, TeamResults::Spieler)).toString(), "Lukas Schäfer");
    // Column 0 holds the tag under Qt::UserRole: row 1 is Schäfer, so the tag is 12.
    QCOMPARE(model->data(model->index(1, 0), Qt::UserRole).toLongLong(), 12);
}

void TestTeamResults::editReportsTheChangedCell()
{
    const auto model = results();
    QAbstractItemModelTester tester(model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy changed(model.get(), &TeamResults::dataChanged);
    model->setPositions(12, "0100000", "rl");
    QCOMPARE(changed.size(), 1);
    // The top-left and bottom-right of the change are the same single cell.
    QCOMPARE(changed.at(0).at(0).toModelIndex(), model->index(1, TeamResults::Positionen));
    QCOMPARE(changed.at(0).at(1).toModelIndex(), model->index(1, TeamResults::Positionen));
    // A main position given in lower case, "rl", shows upper-cased in brackets.
    QCOMPARE(model->playerCell(12, TeamResults::Positionen), "[RL]");
    QCOMPARE(model->playerCell(11, TeamResults::Positionen), "");
    // A player the results do not hold: nothing changes, nothing is reported.
    model->setPositions(99, "0100000", "RL");
    QCOMPARE(changed.size(), 1);
}

void TestTeamResults::sortedRowsLeaveTheModelAlone()
{
    const auto model = results();
    QAbstractItemModelTester tester(model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    // The sorted rows get their own tester, separate from the model's.
    QAbstractItemModelTester sortedTester(&model->sorted(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    // A layoutChanged on the model itself would mean sorting had rearranged its rows.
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
    model->setJersey(11, 4);
    QCOMPARE(model->sorted().index(2, TeamResults::Trikot).data().toString(), "4");
    QCOMPARE(model->sorted().index(2, 0).data(Qt::UserRole).toLongLong(), 11);
}

void TestTeamResults::editsReachRecordAndRow_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("record"); // the record's field after the edit, as text
    QTest::newRow("left hand") << "left hand" << int(TeamResults::Linkshaender) << "✓"
                               << "1";
    QTest::newRow("jersey") << "jersey" << int(TeamResults::Trikot) << "7"
                            << "7";
    QTest::newRow("positions, main among them") << "positions" << int(TeamResults::Positionen) << "LA, [KR]"
                                                << "1000010 KR";
    QTest::newRow("remark") << "remark" << int(TeamResults::Info) << "ⓘ"
                            << "Schnell";
    QTest::newRow("another name") << "name" << int(TeamResults::Info) << "ⓘ"
                                  << "Jo";
    // The remark is set beforehand, so the Info mark stays after the alternative name is removed.
    QTest::newRow("another name removed, the remark keeps the mark") << "name removed" << int(TeamResults::Info) << "ⓘ"
                                                                     << "";
}

// Each edit is taken once: the player's record and the one cell of his row that shows it change, and the change is
// reported once for that cell.
void TestTeamResults::editsReachRecordAndRow()
{
    QFETCH(QString, edit);
    QFETCH(int, column);
    QFETCH(QString, cell);
    QFETCH(QString, record);
    auto team = std::make_shared<MannschaftObj>();
    team->idSportsystem = idOf(Portal::Sis);
    TeamResults model(team);
    AnalysisResults run;
    QList<SpielerPtr> people;
    for (const QString& name : {QString("Jonas Müller"), QString("Lukas Schäfer")}) {
        auto person = std::make_shared<SpielerObj>();
        // The prefixed name also serves as the key in the run's player map.
        person->Name = "S|" + name;
        person->Rolle = "Spieler";
        // The ids are 11 and 12, so Schäfer is tag 12 and model row 1.
        person->id = 11 + people.size();
        person->Trikot = "10";
        person->Position = "0000000";
        run.dSpieler.insert(person->Name, person);
        people.append(person);
    }
    if (edit == "name removed")
        people.at(1)->Bemerkung = "Schnell";
    // The run is turned into cells the same way as for a real team.
    ResultCells cells = SpielAufbereitung(run, Portal::Sis);
    model.setResults(run, cells);
    // Row 0 is saved now so the test can later show that Müller's row is untouched.
    const QStringList other = model.cells(0);
    // The spy starts after setResults, so it counts only the edits.
    QSignalSpy changed(&model, &TeamResults::dataChanged);

    const SpielerPtr& schaefer = people.at(1);
    QString field;
    if (edit == "left hand") {
        model.setLeftHand(12, true);
        field = schaefer->Linkshaender ? "1" : "0";
    } else if (edit == "jersey") {
        model.setJersey(12, 7);
        field = schaefer->Trikot;
    } else if (edit == "positions") {
        model.setPositions(12, "1000010", "kr");
        field = schaefer->Position + " " + schaefer->posHaupt;
    } else if (edit == "remark") {
        model.setRemark(12, "Schnell");
        field = schaefer->Bemerkung;
    } else if (edit == "name") {
        model.setAlternativeName(12, "Jo");
        field = schaefer->NameAlternativ;
    } else {
        model.setAlternativeName(12, "Jo");
        model.setAlternativeName(12, "");
        // The report from setting "Jo" is dropped, leaving only the one from removing the name.
        changed.removeFirst();
        field = schaefer->NameAlternativ;
    }
    QCOMPARE(field, record);
    QCOMPARE(model.playerCell(12, TeamResults::Column(column)), cell);
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed.at(0).at(0).toModelIndex(), model.index(1, column));
    QCOMPARE(changed.at(0).at(1).toModelIndex(), model.index(1, column));
    // An edit to Schäfer must leave Müller's cells and record as they were.
    QCOMPARE(model.cells(0), other);
    QCOMPARE(people.at(0)->Trikot, "10");
    QVERIFY(!people.at(0)->Linkshaender);
}

QTEST_MAIN(TestTeamResults)
#include "tst_teamresults.moc"
