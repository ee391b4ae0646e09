// The heat map's players sheet (HeatMapPlayers) as a model: a row per player of a position's players map, drawn from
// his record in the team's results, sound through what the heat map and the team window do with it.
#include "analysis/HeatMapTable.h"
#include "core/Portal.h"
#include "support/PlayerList.h"
#include "support/SeasonRows.h"
#include "ui/ItemRoles.h"
#include "ui/heatmap/HeatMapPlayers.h"
#include "ui/teamwindow/TeamResults.h"

#include <QAbstractItemModelTester>
#include <QImage>
#include <QtTest>

namespace {

SpielerPtr player(qint64 id, const QString& jersey, const QString& name)
{
    SpielerPtr record = SeasonRows::player(id, name);
    record->Trikot = jersey;
    record->AnzSpiele = 3;
    return record;
}

// A players map of one position: each player's name, his average goals there and his tSpieler id.
std::shared_ptr<const HeatMapTable> playersMap(const QList<std::tuple<QString, qint64, qint64>>& players)
{
    auto table = std::make_shared<HeatMapTable>();
    for (const auto& [name, goals, id] : players)
        table->insert(name, goals, id);
    return table;
}

QString lines(const HeatMapPlayers& model, int row)
{
    return model.index(row, HeatMapPlayers::Spieler).data().toString();
}

} // namespace

class TestHeatMapPlayers : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void passesTheModelTester();
};

// The sheet's model stays a sound Qt model through a heat map's life: a position's players shown, their jersey and
// photo edited in the team's results, a new run's results without one of them, another position's players, and
// none. Any complaint of Qt's model tester fails the test.
void TestHeatMapPlayers::passesTheModelTester()
{
    const std::unique_ptr<TeamResults> owned =
        PlayerList::results(Portal::Sis, {player(11, "10", "Jonas Müller"), player(12, "23", "Lukas Schäfer"),
                                          player(13, "7", "Tim Weber")});
    TeamResults& results = *owned;
    HeatMapPlayers model(results);
    const QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(model.rowCount(), 0);

    model.setPlayers(playersMap({{"Jonas Müller", 6, 11}, {"Lukas Schäfer", 3, 12}}));
    QCOMPARE(model.rowCount(), 2);
    QCOMPARE(lines(model, 0), "[10] Jonas Müller\nØ 6 Tore");
    QCOMPARE(results.storeJersey(11, 77).error, "");
    QCOMPARE(lines(model, 0), "[77] Jonas Müller\nØ 6 Tore");
    QImage photo(80, 100, QImage::Format_RGB32);
    photo.fill(Qt::darkRed);
    QCOMPARE(results.storeFoto(12, photo).error, "");
    QCOMPARE(model.index(1, HeatMapPlayers::Foto).data(Qt::DecorationRole).value<QImage>().pixelColor(5, 5),
             QColor(Qt::darkRed));

    // A new run that no longer has Lukas Schäfer: his row stays, empty.
    results.setResults(SeasonRows::of({player(11, "10", "Jonas Müller"), player(13, "7", "Tim Weber")}));
    QCOMPARE(model.rowCount(), 2);
    QCOMPARE(lines(model, 1), "");
    QCOMPARE(model.index(1, 0).data(ItemRoles::IdRole).toLongLong(), 0);

    model.setPlayers(playersMap({{"Tim Weber", 2, 13}}));
    QCOMPARE(lines(model, 0), "[7] Tim Weber\nØ 2 Tore");
    results.clear();
    QCOMPARE(lines(model, 0), "");
    model.setPlayers(nullptr);
    QCOMPARE(model.rowCount(), 0);
}

QTEST_MAIN(TestHeatMapPlayers)
#include "tst_heatmapplayers.moc"
