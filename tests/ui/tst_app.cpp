/*
 * Tests the program's startup, its team list window's menus and its quitting, all through the one
 * App that main creates and hands to QTest::qExec. Each test makes its own data home with
 * TempDataHome and records the program's messages and questions with RecordingDialogs. cleanup
 * closes every top-level window and runs pending deferred deletions, so the single-instance
 * windows one test leaves do not reach the next. The tests that quit run QCoreApplication::exec
 * themselves, and a watchdog timer ends that loop with 99 when no quit comes, so the test fails
 * instead of waiting for ever.
 */
#include "core/DataFile.h"
#include "core/Database.h"
#include "core/Globals.h"
#include "core/MannschaftObj.h"
#include "support/FullDisk.h"
#include "support/PortalSim.h"
#include "support/RecordingDialogs.h"
#include "support/StubHttpServer.h"
#include "support/TempDataHome.h"
#include "support/WindowManager.h"
#include "ui/App.h"
#include "ui/ListRows.h"
#include "ui/MainMenuBar.h"
#include "ui/dossier/dlgTextanalyse.h"
#include "ui/guide/dlgBedienung.h"
#include "ui/player/dlgSpieler.h"
#include "ui/teamlist/wMain.h"
#include "ui/teamwindow/wStart.h"

#include <QAction>
#include <QFile>
#include <QFrame>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTextEdit>
#include <QTimer>
#include <QtTest>
#include <qpa/qwindowsysteminterface.h>

namespace {

// The cast holds because main constructs an App before any test runs, and the application instance
// is that object.
App* app()
{
    return static_cast<App*>(QCoreApplication::instance());
}

// Each action becomes "text|shortcut", and a separator becomes "-", so a whole menu compares as
// one list; an action with no shortcut keeps a bare "|", as "Löschen|" does.
QStringList menuItems(QMenu* menu)
{
    QStringList items;
    for (QAction* action : menu->actions())
        items.append(action->isSeparator() ? QStringLiteral("-")
                                           : action->text() + u'|' + action->shortcut().toString());
    return items;
}

// closeAllWindows only closes; sending the posted DeferredDelete events makes objects queued with
// deleteLater go now, before the caller checks what still exists.
void closeTopWindows()
{
    QApplication::closeAllWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A data file for the team list in the tests that do not start the program; the windows close before it goes.
struct ListData
{
    TempDataHome home;
    // Declared after `home`, so the data file is made inside that temporary home and destroyed
    // before it.
    std::unique_ptr<Database> db = TempDataHome::makeDataFile(TempDataHome::Tables::AsMade);
    // The destructor body runs before the members are destroyed, so the windows showing the data
    // close while the database is still open.
    ~ListData() { closeTopWindows(); }
};

} // namespace

class TestApp : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // QtTest calls this after every test function and after every data row.
    void cleanup();
    void firstStartShowsTeamListWindow();
    void unreadableFileStopsStartup();
    void failedSchemaUpdateStopsStartup();
    void secondStartOnSameDataEndsUntouched();
    void menuBarOfTeamListWindow();
    void editItemsActOnFocusedField();
    void guideIsSingleInstance();
    void aboutAndCrashTexts_data();
    void aboutAndCrashTexts();
    void quitWithWindowOpenEndsEventLoop();
    void quitKeyDuringHeaderImport();
    void quitAsksForTextThatIsNotStored_data();
    void quitAsksForTextThatIsNotStored();
};

void TestApp::cleanup()
{
    closeTopWindows();
}

void TestApp::firstStartShowsTeamListWindow()
{
    TempDataHome home;
    RecordingDialogs dialogs;
    QVERIFY(app()->Event_Open());
    QVERIFY(app()->IsNewDB);
    QVERIFY(dialogs.messages().isEmpty());
    QVERIFY(QFile::exists(home.path() + "/QX-Kaderblick.db"));
    QVERIFY(Globals::db);
    Statement version = Globals::db->prepare("PRAGMA user_version");
    QVERIFY(version.next());
    // A fresh data file must come out at schema version 6.
    QCOMPARE(version.integer("user_version"), 6);
    QVERIFY(wMain::exists());
    // The data is this program's while it runs.
    Result<std::unique_ptr<QLockFile>> other = DataFile::lock(DataFile::path());
    // The lock taken here gets no value while the program holds the data file.
    QVERIFY(!other.value);
    QVERIFY(QTest::qWaitForWindowExposed(wMain::instance()));
    QCOMPARE(wMain::instance()->windowTitle(), QString("Quillet: Analyse von Mannschaften und Spielen"));
}

void TestApp::unreadableFileStopsStartup()
{
    TempDataHome home;
    RecordingDialogs dialogs;
    QDir().mkpath(home.path());
    QFile file(home.path() + "/QX-Kaderblick.db");
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Eight kilobytes of 'x' are no database, so opening it must fail and not start over.
    file.write(QByteArray(8192, 'x'));
    file.close();
    QVERIFY(!app()->Event_Open());
    QCOMPARE(dialogs.messages(),
             QStringList{"Kann Datenbank nicht öffnen! Die Datendatei ist beschädigt.\n\nDatendatei: " + home.path() +
                         "/QX-Kaderblick.db"});
    // Hidden files count too: the damaged file must stay the only file, with no lock or journal
    // left beside it.
    QCOMPARE(QDir(home.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"QX-Kaderblick.db"});
    QVERIFY(!wMain::exists());
}

void TestApp::failedSchemaUpdateStopsStartup()
{
    // A file under the program's key without the program's tables: the schema update cannot add its column.
    TempDataHome home;
    RecordingDialogs dialogs;
    // The data home does not exist until something makes it, and the database needs its folder.
    QDir().mkpath(home.path());
    {
        Database other;
        // Opened under the program's key, the file passes the open check, and only the schema
        // update finds tSpieler missing.
        QVERIFY(other.open(DataFile::path(), DataFile::applicationKey(), Database::OpenMode::Create));
        QVERIFY(other.exec("CREATE TABLE t(x);"));
    }
    QVERIFY(!app()->Event_Open());
    QCOMPARE(
        dialogs.messages(),
        QStringList{"Datenbankfehler: Unerwarteter Fehler der Datenbank (no such table: tSpieler).\n\nDatendatei: " +
                    DataFile::path()});
    QVERIFY(!wMain::exists());
}

void TestApp::secondStartOnSameDataEndsUntouched()
{
    TempDataHome home;
    RecordingDialogs dialogs;
    {
        // The database that makeDataFile returns closes again at the end of this statement, so the
        // bytes read next are the file as stored.
        QVERIFY(TempDataHome::makeDataFile(TempDataHome::Tables::AsMade));
    }
    const QStringList filesBefore = QDir(home.path()).entryList(QDir::Files);
    QFile file(DataFile::path());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytesBefore = file.readAll();
    const QDateTime modifiedBefore = QFileInfo(file).lastModified();
    file.close();

    // The first program holds the data.
    Result<std::unique_ptr<QLockFile>> first = DataFile::lock(DataFile::path());
    // While `first` holds the lock, Event_Open must refuse at once.
    QVERIFY(first.value);
    QVERIFY(!app()->Event_Open());
    QCOMPARE(dialogs.messages(),
             QStringList{"Kaderblick läuft bereits mit diesen Daten. Bitte das andere Fenster verwenden."});
    QVERIFY(!wMain::exists());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), bytesBefore);
    QCOMPARE(QFileInfo(file).lastModified(), modifiedBefore);
    // The lock file is the one new file, and `first` made it; the unchanged bytes and modification
    // time show the refused start wrote nothing.
    QCOMPARE(QDir(home.path()).entryList(QDir::Files), filesBefore + QStringList{"QX-Kaderblick.db.lock"});
}

void TestApp::menuBarOfTeamListWindow()
{
    ListData data;
    QVERIFY(data.db);
    QMainWindow* window = wMain::open(*data.db);
    QList<QMenu*> menus;
    QStringList titles;
    for (QAction* action : window->menuBar()->actions()) {
        menus.append(action->menu());
        titles.append(action->text());
    }
    // The menus are read in the menu bar's order, so menus[0] to menus[2] follow these titles.
    QCOMPARE(titles, QStringList({"Datei", "Bearbeiten", "Hilfe"}));
    QCOMPARE(menuItems(menus[0]), QStringList{"Beenden|Ctrl+Q"});
    QCOMPARE(menuItems(menus[1]), QStringList({"Widerrufen|Ctrl+Z", "-", "Ausschneiden|Ctrl+X", "Kopieren|Ctrl+C",
                                               "Einfügen|Ctrl+V", "Löschen|", "-", "Alles auswählen|Ctrl+A"}));
    QCOMPARE(menuItems(menus[2]), QStringList({"Bedienung|", "-", "Über...|"}));
    QCOMPARE(menus[2]->objectName(), QString("HilfeMenu"));
}

void TestApp::editItemsActOnFocusedField()
{
    ListData data;
    QVERIFY(data.db);
    wMain* window = wMain::open(*data.db);
    window->Show();
    QVERIFY(QTest::qWaitForWindowActive(window));
    // The field is created here only to hold focus; the Edit actions must act on whichever field
    // has focus, not on a fixed widget.
    auto* field = new QLineEdit(window->centralWidget());
    field->show();
    field->setText("Grün-Weiß");
    field->setFocus();
    // Focus arrives through events, so the check waits for it instead of reading it once.
    QTRY_COMPARE(QApplication::focusWidget(), field);
    MainMenuBar::instance().action("EditSelectAll")->trigger();
    QCOMPARE(field->selectedText(), QString("Grün-Weiß"));
    MainMenuBar::instance().action("EditClear")->trigger();
    QCOMPARE(field->text(), QString());
    // Undo has to bring back the text that EditClear removed, so the clear goes through the
    // field's own undo history.
    MainMenuBar::instance().action("EditUndo")->trigger();
    QCOMPARE(field->text(), QString("Grün-Weiß"));
}

void TestApp::guideIsSingleInstance()
{
    QVERIFY(app()->_HilfeBedienung_Action());
    dlgBedienung* first = dlgBedienung::instance();
    QVERIFY(first->isVisible());
    QCOMPARE(first->windowTitle(), QString("Bedienung"));
    MainMenuBar::instance().action("HilfeBedienung")->trigger();
    // The second trigger must show the same dialog, not open another one.
    QCOMPARE(dlgBedienung::instance(), first);
}

void TestApp::aboutAndCrashTexts_data()
{
    QTest::addColumn<QByteArray>("service"); // the KADERBLICK_SERVICE setting, empty for none
    QTest::addColumn<QString>("about");
    // No mailbox anywhere, and a web address only when the service is set.
    QTest::newRow("no service") << QByteArray()
                                << "v1.0\n\nKaderblick-Team\nSoftware für Handballtrainerinnen und -trainer\n"
                                   "Hallenweg 7\n12345 Musterstadt\nTel. 01234 567890, Fax 01234 567891";
    QTest::newRow("service set") << QByteArray("https://dienst.example.net")
                                 << "v1.0\n\nKaderblick-Team\nSoftware für Handballtrainerinnen und -trainer\n"
                                    "Hallenweg 7\n12345 Musterstadt\nhttps://dienst.example.net\n"
                                    "Tel. 01234 567890, Fax 01234 567891";
}

void TestApp::aboutAndCrashTexts()
{
    QFETCH(QByteArray, service);
    QFETCH(QString, about);
    // EnvScope sets KADERBLICK_SERVICE for this row only, so the about text is read with each
    // setting in turn.
    EnvScope setting("KADERBLICK_SERVICE", service);
    RecordingDialogs dialogs;
    QVERIFY(app()->_HilfeAbout_Action());
    QCOMPARE(dialogs.messages(), QStringList{about});

    // With an empty stack the heading and its blank lines still appear; with frames, each frame
    // follows on its own line.
    QCOMPARE(App::crashText({}), QString("Ein Fehler ist aufgetreten.\n\nStack: \n\n"));
    QVERIFY(App::crashText({"a", "b"}).endsWith("Stack: \n\na\nb"));
}

void TestApp::quitWithWindowOpenEndsEventLoop()
{
    RecordingDialogs dialogs;
    ListData data;
    QVERIFY(data.db);
    wMain::open(*data.db)->Show();
    // The guide is open too, so the quit must also close a window that is not the team list.
    dlgBedienung::instance()->Show();
    // "Beenden" by its shortcut in the team list window.
    WindowManager::activate(wMain::instance());
    QVERIFY(QTest::qWaitForWindowActive(wMain::instance()));
    // Posted with a zero delay, the key press is sent only once exec below runs the loop that the
    // quit must end.
    QTimer::singleShot(0, [] { QTest::keyClick(wMain::instance(), Qt::Key_Q, Qt::ControlModifier); });
    QTimer watchdog;
    bool timedOut = false;
    QObject::connect(&watchdog, &QTimer::timeout, [&] {
        timedOut = true;
        QCoreApplication::exit(99);
    });
    watchdog.start(10000);
    // Exit code 0 comes only from the quit; the watchdog ends the loop with 99.
    QCOMPARE(QCoreApplication::exec(), 0);
    QVERIFY(!timedOut);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!wMain::exists());
    QVERIFY(!dlgBedienung::exists());
    // Nothing is left unsaved, so the quit must ask no question.
    QVERIFY(dialogs.questions().isEmpty());
}

void TestApp::quitKeyDuringHeaderImport()
{
    // Ctrl+Q while the team window's header import waits for a page that never comes: the key arrives as the window
    // system delivers it, the request is given up at once, and the program ends without a message. The wait used to
    // hold the key back with every other input until the 30 s time-out.
    TempDataHome home;
    RecordingDialogs dialogs;
    // The simulated portal stalls this one page, so the header import keeps waiting for it.
    PortalSim sim({"--fixture", "--fault", "/default.aspx?view=Tabelle=stall"});
    QVERIFY2(sim.isRunning(), qPrintable(sim.output()));
    QVERIFY(app()->Event_Open());
    auto team = std::make_shared<MannschaftObj>();
    team->idSportsystem = idOf(Portal::Sis);
    team->lkFull = sim.demoAddress(PortalSim::Sis);
    // The team window opens from inside the loop, where its import then waits.
    QTimer::singleShot(0, [team] { wStart::open(team, *Globals::db, wMain::instance()); });
    bool sent = false;
    // After 800 ms the key is handed to the window system layer for the visible team window, as a
    // real key press would be; `sent` shows that the window was there to get it.
    QTimer::singleShot(800, [&sent] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->objectName() == QLatin1String("wStart") && widget->isVisible()) {
                QWindow* window = widget->windowHandle();
                QWindowSystemInterface::handleKeyEvent(window, QEvent::KeyPress, Qt::Key_Q, Qt::ControlModifier);
                QWindowSystemInterface::handleKeyEvent(window, QEvent::KeyRelease, Qt::Key_Q, Qt::ControlModifier);
                sent = true;
            }
        }
    });
    QTimer watchdog;
    bool timedOut = false;
    QObject::connect(&watchdog, &QTimer::timeout, [&] {
        timedOut = true;
        QCoreApplication::exit(99);
    });
    // The watchdog limit lies below the 30 s request time-out, so a key held back until that
    // time-out ends the loop with 99.
    watchdog.start(20000);
    QCOMPARE(QCoreApplication::exec(), 0);
    QVERIFY(sent);
    QVERIFY(!timedOut);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!wStart::exists());
    QVERIFY(!wMain::exists());
    // The abandoned request must not show an error on its way out.
    QCOMPARE(dialogs.messages(), QStringList());
}

void TestApp::quitAsksForTextThatIsNotStored_data()
{
    QTest::addColumn<QString>("window"); // where the text is typed
    QTest::addColumn<QString>("question");
    QTest::newRow("a player's remark in the player window") << "player"
                                                            << "Deine Eingabe zu Jonas Müller ist nicht gespeichert.";
    QTest::newRow("the team note in the dossier") << "dossier"
                                                  << "Deine Eingabe zu TSV Musterstadt ist nicht gespeichert.";
}

// A text the full disk took no room for: quitting asks once, before any window has gone; staying keeps every window
// and the text, dropping it ends the program's windows.
void TestApp::quitAsksForTextThatIsNotStored()
{
    QFETCH(QString, window);
    QFETCH(QString, question);
    TempDataHome home;
    RecordingDialogs dialogs;
    PortalSim sim({"--fixture"});
    QVERIFY2(sim.isRunning(), qPrintable(sim.output()));
    QVERIFY(app()->Event_Open());
    auto team = std::make_shared<MannschaftObj>();
    team->idSportsystem = idOf(Portal::Sis);
    team->lkFull = sim.demoAddress(PortalSim::Sis);
    team->MeineMannschaft = "TSV Musterstadt";
    wStart* teamWindow = wStart::open(team, *Globals::db, wMain::instance());
    // Waits up to 30 s until the frame named "rect" shows in the team window, before opening the
    // window where the text is typed.
    QVERIFY(QTest::qWaitFor([teamWindow] { return teamWindow->findChild<QFrame*>("rect")->isVisible(); }, 30000));
    QTextEdit* text = nullptr;
    if (window == "player") {
        // Selecting the first result row opens the player window for it.
        ListRows::setSelectedRow(teamWindow->lbErgebnisse(), 0);
        QVERIFY(dlgSpieler::existing());
        text = dlgSpieler::existing()->taBemerkung();
    } else {
        QTest::mouseClick(teamWindow->pbTextAnalyse(), Qt::LeftButton);
        QVERIFY(dlgTextanalyse::existing());
        text = dlgTextanalyse::existing()->taMannschaft();
    }
    // Checks whichever of the two windows this row typed into.
    const auto windowOpen = [&window] { return window == "player" ? dlgSpieler::exists() : dlgTextanalyse::exists(); };
    {
        // While FullDisk lives, the typed text finds no room and stays unstored.
        FullDisk full;
        QVERIFY(full.isActive());
        text->setFocus();
        QTest::keyClicks(text, "Wurf");

        // "Beenden" while the event loop runs, as from the menu; the loop goes on only where the quit was refused.
        auto quitInLoop = [] {
            QTimer::singleShot(0, [] {
                app()->_DateiQuit_Action();
                QTimer::singleShot(0, [] { QCoreApplication::exit(7); });
            });
            return QCoreApplication::exec();
        };
        // Answer 0 refuses the quit, so only the second zero-delay timer ends the loop, with 7.
        dialogs.answerQuestion(0);
        QCOMPARE(quitInLoop(), 7);
        QCOMPARE(dialogs.questions().size(), 1);
        QCOMPARE(dialogs.questions().constFirst().text, question);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(wMain::exists() && wMain::instance()->isVisible());
        // A refused quit leaves every window open, the team window included.
        QVERIFY(wStart::exists() && teamWindow->isVisible());
        QVERIFY(windowOpen());
        QCOMPARE(text->toPlainText(), "Wurf");

        // Answer 1 drops the text, and the quit itself ends the loop with 0 before the queued
        // exit(7) can run.
        dialogs.answerQuestion(1);
        QCOMPARE(quitInLoop(), 0);
        // The exit meant for a refused quit is not left for a later loop.
        QCoreApplication::processEvents();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Two quits, so two questions: each quit asks exactly once.
    QCOMPARE(dialogs.questions().size(), 2);
    QVERIFY(!windowOpen());
    QVERIFY(!wStart::exists());
    QVERIFY(!wMain::exists());
}

int main(int argc, char** argv)
{
    // The App has to exist before QTest::qExec, because every test reaches it through app().
    App application(argc, argv);
    // The team list window goes online after it has painted; here it finds no network and stays off the internet.
    OfflineScope offline;
    TestApp test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_app.moc"
