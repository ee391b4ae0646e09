// The team window's model (TeamResults): the player rows' cells by column name and per portal, the sorted rows that
// leave the model's order alone, each edit reaching the player's record and the one cell that shows it, and the
// model with its officials and sorted rows passing Qt's model tester through a fill, edits, a clear and a refill.
// Over an analysed season in its team window: each edit stored in the data file, a refused or full-disk write said
// in the user's words with nothing changed, and an edit of a player the rows do not hold yet stored all the same.
#include "core/Database.h"
#include "core/MannschaftObj.h"
#include "core/Portal.h"
#include "support/FullDisk.h"
#include "support/PlayerList.h"
#include "support/PortalSim.h"
#include "support/SeasonRows.h"
#include "support/TeamWindowFixture.h"
#include "ui/ItemRoles.h"
#include "ui/teamwindow/TeamResults.h"
#include "ui/teamwindow/wStart.h"

#include <QAbstractItemModelTester>
#include <QImage>
#include <QPersistentModelIndex>
#include <QSignalSpy>
#include <QtTest>

namespace {

// A player with three games, four 7m throws of which three went in, and one warning.
SpielerPtr player(qint64 id, const QString& jersey, const QString& name, qint64 goals)
{
    // SeasonRows::player supplies the record for this id and name; the fields set here are what
    // the model's cells are computed from, and each test reads them back as text.
    SpielerPtr record = SeasonRows::player(id, name);
    record->Trikot = jersey;
    record->AnzSpiele = 3;
    // Three games make the Ø Tore cell the goals over three: 18 for Müller reads 6, 15 for Schäfer
    // 5, 6 for Weber 2, which the sort test relies on.
    record->Tore = goals;
    record->m7Gesamt = 4;
    record->m7Verwandelt = 3;
    record->Verwarnung = 1;
    return record;
}

// Three players of an SIS-Handball team, in the order of the run.
std::unique_ptr<TeamResults> results()
{
    // The list order becomes the model's row order: row 0 is Müller (11), row 1 Schäfer (12), row
    // 2 Weber (13). The tests address rows by these numbers.
    return PlayerList::results(Portal::Sis, {player(11, "10", "Jonas Müller", 18),
                                             player(12, "23", "Lukas Schäfer", 15), player(13, "7", "Tim Weber", 6)});
}

// Every cell of the model's first row.
QStringList firstRow(const TeamResults& model)
{
    // Walks model.columns() rather than a fixed count, so the snapshot holds the whole row
    // whatever column set the portal gives.
    QStringList cells;
    for (const TeamResults::Column column : model.columns())
        cells.append(model.cell(0, column));
    return cells;
}

// Reads the player column in the model's own row order, not the sorted rows' order, so it shows
// whether sorting touched the model.
QStringList names(const TeamResults& model)
{
    QStringList out;
    for (int row = 0; row < model.rowCount(); ++row)
        out.append(model.cell(row, TeamResults::Spieler));
    return out;
}

} // namespace

class TestTeamWindowModel : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cellsByName();
    void editReportsTheChangedCell();
    void sortedRowsLeaveTheModelAlone();
    void editsReachRecordAndRow_data();
    void editsReachRecordAndRow();
    void playerCells_data();
    void playerCells();
    void cellsByPortal_data();
    void cellsByPortal();
    void passesTheModelTester_data();
    void passesTheModelTester();
    void modelStoresEditsAndSaysFailures_data();
    void modelStoresEditsAndSaysFailures();
    void fullDiskIsSaidInWords_data();
    void fullDiskIsSaidInWords();
    void editOfAPlayerWithoutRowIsStored();

private:
    // The analysed fixture season of SIS-Handball in its team window, whose model the edits go to, with the data file
    // the model writes.
    struct Analysed
    {
        TeamWindowFixture f;
        PortalSim sim{{"--fixture"}};
        // Stays null until open() succeeds. Every test checks open() with QVERIFY before using it.
        wStart* team = nullptr;

        // Returns false when the fixture yields no team window, so a failed analysis stops the
        // test before any dereference.
        bool open()
        {
            team = f.analysed(sim, PortalSim::Sis);
            return team != nullptr;
        }
    };
    // Player ids are assigned by the analysis, so the tests look them up in the data file by name
    // instead of assuming them.
    static qint64 storedId(Database& db, const QString& name)
    {
        return SeasonRows::storedPlayerColumn(db, "id", name).toLongLong();
    }
};

void TestTeamWindowModel::cellsByName()
{
    const auto model = results();
    // Attached before any query, so every signal and answer of the model is checked, and a
    // complaint fails the test through QtTest.
    QAbstractItemModelTester tester(model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(model->rowCount(), 3);
    QCOMPARE(model->playerCell(12, TeamResults::Trikot), "23");
    // Schäfer's 15 goals in 3 games give 5.
    QCOMPARE(model->playerCell(12, TeamResults::ToreSchnitt), "5");
    // An id the model does not hold yields an empty cell, not a failure.
    QCOMPARE(model->playerCell(99, TeamResults::Trikot), "");
    QCOMPARE(model->data(model->index(1, TeamResults::Spieler)).toString(), "Lukas Schäfer");
    // IdRole on column 0 carries the player's id: row 1 is Schäfer, 12.
    QCOMPARE(model->data(model->index(1, 0), ItemRoles::IdRole).toLongLong(), 12);
}

void TestTeamWindowModel::editReportsTheChangedCell()
{
    const auto model = results();
    QAbstractItemModelTester tester(model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy changed(model.get(), &TeamResults::dataChanged);
    // Box 1 is the RL position, which the cell shows once it is checked.
    QCOMPARE(model->storePosition(12, 1, true).error, "");
    QCOMPARE(changed.size(), 1);
    // Top-left and bottom-right are the same index, so the report covers the single Positionen
    // cell of Schäfer's row and nothing more.
    QCOMPARE(changed.at(0).at(0).toModelIndex(), model->index(1, TeamResults::Positionen));
    QCOMPARE(changed.at(0).at(1).toModelIndex(), model->index(1, TeamResults::Positionen));
    QCOMPARE(model->playerCell(12, TeamResults::Positionen), "RL");
    // The main position is given in lower case and still matches the checked RL box. The cell then
    // brackets it as the main one.
    QCOMPARE(model->storeMainPosition(12, "rl").error, "");
    QCOMPARE(model->playerCell(12, TeamResults::Positionen), "[RL]");
    // Müller's row shows no position, so the edits stayed in Schäfer's row.
    QCOMPARE(model->playerCell(11, TeamResults::Positionen), "");
    // Two successful edits of a held player, two reports.
    QCOMPARE(changed.size(), 2);
    // A player the results do not hold: nothing changes, nothing is reported.
    QCOMPARE(model->storePosition(99, 1, true).error, "");
    QCOMPARE(changed.size(), 2);
}

void TestTeamWindowModel::sortedRowsLeaveTheModelAlone()
{
    const auto model = results();
    QAbstractItemModelTester tester(model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    // The sorted rows get their own tester, so the proxy's signals are checked separately from the
    // model's.
    QAbstractItemModelTester sortedTester(&model->sorted(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    // Sorting happens in the sorted rows only, so the model itself must emit no layout change.
    QSignalSpy moved(model.get(), &TeamResults::layoutChanged);
    // "Ø Tore" ascending: Weber (2), Schäfer (5), Müller (6).
    model->sorted().sort(TeamResults::ToreSchnitt, Qt::AscendingOrder);
    QStringList shown;
    for (int row = 0; row < model->sorted().rowCount(); ++row)
        shown.append(model->sorted().index(row, TeamResults::Spieler).data().toString());
    QCOMPARE(shown, (QStringList{"Tim Weber", "Lukas Schäfer", "Jonas Müller"}));
    // The model keeps the run's order after the sort.
    QCOMPARE(names(*model), (QStringList{"Jonas Müller", "Lukas Schäfer", "Tim Weber"}));
    QCOMPARE(moved.size(), 0);
    // An edit reaches the sorted rows at the player's place there.
    QCOMPARE(model->storeJersey(11, 4).error, "");
    // Müller has the highest average (6), so he stays at sorted row 2 after the jersey edit. The
    // id at that row confirms it is his row that shows the new 4.
    QCOMPARE(model->sorted().index(2, TeamResults::Trikot).data().toString(), "4");
    QCOMPARE(model->sorted().index(2, 0).data(ItemRoles::IdRole).toLongLong(), 11);
}

void TestTeamWindowModel::editsReachRecordAndRow_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("record"); // the record's field after the edit, as text
    // The left-hand flag shows as a check mark, and the record stores it as 1, which the test
    // turns into text.
    QTest::newRow("left hand") << "left hand" << int(TeamResults::Linkshaender) << "✓"
                               << "1";
    QTest::newRow("jersey") << "jersey" << int(TeamResults::Trikot) << "7"
                            << "7";
    // Boxes 0 (LA) and 5 (KR) are checked and KR is made main. The record's Position flag string
    // then reads 1000010 and posHaupt KR, and the cell brackets the main position.
    QTest::newRow("positions, main among them") << "positions" << int(TeamResults::Positionen) << "LA, [KR]"
                                                << "1000010 KR";
    // A remark and an alternative name both show only as the ⓘ mark in the Info column, not as
    // their text.
    QTest::newRow("remark") << "remark" << int(TeamResults::Info) << "ⓘ"
                            << "Schnell";
    QTest::newRow("another name") << "name" << int(TeamResults::Info) << "ⓘ"
                                  << "Jo";
    // Only this case gives Schäfer a remark beforehand (see the test), so clearing the alternative
    // name must still leave the mark.
    QTest::newRow("another name removed, the remark keeps the mark") << "name removed" << int(TeamResults::Info) << "ⓘ"
                                                                     << "";
}

// Each edit is taken once: the player's record and the one cell of his row that shows it change, and each change is
// reported for that cell alone.
void TestTeamWindowModel::editsReachRecordAndRow()
{
    QFETCH(QString, edit);
    QFETCH(int, column);
    QFETCH(QString, cell);
    QFETCH(QString, record);
    QList<SpielerPtr> people;
    for (const QString& name : {QString("Jonas Müller"), QString("Lukas Schäfer")}) {
        // Ids come from the list size, 11 then 12, so Schäfer is row 1 with id 12. Both start with
        // jersey 10.
        SpielerPtr person = SeasonRows::player(11 + people.size(), name);
        person->Trikot = "10";
        people.append(person);
    }
    if (edit == "name removed")
        people.at(1)->Bemerkung = "Schnell";
    // No database is given here. Per the note below, edits then only update what the views show.
    const std::unique_ptr<TeamResults> owned = PlayerList::results(Portal::Sis, people);
    TeamResults& model = *owned;
    // Müller's row is taken before any edit, to prove afterwards that it did not change.
    const QStringList other = firstRow(model);
    QSignalSpy changed(&model, &TeamResults::dataChanged);

    // The test reads the record through the pointer it handed to the model, so the field check
    // below shows whether the model changed that very record.
    const SpielerPtr& schaefer = people.at(1);
    QString field;
    QStringList messages;
    if (edit == "left hand") {
        messages << model.storeLeftHand(12, true).error;
        field = schaefer->Linkshaender ? "1" : "0";
    } else if (edit == "jersey") {
        messages << model.storeJersey(12, 7).error;
        field = schaefer->Trikot;
    } else if (edit == "positions") {
        // Three calls, so three messages and, per the count check below, three reports all for the
        // Positionen cell.
        messages << model.storePosition(12, 0, true).error << model.storePosition(12, 5, true).error
                 << model.storeMainPosition(12, "KR").error;
        field = schaefer->Position + " " + schaefer->posHaupt;
    } else if (edit == "remark") {
        messages << model.storeRemark(12, "Schnell").error;
        field = schaefer->Bemerkung;
    } else if (edit == "name") {
        messages << model.storeAlternativeName(12, "Jo").error;
        field = schaefer->NameAlternativ;
    } else {
        // Set then cleared: two calls and two reports. The record ends empty.
        messages << model.storeAlternativeName(12, "Jo").error << model.storeAlternativeName(12, "").error;
        field = schaefer->NameAlternativ;
    }
    // Without a database the model keeps the edit for its views alone, and nothing can fail.
    for (const QString& message : std::as_const(messages))
        QCOMPARE(message, "");
    QCOMPARE(field, record);
    QCOMPARE(model.playerCell(12, TeamResults::Column(column)), cell);
    // One report per store call. An edit is never reported twice or merged into one report.
    QCOMPARE(changed.size(), messages.size());
    for (const QList<QVariant>& report : std::as_const(changed)) {
        // Both ends of each report are row 1 in the edited column: a single-cell report.
        QCOMPARE(report.at(0).toModelIndex(), model.index(1, column));
        QCOMPARE(report.at(1).toModelIndex(), model.index(1, column));
    }
    // Müller's cells and record stay as they were, so an edit never spills into another row.
    QCOMPARE(firstRow(model), other);
    QCOMPARE(people.at(0)->Trikot, "10");
    QVERIFY(!people.at(0)->Linkshaender);
}

void TestTeamWindowModel::playerCells_data()
{
    QTest::addColumn<QString>("trikot");
    QTest::addColumn<qint64>("tore");
    QTest::addColumn<qint64>("spiele");
    QTest::addColumn<qint64>("m7");
    QTest::addColumn<qint64>("m7Tore");
    QTest::addColumn<QString>("position");
    QTest::addColumn<QString>("posHaupt");
    QTest::addColumn<QStringList>("cells"); // #, Positionen, Ø Tore, % Erfolg

    // Jersey 7 appears three times in the list, so 7 wins. 7 goals in 2 games give 3.5, shown as
    // 4. No 7m throws gives 0%.
    QTest::newRow("most frequent jersey") << "7,7,,7" << qint64(7) << qint64(2) << qint64(0) << qint64(0) << "0000000"
                                          << "" << QStringList{"7", "", "4", "0%"};
    // 9 and 7 occur twice each, and the smaller wins. 5 goals over 2 games is 2.5, shown as 3. 1
    // of 8 throws is 12.5%, shown as 13%. Boxes 0, 4 and 5 give LA, RA and KR, with RA bracketed
    // as main.
    QTest::newRow("smallest of equals") << "9,7,9,7" << qint64(5) << qint64(2) << qint64(8) << qint64(1) << "1000110"
                                        << "RA" << QStringList{"7", "LA, [RA], KR", "3", "13%"};
    // An empty jersey list shows 0. Only box 6 (Tor) is set, so the main position LA is not shown,
    // since its box is unchecked. 2 of 3 throws gives 67%.
    QTest::newRow("no jersey") << ",," << qint64(0) << qint64(3) << qint64(3) << qint64(2) << "0000001"
                               << "LA" << QStringList{"0", "Tor", "0", "67%"};
    // A flag string shorter than seven boxes still reads: its second character sets RL.
    QTest::newRow("short flags") << "12" << qint64(1) << qint64(1) << qint64(0) << qint64(0) << "01"
                                 << "" << QStringList{"12", "RL", "1", "0%"};
}

void TestTeamWindowModel::playerCells()
{
    QFETCH(QString, trikot);
    QFETCH(qint64, tore);
    QFETCH(qint64, spiele);
    QFETCH(qint64, m7);
    QFETCH(qint64, m7Tore);
    QFETCH(QString, position);
    QFETCH(QString, posHaupt);
    QFETCH(QStringList, cells);

    const SpielerPtr p = PlayerList::record(42, trikot, "Anna Beispiel", position, posHaupt, m7, m7Tore, tore);
    // The record helper takes no game count, so it is set afterwards. It is the divisor of the Ø
    // Tore cell.
    p->AnzSpiele = spiele;
    // The rows are rendered for the SIS column set without a view or model, and players come back
    // apart from officials.
    const SeasonRows::Shown out = SeasonRows::shown(SeasonRows::of({p}), Portal::Sis);
    QCOMPARE(out.players.size(), 1);
    const QStringList row = out.players.at(0);
    // The SIS column set has 14 cells, with the three penalty kinds apart.
    QCOMPARE(row.size(), 14);
    QCOMPARE((QStringList{row.at(TeamResults::Trikot), row.at(TeamResults::Positionen),
                          row.at(TeamResults::ToreSchnitt), row.at(TeamResults::SiebenmeterQuote)}),
             cells);
    // The tags list the ids in row order, one per player row.
    QCOMPARE(out.tags, QList<qint64>{42});
}

void TestTeamWindowModel::cellsByPortal_data()
{
    QTest::addColumn<Portal>("portal");
    QTest::addColumn<QStringList>("official");
    QTest::addColumn<QStringList>("player");

    // Name, games, then warnings, suspensions and disqualifications apart.
    const QStringList official{"Tom Trainer", "4", "1", "2", "1"};
    // The short rows end in the one penalty figure: every penalty once, here the kinds 1 + 2 + 1.
    const QStringList officialShort{"Tom Trainer", "4", "4"};
    // The long player row ends in the same three penalty figures, 1, 2, 1.
    const QStringList player{"7", "Anna Beispiel", "", "", "", "3", "6", "2", "0", "0", "0%", "1", "2", "1"};
    const QStringList playerShort{"7", "Anna Beispiel", "", "", "", "3", "6", "2", "0", "0", "0%", "4"};
    QTest::newRow("SIS-Handball: penalties apart") << Portal::Sis << official << player;
    QTest::newRow("Handball4All: every penalty once") << Portal::H4a << officialShort << playerShort;
    QTest::newRow("nuLiga: every penalty once") << Portal::Nuliga << officialShort << playerShort;
    // A team of no known portal has the long column set, and its rows fill it.
    QTest::newRow("none stored") << portalOf(0) << official << player;
    QTest::newRow("unknown number stored") << portalOf(5) << official << player;
}

// The rows fill the columns the headings name: one penalty figure for the portals whose reports give one.
void TestTeamWindowModel::cellsByPortal()
{
    QFETCH(Portal, portal);
    QFETCH(QStringList, official);
    QFETCH(QStringList, player);

    // Both with one penalty of each kind but suspensions, which are two: four in all.
    const SpielerPtr trainer = SeasonRows::official(1, "Tom Trainer");
    trainer->AnzSpiele = 4;
    const SpielerPtr anna = SeasonRows::player(2, "Anna Beispiel");
    anna->Trikot = "7";
    anna->AnzSpiele = 3;
    anna->Tore = 6;
    for (const SpielerPtr& person : {trainer, anna}) {
        person->Verwarnung = 1;
        person->ZweiMinuten = 2;
        person->Disqualifikation = 1;
        person->Strafen = 4;
    }

    // One official and one player go in together and come out in separate row lists.
    const SeasonRows::Shown shown = SeasonRows::shown(SeasonRows::of({trainer, anna}), portal);
    QCOMPARE(shown.officials, QList<QStringList>{official});
    QCOMPARE(shown.players, QList<QStringList>{player});
}

void TestTeamWindowModel::passesTheModelTester_data()
{
    QTest::addColumn<Portal>("portal");
    QTest::newRow("SIS-Handball: penalties apart") << Portal::Sis;
    QTest::newRow("Handball4All: one penalty count") << Portal::H4a;
}

// The model, its officials and its sorted rows stay sound Qt models through what the team window does with them: a
// run's results, a heading press, edits of the players, a new run starting and its results, fewer this time. Any
// complaint of Qt's model tester fails the test.
void TestTeamWindowModel::passesTheModelTester()
{
    QFETCH(Portal, portal);
    auto team = std::make_shared<MannschaftObj>();
    // The portal id stored with the team decides the model's column set, so each data row runs the
    // tester over a different set.
    team->idSportsystem = idOf(portal);
    TeamResults model(team);
    using Tester = QAbstractItemModelTester;
    // All three testers exist before the first fill, so the inserts of the first run are checked
    // too.
    const Tester players(&model, Tester::FailureReportingMode::QtTest);
    const Tester officials(model.officials(), Tester::FailureReportingMode::QtTest);
    const Tester sorted(&model.sorted(), Tester::FailureReportingMode::QtTest);
    // A coach with a warning and a suspension in three games.
    auto coach = [](qint64 id, const QString& name) {
        SpielerPtr record = SeasonRows::official(id, name);
        record->AnzSpiele = 3;
        record->Verwarnung = 1;
        record->ZweiMinuten = 1;
        record->Strafen = 2;
        return record;
    };

    // Officials and players are mixed in one list. The coaches go to the officials model, and the
    // players to the model and its sorted rows: 3 and 2.
    model.setResults(SeasonRows::of({player(11, "10", "Jonas Müller", 18), coach(21, "Jürgen Krüger"),
                                     player(12, "23", "Lukas Schäfer", 15), player(13, "7", "Tim Weber", 6),
                                     coach(22, "Anke Vogel")}));
    QCOMPARE(model.sorted().rowCount(), 3);
    QCOMPARE(model.officials()->rowCount(), 2);
    // columnOf maps the named column to its place in this portal's column set. One press on the
    // field-goals heading puts Weber, with the fewest goals, first.
    model.sorted().press(model.columnOf(TeamResults::Feldtore));
    QCOMPARE(model.sorted().index(0, model.columnOf(TeamResults::Spieler)).data().toString(), "Tim Weber");

    QImage photo(80, 100, QImage::Format_RGB32);
    photo.fill(Qt::darkGreen);
    QCOMPARE(model.storeJersey(13, 4).error, "");
    QCOMPARE(model.storePosition(12, 6, true).error, "");
    QCOMPARE(model.storeMainPosition(12, "Tor").error, "");
    QCOMPARE(model.storeLeftHand(11, true).error, "");
    QCOMPARE(model.storeRemark(11, "Schnell").error, "");
    // A photo is stored and then removed with a null image. Both edits must leave the models
    // sound.
    QCOMPARE(model.storeFoto(11, photo).error, "");
    QCOMPARE(model.storeFoto(11, QImage()).error, "");
    QCOMPARE(model.playerCell(13, TeamResults::Trikot), "4");

    // Clearing empties players and officials alike, which runs the testers through the row
    // removals.
    model.clear();
    QCOMPARE(model.sorted().rowCount(), 0);
    QCOMPARE(model.officials()->rowCount(), 0);
    // The refill has fewer rows than before (two players, one official), so stale rows would show
    // in the counts.
    model.setResults(SeasonRows::of(
        {player(31, "5", "Ole Hansen", 12), coach(41, "Jürgen Krüger"), player(32, "18", "Max Öztürk", 21)}));
    QCOMPARE(model.sorted().rowCount(), 2);
    QCOMPARE(model.officials()->rowCount(), 1);
    QCOMPARE(model.storeJersey(32, 9).error, "");
    // Hansen stays at row 0 with jersey 5, so the edit of Öztürk reached only his own row.
    QCOMPARE(model.sorted().index(0, model.columnOf(TeamResults::Trikot)).data().toString(), "5");
}

void TestTeamWindowModel::modelStoresEditsAndSaysFailures_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("dbColumn"); // empty: the value is not in the player's own record
    QTest::addColumn<int>("cell");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("message");
    // The jersey is kept per game in rSpielerSpiel, not in the player's record. So no column is
    // read, and the cell is checked instead.
    QTest::newRow("jersey")
        << "jersey"
        << "rSpielerSpiel"
        << "" << int(TeamResults::Trikot) << "77"
        << "Die Änderung konnte nicht gespeichert werden: Die Datenbank hat die Änderung abgelehnt (gesperrt).";
    // Edits with cell -1 have no cell to compare and are checked only in the data file.
    QTest::newRow("left hand")
        << "left hand"
        << "tSpieler"
        << "Linkshaender" << -1 << "1"
        << "Die Änderung konnte nicht gespeichert werden: Die Datenbank hat die Änderung abgelehnt (gesperrt).";
    QTest::newRow("remark")
        << "remark"
        << "tSpieler"
        << "Bemerkung" << -1 << "Kreis"
        << "Die Änderung konnte nicht gespeichert werden: Die Datenbank hat die Änderung abgelehnt (gesperrt).";
    // Position box 1 is stored in the posRL column.
    QTest::newRow("position box")
        << "position"
        << "tSpieler"
        << "posRL" << -1 << "1"
        << "Die Änderung konnte nicht gespeichert werden: Die Datenbank hat die Änderung abgelehnt (gesperrt).";
    QTest::newRow("main position")
        << "main position"
        << "tSpieler"
        << "posHaupt" << -1 << "Tor"
        << "Die Änderung konnte nicht gespeichert werden: Die Datenbank hat die Änderung abgelehnt (gesperrt).";
    QTest::newRow("another name")
        << "name"
        << "tSpieler"
        << "NameAlternative" << -1 << "Jo"
        << "Die Änderung konnte nicht gespeichert werden: Die Datenbank hat die Änderung abgelehnt (gesperrt).";
}

void TestTeamWindowModel::modelStoresEditsAndSaysFailures()
{
    Analysed o;
    QVERIFY(o.open());
    Database& db = *o.f.db;
    QFETCH(QString, edit);
    QFETCH(QString, table);
    QFETCH(QString, dbColumn);
    // Gives an empty string when no column is named, so the before and after comparisons agree
    // trivially for the jersey.
    auto recorded = [&] {
        return dbColumn.isEmpty() ? QString() : SeasonRows::storedPlayerColumn(db, dbColumn, "Jonas Müller").toString();
    };
    QFETCH(int, cell);
    QFETCH(QString, stored);
    QFETCH(QString, message);
    TeamResults& model = o.team->results();
    const qint64 id = storedId(db, "Jonas Müller");
    const QString before = recorded();
    // Read only for edits that name a cell, for the check that a refused edit left it alone.
    const QString shownBefore = cell >= 0 ? model.playerCell(id, TeamResults::Column(cell)) : QString();
    // The same edit is run twice: once against the blocking trigger and once after it is dropped.
    auto store = [&] {
        if (edit == "jersey")
            return model.storeJersey(id, stored.toLongLong()).error;
        if (edit == "left hand")
            return model.storeLeftHand(id, true).error;
        if (edit == "position")
            return model.storePosition(id, 1, true).error;
        if (edit == "main position")
            return model.storeMainPosition(id, stored).error;
        if (edit == "name")
            return model.storeAlternativeName(id, stored).error;
        return model.storeRemark(id, stored).error;
    };

    // The trigger aborts every UPDATE on the edit's table with the text 'gesperrt', which ends up
    // in parentheses in the user's message.
    QVERIFY(
        db.exec("CREATE TRIGGER `nein` BEFORE UPDATE ON `" + table + "` BEGIN SELECT RAISE(ABORT, 'gesperrt'); END"));
    // A refused write gives the message, and neither the data file nor the cell has changed.
    QCOMPARE(store(), message);
    QCOMPARE(recorded(), before);
    if (cell >= 0)
        QCOMPARE(model.playerCell(id, TeamResults::Column(cell)), shownBefore);

    QVERIFY(db.exec("DROP TRIGGER `nein`"));
    // The spy starts only after the refused attempt, so it counts reports of the successful store
    // alone.
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QCOMPARE(store(), QString());
    if (!dbColumn.isEmpty())
        QCOMPARE(recorded(), stored);
    if (cell >= 0) {
        // For the jersey, the stored value is also the cell's text: 77.
        QCOMPARE(model.playerCell(id, TeamResults::Column(cell)), stored);
        QVERIFY(!changed.isEmpty());
    }
}

void TestTeamWindowModel::fullDiskIsSaidInWords_data()
{
    QTest::addColumn<QString>("edit");
    QTest::newRow("remark") << "remark";
    QTest::newRow("jersey") << "jersey";
    QTest::newRow("another name") << "name";
    QTest::newRow("position box") << "position";
    QTest::newRow("photo") << "photo";
}

void TestTeamWindowModel::fullDiskIsSaidInWords()
{
    QFETCH(QString, edit);
    Analysed o;
    QVERIFY(o.open());
    TeamResults& model = o.team->results();
    const qint64 id = storedId(*o.f.db, "Jonas Müller");
    QImage red(8, 10, QImage::Format_RGB32);
    red.fill(Qt::red);
    QString message;
    {
        // The full-disk state holds only inside this block. It ends before the retry below.
        FullDisk full;
        QVERIFY(full.isActive());
        if (edit == "remark")
            message = model.storeRemark(id, "Kreis").error;
        else if (edit == "jersey")
            message = model.storeJersey(id, 77).error;
        else if (edit == "name")
            message = model.storeAlternativeName(id, "Jo").error;
        else if (edit == "position")
            message = model.storePosition(id, 1, true).error;
        else
            message = model.storeFoto(id, red).error;
    }
    // Every kind of edit, the photo included, gives the same words for a full disk.
    QCOMPARE(message, "Die Änderung konnte nicht gespeichert werden: Der Datenträger ist voll.");
    // With room again, the same change goes through.
    QCOMPARE(model.storeRemark(id, "Kreis").error, QString());
    // The retried remark is in the data file, so nothing of the failed attempt blocks a later
    // write.
    QCOMPARE(SeasonRows::storedPlayerColumn(*o.f.db, "Bemerkung", "Jonas Müller").toString(), "Kreis");
}

void TestTeamWindowModel::editOfAPlayerWithoutRowIsStored()
{
    Analysed o;
    QVERIFY(o.open());
    Database& db = *o.f.db;
    TeamResults& model = o.team->results();
    const qint64 id = storedId(db, "Jonas Müller");
    // Only the model's rows are emptied. The player stays in the data file.
    model.clear();
    // -1 means the model holds no row for the id.
    QCOMPARE(model.rowOf(id), -1);
    // With no row to update, each store still writes the data file and reports no error.
    QCOMPARE(model.storeRemark(id, "Kreis").error, QString());
    QCOMPARE(model.storePosition(id, 6, true).error, QString());
    QCOMPARE(model.storeAlternativeName(id, "Jo").error, QString());
    QCOMPARE(SeasonRows::storedPlayerColumn(db, "Bemerkung", "Jonas Müller").toString(), "Kreis");
    // Box 6, the Tor position, is stored in the posTor column.
    QCOMPARE(SeasonRows::storedPlayerColumn(db, "posTor", "Jonas Müller").toString(), "1");
    QCOMPARE(SeasonRows::storedPlayerColumn(db, "NameAlternative", "Jonas Müller").toString(), "Jo");
}

QTEST_MAIN(TestTeamWindowModel)
#include "tst_teamwindowmodel.moc"
