/*
 * Qt Test cases for the team window wStart and the club chooser dialog dlgAuswahlMannschaftAll.
 * Each case builds its own TeamWindowFixture, which supplies the data file (f.db) and the recorded
 * message texts (f.dialogs), and adds a PortalSim serving demo portal pages when pages must be
 * read. The team window is opened either directly through wStart::open or through the team list's
 * openTeamWindow. The cases then compare header rows, messages, geometry and visibility.
 * Data-driven cases pair a _data function, which declares columns and rows, with a slot that
 * fetches them by the same names and types.
 */
#include "core/Database.h"
#include "support/PortalSim.h"
#include "support/Screenshot.h"
#include "support/StubHttpServer.h"
#include "support/TeamWindowFixture.h"
#include "ui/AppCursor.h"
#include "ui/teamlist/wMain.h"
#include "ui/teamwindow/dlgAuswahlMannschaftAll.h"
#include "ui/teamwindow/wStart.h"

#include <QApplication>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

namespace {

// Returns the cells of the single top-level row. With any other row count it returns a one-entry
// list such as {"rows: 2"}, so a failing QCOMPARE shows the count instead of dereferencing a
// missing topLevelItem(0).
QStringList row(QTreeWidget* list)
{
    QStringList cells;
    if (list->topLevelItemCount() != 1)
        return {QString("rows: %1").arg(list->topLevelItemCount())};
    for (int column = 0; column < list->columnCount(); ++column)
        cells.append(list->topLevelItem(0)->text(column));
    return cells;
}

// The cells of the only row, or an empty list when the list has no row.
QStringList rowOrNone(QTreeWidget* list)
{
    // A list with several rows still goes to row() and so compares as "rows: N".
    return list->topLevelItemCount() == 0 ? QStringList() : row(list);
}

// Reads the header item's text for every column, in column order, so whole heading sets can be
// compared at once.
QStringList headings(QTreeWidget* list)
{
    QStringList texts;
    for (int column = 0; column < list->columnCount(); ++column)
        texts.append(list->headerItem()->text(column));
    return texts;
}

} // namespace

// Each slot with a matching _data function is run once per row that function adds. QtTest runs the
// slots in declaration order.
class TestWStart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void layout();
    void registration_data();
    void registration();
    void headerRows_data();
    void headerRows();
    void unknownPortal();
    void singleInstanceAndClose();
    void closedTeamListComesBack();
    void chooserPreselectsLastMatch();
    void chooserNeedsSelection();
    void chooserCannotBeEscaped();
};

void TestWStart::layout()
{
    // A fresh fixture per case, so messages and stored rows from one case never leak into the
    // next.
    TeamWindowFixture f;
    auto team = std::make_shared<MannschaftObj>();
    team->idSportsystem = idOf(Portal::None);
    wStart* window = wStart::open(team, *f.db);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QWidget* content = window->centralWidget();
    QCOMPARE(content->size(), QSize(1078, 800));
    QCOMPARE(window->windowTitle(), "Kaderblick");

    // Geometry is relative to the widget's parent. Visibility is checked with isVisibleTo(parent),
    // so a control hidden by itself is told apart from one that is only hidden because an ancestor
    // is.
    struct Expect
    {
        const char* name;
        QRect geometry;
        bool visible;
    };
    const QList<Expect> controls = {
        {"lbHeader1", {20, 20, 1038, 43}, true},     {"lbHeader2", {20, 75, 1038, 43}, true},
        {"pgwheel", {20, 121, 16, 16}, false},       {"lblStatus", {48, 121, 105, 20}, false},
        {"rect", {20, 130, 1038, 655}, false},       {"lblOffline", {958, 0, 100, 20}, false},
        {"lbOffizielle", {0, 0, 331, 129}, true},    {"lbStatistik", {343, 64, 324, 63}, false},
        {"pbTextAnalyse", {557, 0, 110, 20}, true},  {"pbHeatMap", {435, 0, 110, 20}, true},
        {"lblStatistik", {343, 32, 324, 20}, false}, {"cnvSpiele", {679, 0, 359, 129}, true},
        {"lbErgebnisse", {0, 141, 1038, 514}, true},
    };
    for (const Expect& e : controls) {
        auto* widget = window->findChild<QWidget*>(QString::fromLatin1(e.name));
        // Names the missing object in the failure output instead of crashing on a null widget
        // below.
        QVERIFY2(widget, e.name);
        QCOMPARE(widget->geometry(), e.geometry);
        QCOMPARE(widget->isVisibleTo(widget->parentWidget()), e.visible);
    }
    QCOMPARE(headings(window->lbHeader1()), (QStringList{"Mannschaft", "Saison", "Liga"}));
    QCOMPARE(headings(window->lbHeader2()), (QStringList{"Spiele", "G/U/V", "Tore (Diff)", "Punkte", "Tabellenplatz"}));
    QCOMPARE(headings(window->lbOffizielle()), (QStringList{"Offizielle", "Spiele", "Gelb", "2m", "D"}));
    // Only the column count is fixed here. The results headings themselves are not compared.
    QCOMPARE(headings(window->lbErgebnisse()).size(), 14);
    QCOMPARE(window->lbErgebnisse()->header()->sectionSize(1), 270);

    // Growing the window stretches the results area with it (shown here as at the end of a run):  the header
    // lists and the player list grow, the buttons keep their places.
    window->findChild<QFrame*>("rect")->show();
    // Adds 200 in width and 100 in height to the window.
    window->resize(window->width() + 200, window->height() + 100);
    // QTRY polls until the layout has reacted to the resize event. 1038 + 200 gives 1238.
    QTRY_COMPARE(window->lbHeader1()->width(), 1238);
    // The results list takes the whole growth in both directions: 1038 + 200 = 1238 wide, 514 +
    // 100 = 614 high.
    QTRY_COMPARE(window->lbErgebnisse()->size(), QSize(1238, 614));
    QCOMPARE(window->pbHeatMap()->pos(), QPoint(435, 0));
}

void TestWStart::registration_data()
{
    // Portal must be known to QMetaType for QtTest to accept it as a column type.
    QTest::addColumn<Portal>("portal");
    QTest::addColumn<QStringList>("header1");
    QTest::addColumn<QStringList>("header2");

    QTest::newRow("sis") << Portal::Sis << QStringList{"SG Neuötting", "2024/25", "Männer Oberliga Süd"}
                         << QStringList{"15/18", "10/0/5", "439:418 (+21)", "20:10", "1/10"};
    QTest::newRow("h4a") << Portal::H4a << QStringList{"DJK Schönau", "2024/25", "Männer Verbandsliga Nord"}
                         << QStringList{"15/18", "8/0/7", "438:410 (28)", "16:14", "4/10"};
    QTest::newRow("nuliga") << Portal::Nuliga << QStringList{"SG Usedom", "2024/25", "Männer Landesliga Mitte"}
                            << QStringList{"13/16", "6/1/6", "362:352 (10)", "13:13", "3/9"};
}

void TestWStart::registration()
{
    QFETCH(Portal, portal);
    QFETCH(QStringList, header1);
    QFETCH(QStringList, header2);

    TeamWindowFixture f;
    PortalSim sim;
    QVERIFY(sim.isRunning());
    auto team = std::make_shared<MannschaftObj>();
    team->idSportsystem = idOf(portal);
    // Setting only the full address makes the window register the team from the simulated pages,
    // rather than start from stored values.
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
    QVERIFY(!window->findChild<QFrame*>("rect")->isVisible());
    // Registration gives the team a positive id, which shows it was stored in the data file.
    QVERIFY(team->idMeineMannschaft > 0);

    // The file name carries the row tag, for example "wStart-sis".
    saveScreenshot(window, "wStart-" + QString::fromLatin1(QTest::currentDataTag())); // "sis", "h4a", "nuliga"
}

// The header rows as the opening leaves them, from the stored values or as far as the pages were read.
void TestWStart::headerRows_data()
{
    QTest::addColumn<QStringList>("simArgs");
    QTest::addColumn<bool>("stored");   // a stored team (else one registered by its address)
    QTest::addColumn<bool>("offline");  // the online test fails
    QTest::addColumn<bool>("finished"); // the stored season is over
    QTest::addColumn<QString>("sql");   // run on the data file before the opening
    QTest::addColumn<QStringList>("header1");
    QTest::addColumn<QStringList>("header2"); // empty: no row
    QTest::addColumn<QStringList>("messages");

    const QStringList storedRow1 = {"SG Neuötting", "2023/24", "Männer Oberliga Süd"};
    // The stored goals cell joins Tore and ToreDiff, so "330:320" and 10 are shown as "330:320
    // (10)" without a sign.
    const QStringList storedRow2 = {"12/18", "6/1/5", "330:320 (10)", "13:11", "4/10"};
    const QStringList pageRow1 = {"SG Neuötting", "2024/25", "Männer Oberliga Süd"};
    const QStringList pageRow2 = {"15/18", "10/0/5", "439:418 (+21)", "20:10", "1/10"};
    // Offline, the stored values are shown unchanged and exactly one message reports the lost
    // connection.
    QTest::newRow("stored team, offline") << QStringList() << true << true << false << "" << storedRow1 << storedRow2
                                          << QStringList{"Keine Verbindung zum Internet!"};
    // A finished season is not read again: the stored rows remain and no message appears.
    QTest::newRow("stored team, finished season")
        << QStringList() << true << false << true << "" << storedRow1 << storedRow2 << QStringList();
    // The pages replace every stored value; the goals cell keeps SIS-Handball's own "+21".
    QTest::newRow("stored team read online")
        << QStringList() << true << false << false << "" << pageRow1 << pageRow2 << QStringList();
    // The error page has no table: the own team's name stays, nothing of the table shows.
    QTest::newRow("registration, the table page fails")
        << QStringList{"--fault", "www.sis-handball.de/default.aspx?view=Tabelle=404"} << false << false << false << ""
        << QStringList{"SG Neuötting", "", ""} << QStringList()
        << QStringList{"FEHLER: Leeres Ergebnis. Konnte Suchbereich nicht eingrenzen!"};
    // The pages were all read; the rows stay as far as they were filled.
    QTest::newRow("registration, storing the league fails")
        << QStringList() << false << false << false
        << "CREATE TRIGGER nope BEFORE INSERT ON tMannschaft BEGIN SELECT RAISE(ABORT, 'kein Platz'); END" << pageRow1
        << pageRow2 << QStringList{"Datenbankfehler: kein Platz"};
}

void TestWStart::headerRows()
{
    QFETCH(QStringList, simArgs);
    QFETCH(bool, stored);
    QFETCH(bool, offline);
    QFETCH(bool, finished);
    QFETCH(QString, sql);
    QFETCH(QStringList, header1);
    QFETCH(QStringList, header2);
    QFETCH(QStringList, messages);

    TeamWindowFixture f;
    PortalSim sim(simArgs);
    // On failure, prints the simulator's own output to explain why it did not start.
    QVERIFY2(sim.isRunning(), qPrintable(sim.output()));
    if (!sql.isEmpty())
        QVERIFY(f.db->exec(sql));
    auto team = std::make_shared<MannschaftObj>();
    team->idSportsystem = 1;
    const QString address = sim.demoAddress(PortalSim::Sis);
    if (stored) {
        team->idMeineMannschaft = 7;
        // section("Liga=", 1) keeps the text after the first "Liga=" up to any second one. The
        // stored team thereby points at the same league the simulator serves.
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
    // Held for the whole case, so the offline state covers the opening and the checks after it. It
    // is created only for the offline rows.
    std::unique_ptr<OfflineScope> cut;
    if (offline)
        cut = std::make_unique<OfflineScope>();

    wStart* window = wStart::open(team, *f.db);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QCOMPARE(f.dialogs.messages(), messages);
    QCOMPARE(rowOrNone(window->lbHeader1()), header1);
    QCOMPARE(rowOrNone(window->lbHeader2()), header2);
    QCOMPARE(window->findChild<QLabel*>("lblOffline")->isVisible(), offline);
    // The label's text is fixed even when it is hidden; only its visibility follows the online
    // test.
    QCOMPARE(window->findChild<QLabel*>("lblOffline")->text(), "Offline");
}

void TestWStart::unknownPortal()
{
    TeamWindowFixture f;
    auto team = std::make_shared<MannschaftObj>();
    team->idSportsystem = idOf(Portal::None);
    team->lkMannschaft = "4711";
    // The wait cursor is set before opening, so the last check proves the unknown-system path
    // clears it again.
    AppCursor::setWait();
    wStart* window = wStart::open(team, *f.db);
    QCOMPARE(f.dialogs.messages(), QStringList{"Hoppla: Dieses Sportsystem kenne ich nicht!"});
    QCOMPARE(window->lbHeader1()->topLevelItemCount(), 0);
    QCOMPARE(window->lbHeader2()->topLevelItemCount(), 0);
    QVERIFY(!AppCursor::isWait());
}

void TestWStart::singleInstanceAndClose()
{
    TeamWindowFixture f;
    auto team = std::make_shared<MannschaftObj>();
    wMain* list = wMain::open(*f.db);
    list->openTeamWindow(team);
    wStart* window = wStart::instance();
    QVERIFY(window);
    // One team window: asked again, for another team, the list gets the open one.
    QCOMPARE(wStart::make(std::make_shared<MannschaftObj>(), *f.db), window);
    QCOMPARE(window->team(), team);
    // Opening an empty team reports exactly one message; only the count is checked.
    QCOMPARE(f.dialogs.messages().size(), 1);

    // A team registered meanwhile shows in the team list once the team window closes.
    Statement insert = f.db->prepare("INSERT INTO tMannschaft (Saison, Mannschaft, Liga, lkMannschaft, idSportsystem) "
                                     "VALUES ('2024/25', 'TV Nord', 'Oberliga', '1', 1)");
    QVERIFY(insert.exec());
    QVERIFY(window->close());
    // Delivers pending deferred-delete events, so a window scheduled for deletion on close is
    // really gone before exists() is asked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!wStart::exists());
    QCOMPARE(wMain::instance(), list);
    QVERIFY(list->isVisible());
    // The row inserted while the team window was open is the only one the list shows after it is
    // reloaded.
    QCOMPARE(list->lbMannschaften()->topLevelItemCount(), 1);
}

void TestWStart::closedTeamListComesBack()
{
    TeamWindowFixture f;
    wMain::open(*f.db)->openTeamWindow(std::make_shared<MannschaftObj>());
    wStart* window = wStart::instance();
    QVERIFY(window);
    // The team list is closed while the team window stays.
    QVERIFY(wMain::instance()->close());
    // Same flush as above, so the closed team list is destroyed before the check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!wMain::exists());

    // Closing the team window brings the team list back on the same data file, since the program lives in it.
    QVERIFY(window->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!wStart::exists());
    wMain* list = wMain::instance();
    QVERIFY(list);
    QVERIFY(list->isVisible());
    // The reopened list uses the very database object of the fixture, not a new connection.
    QCOMPARE(&list->db(), f.db.get());
}

void TestWStart::chooserPreselectsLastMatch()
{
    TeamWindowFixture f;
    QWidget parent;
    parent.show();
    // The guess "TV NORD" matches both "tv nord" (row 1) and "TV Nord" (row 3) without regard to
    // case. The expected preselection is row 3, the last match.
    const QStringList rows = {"HSG Nord", "tv nord", "SG Ost", "TV Nord", "TSV Süd"};
    dlgAuswahlMannschaftAll dialog(&parent, "TV Nord 1920", rows, "TV NORD");
    QCOMPARE(dialog.lblMannschaft()->text(), "TV Nord 1920");
    QCOMPARE(dialog.lbVerein()->count(), 5);
    QCOMPARE(dialog.lbVerein()->currentRow(), 3);
    QCOMPARE(dialog.size(), QSize(325, 394));
    // With a parent the dialog blocks only that window, not the whole application.
    QCOMPARE(dialog.windowModality(), Qt::WindowModal);
    QVERIFY(dialog.pbOK()->isDefault());

    // Another row than the guess: that row's text and index come back.
    QTimer::singleShot(0, &dialog, [&] {
        dialog.lbVerein()->setCurrentRow(1);
        QTest::keyClick(&dialog, Qt::Key_Return);
    });
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    QCOMPARE(dialog.chosenIndex(), 1);
    // Accepting the chooser leaves the wait cursor set for the work that follows.
    QVERIFY(AppCursor::isWait());
    QCOMPARE(f.dialogs.messages(), QStringList());
}

void TestWStart::chooserNeedsSelection()
{
    TeamWindowFixture f;
    // An empty guess matches no row, so nothing starts selected.
    dlgAuswahlMannschaftAll dialog(nullptr, "TV Nord", {"A", "B"}, "");
    QCOMPARE(dialog.lbVerein()->selectedItems().size(), 0);
    dialog.show();
    dialog.pbOK()->click();
    // OK without a selection only reports a message. The dialog stays open and no index is chosen.
    QCOMPARE(f.dialogs.messages(), QStringList{"Bitte einen Verein auswählen!"});
    QVERIFY(dialog.isVisible());
    QCOMPARE(dialog.chosenIndex(), -1);
    dialog.lbVerein()->setCurrentRow(0);
    dialog.pbOK()->click();
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.chosenIndex(), 0);
}

void TestWStart::chooserCannotBeEscaped()
{
    TeamWindowFixture f;
    // "b" matches "B" regardless of case, so row 1 is preselected.
    dlgAuswahlMannschaftAll dialog(nullptr, "TV Nord", {"A", "B"}, "b");
    QCOMPARE(dialog.lbVerein()->currentRow(), 1);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // Neither Escape nor close() ends the dialog, and it offers no close button, so OK is the only
    // way out.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    QVERIFY(dialog.isVisible());
    QVERIFY(!dialog.close());
    QVERIFY(dialog.isVisible());
    QVERIFY(!(dialog.windowFlags() & Qt::WindowCloseButtonHint));
    // The index is set only on OK, so a preselected row alone leaves it at -1.
    QCOMPARE(dialog.chosenIndex(), -1);
}

// Creates the application object the widgets need and runs every slot of TestWStart. The moc
// include below is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestWStart)
#include "tst_wstart.moc"
