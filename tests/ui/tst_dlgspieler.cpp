#include "core/Database.h"
#include "core/Globals.h"
#include "core/Pictures.h"
#include "support/ChooseFile.h"
#include "support/DoubleClickInterval.h"
#include "support/FullDisk.h"
#include "support/PortalSim.h"
#include "support/Screenshot.h"
#include "support/SeasonRows.h"
#include "support/TeamWindowFixture.h"
#include "support/TempDataHome.h"
#include "support/TypeAsUser.h"
#include "support/WhenShown.h"
#include "support/WindowManager.h"
#include "ui/ListRows.h"
#include "ui/QtDialogs.h"
#include "ui/dossier/dlgTextanalyse.h"
#include "ui/heatmap/dlgHeatMap.h"
#include "ui/player/dlgSpieler.h"
#include "ui/teamwindow/TeamResults.h"
#include "ui/teamwindow/wStart.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextLayout>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QWindow>
#include <QtGui/private/qguiapplication_p.h>
#include <QtTest>

#include <functional>
#include <optional>

namespace {

// Where the last word of the player window's remark stands, in the window's coordinates.
QPoint lastWordOfRemark(dlgSpieler* w)
{
    QTextEdit* remark = w->taBemerkung();
    QTextCursor end(remark->document());
    end.movePosition(QTextCursor::End);
    return remark->viewport()->mapTo(w, remark->cursorRect(end).center() - QPoint(8, 0));
}

// A click that goes through the window system, which honours modality; a click sent to the widget would not. As on
// a desktop, the click first makes its window the active one (a window blocked by a sheet stays as it is).
void clickThroughWindow(QWidget* widget, QPoint at = {})
{
    QWidget* window = widget->window();
    WindowManager::activate(window);
    if (!QGuiApplicationPrivate::instance()->isWindowBlocked(window->windowHandle()))
        (void)QTest::qWaitForWindowActive(window);
    QCoreApplication::processEvents();
    if (at.isNull())
        at = widget->rect().center();
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, widget->mapTo(window, at));
}

// Keys as the window system delivers them: each to the window that has the keyboard at that moment, with the
// event loop running in between as it does between two keystrokes of a user.
void typeThroughWindowSystem(const QList<std::pair<Qt::Key, char>>& keys)
{
    for (const auto& [key, text] : keys) {
        QWindow* window = QGuiApplication::focusWindow();
        QVERIFY(window);
        if (text)
            QTest::keyClick(window, text);
        else
            QTest::keyClick(window, key);
        QCoreApplication::processEvents();
    }
}

// The recording dialogs, which also note the row the team list had selected when each question was asked.
class SelectionAtQuestion : public RecordingDialogs
{
public:
    explicit SelectionAtQuestion(const QAbstractItemView* list) : m_list(list) {}
    int question(const QString& text, const QString& explanation, const QStringList& buttons, int defaultButton,
                 bool cancelButton) override
    {
        rows.append(ListRows::selectedRow(m_list));
        return RecordingDialogs::question(text, explanation, buttons, defaultButton, cancelButton);
    }
    QList<int> rows;

private:
    const QAbstractItemView* m_list;
};

// The desktop's dialogs, with the file dialog answered from the script.
class DesktopDialogs : public QtDialogs
{
public:
    explicit DesktopDialogs(QString path) : m_path(std::move(path)) {}
    QString openFileName(const QString&) override { return m_path; }

private:
    QString m_path;
};

QStringList rowTexts(const QAbstractItemView* table, int row)
{
    QStringList out;
    const QAbstractItemModel* model = table->model();
    for (int column = 0; column < model->columnCount(); ++column)
        out.append(model->index(row, column).data().toString());
    return out;
}

QStringList headings(const QAbstractItemView* table)
{
    QStringList out;
    const QAbstractItemModel* model = table->model();
    for (int column = 0; column < model->columnCount(); ++column)
        out.append(model->headerData(column, Qt::Horizontal).toString());
    return out;
}

QString checkedBoxes(dlgSpieler* w)
{
    QString flags;
    for (int k = 0; k < 7; ++k)
        flags += w->cbPos(k)->isChecked() ? '1' : '0';
    return flags;
}

void pressHeading(QTreeView* list, int column)
{
    QHeaderView* header = list->header();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(column) + 10, header->height() / 2));
}

} // namespace

class TestDlgSpieler : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void layoutAndPlacement();
    void loadingAndSteppingStoreNothing();
    void positionsAndMainPosition_data();
    void positionsAndMainPosition();
    void jerseyLeftHandRemarkAndName();
    void photo();
    void photoThatCannotBeRead();
    void messageStandsOverThePlayerWindow();
    void messageAfterTheFileDialogStandsOverThePlayerWindow();
    void gamesListOpensReports_data();
    void gamesListOpensReports();
    void editsAfterHeadingSortReachShownPlayerOnly();
    void showsTheRecordTheListShows();
    void failedWriteIsReported();
    void clickTheFileDidNotTakeShowsWhatItHolds_data();
    void clickTheFileDidNotTakeShowsWhatItHolds();
    void tickAndItsMainPositionAreOneChange_data();
    void tickAndItsMainPositionAreOneChange();
    void unstoredTextIsKeptOnLeaving_data();
    void unstoredTextIsKeptOnLeaving();
    void dossierShowsOnlyStoredText();
    void keyboardStaysInThePlayerWindowAfterTheQuestion_data();
    void keyboardStaysInThePlayerWindowAfterTheQuestion();
    void keysTypedUnderLastingFailureStay_data();
    void keysTypedUnderLastingFailureStay();
    void editShowsInTheSortedTeamList_data();
    void editShowsInTheSortedTeamList();
    void stepsMoveTheSharedSelection();
    void takesClicksWhileHeatMapIsOpen();
    void keysForThePlayerListStayThere_data();
    void keysForThePlayerListStayThere();
    void restOfTheOpeningClickReachesNothing_data();
    void restOfTheOpeningClickReachesNothing();
    void quickClickAfterOpeningByKeyboardReachesTheRemark();
    void standsOverTheTeamWindow_data();
    void standsOverTheTeamWindow();
    void closesWithTheTeamWindow();
    void closesWhenTheTeamWindowIsDeleted();

private:
    // The analysed fixture season of SIS-Handball with the player window showing row `row` of the player list.
    struct Open
    {
        TeamWindowFixture f;
        PortalSim sim{{"--fixture"}};
        wStart* team = nullptr;
        dlgSpieler* w = nullptr;
    };
    static bool open(Open& o, int row = 0, PortalSim::Portal portal = PortalSim::Sis);
    static qint64 idOf(Database& db, const QString& name);
};

bool TestDlgSpieler::open(Open& o, int row, PortalSim::Portal portal)
{
    o.team = o.f.analysed(o.sim, portal);
    if (!o.team)
        return false;
    ListRows::setSelectedRow(o.team->lbErgebnisse(), row);
    o.w = dlgSpieler::existing();
    return o.w != nullptr;
}

qint64 TestDlgSpieler::idOf(Database& db, const QString& name)
{
    return SeasonRows::storedPlayerColumn(db, "id", name).toLongLong();
}

// ---- the window -------------------------------------------------------------------------------------------------

void TestDlgSpieler::layoutAndPlacement()
{
    Open o;
    QVERIFY(open(o));
    dlgSpieler* w = o.w;
    QCOMPARE(w->windowTitle(), "Spieler-Informationen");
    QCOMPARE(w->centralWidget()->size(), QSize(601, 598));
    // A window of its own, not a child of the team window (where it opens: tst_windowplacement).
    QCOMPARE(w->parentWidget(), nullptr);
    QVERIFY(w->windowFlags().testFlag(Qt::Tool));
    QCOMPARE(headings(w->lb()), QStringList({"Datum", "Gegner", "H/A", "Ergebnis", "Tore", "7m"}));
    QCOMPARE(headings(w->lbSp()),
             QStringList({"Spiele", "Feldtore", "Ø Tore", "7m", "7m Erfolg", "% Erfolg", "Gelb", "2m", "D/D+B"}));
    QStringList menu;
    for (int k = 0; k < w->popHaupt()->count(); ++k)
        menu.append(w->popHaupt()->itemText(k));
    QCOMPARE(menu, QStringList({"- Wählen -", "LA", "RL", "RM", "RR", "RA", "KR", "Tor"}));
    QCOMPARE(w->segment(0)->text(), "<");
    QCOMPARE(w->segment(1)->text(), ">");
    QVERIFY(!w->tTrikot()->isEnabled());
    QVERIFY(!w->txtHeadline()->isEnabled());
    saveScreenshot(w, "dlgSpieler");
    // The remark is spell checked as it is typed; the stored text is as typed.
    w->taBemerkung()->setFocus();
    QTest::keyClicks(w->taBemerkung(), "Wirft gerne gegen die Abwer");
    QCOMPARE(w->taBemerkung()->document()->firstBlock().layout()->formats().size(), 1);
    saveScreenshot(w, "dlgSpieler-bemerkung");

    // Extra width goes to the lists, the remark and the name; extra height to the games list.
    const QRect lb = w->lb()->geometry();
    const QRect foto = w->cnvFoto()->geometry();
    const QRect box = w->cbPos(0)->geometry();
    w->resize(w->width() + 100, w->height() + 50);
    QCOMPARE(w->lb()->geometry(), lb.adjusted(0, 0, 100, 50));
    QCOMPARE(w->cnvFoto()->geometry(), foto.translated(100, 0));
    QCOMPARE(w->lbSp()->width(), 660);
    QCOMPARE(w->taBemerkung()->width(), 660);
    QCOMPARE(w->txtHeadline()->width(), 556);
    QCOMPARE(w->cbPos(0)->geometry(), box);
    // The games list's widths are its model's: the opponent takes what the others leave, also when it grows.
    QCoreApplication::processEvents();
    QList<int> widths;
    for (int column = 0; column < w->lb()->model()->columnCount(); ++column)
        widths.append(w->lb()->columnWidth(column));
    QCOMPARE(widths, (QList<int>{80, w->lb()->viewport()->width() - 320, 40, 100, 40, 60}));
}

void TestDlgSpieler::loadingAndSteppingStoreNothing()
{
    Open o;
    QVERIFY(open(o, 0));
    Database& db = *o.f.db;
    // The two players differ in every value the window shows.
    QVERIFY(db.exec("UPDATE `tSpieler` SET `posLA`=1, `posKR`=1, `posHaupt`='kr', `Linkshaender`=1, "
                    "`Bemerkung`='Schnell.\nWirft links.', `NameAlternative`='Jo' WHERE `Name`='Jonas Müller'"));
    QVERIFY(db.exec("UPDATE `tSpieler` SET `posRR`=1, `posTor`=1, `posHaupt`='Tor', `Linkshaender`=0, "
                    "`Bemerkung`='', `NameAlternative`='' WHERE `Name`='Lukas Schäfer'"));
    // The season records as a run reading these stored values leaves them.
    const SpielerPtr mueller = SeasonRows::recordNamed(o.team->results(), "Jonas Müller");
    const SpielerPtr schaefer = SeasonRows::recordNamed(o.team->results(), "Lukas Schäfer");
    QVERIFY2(mueller && schaefer, "no row of the player list shows Jonas Müller or Lukas Schäfer");
    mueller->Position = "1000010";
    mueller->posHaupt = "kr";
    mueller->Linkshaender = true;
    mueller->Bemerkung = "Schnell.\nWirft links.";
    mueller->NameAlternativ = "Jo";
    schaefer->Position = "0001001";
    schaefer->posHaupt = "Tor";
    ListRows::setSelectedRow(o.team->lbErgebnisse(), -1);
    ListRows::setSelectedRow(o.team->lbErgebnisse(), 0);
    dlgSpieler* w = o.w;
    QCOMPARE(dlgSpieler::existing(), w);
    const qint64 changes = db.totalChanges();
    const QStringList row0 = ListRows::rowTexts(o.team->lbErgebnisse(), 0);
    const QStringList row1 = ListRows::rowTexts(o.team->lbErgebnisse(), 1);

    auto showsMueller = [&] {
        QCOMPARE(w->txtHeadline()->text(), "Jo");
        QCOMPARE(w->tTrikot()->text(), "10");
        QCOMPARE(rowTexts(w->lbSp(), 0), QStringList({"3", "18", "6", "4", "3", "75%", "1", "0", "0"}));
        QCOMPARE(checkedBoxes(w), "1000010");
        QVERIFY(w->cbLinkshaender()->isChecked());
        QCOMPARE(w->taBemerkung()->toPlainText(), "Schnell.\nWirft links.");
        QCOMPARE(w->popHaupt()->currentText(), "KR");
        QCOMPARE(w->lb()->model()->rowCount(), 3);
        QCOMPARE(rowTexts(w->lb(), 1).mid(4), QStringList({"6", "0/0"}));
    };
    auto showsSchaefer = [&] {
        QCOMPARE(w->txtHeadline()->text(), "Lukas Schäfer");
        QCOMPARE(w->tTrikot()->text(), "23");
        QCOMPARE(checkedBoxes(w), "0001001");
        QVERIFY(!w->cbLinkshaender()->isChecked());
        QCOMPARE(w->taBemerkung()->toPlainText(), "");
        QCOMPARE(w->popHaupt()->currentText(), "Tor");
        QCOMPARE(w->popHaupt()->currentIndex(), 7);
        // He missed the second game.
        QCOMPARE(rowTexts(w->lb(), 1).mid(4), QStringList({"", ""}));
        QCOMPARE(rowTexts(w->lb(), 2).mid(4), QStringList({"4", "0/0"}));
    };
    QCOMPARE(ListRows::cellText(o.team->lbErgebnisse(), 0, 1), "Jonas Müller");
    showsMueller();
    QCOMPARE(w->idSpieler(), idOf(db, "Jonas Müller"));

    clickThroughWindow(w->segment(1));
    showsSchaefer();
    QCOMPARE(w->idSpieler(), idOf(db, "Lukas Schäfer"));
    clickThroughWindow(w->segment(1));
    QCOMPARE(o.f.dialogs.messages(), QStringList({"Du bist am Ende der Liste."}));
    showsSchaefer();
    clickThroughWindow(w->segment(0));
    showsMueller();
    clickThroughWindow(w->segment(0));
    QCOMPARE(o.f.dialogs.messages(), QStringList({"Du bist am Ende der Liste.", "Du bist am Anfang der Liste."}));
    showsMueller();

    QCOMPARE(db.totalChanges(), changes);
    QCOMPARE(ListRows::rowTexts(o.team->lbErgebnisse(), 0), row0);
    QCOMPARE(ListRows::rowTexts(o.team->lbErgebnisse(), 1), row1);

    // Closed and opened again: the first load stores nothing either.
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!dlgSpieler::exists());
    QCOMPARE(ListRows::selectedRow(o.team->lbErgebnisse()), -1);
    ListRows::setSelectedRow(o.team->lbErgebnisse(), 1);
    QVERIFY(dlgSpieler::exists());
    w = dlgSpieler::existing();
    showsSchaefer();
    // No selection: ">" loads the first row.
    {
        const QSignalBlocker quiet(o.team->lbErgebnisse()->selectionModel());
        ListRows::setSelectedRow(o.team->lbErgebnisse(), -1);
    }
    clickThroughWindow(w->segment(1));
    showsMueller();
    QCOMPARE(db.totalChanges(), changes);
}

void TestDlgSpieler::positionsAndMainPosition_data()
{
    QTest::addColumn<QString>("flags");     // stored positions before
    QTest::addColumn<QString>("main");      // stored main position before
    QTest::addColumn<QStringList>("steps"); // "box:CODE" clicks a box, "menu:N" chooses menu item N
    QTest::addColumn<QString>("storedFlags");
    QTest::addColumn<QString>("storedMain");
    QTest::addColumn<QString>("cell");

    QTest::newRow("first position becomes the main one") << "0000000"
                                                         << "" << QStringList{"box:RM"} << "0010000"
                                                         << "RM"
                                                         << "[RM]";
    QTest::newRow("a further position keeps the main one") << "1000000"
                                                           << "LA" << QStringList{"box:KR"} << "1000010"
                                                           << "LA"
                                                           << "[LA], KR";
    QTest::newRow("unchecking the main position clears it") << "1000010"
                                                            << "LA" << QStringList{"box:LA"} << "0000010"
                                                            << ""
                                                            << "KR";
    QTest::newRow("unchecking another position keeps the main one") << "1000010"
                                                                    << "LA" << QStringList{"box:KR"} << "1000000"
                                                                    << "LA"
                                                                    << "[LA]";
    QTest::newRow("the last one left does not become main") << "1100010"
                                                            << "LA" << QStringList{"box:LA", "box:KR"} << "0100000"
                                                            << ""
                                                            << "RL";
    QTest::newRow("three positions, main chosen in the menu") << "1000010"
                                                              << "" << QStringList{"box:RL", "menu:2"} << "1100010"
                                                              << "RL"
                                                              << "LA, [RL], KR";
    QTest::newRow("menu code of an unchecked box") << "1000000"
                                                   << "LA" << QStringList{"menu:4"} << "1000000"
                                                   << "RR"
                                                   << "LA";
    QTest::newRow("menu - Wählen -") << "1000000"
                                     << "LA" << QStringList{"menu:0"} << "1000000"
                                     << ""
                                     << "LA";
    QTest::newRow("main position stored in other letter case") << "0100001"
                                                               << "tor" << QStringList{"box:LA"} << "1100001"
                                                               << "tor"
                                                               << "LA, RL, [Tor]";
}

void TestDlgSpieler::positionsAndMainPosition()
{
    QFETCH(QString, flags);
    QFETCH(QString, main);
    QFETCH(QStringList, steps);
    QFETCH(QString, storedFlags);
    QFETCH(QString, storedMain);
    QFETCH(QString, cell);

    Open o;
    QVERIFY(o.team = o.f.analysed(o.sim, PortalSim::Sis));
    Database& db = *o.f.db;
    const QStringList columns = {"posLA", "posRL", "posRM", "posRR", "posRA", "posKR", "posTor"};
    QString set;
    for (int k = 0; k < 7; ++k)
        set += "`" + columns.at(k) + "`=" + flags.at(k) + ", ";
    Statement update = db.prepare("UPDATE `tSpieler` SET " + set + "`posHaupt`=? WHERE `Name`='Jonas Müller'");
    update.bind(1, main);
    QVERIFY(update.exec());
    // The season record as a run reading these stored values leaves it.
    const SpielerPtr record = SeasonRows::recordNamed(o.team->results(), "Jonas Müller");
    QVERIFY2(record, "no row of the player list shows Jonas Müller");
    record->Position = flags;
    record->posHaupt = main;
    QVERIFY(open(o, 0));
    dlgSpieler* w = o.w;

    for (const QString& step : steps) {
        const QString what = step.section(':', 1);
        if (step.startsWith("box:")) {
            const int index = int(QStringList({"LA", "RL", "RM", "RR", "RA", "KR", "Tor"}).indexOf(what));
            QTest::mouseClick(w->cbPos(index), Qt::LeftButton, {}, QPoint(5, w->cbPos(index)->height() / 2));
        } else {
            w->popHaupt()->setCurrentIndex(what.toInt());
        }
    }

    QString stored;
    for (const QString& c : columns)
        stored += SeasonRows::storedPlayerColumn(db, c, "Jonas Müller").toString();
    QCOMPARE(stored, storedFlags);
    QCOMPARE(SeasonRows::storedPlayerColumn(db, "posHaupt", "Jonas Müller").toString(), storedMain);
    const int row = ListRows::findRowByTag(o.team->lbErgebnisse(), idOf(db, "Jonas Müller"));
    QCOMPARE(ListRows::cellText(o.team->lbErgebnisse(), row, 2), cell);
    QCOMPARE(record->Position, storedFlags);
    QCOMPARE(record->posHaupt, storedMain);
    // No remark and no alternative name: no marker.
    QCOMPARE(ListRows::cellText(o.team->lbErgebnisse(), row, 4), "");
    // The other player is untouched.
    QCOMPARE(SeasonRows::storedPlayerColumn(db, "posHaupt", "Lukas Schäfer").toString(), "");
}

void TestDlgSpieler::jerseyLeftHandRemarkAndName()
{
    Open o;
    QVERIFY(open(o, 0));
    dlgSpieler* w = o.w;
    Database& db = *o.f.db;
    const qint64 id = idOf(db, "Jonas Müller");
    QTreeView* list = o.team->lbErgebnisse();
    const SpielerPtr record = SeasonRows::recordNamed(o.team->results(), "Jonas Müller");
    QVERIFY2(record, "no row of the player list shows Jonas Müller");

    // Jersey: a click makes the field editable, every keystroke stores the number in every game of the player.
    clickThroughWindow(w->tTrikot());
    QVERIFY(w->tTrikot()->isEnabled());
    w->tTrikot()->selectAll();
    QTest::keyClicks(w->tTrikot(), "7b");
    auto jerseys = [&db](qint64 player) {
        QStringList out;
        Statement query = db.prepare("SELECT `Trikot` FROM `rSpielerSpiel` WHERE `idSpieler`=? ORDER BY `id`");
        query.bind(1, player);
        while (query.next())
            out.append(query.text(0));
        return out;
    };
    QCOMPARE(jerseys(id), QStringList({"7", "7", "7"}));
    QCOMPARE(jerseys(idOf(db, "Lukas Schäfer")), QStringList({"23", "23"}));
    QCOMPARE(ListRows::cellText(list, 0, 0), "7");
    QCOMPARE(record->Trikot, "7");
    w->taBemerkung()->setFocus();
    QVERIFY(!w->tTrikot()->isEnabled());

    // Left hand.
    clickThroughWindow(w->cbLinkshaender(), QPoint(5, 10));
    QCOMPARE(SeasonRows::storedPlayerColumn(db, "Linkshaender", "Jonas Müller").toString(), "1");
    // The mark the list shows for a stored left-hander after a new start.
    QCOMPARE(ListRows::cellText(list, 0, 3), "✓");
    QVERIFY(record->Linkshaender);
    clickThroughWindow(w->cbLinkshaender(), QPoint(5, 10));
    QCOMPARE(SeasonRows::storedPlayerColumn(db, "Linkshaender", "Jonas Müller").toString(), "0");
    QCOMPARE(ListRows::cellText(list, 0, 3), "");

    // Remark with a line break: kept in the database and the record, and the marker shows.
    w->taBemerkung()->setFocus();
    QTest::keyClicks(w->taBemerkung(), "Schnell");
    QTest::keyClick(w->taBemerkung(), Qt::Key_Return);
    QTest::keyClicks(w->taBemerkung(), "links");
    QCOMPARE(SeasonRows::storedPlayerColumn(db, "Bemerkung", "Jonas Müller").toString(), "Schnell\nlinks");
    QCOMPARE(record->Bemerkung, "Schnell\nlinks");
    QCOMPARE(ListRows::cellText(list, 0, 4), "ⓘ");

    // Alternative name: one line; the name as read, in any case, stores none.
    clickThroughWindow(w->txtHeadline());
    QVERIFY(w->txtHeadline()->isEnabled());
    w->txtHeadline()->selectAll();
    QTest::keyClicks(w->txtHeadline(), "Jo");
    QCOMPARE(SeasonRows::storedPlayerColumn(db, "NameAlternative", "Jonas Müller").toString(), "Jo");
    QCOMPARE(record->NameAlternativ, "Jo");
    w->taBemerkung()->clear();
    QCOMPARE(SeasonRows::storedPlayerColumn(db, "Bemerkung", "Jonas Müller").toString(), "");
    QCOMPARE(ListRows::cellText(list, 0, 4), "ⓘ");
    w->txtHeadline()->setText("JONAS MÜLLER");
    QCOMPARE(SeasonRows::storedPlayerColumn(db, "NameAlternative", "Jonas Müller").toString(), "");
    QCOMPARE(record->NameAlternativ, "");
    QCOMPARE(ListRows::cellText(list, 0, 4), "");
    w->txtHeadline()->setText("Jonas\nder Werfer");
    QCOMPARE(SeasonRows::storedPlayerColumn(db, "NameAlternative", "Jonas Müller").toString(), "Jonas der Werfer");
    QCOMPARE(o.f.dialogs.messages(), QStringList());
}

void TestDlgSpieler::photo()
{
    Open o;
    QVERIFY(open(o, 0));
    dlgSpieler* w = o.w;
    Database& db = *o.f.db;
    QCOMPARE(w->pbFoto()->text(), "+");
    QCOMPARE(w->img().cacheKey(), Pictures::nopic80x100().cacheKey());

    QTemporaryDir dir;
    QImage big(1000, 800, QImage::Format_RGB32);
    big.fill(QColor(200, 30, 30));
    const QString jpeg = dir.filePath("spieler.jpg");
    QVERIFY(big.save(jpeg, "JPEG"));

    // Cancel changes nothing.
    QTest::mouseClick(w->pbFoto(), Qt::LeftButton);
    QCOMPARE(o.f.dialogs.fileTypes(), QStringList({"Bilder (*.jpg *.jpeg *.png)"}));
    QVERIFY(SeasonRows::storedPlayerColumn(db, "Foto", "Jonas Müller").isNull());
    QCOMPARE(w->pbFoto()->text(), "+");

    o.f.dialogs.answerFileDialog(jpeg);
    QTest::mouseClick(w->pbFoto(), Qt::LeftButton);
    const QByteArray stored = SeasonRows::storedPlayerColumn(db, "Foto", "Jonas Müller").toString().toLatin1();
    const QList<QByteArray> lines = stored.split('\n');
    QVERIFY(lines.size() > 1);
    for (int k = 0; k < lines.size(); ++k) {
        const QByteArray line = lines.at(k).trimmed();
        if (k + 1 < lines.size())
            QCOMPARE(line.size(), 76);
        else
            QVERIFY(line.size() <= 76 && !line.isEmpty());
    }
    const QByteArray png = QByteArray::fromBase64(stored);
    QVERIFY(png.startsWith("\x89PNG"));
    QCOMPARE(QImage::fromData(png, "PNG").size(), QSize(80, 64));
    QCOMPARE(w->img().size(), QSize(80, 64));
    QCOMPARE(w->pbFoto()->text(), "-");
    const SpielerPtr record = SeasonRows::recordNamed(o.team->results(), "Jonas Müller");
    QVERIFY2(record, "no row of the player list shows Jonas Müller");
    QCOMPARE(record->Foto.size(), QSize(80, 64));
    saveScreenshot(w, "dlgSpieler-foto");

    // Removed: NULL, the placeholder, "+".
    QTest::mouseClick(w->pbFoto(), Qt::LeftButton);
    QVERIFY(SeasonRows::storedPlayerColumn(db, "Foto", "Jonas Müller").isNull());
    QCOMPARE(w->img().cacheKey(), Pictures::nopic80x100().cacheKey());
    QCOMPARE(w->pbFoto()->text(), "+");
    const SpielerPtr without = SeasonRows::recordNamed(o.team->results(), "Jonas Müller");
    QVERIFY2(without, "no row of the player list shows Jonas Müller");
    QCOMPARE(without->Foto.cacheKey(), Pictures::nopic80x100().cacheKey());
    QCOMPARE(o.f.dialogs.messages(), QStringList());
}

void TestDlgSpieler::photoThatCannotBeRead()
{
    Open o;
    QVERIFY(open(o, 0));
    dlgSpieler* w = o.w;
    QTemporaryDir dir;
    QFile broken(dir.filePath("kaputt.jpg"));
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write("\xFF\xD8 kein Bild");
    broken.close();
    const qint64 changes = o.f.db->totalChanges();
    o.f.dialogs.answerFileDialog(broken.fileName());
    QTest::mouseClick(w->pbFoto(), Qt::LeftButton);
    QCOMPARE(o.f.dialogs.messages(), QStringList({"Fehler: Kann Bild nicht lesen!"}));
    QCOMPARE(o.f.db->totalChanges(), changes);
    QVERIFY(SeasonRows::storedPlayerColumn(*o.f.db, "Foto", "Jonas Müller").isNull());
    QCOMPARE(w->pbFoto()->text(), "+");
}

void TestDlgSpieler::messageStandsOverThePlayerWindow()
{
    Open o;
    QVERIFY(open(o, 0));
    dlgSpieler* w = o.w;
    // The player window floats over the team window's top left part; the team window has the keyboard, as after
    // choosing a player in its list.
    const QPoint at = o.team->frameGeometry().topLeft() + QPoint(30, 30);
    w->move(at);
    QTRY_VERIFY(WindowManager::isFramed(w) && (w->pos() == at || w->geometry().topLeft() == at));
    o.team->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), o.team);
    QTemporaryDir dir;
    QFile broken(dir.filePath("kaputt.jpg"));
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write("\xFF\xD8 kein Bild");
    broken.close();
    DesktopDialogs desktop(broken.fileName());
    Dialogs::setHandler(&desktop);
    const auto restore = qScopeGuard([&o] { Dialogs::setHandler(&o.f.dialogs); });

    QString text;
    QWidget* owner = nullptr;
    QRect frame;
    bool onTop = false;
    whenShown([&](QDialog* dialog) {
        if (auto* view = dialog->findChild<QTextEdit*>("message"))
            text = view->toPlainText();
        owner = dialog->parentWidget();
        // A window manager frames the dialog after it is shown; the frame is centred once it is known.
        (void)QTest::qWaitFor(
            [&] { return (dialog->frameGeometry().center() - w->frameGeometry().center()).manhattanLength() <= 4; });
        frame = dialog->frameGeometry();
        onTop = dialog->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    // The click on "+" goes through the window system, which delivers it before the activation it causes.
    QTest::mouseClick(w->windowHandle(), Qt::LeftButton, {}, w->pbFoto()->mapTo(w, w->pbFoto()->rect().center()));
    // The message belongs to the player window, stands centred over it and above every window of the program.
    QCOMPARE(owner, w);
    QCOMPARE(text, "Fehler: Kann Bild nicht lesen!");
    QVERIFY2((frame.center() - w->frameGeometry().center()).manhattanLength() <= 4,
             qPrintable(QString("%1,%2 over %3,%4")
                            .arg(frame.center().x())
                            .arg(frame.center().y())
                            .arg(w->frameGeometry().center().x())
                            .arg(w->frameGeometry().center().y())));
    QVERIFY(w->screen()->availableGeometry().contains(frame));
    QVERIFY(onTop);
}

// The desktop's own file dialog: the user chooses a file that is no picture in it, and "Fehler: Kann Bild nicht
// lesen!" stands centred over the player window, the window the file dialog was opened from, although the file
// dialog is gone by then.
void TestDlgSpieler::messageAfterTheFileDialogStandsOverThePlayerWindow()
{
    Open o;
    QVERIFY(open(o, 0));
    dlgSpieler* w = o.w;
    const QPoint at = o.team->frameGeometry().topLeft() + QPoint(30, 30);
    w->move(at);
    QTRY_VERIFY(WindowManager::isFramed(w) && (w->pos() == at || w->geometry().topLeft() == at));
    QTemporaryDir dir;
    QFile broken(dir.filePath("kaputt.jpg"));
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write("\xFF\xD8 kein Bild");
    broken.close();
    QtDialogs desktop;
    Dialogs::setHandler(&desktop);
    const auto restore = qScopeGuard([&o] { Dialogs::setHandler(&o.f.dialogs); });
    w->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), w);

    QString text;
    QWidget* owner = nullptr;
    QRect frame;
    whenShown([&](QDialog* files) {
        const bool chosen = chooseFile(files, broken.fileName(), [&] {
            whenShown(
                [&](QDialog* box) {
                    if (auto* view = box->findChild<QTextEdit*>("message"))
                        text = view->toPlainText();
                    owner = box->parentWidget();
                    settlesCentredOn(box, w->frameGeometry().center());
                    frame = box->frameGeometry();
                    saveScreenshot(box, "dlgSpieler-photo-not-read");
                    QTest::keyClick(box, Qt::Key_Escape);
                },
                files);
        });
        if (!chosen)
            files->reject();
    });
    QTest::mouseClick(w->windowHandle(), Qt::LeftButton, {}, w->pbFoto()->mapTo(w, w->pbFoto()->rect().center()));
    QCOMPARE(text, "Fehler: Kann Bild nicht lesen!");
    QCOMPARE(owner, w);
    QVERIFY2((frame.center() - w->frameGeometry().center()).manhattanLength() <= 4,
             qPrintable(QString("centre %1,%2, player window's %3,%4")
                            .arg(frame.center().x())
                            .arg(frame.center().y())
                            .arg(w->frameGeometry().center().x())
                            .arg(w->frameGeometry().center().y())));
    QCOMPARE(w->pbFoto()->text(), "+");
}

void TestDlgSpieler::gamesListOpensReports_data()
{
    QTest::addColumn<Portal>("portal");
    QTest::addColumn<QString>("report");
    QTest::addColumn<QStringList>("statistics");
    QTest::newRow("SIS-Handball") << PortalSim::Sis
                                  << "http://liveticker.sis-handball.org/game/show/" + PortalSim::sisGameKey(2200002)
                                  << QStringList({"Spiele", "Feldtore", "Ø Tore", "7m", "7m Erfolg", "% Erfolg", "Gelb",
                                                  "2m", "D/D+B"});
    QTest::newRow("Handball4All") << PortalSim::H4a
                                  << "https://spo.handball4all.de/misc/sboPublicReports.php?sGID=3300002"
                                  << QStringList(
                                         {"Spiele", "Feldtore", "Ø Tore", "7m", "7m Erfolg", "% Erfolg", "Strafen"});
    QTest::newRow("nuLiga") << PortalSim::Nuliga
                            << "https://hnr-handball.liga.nu/cgi-bin/WebObjects/nuLigaDokumentHBDE.woa/wa/"
                               "nuDokument?dokument=meetingReportHB&meeting=7400002"
                            << QStringList({"Spiele", "Feldtore", "Ø Tore", "7m", "7m Erfolg", "% Erfolg", "Strafen"});
}

void TestDlgSpieler::gamesListOpensReports()
{
    QFETCH(Portal, portal);
    QFETCH(QString, report);
    QFETCH(QStringList, statistics);
    Open o;
    QVERIFY(open(o, 0, portal));
    dlgSpieler* w = o.w;
    QCOMPARE(headings(w->lbSp()), statistics);
    QCOMPARE(w->lbSp()->model()->rowCount(), 1);
    QCOMPARE(rowTexts(w->lbSp(), 0).first(), "3");
    QCOMPARE(w->lb()->model()->rowCount(), 3);
    QCOMPARE(w->lb()->model()->index(0, 3).data(Qt::ForegroundRole).value<QColor>(), QColor(0x00, 0x64, 0x00));
    QCOMPARE(w->lb()->model()->index(2, 3).data(Qt::ForegroundRole).value<QColor>(), QColor(0xFF, 0x00, 0x00));
    QCOMPARE(w->lb()->viewport()->cursor().shape(), Qt::PointingHandCursor);
    // A load opens nothing; a click on a row opens its report.
    QVERIFY(o.f.dialogs.openedUrls().isEmpty());
    const QRect cell = w->lb()->visualRect(w->lb()->model()->index(1, 1));
    QTest::mouseClick(w->lb()->viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(o.f.dialogs.openedUrls(), QStringList{report});
    QTest::mouseClick(w->lb()->viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(o.f.dialogs.openedUrls().size(), 1);
}

void TestDlgSpieler::editsAfterHeadingSortReachShownPlayerOnly()
{
    Open o;
    QVERIFY(open(o, 0));
    dlgSpieler* w = o.w;
    Database& db = *o.f.db;
    QTreeView* list = o.team->lbErgebnisse();
    QCOMPARE(ListRows::cellText(list, 0, 1), "Jonas Müller");
    // Jersey descending puts Schäfer (23) first and clears the selection.
    pressHeading(list, 0);
    pressHeading(list, 0);
    QCOMPARE(ListRows::cellText(list, 0, 1), "Lukas Schäfer");
    QCOMPARE(ListRows::selectedRow(list), -1);

    // A load without a selection keeps the shown player.
    w->ShowSpieler();
    QCOMPARE(o.f.dialogs.messages(), QStringList({"FEHLER: Bitte zunächst Spieler auswählen!"}));
    QCOMPARE(w->idSpieler(), idOf(db, "Jonas Müller"));

    w->taBemerkung()->setFocus();
    QTest::keyClicks(w->taBemerkung(), "Sprungwurf");
    w->cbPos(5)->click();
    clickThroughWindow(w->cbLinkshaender(), QPoint(5, 10));
    QCOMPARE(SeasonRows::storedPlayerColumn(db, "Bemerkung", "Jonas Müller").toString(), "Sprungwurf");
    QCOMPARE(SeasonRows::storedPlayerColumn(db, "posKR", "Jonas Müller").toString(), "1");
    QCOMPARE(SeasonRows::storedPlayerColumn(db, "Bemerkung", "Lukas Schäfer").toString(), "");
    QVERIFY(SeasonRows::storedPlayerColumn(db, "posKR", "Lukas Schäfer").toString() != "1");
    QCOMPARE(ListRows::rowTexts(list, 1).mid(1, 4), QStringList({"Jonas Müller", "[KR]", "✓", "ⓘ"}));
    QCOMPARE(ListRows::rowTexts(list, 0).mid(1, 4), QStringList({"Lukas Schäfer", "", "", ""}));
    const SpielerPtr schaefer = SeasonRows::recordNamed(o.team->results(), "Lukas Schäfer");
    const SpielerPtr mueller = SeasonRows::recordNamed(o.team->results(), "Jonas Müller");
    QVERIFY2(schaefer && mueller, "no row of the player list shows Lukas Schäfer or Jonas Müller");
    QCOMPARE(schaefer->Bemerkung, "");
    QCOMPARE(mueller->Bemerkung, "Sprungwurf");

    // A new photo reloads the shown player by his id, not the selected row.
    QTemporaryDir dir;
    QImage small(50, 50, QImage::Format_RGB32);
    small.fill(Qt::blue);
    QVERIFY(small.save(dir.filePath("klein.png")));
    {
        const QSignalBlocker quiet(list->selectionModel());
        ListRows::setSelectedRow(list, 0);
    }
    o.f.dialogs.answerFileDialog(dir.filePath("klein.png"));
    QTest::mouseClick(w->pbFoto(), Qt::LeftButton);
    QCOMPARE(w->idSpieler(), idOf(db, "Jonas Müller"));
    QCOMPARE(w->txtHeadline()->text(), "Jonas Müller");
    QCOMPARE(QImage::fromData(
                 QByteArray::fromBase64(SeasonRows::storedPlayerColumn(db, "Foto", "Jonas Müller").toByteArray()))
                 .size(),
             QSize(50, 50));
    QVERIFY(SeasonRows::storedPlayerColumn(db, "Foto", "Lukas Schäfer").isNull());

    // Choosing the other row in the team window shows that player.
    ListRows::setSelectedRow(list, -1);
    ListRows::setSelectedRow(list, 0);
    QCOMPARE(w->txtHeadline()->text(), "Lukas Schäfer");
}

// What the window shows of a player is his season record, the one the team window's list shows: it reads nothing of
// the file itself, so a row changed behind the program's back, or a file that cannot be read any more, changes
// nothing it shows, and each player's controls show his own record, never the previous player's.
void TestDlgSpieler::showsTheRecordTheListShows()
{
    Open o;
    QVERIFY(open(o, 0));
    dlgSpieler* w = o.w;
    Database& db = *o.f.db;
    QTreeView* list = o.team->lbErgebnisse();
    const int schaefer = ListRows::findRowByTag(list, idOf(db, "Lukas Schäfer"));
    QVERIFY(schaefer >= 0);
    w->taBemerkung()->setFocus();
    QTest::keyClicks(w->taBemerkung(), "Schnell");
    w->cbPos(0)->click();
    QCOMPARE(SeasonRows::storedPlayerColumn(db, "Bemerkung", "Jonas Müller").toString(), "Schnell");

    // Schäfer's row changed behind the program's back: the window shows his record, as the list does.
    QVERIFY(db.exec("UPDATE `tSpieler` SET `Bemerkung`='nur in der Datei', `posRA`=1, `posHaupt`='RA', "
                    "`Linkshaender`=1 WHERE `Name`='Lukas Schäfer'"));
    clickThroughWindow(w->segment(1));
    QCOMPARE(w->txtHeadline()->text(), "Lukas Schäfer");
    QCOMPARE(w->taBemerkung()->toPlainText(), "");
    QCOMPARE(checkedBoxes(w), "0000000");
    QCOMPARE(w->popHaupt()->currentIndex(), -1);
    QVERIFY(!w->cbLinkshaender()->isChecked());
    QCOMPARE(ListRows::rowTexts(list, schaefer).mid(1, 4), QStringList({"Lukas Schäfer", "", "", ""}));

    // The table cannot be read at all: Müller's record with what was stored for him, and no message.
    QVERIFY(db.exec("ALTER TABLE `tSpieler` RENAME TO `tSpielerWeg`"));
    clickThroughWindow(w->segment(0));
    QCOMPARE(w->txtHeadline()->text(), "Jonas Müller");
    QCOMPARE(w->taBemerkung()->toPlainText(), "Schnell");
    QCOMPARE(checkedBoxes(w), "1000000");
    QCOMPARE(w->popHaupt()->currentText(), "LA");
    QCOMPARE(w->pbFoto()->text(), "+");
    QCOMPARE(o.f.dialogs.messages(), QStringList());
    QVERIFY(db.exec("ALTER TABLE `tSpielerWeg` RENAME TO `tSpieler`"));
    QCOMPARE(SeasonRows::storedPlayerColumn(db, "Bemerkung", "Jonas Müller").toString(), "Schnell");
}

void TestDlgSpieler::keysTypedUnderLastingFailureStay_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("message"); // %1: the database's message for the refusal
    QTest::newRow("remark")
        << "taBemerkung"
        << "Bemerkung"
        << "Die Änderung konnte nicht gespeichert werden: Die Datenbank hat die Änderung abgelehnt (%1).";
    QTest::newRow("alternative name")
        << "txtHeadline"
        << "NameAlternative"
        << "Die Änderung konnte nicht gespeichert werden: Die Datenbank hat die Änderung abgelehnt (%1).";
}

// The team's model keeps the edits of the player window: it writes them to the player's record, shows them in his
// row once stored, and gives the user's message when the database refuses the write.
// A change that finds no room on the data file's disk is said in the user's words, not in the database's.
void TestDlgSpieler::unstoredTextIsKeptOnLeaving_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<bool>("roomAgain"); // the disk has room again by the time the user leaves
    QTest::newRow("\">\" to the next player") << "step" << false;
    QTest::newRow("another player chosen in the team list") << "choose" << false;
    QTest::newRow("the player window closed") << "close player" << false;
    QTest::newRow("the team window closed") << "close team" << false;
    QTest::newRow("the shown player chosen again") << "choose again" << false;
    QTest::newRow("\">\" once there is room again") << "step" << true;
    QTest::newRow("the player window closed once there is room again") << "close player" << true;
}

// A remark typed while the data file's disk is full is neither lost in silence nor shown anywhere as stored: leaving
// the player stores it once more, and when that fails too, the user is asked; staying keeps the text in the window
// and the player shown, dropping it leaves the player with what the file holds.
void TestDlgSpieler::unstoredTextIsKeptOnLeaving()
{
    QFETCH(QString, way);
    QFETCH(bool, roomAgain);
    Open o;
    QVERIFY(open(o, 0));
    QPointer<dlgSpieler> w = o.w;
    QPointer<wStart> team = o.team;
    Database& db = *o.f.db;
    QTreeView* list = o.team->lbErgebnisse();
    const qint64 mueller = idOf(db, "Jonas Müller");
    const SpielerPtr record = SeasonRows::recordNamed(o.team->results(), "Jonas Müller");
    QVERIFY2(record, "no row of the player list shows Jonas Müller");
    auto leave = [&] {
        if (way == "step")
            clickThroughWindow(w->segment(1));
        else if (way == "choose")
            ListRows::setSelectedRow(list, 1);
        else if (way == "close player")
            w->close();
        else
            team->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    auto* notice = w->findChild<QLabel*>("storeNotice");
    QVERIFY(notice);
    SelectionAtQuestion dialogs(list);

    std::optional<FullDisk> full(std::in_place);
    QVERIFY(full->isActive());
    w->taBemerkung()->setFocus();
    QTest::keyClicks(w->taBemerkung(), "Wurf");
    QVERIFY(notice->isVisible());
    QCOMPARE(notice->text(), "Die Änderung konnte nicht gespeichert werden: Der Datenträger ist voll.");
    // Neither the model nor its list shows what the file lacks.
    QCOMPARE(record->Bemerkung, "");
    QCOMPARE(o.team->results().playerCell(mueller, TeamResults::Info), "");

    if (way == "choose again") {
        // Not a leave: the text stays for him, and nothing is asked.
        ListRows::setSelectedRow(list, -1);
        ListRows::setSelectedRow(list, ListRows::findRowByTag(list, mueller));
        QCOMPARE(dialogs.questions().size(), 0);
        QCOMPARE(w->taBemerkung()->toPlainText(), "Wurf");
        QVERIFY(notice->isVisible());
        full.reset();
        QTest::keyClicks(w->taBemerkung(), "e");
        QCOMPARE(SeasonRows::storedPlayerColumn(db, "Bemerkung", "Jonas Müller").toString(), "Wurfe");
        return;
    }
    if (roomAgain) {
        full.reset();
        leave();
        // Stored on the way out, nothing asked.
        QCOMPARE(dialogs.questions().size(), 0);
        QCOMPARE(SeasonRows::storedPlayerColumn(db, "Bemerkung", "Jonas Müller").toString(), "Wurf");
        QCOMPARE(record->Bemerkung, "Wurf");
        return;
    }

    // Staying: the player, his text and the notice stay, and so does every window.
    dialogs.answerQuestion(0);
    leave();
    QCOMPARE(dialogs.questions().size(), 1);
    const RecordingDialogs::Question asked = dialogs.questions().constFirst();
    QCOMPARE(asked.text, "Deine Eingabe zu Jonas Müller ist nicht gespeichert.");
    QVERIFY2(asked.explanation.startsWith("Die Änderung konnte nicht gespeichert werden: Der Datenträger ist voll."),
             qPrintable(asked.explanation));
    QCOMPARE(asked.buttons, (QStringList{"Beim Spieler bleiben", "Verwerfen"}));
    QCOMPARE(asked.defaultButton, 0);
    // Asked before ">" moved the team list on; a row the user chose there stands chosen until he has answered.
    QCOMPARE(dialogs.rows, QList<int>{way == "choose" ? 1 : 0});
    QVERIFY(team && w);
    QVERIFY(w->isVisible());
    QCOMPARE(w->idSpieler(), mueller);
    QCOMPARE(w->taBemerkung()->toPlainText(), "Wurf");
    QVERIFY(notice->isVisible());
    QCOMPARE(ListRows::rowTag(list, ListRows::selectedRow(list)), mueller);
    QCOMPARE(dialogs.messages(), QStringList());

    // Dropping it: the user has been told, and the file and the model keep what was stored.
    dialogs.answerQuestion(1);
    leave();
    QCOMPARE(dialogs.questions().size(), 2);
    full.reset();
    QCOMPARE(SeasonRows::storedPlayerColumn(db, "Bemerkung", "Jonas Müller").toString(), "");
    QCOMPARE(record->Bemerkung, "");
    if (way == "step" || way == "choose") {
        QVERIFY(w);
        QCOMPARE(w->idSpieler(), idOf(db, "Lukas Schäfer"));
        QCOMPARE(w->taBemerkung()->toPlainText(), "");
        QVERIFY(!notice->isVisible());
    } else {
        QVERIFY(!w);
        QCOMPARE(bool(team), way == "close player");
    }
}

// The dossier shows what the file holds: a remark the disk had no room for is not in it until it is stored, which
// the next change in the player window does.
void TestDlgSpieler::dossierShowsOnlyStoredText()
{
    Open o;
    QVERIFY(open(o, 0));
    dlgSpieler* w = o.w;
    {
        FullDisk full;
        QVERIFY(full.isActive());
        w->taBemerkung()->setFocus();
        QTest::keyClicks(w->taBemerkung(), "Wurf");
    }
    QTest::mouseClick(o.team->pbTextAnalyse(), Qt::LeftButton);
    auto* dossier = o.team->findChild<dlgTextanalyse*>();
    QVERIFY(dossier);
    auto* withRemark = dossier->findChild<QToolButton*>("sc1");
    QVERIFY(withRemark);
    QTest::mouseClick(withRemark, Qt::LeftButton);
    QCOMPARE(dossier->taSpieler()->toPlainText(), "\n");
    o.f.dialogs.answerFileDialog(QDir(o.f.home.path()).filePath("dossier.txt"));
    QTest::mouseClick(dossier->PushButton1(), Qt::LeftButton);
    QFile exported(QDir(o.f.home.path()).filePath("dossier.txt"));
    QVERIFY(exported.open(QIODevice::ReadOnly));
    QVERIFY(!QString::fromUtf8(exported.readAll()).contains("Wurf"));

    // The next change stores the whole text, and the dossier shows it.
    QTest::keyClicks(w->taBemerkung(), "e");
    QCOMPARE(SeasonRows::storedPlayerColumn(*o.f.db, "Bemerkung", "Jonas Müller").toString(), "Wurfe");
    QTest::mouseClick(withRemark, Qt::LeftButton);
    QVERIFY2(dossier->taSpieler()->toPlainText().endsWith("\nWurfe\n"),
             qPrintable(dossier->taSpieler()->toPlainText()));
}

void TestDlgSpieler::keyboardStaysInThePlayerWindowAfterTheQuestion_data()
{
    QTest::addColumn<bool>("stay");
    QTest::newRow("staying with the player") << true;
    QTest::newRow("dropping the text for the next player") << false;
}

// The question comes up while the user types in the player window and steps on with ">"; whatever the answer, the
// keyboard is back in the remark afterwards, not in the team window, whose list would take the next keys as a
// search.
void TestDlgSpieler::keyboardStaysInThePlayerWindowAfterTheQuestion()
{
    KB_REQUIRE_WINDOW_MANAGER();
    QFETCH(bool, stay);
    Open o;
    QVERIFY(open(o, 0));
    dlgSpieler* w = o.w;
    DesktopDialogs desktop({});
    Dialogs::setHandler(&desktop);
    const auto restore = qScopeGuard([&o] { Dialogs::setHandler(&o.f.dialogs); });
    WindowManager::activate(w);
    QTRY_COMPARE(QApplication::activeWindow(), w);
    w->taBemerkung()->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), w->taBemerkung());
    FullDisk full;
    QVERIFY(full.isActive());
    typeAsUser("Wurf");

    QString asked;
    // Answered once the window manager has given the question the keyboard, as a user sees it: Return for the
    // default button, staying; a click for dropping.
    whenShown([&](QDialog* dialog) {
        if (auto* view = dialog->findChild<QTextEdit*>("message"))
            asked = view->toPlainText();
        (void)QTest::qWaitFor([dialog] { return QApplication::activeWindow() == dialog; });
        if (stay) {
            QTest::keyClick(dialog, Qt::Key_Return);
            return;
        }
        for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
            if (button->text() == "Verwerfen")
                button->click();
        }
    });
    clickThroughWindow(w->segment(1));
    QVERIFY2(asked.startsWith("Deine Eingabe zu Jonas Müller ist nicht gespeichert."), qPrintable(asked));
    QCOMPARE(w->idSpieler(), idOf(*o.f.db, stay ? QString("Jonas Müller") : QString("Lukas Schäfer")));
    QTRY_COMPARE(QApplication::activeWindow(), w);
    QTRY_COMPARE(QApplication::focusWidget(), w->taBemerkung());
    typeAsUser("e");
    QCOMPARE(w->taBemerkung()->toPlainText(), stay ? QString("Wurfe") : QString("e"));
}

// While a new run of the team has not filled the rows yet, an edit the player window still sends is kept in the
// database all the same: the rows come back from there.
// Under a lasting database failure (a full disk) every key the user types stays in the field: the failure is said
// in the window, not in a message box that would take the keys typed on while it is up ("Wurf" became "W"). Once
// the failure is over, the next change stores the whole text; a new failure is said again.
void TestDlgSpieler::keysTypedUnderLastingFailureStay()
{
    QFETCH(QString, field);
    QFETCH(QString, column);
    QFETCH(QString, message);
    Open o;
    QVERIFY(open(o, 0));
    dlgSpieler* w = o.w;
    Database& db = *o.f.db;
    // The desktop's own message boxes, which take the keyboard while they are up.
    DesktopDialogs desktop({});
    Dialogs::setHandler(&desktop);
    const auto restore = qScopeGuard([&o] { Dialogs::setHandler(&o.f.dialogs); });
    QVERIFY(db.exec("CREATE TRIGGER `nein` BEFORE UPDATE ON `tSpieler` BEGIN SELECT RAISE(ABORT, 'gesperrt'); END"));

    w->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), w);
    auto* edit = w->findChild<QWidget*>(field);
    QVERIFY(edit);
    auto* line = qobject_cast<QLineEdit*>(edit);
    if (line) {
        clickThroughWindow(line);
        line->selectAll();
    } else {
        edit->setFocus();
    }
    QTRY_COMPARE(QApplication::focusWidget(), edit);
    auto text = [&] { return line ? line->text() : w->taBemerkung()->toPlainText(); };

    typeAsUser("Wurf");
    QCOMPARE(text(), "Wurf");
    auto* notice = w->findChild<QLabel*>("storeNotice");
    QVERIFY(notice);
    QVERIFY(notice->isVisible());
    QCOMPARE(notice->text(), message.arg("gesperrt"));
    QCOMPARE(SeasonRows::storedPlayerColumn(db, column, "Jonas Müller").toString(), "");
    saveScreenshot(w, "dlgSpieler-store-failure-" + field);

    // The failure is over: the next key stores the whole text, and the notice goes.
    QVERIFY(db.exec("DROP TRIGGER `nein`"));
    typeAsUser("e");
    QCOMPARE(SeasonRows::storedPlayerColumn(db, column, "Jonas Müller").toString(), "Wurfe");
    QVERIFY(!notice->isVisible());

    // A new failure is said again, and still takes no key.
    QVERIFY(db.exec("CREATE TRIGGER `nein` BEFORE UPDATE ON `tSpieler` BEGIN SELECT RAISE(ABORT, 'voll'); END"));
    typeAsUser("ln");
    QCOMPARE(text(), "Wurfeln");
    QVERIFY(notice->isVisible());
    QCOMPARE(notice->text(), message.arg("voll"));
    QCOMPARE(SeasonRows::storedPlayerColumn(db, column, "Jonas Müller").toString(), "Wurfe");
    QCOMPARE(QApplication::activeWindow(), w);
}

void TestDlgSpieler::failedWriteIsReported()
{
    Open o;
    QVERIFY(open(o, 0));
    dlgSpieler* w = o.w;
    Database& db = *o.f.db;
    QVERIFY(db.exec("CREATE TRIGGER `nein` BEFORE UPDATE ON `tSpieler` BEGIN SELECT RAISE(ABORT, 'gesperrt'); END"));
    QVERIFY(db.exec("CREATE TRIGGER `nein2` BEFORE UPDATE ON `rSpielerSpiel` BEGIN SELECT RAISE(ABORT, 'gesperrt'); "
                    "END"));
    w->cbPos(1)->click();
    QCOMPARE(
        o.f.dialogs.messages(),
        QStringList(
            {"Die Änderung konnte nicht gespeichert werden: Die Datenbank hat die Änderung abgelehnt (gesperrt)."}));
    // The list and the window show what the file holds, which the box's click is not part of.
    QCOMPARE(ListRows::cellText(o.team->lbErgebnisse(), 0, 2), "");
    QCOMPARE(checkedBoxes(w), "0000000");
    QCOMPARE(w->popHaupt()->currentIndex(), -1);
    const SpielerPtr record = SeasonRows::recordNamed(o.team->results(), "Jonas Müller");
    QVERIFY2(record, "no row of the player list shows Jonas Müller");
    QCOMPARE(record->posHaupt, "");
    // The fields typed in say their failure in the window, where it takes no key.
    o.f.dialogs.clear();
    auto* notice = w->findChild<QLabel*>("storeNotice");
    QVERIFY(notice);
    QVERIFY(!notice->isVisible());
    w->tTrikot()->setEnabled(true);
    w->tTrikot()->setText("5");
    QCOMPARE(notice->text(),
             "Die Änderung konnte nicht gespeichert werden: Die Datenbank hat die Änderung abgelehnt (gesperrt).");
    QVERIFY(notice->isVisible());
    QCOMPARE(ListRows::cellText(o.team->lbErgebnisse(), 0, 0), "10");
    w->txtHeadline()->setText("Jo");
    QCOMPARE(notice->text(),
             "Die Änderung konnte nicht gespeichert werden: Die Datenbank hat die Änderung abgelehnt (gesperrt).");
    QCOMPARE(record->NameAlternativ, "");
    QCOMPARE(o.f.dialogs.messages(), QStringList());
    QVERIFY(dlgSpieler::exists());
}

void TestDlgSpieler::clickTheFileDidNotTakeShowsWhatItHolds_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<bool>("storedBefore"); // his left hand, his position "LA" as the main one and a photo stored
    QTest::newRow("position box, his first") << "LA" << false;
    QTest::newRow("position box, his main one unticked") << "LA" << true;
    QTest::newRow("another position box") << "KR" << true;
    QTest::newRow("left hand ticked") << "Linkshänder" << false;
    QTest::newRow("left hand unticked") << "Linkshänder" << true;
    QTest::newRow("main position") << "Hauptposition" << true;
    QTest::newRow("photo added") << "Foto" << false;
    QTest::newRow("photo removed") << "Foto" << true;
}

// On a full disk every control the user clicks in the player window shows what the file holds once the click has
// failed, as the team window's list does, and the failure is said once per click, over the player window. With room
// again the same click is stored.
void TestDlgSpieler::clickTheFileDidNotTakeShowsWhatItHolds()
{
    QFETCH(QString, control);
    QFETCH(bool, storedBefore);
    Open o;
    QVERIFY(o.team = o.f.analysed(o.sim, PortalSim::Sis));
    Database& db = *o.f.db;
    TeamResults& model = o.team->results();
    const qint64 id = idOf(db, "Jonas Müller");
    QImage red(8, 10, QImage::Format_RGB32);
    red.fill(Qt::red);
    if (storedBefore) {
        QCOMPARE(model.storePosition(id, 0, true).error, QString());
        QCOMPARE(model.storeMainPosition(id, "LA").error, QString());
        QCOMPARE(model.storeLeftHand(id, true).error, QString());
        QCOMPARE(model.storeFoto(id, red).error, QString());
    }
    QVERIFY(open(o, 0));
    dlgSpieler* w = o.w;
    QCOMPARE(w->idSpieler(), id);
    QTemporaryDir dir;
    const QString picture = dir.filePath("spieler.png");
    QImage blue(40, 50, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    QVERIFY(blue.save(picture));

    auto click = [&] {
        if (control == "Linkshänder") {
            clickThroughWindow(w->cbLinkshaender(), QPoint(5, 10));
        } else if (control == "Hauptposition") {
            // The next item of the menu, chosen with the keyboard.
            WindowManager::activate(w);
            (void)QTest::qWaitForWindowActive(w);
            w->popHaupt()->setFocus();
            QTest::keyClick(w->popHaupt(), Qt::Key_Down);
        } else if (control == "Foto") {
            o.f.dialogs.answerFileDialog(picture);
            clickThroughWindow(w->pbFoto());
        } else {
            const int index = int(QStringList({"LA", "RL", "RM", "RR", "RA", "KR", "Tor"}).indexOf(control));
            clickThroughWindow(w->cbPos(index), QPoint(5, w->cbPos(index)->height() / 2));
        }
        QCoreApplication::processEvents();
    };
    // What the window shows of the clicked details, and what the file and the team window's list hold of them.
    auto shown = [&] {
        return QStringList{checkedBoxes(w), w->cbLinkshaender()->isChecked() ? QString("Linkshänder") : QString(),
                           w->popHaupt()->currentText(), w->pbFoto()->text(), QString::number(w->img().cacheKey())};
    };
    auto stored = [&] {
        QStringList out;
        for (const QString& c : QStringList{"posLA", "posRL", "posRM", "posRR", "posRA", "posKR", "posTor", "posHaupt",
                                            "Linkshaender", "Foto"})
            out.append(SeasonRows::storedPlayerColumn(db, c, "Jonas Müller").toString());
        return out;
    };
    QTreeView* list = o.team->lbErgebnisse();
    const QStringList shownBefore = shown();
    const QStringList fileBefore = stored();
    const QStringList rowBefore = ListRows::rowTexts(list, 0);
    const QString full = "Die Änderung konnte nicht gespeichert werden: Der Datenträger ist voll.";

    QPixmap notStored;
    {
        FullDisk disk;
        QVERIFY(disk.isActive());
        click();
        QCOMPARE(shown(), shownBefore);
        QCOMPARE(o.f.dialogs.messages(), QStringList{full});
        // Over the player window, where the user clicked.
        QCOMPARE(o.f.dialogs.messageOwners(), QList<const QWidget*>{w});
        notStored = w->grab();
        // Clicked again: said again, once.
        click();
        QCOMPARE(o.f.dialogs.messages(), QStringList({full, full}));
        QCOMPARE(shown(), shownBefore);
    }
    saveScreenshot(notStored, "dlgSpieler-not-stored " + QString::fromLatin1(QTest::currentDataTag()));
    QCOMPARE(stored(), fileBefore);
    QCOMPARE(ListRows::rowTexts(list, 0), rowBefore);

    // With room again the click goes through, and the window, the file and the list show it.
    click();
    QCOMPARE(o.f.dialogs.messages().size(), 2);
    QVERIFY(shown() != shownBefore);
    QVERIFY(stored() != fileBefore);
    QCOMPARE(ListRows::cellText(list, 0, 1), "Jonas Müller");
}

void TestDlgSpieler::tickAndItsMainPositionAreOneChange_data()
{
    QTest::addColumn<bool>("mainBefore"); // "LA" ticked and his main position before; else no position at all
    QTest::addColumn<bool>("room");       // room for one change on the full disk; else none
    QTest::newRow("first tick, no room") << false << false;
    QTest::newRow("first tick, room for one change") << false << true;
    QTest::newRow("main position's box unticked, no room") << true << false;
    QTest::newRow("main position's box unticked, room for one change") << true << true;
}

// The first position ticked becomes the main position, and unticking the main position's box clears it: the tick
// and the main position are one change. On a full disk the file takes both or neither; the window and the team
// window's list show what the file holds, and a change the file did not take is said once. A disk with room for one
// change takes it whole: it was one.
void TestDlgSpieler::tickAndItsMainPositionAreOneChange()
{
    QFETCH(bool, mainBefore);
    QFETCH(bool, room);
    Open o;
    QVERIFY(o.team = o.f.analysed(o.sim, PortalSim::Sis));
    Database& db = *o.f.db;
    TeamResults& model = o.team->results();
    const qint64 id = idOf(db, "Jonas Müller");
    if (mainBefore) {
        QCOMPARE(model.storePosition(id, 0, true).error, QString());
        QCOMPARE(model.storeMainPosition(id, "LA").error, QString());
    }
    QVERIFY(open(o, 0));
    dlgSpieler* w = o.w;
    QCOMPARE(w->idSpieler(), id);
    QCOMPARE(w->popHaupt()->currentIndex() > 0, mainBefore);
    QTreeView* list = o.team->lbErgebnisse();
    const int positions = o.team->results().columnOf(TeamResults::Positionen);
    QCOMPARE(ListRows::cellText(list, 0, positions), mainBefore ? QString("[LA]") : QString());

    const auto stored = [&] {
        return QStringList{SeasonRows::storedPlayerColumn(db, "posLA", "Jonas Müller").toString(),
                           SeasonRows::storedPlayerColumn(db, "posHaupt", "Jonas Müller").toString()};
    };
    const auto shown = [&] {
        return QStringList{w->cbPos(0)->isChecked() ? QString("1") : QString("0"), w->popHaupt()->currentText(),
                           ListRows::cellText(list, 0, positions)};
    };
    const QStringList fileBefore = stored();
    const QStringList shownBefore = shown();

    // A disk that takes no more than one change: the write-ahead log, emptied, takes one change of the player's row
    // and gives it back to the file; the next change is written where that one stood, and there is no room after it.
    const QString log = db.path() + "-wal";
    if (room) {
        QVERIFY(db.exec("PRAGMA wal_checkpoint(TRUNCATE)"));
        QCOMPARE(QFileInfo(log).size(), 0);
        QCOMPARE(model.storeLeftHand(id, false).error, QString());
        QVERIFY(QFileInfo(log).size() > 0);
        QVERIFY(db.exec("PRAGMA wal_checkpoint(PASSIVE)"));
    }
    {
        FullDisk disk(room ? QFileInfo(log).size() : 0);
        QVERIFY(disk.isActive());
        clickThroughWindow(w->cbPos(0), QPoint(5, w->cbPos(0)->height() / 2));
        QCoreApplication::processEvents();
    }
    if (!room) {
        QCOMPARE(stored(), fileBefore);
        QCOMPARE(shown(), shownBefore);
        QCOMPARE(o.f.dialogs.messages(),
                 QStringList{"Die Änderung konnte nicht gespeichert werden: Der Datenträger ist voll."});
        return;
    }
    // Both stored, and shown as stored.
    QCOMPARE(stored(), mainBefore ? QStringList({"0", ""}) : QStringList({"1", "LA"}));
    QCOMPARE(shown(), mainBefore ? QStringList({"0", "- Wählen -", ""}) : QStringList({"1", "LA", "[LA]"}));
    QCOMPARE(o.f.dialogs.messages(), QStringList());
}

void TestDlgSpieler::editShowsInTheSortedTeamList_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("stored"); // rows the database changes
    QTest::newRow("left hand") << "left hand" << 3 << "✓" << 1;
    QTest::newRow("jersey, in each of his three games") << "jersey" << 0 << "7" << 3;
    QTest::newRow("first position, also his main one") << "position" << 2 << "[KR]" << 2;
    QTest::newRow("remark") << "remark" << 4 << "ⓘ" << 1;
}

// The player window writes an edit once; the team window's list, sorted so that the player's row is not the model's
// row, shows it in his row and nowhere else.
void TestDlgSpieler::editShowsInTheSortedTeamList()
{
    QFETCH(QString, edit);
    QFETCH(int, column);
    QFETCH(QString, shown);
    QFETCH(int, stored);
    Open o;
    QVERIFY(open(o, 0));
    dlgSpieler* w = o.w;
    Database& db = *o.f.db;
    QTreeView* list = o.team->lbErgebnisse();
    // Jersey descending: Schäfer (23) first, Müller (10) second.
    pressHeading(list, 0);
    pressHeading(list, 0);
    QCOMPARE(ListRows::cellText(list, 1, 1), "Jonas Müller");
    QCOMPARE(w->idSpieler(), idOf(db, "Jonas Müller"));
    const QStringList other = ListRows::rowTexts(list, 0);
    const qint64 changes = db.totalChanges();

    if (edit == "left hand") {
        clickThroughWindow(w->cbLinkshaender(), QPoint(5, 10));
    } else if (edit == "jersey") {
        w->tTrikot()->setEnabled(true);
        w->tTrikot()->setText("7");
    } else if (edit == "position") {
        w->cbPos(5)->click();
    } else {
        w->taBemerkung()->setFocus();
        QTest::keyClicks(w->taBemerkung(), "x");
    }
    QCOMPARE(db.totalChanges() - changes, qint64(stored));
    QCOMPARE(ListRows::cellText(list, 1, column), shown);
    QCOMPARE(ListRows::rowTexts(list, 0), other);
    QCOMPARE(ListRows::cellText(list, 1, 1), "Jonas Müller");
    QCOMPARE(o.team->results().playerCell(idOf(db, "Jonas Müller"), TeamResults::Column(column)), shown);
    QCOMPARE(o.f.dialogs.messages(), QStringList());
}

// "<" and ">" move the selection of the team window's list, in the order it shows, and the window follows it.
void TestDlgSpieler::stepsMoveTheSharedSelection()
{
    Open o;
    QVERIFY(open(o, 0));
    dlgSpieler* w = o.w;
    QTreeView* list = o.team->lbErgebnisse();
    pressHeading(list, 0);
    pressHeading(list, 0);
    QCOMPARE(ListRows::selectedRow(list), -1);
    ListRows::setSelectedRow(list, 1);
    QCOMPARE(w->txtHeadline()->text(), "Jonas Müller");

    clickThroughWindow(w->segment(0));
    QCOMPARE(ListRows::selectedRow(list), 0);
    QCOMPARE(list->currentIndex().row(), 0);
    QCOMPARE(w->txtHeadline()->text(), "Lukas Schäfer");
    QCOMPARE(w->tTrikot()->text(), "23");
    clickThroughWindow(w->segment(1));
    QCOMPARE(ListRows::selectedRow(list), 1);
    QCOMPARE(list->currentIndex().row(), 1);
    QCOMPARE(w->txtHeadline()->text(), "Jonas Müller");
    QCOMPARE(o.f.dialogs.messages(), QStringList());
}

void TestDlgSpieler::takesClicksWhileHeatMapIsOpen()
{
    Open o;
    QVERIFY(open(o, 0));
    dlgSpieler* w = o.w;
    o.team->pbHeatMap_Action();
    QVERIFY(dlgHeatMap::exists());
    QCOMPARE(dlgHeatMap::current()->windowModality(), Qt::WindowModal);
    QVERIFY(QTest::qWaitForWindowExposed(w));

    // The sheet holds the team window: a click on its player list selects nothing.
    QTreeView* list = o.team->lbErgebnisse();
    const QRect cell = list->visualRect(list->model()->index(1, 0));
    clickThroughWindow(list->viewport(), cell.center());
    QCOMPARE(w->txtHeadline()->text(), "Jonas Müller");

    // The player window takes both clicks.
    clickThroughWindow(w->cbPos(0), QPoint(5, 10));
    QVERIFY(w->cbPos(0)->isChecked());
    clickThroughWindow(w->segment(1));
    QCOMPARE(w->txtHeadline()->text(), "Lukas Schäfer");
    QCOMPARE(SeasonRows::storedPlayerColumn(*o.f.db, "posLA", "Jonas Müller").toString(), "1");
    QCOMPARE(SeasonRows::storedPlayerColumn(*o.f.db, "posHaupt", "Jonas Müller").toString(), "LA");
}

void TestDlgSpieler::keysForThePlayerListStayThere_data()
{
    QTest::addColumn<bool>("windowOpen");
    QTest::newRow("player window open") << true;
    QTest::newRow("player window opened by the first key") << false;
}

void TestDlgSpieler::keysForThePlayerListStayThere()
{
    QFETCH(bool, windowOpen);
    Open o;
    QVERIFY(open(o, 0));
    Database& db = *o.f.db;
    // Every player has a remark of his own that the typing must not touch.
    QTreeView* list = o.team->lbErgebnisse();
    QStringList names;
    for (int row = 0; row < ListRows::rowCount(list); ++row)
        names.append(ListRows::cellText(list, row, 1));
    QVERIFY(names.size() >= 2);
    for (int row = 0; row < names.size(); ++row) {
        ListRows::setSelectedRow(list, row);
        QCOMPARE(o.w->txtHeadline()->text(), names.at(row));
        o.w->taBemerkung()->setPlainText("Bemerkung " + names.at(row));
    }
    auto remarks = [&] {
        QStringList out;
        for (const QString& name : std::as_const(names))
            out.append(SeasonRows::storedPlayerColumn(db, "Bemerkung", name).toString());
        return out;
    };
    const QStringList before = remarks();
    QCOMPARE(before.first(), "Bemerkung " + names.first());
    const QString second = names.at(1);
    QVERIFY(second.at(0) != names.first().at(0) && second.at(0).unicode() < 128);

    // The user goes back to the team window's player list, on a name, and walks it with the arrow keys and its
    // type-ahead.
    ListRows::setSelectedRow(list, 0);
    list->selectionModel()->setCurrentIndex(list->model()->index(0, 1), QItemSelectionModel::NoUpdate);
    if (!windowOpen) {
        QVERIFY(dlgSpieler::exists());
        dlgSpieler::existing()->close();
        QTRY_VERIFY(!dlgSpieler::exists());
    }
    o.team->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), o.team);
    list->setFocus();
    typeThroughWindowSystem({{Qt::Key_Down, 0}, {Qt::Key_Up, 0}, {Qt::Key_Down, 0}, {Qt::Key_Home, 0}});
    typeThroughWindowSystem({{Qt::Key_unknown, second.at(0).toLatin1()}});

    const QString shown = windowOpen ? QStringLiteral("open") : QStringLiteral("opening");
    QVERIFY(dlgSpieler::exists());
    saveScreenshot(o.team, "player-list-typed-team-window-" + shown);
    saveScreenshot(dlgSpieler::existing(), "player-list-typed-player-window-" + shown);
    // No remark changed; every key reached the list, each row it chose is shown, and the keyboard stayed where the
    // user typed.
    QCOMPARE(remarks(), before);
    QCOMPARE(list->currentIndex().row(), 1);
    QCOMPARE(dlgSpieler::existing()->txtHeadline()->text(), second);
    QCOMPARE(QApplication::activeWindow(), o.team);
    QCOMPARE(QApplication::focusWidget(), list);
    QCOMPARE(dlgSpieler::existing()->taBemerkung()->toPlainText(), "Bemerkung " + second);

    // Going to the player window gives its remark the keys.
    dlgSpieler::existing()->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), dlgSpieler::existing());
    QCOMPARE(QApplication::focusWidget(), dlgSpieler::existing()->taBemerkung());
    QCOMPARE(o.f.dialogs.messages(), QStringList());
}

void TestDlgSpieler::restOfTheOpeningClickReachesNothing_data()
{
    QTest::addColumn<int>("after"); // milliseconds from the release of the opening click to the next press
    QTest::addColumn<bool>("reaches");
    // The desktop's double-click interval is two seconds here.
    QTest::newRow("second press of a double-click") << 600 << false;
    QTest::newRow("a press after the double-click interval") << 2600 << true;
}

// A click on a player's row opens the player window, which may stand under the pointer where the screen leaves no
// room beside the row. A press that reaches it within the double-click interval after that click (the second of a
// double-click) reaches nothing in it: not the remark, which would select a word or set the cursor, and the keys typed
// next, the window manager having given the window the keyboard with the press, reach none of its fields. A press
// after the interval is the user's own.
void TestDlgSpieler::restOfTheOpeningClickReachesNothing()
{
    QFETCH(int, after);
    QFETCH(bool, reaches);
    const DoubleClickInterval doubleClick(2000);
    Open o;
    QVERIFY(o.team = o.f.analysed(o.sim, PortalSim::Sis));
    Database& db = *o.f.db;
    TeamResults& model = o.team->results();
    const qint64 id = idOf(db, "Jonas Müller");
    QCOMPARE(model.storeRemark(id, "Wurf aus dem Rueckraum, schnell").error, QString());
    QTreeView* list = o.team->lbErgebnisse();
    WindowManager::activate(o.team);
    QVERIFY(QTest::qWaitForWindowActive(o.team));

    // The opening click, on his row, as the window system hands it over with its time.
    QWindow* team = o.team->windowHandle();
    const QPoint row = list->viewport()->mapTo(o.team, list->visualRect(list->model()->index(0, 1)).center());
    QTest::mousePress(team, Qt::LeftButton, {}, row);
    QVERIFY(dlgSpieler::exists());
    dlgSpieler* w = dlgSpieler::existing();
    QCOMPARE(w->idSpieler(), id);
    QTest::mouseRelease(team, Qt::LeftButton, {}, row);
    QVERIFY(QTest::qWaitForWindowExposed(w));

    // The next press on the remark, on its last word: the window manager gives the window the keyboard with it.
    WindowManager::activate(w);
    QVERIFY(QTest::qWaitForWindowActive(w));
    QTextEdit* remark = w->taBemerkung();
    const QPoint word = lastWordOfRemark(w);
    const int cursorBefore = remark->textCursor().position();
    // The test's clock adds half a second after each release.
    QTest::mousePress(w->windowHandle(), Qt::LeftButton, {}, word, after - QTest::mouseDoubleClickInterval);
    QTest::mouseRelease(w->windowHandle(), Qt::LeftButton, {}, word);
    QCoreApplication::processEvents();
    typeThroughWindowSystem({{Qt::Key_unknown, 'X'}});

    const QString text = SeasonRows::storedPlayerColumn(db, "Bemerkung", "Jonas Müller").toString();
    if (reaches) {
        // Its cursor set where the press was, the key typed there.
        QCOMPARE(text, "Wurf aus dem Rueckraum, schneXll");
        return;
    }
    QCOMPARE(text, "Wurf aus dem Rueckraum, schnell");
    QCOMPARE(remark->toPlainText(), "Wurf aus dem Rueckraum, schnell");
    // Nothing changed in the window: the remark's cursor stands where it stood, and it has not the keyboard.
    QCOMPARE(remark->textCursor().position(), cursorBefore);
    QVERIFY(!remark->textCursor().hasSelection());
    QVERIFY(!remark->hasFocus());
    // Once the user goes to the window himself, its remark takes the keys again.
    WindowManager::activate(w);
    QVERIFY(QTest::qWaitForWindowActive(w));
    QTest::mouseClick(w->windowHandle(), Qt::LeftButton, {}, word, 3000);
    typeThroughWindowSystem({{Qt::Key_unknown, 'X'}});
    QCOMPARE(SeasonRows::storedPlayerColumn(db, "Bemerkung", "Jonas Müller").toString(),
             "Wurf aus dem Rueckraum, schneXll");
    QCOMPARE(o.f.dialogs.messages(), QStringList());
}

// A player window opened by the keyboard has no click to keep out. The user who chose the player with the arrow keys
// goes to the window and double-clicks a word of his remark: its second click comes within the desktop's double-click
// interval after the first click the window had, and chooses the word, and the key typed next takes its place.
void TestDlgSpieler::quickClickAfterOpeningByKeyboardReachesTheRemark()
{
    const DoubleClickInterval doubleClick(2000);
    Open o;
    QVERIFY(o.team = o.f.analysed(o.sim, PortalSim::Sis));
    Database& db = *o.f.db;
    QTreeView* list = o.team->lbErgebnisse();
    QVERIFY(ListRows::rowCount(list) >= 2);
    const qint64 id = ListRows::rowTag(list, 1);
    const QString name = ListRows::cellText(list, 1, 1);
    QCOMPARE(o.team->results().storeRemark(id, "Wurf aus dem Rueckraum, schnell").error, QString());
    WindowManager::activate(o.team);
    QVERIFY(QTest::qWaitForWindowActive(o.team));
    list->setFocus();
    list->selectionModel()->setCurrentIndex(list->model()->index(0, 1), QItemSelectionModel::NoUpdate);
    typeThroughWindowSystem({{Qt::Key_Down, 0}});
    QVERIFY(dlgSpieler::exists());
    dlgSpieler* w = dlgSpieler::existing();
    QCOMPARE(w->idSpieler(), id);
    QVERIFY(QTest::qWaitForWindowExposed(w));

    WindowManager::activate(w);
    QVERIFY(QTest::qWaitForWindowActive(w));
    QTextEdit* remark = w->taBemerkung();
    const QPoint word = lastWordOfRemark(w);
    // Both presses as the window system hands them over with their time, the second right after the first click,
    // and the first long after any click before.
    QTest::mouseDClick(w->windowHandle(), Qt::LeftButton, {}, word, 3000);
    QCoreApplication::processEvents();
    typeThroughWindowSystem({{Qt::Key_unknown, 'X'}});

    QCOMPARE(SeasonRows::storedPlayerColumn(db, "Bemerkung", name).toString(), "Wurf aus dem Rueckraum, X");
    QCOMPARE(remark->toPlainText(), "Wurf aus dem Rueckraum, X");
    QCOMPARE(o.f.dialogs.messages(), QStringList());
}

void TestDlgSpieler::standsOverTheTeamWindow_data()
{
    QTest::addColumn<bool>("byKeys");
    QTest::newRow("clicks on rows") << false;
    QTest::newRow("arrow keys in the list") << true;
}

void TestDlgSpieler::standsOverTheTeamWindow()
{
    KB_REQUIRE_WINDOW_MANAGER();
    QFETCH(bool, byKeys);
    TeamWindowFixture f;
    PortalSim sim{{"--fixture"}};
    wStart* team = f.analysed(sim, PortalSim::Sis);
    QVERIFY(team);
    QVERIFY(!dlgSpieler::exists());
    QTreeView* list = team->lbErgebnisse();
    QVERIFY(ListRows::rowCount(list) >= 2);
    QTRY_VERIFY(WindowManager::isMapped(team));

    // The user works in the team window's player list, the keyboard there, on the first name, and chooses players
    // one after another as a user does: a click on a row (which also raises the team window), or the arrow keys.
    team->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), team);
    list->setFocus();
    list->selectionModel()->setCurrentIndex(list->model()->index(0, 1), QItemSelectionModel::NoUpdate);
    const QList<int> rows = byKeys ? QList<int>{1, 0, 1} : QList<int>{0, 1, 0};
    // A point of the row that the player window leaves in view (on a small screen it covers part of the team
    // window), `from` pixels into what shows of it.
    const auto inView = [list](int row, int from) {
        const QRect cell = list->visualRect(list->model()->index(row, 1));
        QRect covered;
        if (dlgSpieler::exists()) {
            // Where it stands once framed and placed again on the screen with its frame.
            const dlgSpieler* player = dlgSpieler::existing();
            (void)QTest::qWaitFor([player] {
                return WindowManager::isFramed(player) &&
                       player->screen()->availableGeometry().contains(player->frameGeometry());
            });
            covered = player->frameGeometry();
        }
        QPoint at(cell.left(), cell.center().y());
        while (at.x() < list->viewport()->width() && covered.contains(list->viewport()->mapToGlobal(at)))
            at.rx() += 10;
        return at + QPoint(from, 0);
    };
    for (const int row : rows) {
        if (byKeys)
            QVERIFY(WindowManager::key(row == 0 ? QStringLiteral("Up") : QStringLiteral("Down")));
        else
            QVERIFY(WindowManager::click(list->viewport(), inView(row, 10)));
        QTRY_COMPARE(ListRows::selectedRow(list), row);
        QVERIFY(dlgSpieler::exists());
        dlgSpieler* w = dlgSpieler::existing();
        QCOMPARE(w->txtHeadline()->text(), ListRows::cellText(list, row, 1));
        // Shown in front of the team window, which keeps the keyboard.
        QTRY_VERIFY(WindowManager::isMapped(w));
        QTRY_VERIFY(WindowManager::isAbove(w, team));
        QCOMPARE(QApplication::activeWindow(), team);
        QCOMPARE(QApplication::focusWidget(), list);
    }
    saveScreenshot(team, byKeys ? QStringLiteral("player-window-over-team-window-keys")
                                : QStringLiteral("player-window-over-team-window-clicks"));

    // It stays in front when the user clicks the shown player's row once more. The window manager raises the team
    // window at the press, before it hands the click on to the list.
    QSignalSpy clicked(list, &QAbstractItemView::clicked);
    // Not where the last click went: that would make a double click.
    QVERIFY(WindowManager::click(list->viewport(), inView(rows.last(), 40)));
    QTRY_COMPARE(clicked.count(), 1);
    QVERIFY(WindowManager::isAbove(dlgSpieler::existing(), team));
    QCOMPARE(ListRows::selectedRow(list), rows.last());
    QCOMPARE(f.dialogs.messages(), QStringList());
}

void TestDlgSpieler::closesWithTheTeamWindow()
{
    Open o;
    QVERIFY(open(o, 0));
    QVERIFY(dlgSpieler::exists());
    o.team->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!wStart::exists());
    QVERIFY(!dlgSpieler::exists());
}

void TestDlgSpieler::closesWhenTheTeamWindowIsDeleted()
{
    Open o;
    QVERIFY(open(o, 0));
    QSignalSpy closed(o.w, &dlgSpieler::closed);
    // Gone without a close event: the player window neither reaches into it nor makes a new team window.
    delete o.team;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!dlgSpieler::exists());
    QVERIFY(!wStart::exists());
    QCOMPARE(closed.count(), 0);
}

QTEST_MAIN(TestDlgSpieler)
#include "tst_dlgspieler.moc"
