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
#include "ui/dossier/dlgTextanalyse.h"
#include "ui/player/dlgSpieler.h"
#include "ui/teamlist/wMain.h"
#include "ui/teamwindow/WinLossChart.h"
#include "ui/teamwindow/wStart.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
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
    QStringList keys;    // the played games, in the order they were played
    QStringList lines;   // storedLines
    qint64 persons = 0;  // tSpieler rows of the team
    QStringList players; // the players of the first game who play later games too, as the list writes them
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
        if (person->Rolle == "Spieler" && person->SpielBeteiligungTore.startsWith("0-") && person->AnzSpiele > 3)
            one.players.append(person->Name.mid(2));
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

// The cell of `list` in `row` under the heading `heading`, under `role`.
QVariant cellUnder(const QTreeView* list, int row, const QString& heading, int role = Qt::DisplayRole)
{
    const QAbstractItemModel* model = list->model();
    for (int column = 0; column < model->columnCount(); ++column) {
        if (model->headerData(column, Qt::Horizontal).toString() == heading)
            return model->index(row, column).data(role);
    }
    return {};
}

// The colour in the middle of a photo as a text, "kein Foto" for none.
QString middleOf(const QImage& photo)
{
    if (photo.isNull())
        return "kein Foto";
    return photo.pixelColor(photo.width() / 2, photo.height() / 2).name();
}

QAbstractButton* segment(dlgTextanalyse* dossier, const QString& caption)
{
    for (QAbstractButton* button : dossier->findChild<QWidget*>("sc")->findChildren<QAbstractButton*>()) {
        if (button->text() == caption)
            return button;
    }
    return nullptr;
}

// What the coach notes about the player between the openings, as each window shows it.
const QString kRemark = "sehr schnell";
const QString kOtherName = "Der Flinke";
const QColor kPhoto(30, 90, 200);

// What the windows of `team` show of the notes about the player written `name` in the file: his row's cells and
// photo in the team window, his block in the dossier's summary of the players with a remark and in its export
// (written to `exportPath`), and his player window. One line per place, so a comparison names every place that
// differs.
QStringList notesShown(wStart* team, const QString& name, RecordingDialogs& dialogs, const QString& exportPath)
{
    QStringList shown;
    QTreeView* players = team->lbErgebnisse();
    const int row = rowNamed(players, name);
    if (row < 0)
        return {"keine Zeile für " + name};
    const QString jersey = cellUnder(players, row, "#").toString();
    shown << "Spieler: " + cellUnder(players, row, "Spieler").toString()
          << "Positionen: " + cellUnder(players, row, "Positionen").toString()
          << "LH: " + cellUnder(players, row, "LH").toString() << "Info: " + cellUnder(players, row, "Info").toString()
          << "Foto: " + middleOf(cellUnder(players, row, "Info", Qt::DecorationRole).value<QImage>());

    QTest::mouseClick(team->pbTextAnalyse(), Qt::LeftButton);
    dlgTextanalyse* dossier = team->findChild<dlgTextanalyse*>();
    if (!dossier)
        return shown << "kein Dossier";
    QTest::mouseClick(segment(dossier, "Mit Bemerkung"), Qt::LeftButton);
    // His block alone, with its jersey taken out: the figures after the colon are the season's.
    const QString summary = dossier->taSpieler()->toPlainText();
    const QString head = '[' + jersey + "] ";
    shown << "Dossier: " + (summary.startsWith(head) ? summary.mid(head.size()).section(':', 0, 0) : summary)
          << "Dossier-Bemerkung: " + summary.section('\n', 1);
    dialogs.answerFileDialog(exportPath);
    QTest::mouseClick(dossier->PushButton1(), Qt::LeftButton);
    QFile exported(exportPath);
    const QString text = exported.open(QIODevice::ReadOnly) ? QString::fromUtf8(exported.readAll()) : QString();
    shown << QString("Export: ") +
                 (text.endsWith("Informationen zu den Spielern (Nur Spieler mit Bemerkungen)\n\n" + summary)
                      ? "mit dem Block des Dossiers"
                      : text);
    dossier->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    dlgSpieler* player = playerOpened(team, name);
    if (!player)
        return shown << "kein Spielerfenster";
    QString boxes;
    for (int box = 0; box < 7; ++box)
        boxes += player->cbPos(box)->isChecked() ? '1' : '0';
    shown << "Name im Spielerfenster: " + player->txtHeadline()->text() << "Positionen im Spielerfenster: " + boxes
          << "Hauptposition im Spielerfenster: " + player->popHaupt()->currentText()
          << QString("Linkshänder im Spielerfenster: ") +
                 (player->cbLinkshaender()->isChecked() ? QString("ja") : QString("nein"))
          << "Bemerkung im Spielerfenster: " + player->taBemerkung()->toPlainText()
          << "Foto im Spielerfenster: " + player->pbFoto()->text() + ' ' + middleOf(player->img());
    return shown;
}

// What notesShown gives for the player written `name` with the coach's notes.
QStringList notesNoted(const QString& name)
{
    return {"Spieler: " + name,
            "Positionen: RL, [KR]",
            "LH: \u2713",
            "Info: \u24d8",
            "Foto: " + kPhoto.name(),
            "Dossier: " + name + ", RL, [KR] (LH)",
            "Dossier-Bemerkung: " + kRemark + '\n',
            "Export: mit dem Block des Dossiers",
            "Name im Spielerfenster: " + kOtherName,
            "Positionen im Spielerfenster: 0100010",
            "Hauptposition im Spielerfenster: KR",
            "Linkshänder im Spielerfenster: ja",
            "Bemerkung im Spielerfenster: " + kRemark,
            "Foto im Spielerfenster: - " + kPhoto.name()};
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
    // Whether the late first game spells a player of it otherwise than the later games the file first met him in
    // (the SIS-Handball ticker's names typed by hand).
    QTest::addColumn<bool>("respelled");
    QTest::newRow("SIS-Handball") << PortalSim::Sis << true;
    QTest::newRow("Handball4All") << PortalSim::H4a << false;
    QTest::newRow("nuLiga") << PortalSim::Nuliga << false;
}

// The demo team registered from the team list while the reports of its first and third game are not there yet, and
// that of its fifth not at the second opening either. Between the first two openings the coach notes about a player
// of the late first game a remark, two positions and the main one, the left hand, another name and a photo. The
// second opening, which reads the first game and meets the player there first, shows those notes in every window,
// under the name as the file spells it. After the third opening the file holds exactly what one opening with every
// report holds, the player's notes stand on him, and the chart and his games list show the games in the order they
// were played, online and offline alike.
void TestSittings::seasonInSittings()
{
    QFETCH(Portal, portal);
    QFETCH(bool, respelled);
    const OneSitting one = oneSitting(portal);
    QVERIFY2(one.keys.size() >= 6 && !one.players.isEmpty(), qPrintable(one.keys.join(", ")));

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

    // The player, as the file spells him: where the first game spells one of its players otherwise than his later
    // games, that one, whom the late first game then names in a spelling the file does not hold.
    QString spelled; // his name as the list of this opening writes it, from the file
    bool otherwise = false;
    for (const QString& candidate : one.players) {
        const int row = rowNamed(wStart::instance()->lbErgebnisse(), candidate);
        if (row < 0)
            continue;
        const QString listed = ListRows::cellText(wStart::instance()->lbErgebnisse(), row, 1);
        if (spelled.isEmpty() || (!otherwise && listed != candidate)) {
            spelled = listed;
            otherwise = listed != candidate;
        }
    }
    QVERIFY2(!spelled.isEmpty(), qPrintable(one.players.join(", ")));
    QCOMPARE(otherwise, respelled);

    // The coach's notes about the player, in the player window.
    dlgSpieler* player = playerOpened(wStart::instance(), spelled);
    QVERIFY2(player, qPrintable(spelled));
    player->taBemerkung()->setFocus();
    QTest::keyClicks(player->taBemerkung(), kRemark);
    for (const int box : {1, 5})
        QTest::mouseClick(player->cbPos(box), Qt::LeftButton, {}, QPoint(5, player->cbPos(box)->height() / 2));
    QCOMPARE(player->popHaupt()->currentText(), "RL");
    player->popHaupt()->setCurrentIndex(player->popHaupt()->findText("KR"));
    QTest::mouseClick(player->cbLinkshaender(), Qt::LeftButton, {}, QPoint(5, player->cbLinkshaender()->height() / 2));
    QTest::mouseClick(player->txtHeadline(), Qt::LeftButton);
    player->txtHeadline()->selectAll();
    QTest::keyClicks(player->txtHeadline(), kOtherName);
    QTemporaryDir pictures;
    QImage photo(200, 250, QImage::Format_RGB32);
    photo.fill(kPhoto);
    QVERIFY(photo.save(pictures.filePath("spieler.png")));
    dialogs.answerFileDialog(pictures.filePath("spieler.png"));
    QTest::mouseClick(player->pbFoto(), Qt::LeftButton);
    QCOMPARE(player->pbFoto()->text(), "-");
    QCOMPARE(dialogs.messages().size(), 1);
    QVERIFY(teamClosed());

    // The second opening, from the team list: the first and third game are there now, the fifth still not.
    dialogs.clear();
    QVERIFY(openedFromList(list));
    QTRY_COMPARE(dialogs.messages().size(), 1);
    QVERIFY2(dialogs.messages().at(0).startsWith(intro) && dialogs.messages().at(0).count('\n') == 2,
             qPrintable(dialogs.messages().at(0)));
    // It met the player first in the first game, read now from its report: every window shows his notes.
    QTemporaryDir exports;
    QCOMPARE(notesShown(wStart::instance(), spelled, dialogs, exports.filePath("zweite.txt")), notesNoted(spelled));
    QCOMPARE(dialogs.messages().size(), 1);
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
    player = playerOpened(team, spelled);
    QVERIFY(player);
    QCOMPARE(player->taBemerkung()->toPlainText(), kRemark);
    QVERIFY(player->cbPos(1)->isChecked());
    QCOMPARE(player->pbFoto()->text(), "-");
    QCOMPARE(player->img().pixelColor(player->img().width() / 2, player->img().height() / 2), kPhoto);
    QCOMPARE(player->lb()->model()->rowCount(), one.keys.size());
    QList<QDate> days = daysShown(player);
    QVERIFY(std::is_sorted(days.cbegin(), days.cend()));
    QVERIFY(days.first().isValid());
    QVERIFY(teamClosed());

    // Offline: the same order, the same persons, the same notes.
    {
        EnvScope nowhere("KADERBLICK_REDIRECT", "127.0.0.1:9");
        dialogs.clear();
        QVERIFY(openedFromList(list));
        team = wStart::instance();
        QCOMPARE(keysDrawn(team), one.keys);
        QCOMPARE(notesShown(team, spelled, dialogs, exports.filePath("offline.txt")), notesNoted(spelled));
        player = dlgSpieler::existing();
        QVERIFY(player);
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
