// The player window's figures row (PlayerFigures) as a model: the shown player's row of the team's results in the
// columns of his figures, sound through what the player window and the team window do with it.
#include "support/PlayerList.h"
#include "support/SeasonRows.h"
#include "ui/player/PlayerFigures.h"
#include "ui/teamwindow/TeamResults.h"

#include <QAbstractItemModelTester>
#include <QtTest>

namespace {

// A player with `games` games, `goals` goals, four 7m throws of which three went in, and one warning.
SpielerPtr player(qint64 id, const QString& jersey, const QString& name, qint64 games, qint64 goals)
{
    SpielerPtr record = SeasonRows::player(id, name);
    record->Trikot = jersey;
    record->AnzSpiele = games;
    record->Tore = goals;
    record->m7Gesamt = 4;
    record->m7Verwandelt = 3;
    record->Verwarnung = 1;
    record->Strafen = 1;
    return record;
}

using PlayerList::results;

// The row's first figure, "Spiele"; empty without a row.
QString games(const PlayerFigures& figures)
{
    return figures.rowCount() == 1 ? figures.index(0, 0).data().toString() : QString();
}

} // namespace

class TestPlayerFigures : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void passesTheModelTester();
};

// The figures row stays a sound Qt model through a player window's life: the team's results given, a player shown
// and then another, edits of the shown player's details (none of them a figure), a new run's results without him
// and with him again, the results of another portal's team, and none. Any complaint of Qt's model tester fails the
// test.
void TestPlayerFigures::passesTheModelTester()
{
    const auto sis =
        results(Portal::Sis, {player(11, "10", "Jonas Müller", 3, 18), player(12, "23", "Lukas Schäfer", 2, 9),
                              SeasonRows::official(21, "Jürgen Krüger")});
    PlayerFigures figures;
    const QAbstractItemModelTester tester(&figures, QAbstractItemModelTester::FailureReportingMode::QtTest);
    figures.setResults(sis.get());
    QCOMPARE(figures.rowCount(), 0);
    figures.setPlayer(11);
    QCOMPARE(games(figures), "3");
    figures.setPlayer(12);
    QCOMPARE(games(figures), "2");

    QImage photo(80, 100, QImage::Format_RGB32);
    photo.fill(Qt::darkBlue);
    QCOMPARE(sis->storeJersey(12, 7).error, "");
    QCOMPARE(sis->storePosition(12, 4, true).error, "");
    QCOMPARE(sis->storeRemark(12, "Stark im Gegenstoß").error, "");
    QCOMPARE(sis->storeFoto(12, photo).error, "");
    QCOMPARE(sis->storeJersey(11, 4).error, "");
    QCOMPARE(games(figures), "2");

    sis->setResults(SeasonRows::of({player(11, "10", "Jonas Müller", 4, 22)}));
    QCOMPARE(figures.rowCount(), 0);
    sis->setResults(
        SeasonRows::of({player(11, "10", "Jonas Müller", 4, 22), player(12, "23", "Lukas Schäfer", 3, 12)}));
    QCOMPARE(games(figures), "3");
    sis->clear();
    QCOMPARE(figures.rowCount(), 0);

    const auto h4a = results(Portal::H4a, {player(31, "9", "Ole Hansen", 5, 20)});
    figures.setResults(h4a.get());
    figures.setPlayer(31);
    QCOMPARE(games(figures), "5");
    figures.setPlayer(0);
    QCOMPARE(figures.rowCount(), 0);
    figures.setPlayer(31);
    figures.setResults(nullptr);
    QCOMPARE(figures.rowCount(), 0);
}

QTEST_MAIN(TestPlayerFigures)
#include "tst_playerfigures.moc"
