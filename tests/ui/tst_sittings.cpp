// A season read over several openings, as a coach meets it, through the real windows against the stand-in: reports
// that come days after their games are read at a later opening, and what the coach noted about a player between the
// openings stays with him.
#include "analysis/AnalysisRun.h"
#include "analysis/GameListRow.h"
#include "core/Database.h"
#include "core/Globals.h"
#include "core/PersonKey.h"
#include "core/SpielerStore.h"
#include "import/RuleSets.h"
#include "support/AnalysisFixture.h"
#include "support/EnvScope.h"
#include "support/PortalSim.h"
#include "support/RecordingDialogs.h"
#include "support/SeasonRows.h"
#include "support/TempDataHome.h"
#include "ui/App.h"
#include "ui/ListRows.h"
#include "ui/player/dlgSpieler.h"
#include "ui/teamlist/wMain.h"
#include "ui/teamwindow/WinLossChart.h"
#include "ui/teamwindow/wStart.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTreeView>
#include <QtTest>

namespace {

// What one opening with every report there stores and shows of the demo team.
struct OneSitting
{
    QStringList keys;   // the played games, in the order they were played
    QStringList lines;  // storedLines
    qint64 persons = 0; // tSpieler rows of the team
    QString player;     // a player of the first game who plays later games too, as the list writes him
    qsizetype playerGames = 0;
};

OneSitting oneSitting(Portal portal)
{
    OneSitting one;
    TempDataHome home;
    std::unique_ptr<Database> db = TempDataHome::makeDataFile();
    PortalSim sim;
    QString failure;
    const AnalysisSnapshot snapshot = AnalysisFixture::registerDemoTeam(*db, sim, portal, failure);
    AnalysisRun run;
    if (!db || !failure.isEmpty() || !AnalysisFixture::runToEnd(run, snapshot))
        return one;
    for (const SpielPtr& game : run.results().arrSpiele)
        one.keys.append(game->lkLiveticker);
    one.lines = SeasonRows::storedLines(*db, snapshot.team.idMeineMannschaft);
    one.persons = SeasonRows::storedPersons(*db, snapshot.team.idMeineMannschaft);
    for (const SpielerPtr& person : run.results().dSpieler.values()) {
        if (person->Rolle == "Spieler" && person->SpielBeteiligungTore.startsWith("0-") && person->AnzSpiele > 3) {
            one.player = person->Name.mid(2);
            one.playerGames = person->AnzSpiele;
            break;
        }
    }
    return one;
}

int rowNamed(QTreeView* list, const QString& name)
{
    for (int row = 0; row < ListRows::rowCount(list); ++row) {
        if (PersonKey::of(ListRows::cellText(list, row, 1)) == PersonKey::of(name))
            return row;
    }
    return -1;
}

void clickRow(QTreeView* list, int row, int column)
{
    const QModelIndex index = list->model()->index(row, column);
    list->scrollTo(index);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
}

// The days of the player window's games list, top to bottom.
QList<QDate> daysShown(const dlgSpieler* player)
{
    QList<QDate> days;
    const QAbstractItemModel* model = player->lb()->model();
    for (int row = 0; row < model->rowCount(); ++row)
        days.append(GameListRow::dayOf(model->index(row, 0).data().toString()));
    return days;
}

// The player window of the player of `team` named `name`, opened as the coach opens it: a click on his row.
dlgSpieler* playerOpened(wStart* team, const QString& name)
{
    QTreeView* players = team->lbErgebnisse();
    const int row = rowNamed(players, name);
    if (row < 0)
        return nullptr;
    clickRow(players, row, 1);
    return QTest::qWaitFor([] { return dlgSpieler::existing() != nullptr; }, 10000) ? dlgSpieler::existing() : nullptr;
}

bool teamClosed()
{
    wStart::instance()->close();
    return QTest::qWaitFor([] { return !wStart::exists(); }, 10000);
}

bool runEnded()
{
    return wStart::exists() && wStart::instance()->windowTitle().startsWith("Kaderblick: ") &&
           wStart::instance()->findChild<QFrame*>("rect")->isVisible();
}

// The stored team opened from the team list, as the coach opens it, and its run ended.
bool openedFromList(wMain* list)
{
    if (ListRows::rowCount(list->lbMannschaften()) != 1)
        return false;
    clickRow(list->lbMannschaften(), 0, 1);
    return QTest::qWaitFor(runEnded, 60000);
}

QStringList keysDrawn(const wStart* team)
{
    QStringList keys;
    for (const SpielPtr& game : team->findChild<WinLossChart*>()->spiele())
        keys.append(game->lkLiveticker);
    return keys;
}

} // namespace

class TestSittings : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cleanup();
    void seasonInSittings_data();
    void seasonInSittings();
};

// Every window closed after each row, also after a failed one, so the next row starts as the program does.
void TestSittings::cleanup()
{
    QApplication::closeAllWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TestSittings::seasonInSittings_data()
{
    QTest::addColumn<Portal>("portal");
    QTest::newRow("SIS-Handball") << PortalSim::Sis;
    QTest::newRow("Handball4All") << PortalSim::H4a;
    QTest::newRow("nuLiga") << PortalSim::Nuliga;
}

// The demo team registered from the team list while the reports of its first and third game are not there yet, and
// that of its fifth not at the second opening either. Between the first two openings the coach notes a remark, a
// position and a photo about a player of the late first game. After the third opening the file holds exactly what
// one opening with every report holds, the player's notes stand on him, and the chart and his games list show the
// games in the order they were played, online and offline alike.
void TestSittings::seasonInSittings()
{
    QFETCH(Portal, portal);
    const OneSitting one = oneSitting(portal);
    QVERIFY2(one.keys.size() >= 6 && !one.player.isEmpty(), qPrintable(one.keys.join(", ")));

    TempDataHome home;
    RecordingDialogs dialogs;
    PortalSim sim({"--fault", PortalSim::reportRoute(portal, one.keys.at(0)) + "=late:1", "--fault",
                   PortalSim::reportRoute(portal, one.keys.at(2)) + "=late:1", "--fault",
                   PortalSim::reportRoute(portal, one.keys.at(4)) + "=late:2"});
    QVERIFY2(sim.isRunning(), qPrintable(sim.output()));
    RuleSets::resetToBuiltIn();
    auto* app = static_cast<App*>(QCoreApplication::instance());
    QVERIFY(app->Event_Open());
    wMain* list = wMain::instance();
    QVERIFY(QTest::qWaitForWindowExposed(list));
    const QString intro = "Die Spielberichte dieser Spiele konnten nicht gelesen werden. Die Spiele fehlen in der "
                          "Auswertung und werden beim nächsten Öffnen erneut gelesen.\n\n";

    // The first opening: registered from the team list.
    auto* address = list->findChild<QLineEdit*>("txtURL");
    auto* go = list->findChild<QPushButton*>("pbNeu");
    QVERIFY(address && go);
    QTest::keyClicks(address, sim.demoAddress(portal));
    QTest::mouseClick(go, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(runEnded(), 60000);
    QTRY_COMPARE(dialogs.messages().size(), 1);
    QVERIFY2(dialogs.messages().at(0).startsWith(intro) && dialogs.messages().at(0).count('\n') == 4,
             qPrintable(dialogs.messages().at(0)));

    // The coach's notes about the player, in the player window.
    dlgSpieler* player = playerOpened(wStart::instance(), one.player);
    QVERIFY2(player, qPrintable(one.player));
    player->taBemerkung()->setFocus();
    QTest::keyClicks(player->taBemerkung(), "sehr schnell");
    QTest::mouseClick(player->cbPos(0), Qt::LeftButton, {}, QPoint(5, player->cbPos(0)->height() / 2));
    QTemporaryDir pictures;
    QImage photo(200, 250, QImage::Format_RGB32);
    photo.fill(QColor(30, 90, 200));
    QVERIFY(photo.save(pictures.filePath("spieler.png")));
    dialogs.answerFileDialog(pictures.filePath("spieler.png"));
    QTest::mouseClick(player->pbFoto(), Qt::LeftButton);
    QCOMPARE(player->pbFoto()->text(), "-");
    QVERIFY(teamClosed());

    // The second opening, from the team list: the first and third game are there now, the fifth still not.
    dialogs.clear();
    QVERIFY(openedFromList(list));
    QTRY_COMPARE(dialogs.messages().size(), 1);
    QVERIFY2(dialogs.messages().at(0).startsWith(intro) && dialogs.messages().at(0).count('\n') == 2,
             qPrintable(dialogs.messages().at(0)));
    QVERIFY(teamClosed());

    // The third: the season is whole.
    dialogs.clear();
    QVERIFY(openedFromList(list));
    wStart* team = wStart::instance();
    QCOMPARE(dialogs.messages(), QStringList());
    QCOMPARE(SeasonRows::storedPersons(*Globals::db, team->team()->idMeineMannschaft), one.persons);
    QCOMPARE(SeasonRows::storedLines(*Globals::db, team->team()->idMeineMannschaft), one.lines);
    QCOMPARE(keysDrawn(team), one.keys);

    // The notes stand on the player, who played every game of his.
    player = playerOpened(team, one.player);
    QVERIFY(player);
    QCOMPARE(player->taBemerkung()->toPlainText(), "sehr schnell");
    QVERIFY(player->cbPos(0)->isChecked());
    QCOMPARE(player->pbFoto()->text(), "-");
    QCOMPARE(player->img().pixelColor(player->img().width() / 2, player->img().height() / 2), QColor(30, 90, 200));
    QCOMPARE(player->lb()->model()->rowCount(), one.keys.size());
    QList<QDate> days = daysShown(player);
    QVERIFY(std::is_sorted(days.cbegin(), days.cend()));
    QVERIFY(days.first().isValid());
    QVERIFY(teamClosed());

    // Offline: the same order, the same persons.
    {
        EnvScope nowhere("KADERBLICK_REDIRECT", "127.0.0.1:9");
        dialogs.clear();
        QVERIFY(openedFromList(list));
        team = wStart::instance();
        QCOMPARE(keysDrawn(team), one.keys);
        player = playerOpened(team, one.player);
        QVERIFY(player);
        QCOMPARE(player->taBemerkung()->toPlainText(), "sehr schnell");
        days = daysShown(player);
        QVERIFY(std::is_sorted(days.cbegin(), days.cend()));
        QCOMPARE(SeasonRows::storedPersons(*Globals::db, team->team()->idMeineMannschaft), one.persons);
        QVERIFY(teamClosed());
    }
}

int main(int argc, char** argv)
{
    App application(argc, argv);
    TestSittings test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_sittings.moc"
