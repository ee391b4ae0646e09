// Opening a team in the team window: registering it from its address against the stand-in, the header rows as far
// as the opening has read them (stored, offline, a failed page), the club chooser that asks which row of the table
// is the own team, and a team of no known portal.
#include "core/Database.h"
#include "support/PortalSim.h"
#include "support/Screenshot.h"
#include "support/StubHttpServer.h"
#include "support/TeamWindowFixture.h"
#include "ui/AppCursor.h"
#include "ui/ListRows.h"
#include "ui/teamlist/wMain.h"
#include "ui/teamwindow/dlgAuswahlMannschaftAll.h"
#include "ui/teamwindow/wStart.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <QtTest>

namespace {

QStringList row(QTreeView* list)
{
    if (ListRows::rowCount(list) != 1)
        return {QString("rows: %1").arg(ListRows::rowCount(list))};
    return ListRows::rowTexts(list, 0);
}

// The cells of the only row, or an empty list when the list has no row.
QStringList rowOrNone(QTreeView* list)
{
    return ListRows::rowCount(list) == 0 ? QStringList() : row(list);
}

} // namespace

class TestTeamWindowOpening : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void registration_data();
    void registration();
    void headerRows_data();
    void headerRows();
    void chooserSeesOwnTeamOnly();
    void chooserPreselectsLastMatch();
    void chooserNeedsSelection();
    void chooserCannotBeEscaped();
    void unknownPortal();
};

void TestTeamWindowOpening::registration_data()
{
    QTest::addColumn<Portal>("portal");
    QTest::addColumn<QStringList>("header1");
    QTest::addColumn<QStringList>("header2");

    QTest::newRow("sis") << Portal::Sis << QStringList{"SG Neuötting", "2024/25", "Männer Oberliga Süd"}
                         << QStringList{"15/18", "10/0/5", "439:418 (21)", "20:10", "1/10"};
    QTest::newRow("h4a") << Portal::H4a << QStringList{"DJK Schönau", "2024/25", "Männer Verbandsliga Nord"}
                         << QStringList{"15/18", "8/0/7", "438:410 (28)", "16:14", "4/10"};
    QTest::newRow("nuliga") << Portal::Nuliga << QStringList{"SG Usedom", "2024/25", "Männer Landesliga Mitte"}
                            << QStringList{"13/16", "6/1/6", "362:352 (10)", "13:13", "3/9"};
}

void TestTeamWindowOpening::registration()
{
    QFETCH(Portal, portal);
    QFETCH(QStringList, header1);
    QFETCH(QStringList, header2);

    TeamWindowFixture f;
    PortalSim sim;
    QVERIFY(sim.isRunning());
    auto team = std::make_shared<MannschaftObj>();
    team->idSportsystem = idOf(portal);
    team->lkFull = sim.demoAddress(portal);

    // Opened by the team list, on its connection.
    wMain::open(*f.db)->openTeamWindow(team);
    wStart* window = wStart::instance();
    QVERIFY(window);
    QCOMPARE(window->team(), team);
    QCOMPARE(&window->db(), f.db.get());
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QCOMPARE(f.dialogs.messages(), QStringList());
    QCOMPARE(row(window->lbHeader1()), header1);
    QCOMPARE(row(window->lbHeader2()), header2);
    QVERIFY(!window->findChild<QLabel*>("lblOffline")->isVisible());
    // The results area shows with the end of the run, which sets the title in the same step; the run against the
    // stand-in may end while the window is still waiting to be shown.
    QCOMPARE(window->findChild<QFrame*>("rect")->isVisible(), window->windowTitle().startsWith("Kaderblick: "));
    QVERIFY(team->idMeineMannschaft > 0);

    saveScreenshot(window, "wStart-" + QString::fromLatin1(QTest::currentDataTag())); // "sis", "h4a", "nuliga"
}

// The header rows as the opening leaves them, from the stored values or as far as the pages were read.
void TestTeamWindowOpening::headerRows_data()
{
    QTest::addColumn<QStringList>("simArgs");
    QTest::addColumn<bool>("stored");   // a stored team (else one registered by its address)
    QTest::addColumn<bool>("offline");  // the online test fails
    QTest::addColumn<bool>("finished"); // the stored season is over
    QTest::addColumn<QStringList>("header1");
    QTest::addColumn<QStringList>("header2"); // empty: no row
    QTest::addColumn<QStringList>("messages");

    const QStringList storedRow1 = {"SG Neuötting", "2023/24", "Männer Oberliga Süd"};
    const QStringList storedRow2 = {"12/18", "6/1/5", "330:320 (10)", "13:11", "4/10"};
    const QStringList pageRow1 = {"SG Neuötting", "2024/25", "Männer Oberliga Süd"};
    const QStringList pageRow2 = {"15/18", "10/0/5", "439:418 (21)", "20:10", "1/10"};
    QTest::newRow("stored team, offline") << QStringList() << true << true << false << storedRow1 << storedRow2
                                          << QStringList{"Keine Verbindung zum Internet!"};
    QTest::newRow("stored team, finished season")
        << QStringList() << true << false << true << storedRow1 << storedRow2 << QStringList();
    // The pages replace every stored value; the goals cell shows the difference as the number the record keeps.
    QTest::newRow("stored team read online")
        << QStringList() << true << false << false << pageRow1 << pageRow2 << QStringList();
    // The error page has no table: the own team's name stays, nothing of the table shows.
    QTest::newRow("registration, the table page fails")
        << QStringList{"--fault", "www.sis-handball.de/default.aspx?view=Tabelle=404"} << false << false << false
        << QStringList{"SG Neuötting", "", ""} << QStringList()
        << QStringList{"FEHLER: Leeres Ergebnis. Konnte Suchbereich nicht eingrenzen!"};
}

void TestTeamWindowOpening::headerRows()
{
    QFETCH(QStringList, simArgs);
    QFETCH(bool, stored);
    QFETCH(bool, offline);
    QFETCH(bool, finished);
    QFETCH(QStringList, header1);
    QFETCH(QStringList, header2);
    QFETCH(QStringList, messages);

    TeamWindowFixture f;
    PortalSim sim(simArgs);
    QVERIFY2(sim.isRunning(), qPrintable(sim.output()));
    auto team = std::make_shared<MannschaftObj>();
    team->idSportsystem = 1;
    const QString address = sim.demoAddress(PortalSim::Sis);
    if (stored) {
        team->idMeineMannschaft = 7;
        team->lkMannschaft = address.section("Liga=", 1);
        team->MeineMannschaft = "SG Neuötting";
        team->Saison = "2023/24";
        team->Liga = "Männer Oberliga Süd";
        team->SpieleGespielt = "12/18";
        team->SpieleGUV = "6/1/5";
        team->Tore = "330:320";
        team->ToreDiff = 10;
        team->Punkte = "13:11";
        team->Platz = "4/10";
        team->SaisonIsFinished = finished;
    } else {
        team->lkFull = address;
    }
    std::unique_ptr<OfflineScope> cut;
    if (offline)
        cut = std::make_unique<OfflineScope>();

    wStart* window = wStart::open(team, *f.db);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QCOMPARE(f.dialogs.messages(), messages);
    // Every message of the opening is about the team: it belongs to the team window.
    QCOMPARE(f.dialogs.messageOwners(), QList<const QWidget*>(messages.size(), window));
    QCOMPARE(rowOrNone(window->lbHeader1()), header1);
    QCOMPARE(rowOrNone(window->lbHeader2()), header2);
    QCOMPARE(window->findChild<QLabel*>("lblOffline")->isVisible(), offline);
    QCOMPARE(window->findChild<QLabel*>("lblOffline")->text(), "Offline");
}

// A Handball4All team page whose table names the own team "TV Nord" differently ("TV N.") and lists it under
// another key than the address's (teamID 17, the address 7), so neither the key nor the name finds its row and the
// club chooser opens in the middle of the import.
const QString kChooserPage = QString::fromUtf8(R"(<html><body>
<table border="0" class="GamesMenu" cellspacing="0">
<tr><td><h1>X<br>Bezirksliga - 2023/24</h1></td></tr>
</table>
<div><table>
<tr><th>Platz</th></tr>
<tr><td class="gac">1</td><td><a href="?orgGrpID=9&score=1&teamID=1">HSG Nordheim</a></td>
<td class="gac">3</td>
<td class="gac">2</td>
<td class="gac">0</td>
<td class="gac">1</td>
<td class="gasr">80</td>
<td class="gac">:</td>
<td class="gasl">75</td>
<td class="gasr">4</td>
<td class="gac">:</td>
<td class="gasl">2</td>
</tr>
<tr><td class="gac">2</td><td><a href="?orgGrpID=9&score=1&teamID=17">TV N.</a></td>
<td class="gac">3</td>
<td class="gac">1</td>
<td class="gac">1</td>
<td class="gac">1</td>
<td class="gasr">78</td>
<td class="gac">:</td>
<td class="gasl">79</td>
<td class="gasr">3</td>
<td class="gac">:</td>
<td class="gasl">3</td>
</tr>
</table>
</div>
<p>Letzte Aktualisierung: heute</p>
<table>
<tr><td class="gal">BL</td><td class="gal">TV Nord</td><td class="gal">HSG Nordheim</td></tr>
<tr><td class="gal">BL</td><td class="gal">SG Ost</td><td class="gal">TV Nord</td></tr>
<tr><td class="gal">BL</td><td class="gal">TV Nord</td><td class="gal">SG Ost</td></tr>
<tr><td class="gal">BL</td><td class="gal">HSG Nordheim</td><td class="gal">TV Nord</td></tr>
</table>
</body></html>
)");

// While the club chooser is open, the header rows show what this opening has read so far: the own team's name
// only, although the pages of the table have come already.
void TestTeamWindowOpening::chooserSeesOwnTeamOnly()
{
    TeamWindowFixture f;
    const QString address = "http://spo.handball4all.de/Spielbetrieb/index.php?orgGrpID=9&score=1&teamID=7";
    QTemporaryDir pages;
    QVERIFY(QDir(pages.path()).mkpath("spo.handball4all.de"));
    const QUrl url(address);
    QFile file(pages.filePath("spo.handball4all.de/" +
                              QString::fromLatin1(QUrl::toPercentEncoding(url.path() + "?" + url.query()))));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(kChooserPage.toUtf8());
    file.close();
    PortalSim sim({"--pages", pages.path()});
    QVERIFY2(sim.isRunning(), qPrintable(sim.output()));
    auto team = std::make_shared<MannschaftObj>();
    team->idSportsystem = 2;
    team->lkFull = address;

    QStringList chooserRow1{"not shown"};
    QStringList chooserRow2{"not shown"};
    int proposed = -2;
    // The chooser is modal inside the opening; look for it as the opening's loops run.
    QTimer watch;
    connect(&watch, &QTimer::timeout, this, [&] {
        auto* chooser = qobject_cast<dlgAuswahlMannschaftAll*>(QApplication::activeModalWidget());
        if (!chooser)
            return;
        watch.stop();
        wStart* window = wStart::instance();
        chooserRow1 = rowOrNone(window->lbHeader1());
        chooserRow2 = rowOrNone(window->lbHeader2());
        proposed = chooser->lbVerein()->currentRow();
        saveScreenshot(chooser, "chooser-proposes");
        chooser->lbVerein()->setCurrentRow(1);
        chooser->pbOK()->click();
    });
    watch.start(10);
    wStart* window = wStart::open(team, *f.db);
    QCOMPARE(chooserRow1, (QStringList{"TV Nord", "", ""}));
    QCOMPARE(chooserRow2, QStringList());
    // The table's short form of the team is proposed, not the club of the town that holds its name.
    QCOMPARE(proposed, 1);
    QCOMPARE(f.dialogs.messages(), QStringList());
    QCOMPARE(rowOrNone(window->lbHeader1()), (QStringList{"TV Nord", "2023/24", "Bezirksliga"}));
    QCOMPARE(rowOrNone(window->lbHeader2()), (QStringList{"3/4", "1/1/1", "78:79 (-1)", "3:3", "2/2"}));
}

void TestTeamWindowOpening::chooserPreselectsLastMatch()
{
    TeamWindowFixture f;
    QWidget parent;
    parent.show();
    const QStringList rows = {"HSG Nord", "tv nord", "SG Ost", "TV Nord", "TSV Süd"};
    dlgAuswahlMannschaftAll dialog(&parent, "TV Nord 1920", rows, "TV NORD");
    QCOMPARE(dialog.lblMannschaft()->text(), "TV Nord 1920");
    QCOMPARE(dialog.lbVerein()->count(), 5);
    QCOMPARE(dialog.lbVerein()->currentRow(), 3);
    QCOMPARE(dialog.size(), QSize(325, 394));
    QCOMPARE(dialog.windowModality(), Qt::WindowModal);
    QVERIFY(dialog.pbOK()->isDefault());

    // Another row than the guess: that row's text and index come back.
    QTimer::singleShot(0, &dialog, [&] {
        dialog.lbVerein()->setCurrentRow(1);
        QTest::keyClick(&dialog, Qt::Key_Return);
    });
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    QCOMPARE(dialog.chosenIndex(), 1);
    QVERIFY(AppCursor::isWait());
    QCOMPARE(f.dialogs.messages(), QStringList());
}

void TestTeamWindowOpening::chooserNeedsSelection()
{
    TeamWindowFixture f;
    // No proposal: nothing is selected, not even a row without a name.
    dlgAuswahlMannschaftAll dialog(nullptr, "TV Nord", {"A", "", "B"}, "");
    QCOMPARE(dialog.lbVerein()->selectedItems().size(), 0);
    dialog.show();
    dialog.pbOK()->click();
    QCOMPARE(f.dialogs.messages(), QStringList{"Bitte einen Verein auswählen!"});
    QVERIFY(dialog.isVisible());
    QCOMPARE(dialog.chosenIndex(), -1);
    dialog.lbVerein()->setCurrentRow(0);
    dialog.pbOK()->click();
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.chosenIndex(), 0);
}

void TestTeamWindowOpening::chooserCannotBeEscaped()
{
    TeamWindowFixture f;
    dlgAuswahlMannschaftAll dialog(nullptr, "TV Nord", {"A", "B"}, "b");
    QCOMPARE(dialog.lbVerein()->currentRow(), 1);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTest::keyClick(&dialog, Qt::Key_Escape);
    QVERIFY(dialog.isVisible());
    QVERIFY(!dialog.close());
    QVERIFY(dialog.isVisible());
    QVERIFY(!(dialog.windowFlags() & Qt::WindowCloseButtonHint));
    QCOMPARE(dialog.chosenIndex(), -1);
}

void TestTeamWindowOpening::unknownPortal()
{
    TeamWindowFixture f;
    auto team = std::make_shared<MannschaftObj>();
    team->idSportsystem = idOf(Portal::None);
    team->lkMannschaft = "4711";
    AppCursor::setWait();
    wStart* window = wStart::open(team, *f.db);
    QCOMPARE(f.dialogs.messages(), QStringList{"Hoppla: Dieses Sportsystem kenne ich nicht!"});
    QCOMPARE(f.dialogs.messageOwners(), QList<const QWidget*>{window});
    QCOMPARE(ListRows::rowCount(window->lbHeader1()), 0);
    QCOMPARE(ListRows::rowCount(window->lbHeader2()), 0);
    QVERIFY(!AppCursor::isWait());
}

QTEST_MAIN(TestTeamWindowOpening)
#include "tst_teamwindowopening.moc"
