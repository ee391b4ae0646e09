#include "ui/App.h"

#include "core/DBUpdate.h"
#include "core/DataFile.h"
#include "core/Database.h"
#include "core/Globals.h"
#include "core/Hosts.h"
#include "core/Http.h"
#include "core/ReadCopy.h"
#include "core/Version.h"
#include "ui/Dialogs.h"
#include "ui/MainMenuBar.h"
#include "ui/dossier/dlgTextanalyse.h"
#include "ui/guide/dlgBedienung.h"
#include "ui/player/dlgSpieler.h"
#include "ui/teamlist/wMain.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QLockFile>
#include <QTranslator>

#include <execinfo.h>

#include <exception>

namespace {

// What the user is told at the start when the data file cannot be written: `why`, and what that means.
QString readOnlyNotice(const QString& why)
{
    // In short lines: the message dialog is as wide as its widest line.
    return QStringLiteral("Kaderblick kann seine Datendatei nicht ändern: ") + why +
           QStringLiteral("\n\nDu siehst alle gespeicherten Mannschaften und Spielzeiten, wie sie gespeichert sind.\n"
                          "Gespeichert wird nichts: keine neue Mannschaft, keine neuen Spiele vom Portal,\n"
                          "keine Änderung an Spielern und Notizen. Ist die Datei wieder beschreibbar,\n"
                          "speichert Kaderblick nach dem nächsten Start wieder alles.");
}

} // namespace

QStringList currentStack()
{
    void* frames[64];
    const int count = backtrace(frames, 64);
    QStringList stack;
    if (char** symbols = backtrace_symbols(frames, count)) {
        for (int i = 0; i < count; ++i)
            stack.append(QString::fromLocal8Bit(symbols[i]));
        free(symbols);
    }
    return stack;
}

App::App(int& argc, char** argv) : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("Kaderblick"));
    setApplicationVersion(Version::ShortVersion());
    installToolkitTranslation();
    MainMenuBar& bar = MainMenuBar::instance();
    connect(&bar, &MainMenuBar::quitRequested, this, [this] { _DateiQuit_Action(); });
    connect(&bar, &MainMenuBar::guideRequested, this, [this] { _HilfeBedienung_Action(); });
    connect(&bar, &MainMenuBar::aboutRequested, this, [this] { _HilfeAbout_Action(); });
}

App::~App()
{
    Globals::db = nullptr;
    m_db.reset();
    m_readCopy.reset();
    m_lock.reset();
}

bool App::Event_Open()
{
    const QString path = DataFile::path();
    Result<std::unique_ptr<QLockFile>> locked = DataFile::lock(path);
    // A folder that cannot take the lock cannot take a change of the file either: the file is read as it is.
    if (!locked.ok() && !locked.failedWith(Failure::Unwritable)) {
        Dialogs::message(locked.error);
        return false;
    }
    m_lock = std::move(locked.value);

    Result<DataFile::Opened> opened =
        locked.ok() ? DataFile::openOrCreate(path) : DataFile::openForReading(path, locked.error);
    if (!opened.ok()) {
        // Nothing of the file is held: the folder is left as it was while the message waits for the user.
        m_lock.reset();
        Dialogs::message(opened.error);
        return false;
    }
    m_readCopy = std::move(opened.value.copy);
    m_db = std::move(opened.value.db);
    IsNewDB = opened.value.created;
    Globals::db = m_db.get();

    // A file whose schema could not be brought up to date would fail at the first thing stored, and one that cannot be
    // changed could not even be read by this version: say why and stop.
    if (const Result<void> updated = DBUpdate(*m_db).Check(); !updated.ok()) {
        Dialogs::message(Database::withFile(updated.error, path));
        return false;
    }

    // The program-wide connection is set here and handed on from here: the team list gets it, and hands it to the
    // team window it opens.
    wMain* list = wMain::open(*m_db);
    list->Show();
    // Said once, over the team list that shows what the file holds; every window that would store something says
    // again, in its own way, that it cannot.
    if (m_db->isReadOnly())
        Dialogs::message(Database::withFile(readOnlyNotice(m_db->readOnlyReason()), path), list);
    return true;
}

bool App::installToolkitTranslation()
{
    static QTranslator* translator = nullptr;
    if (translator)
        return true;
    auto* german = new QTranslator(QCoreApplication::instance());
    if (!german->load(QLocale(QLocale::German, QLocale::Germany), QStringLiteral("qtbase"), QStringLiteral("_"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete german;
        return false;
    }
    QCoreApplication::installTranslator(german);
    translator = german;
    return true;
}

QString App::crashText(const QStringList& stack)
{
    // No mailbox is named: the program knows none it can answer for.
    return QStringLiteral("Ein Fehler ist aufgetreten.\n\nStack: \n\n") + stack.join(u'\n');
}

QString App::aboutText()
{
    QStringList contact = {QStringLiteral("Kaderblick-Team"),
                           QStringLiteral("Software für Handballtrainerinnen und -trainer"),
                           QStringLiteral("Hallenweg 7"), QStringLiteral("12345 Musterstadt")};
    // The web address only when a service is set; no e-mail address, as there is none the program can answer for.
    if (Hosts::makerServiceSet())
        contact.append(QStringLiteral("https://") + Hosts::makerService());
    contact.append(QStringLiteral("Tel. 01234 567890, Fax 01234 567891"));
    return Version::ShortVersion() + QStringLiteral("\n\n") + contact.join(u'\n');
}

bool App::Event_UnhandledException(const QStringList& stack)
{
    Dialogs::message(crashText(stack));
    exit(3);
    return true;
}

bool App::_HilfeAbout_Action()
{
    Dialogs::message(aboutText());
    return true;
}

bool App::_HilfeBedienung_Action()
{
    dlgBedienung::instance()->Show();
    return true;
}

bool App::_DateiQuit_Action()
{
    // A page awaited on the main thread holds the handler that waits for it: the windows that can close during the
    // wait (the team window) close now and end their work, every waiting request is given up, and the rest of the
    // quit follows as soon as the waits have returned.
    if (Http::waitingOnMainThread()) {
        for (QWidget* window : topLevelWidgets())
            if (window->isVisible() && Http::closesDuringWait(window))
                window->close();
        Http::abortMainThreadWaits();
        Http::afterMainThreadWaits(this, [this] { _DateiQuit_Action(); });
        return true;
    }
    // Every change is in the database as it is made, but for a text the player window or the dossier could not store
    // (a full disk): those windows ask first, before any other window has gone, and a user who stays with the text
    // ends the quit. Closing the windows then lets a running analysis cancel itself cleanly.
    if (dlgSpieler* player = dlgSpieler::existing(); player && !player->close())
        return true;
    if (dlgTextanalyse* dossier = dlgTextanalyse::existing(); dossier && !dossier->close())
        return true;
    closeAllWindows();
    quit();
    return true;
}

bool App::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        QStringList stack{QString::fromLocal8Bit(e.what())};
        stack += currentStack();
        Event_UnhandledException(stack);
    } catch (...) {
        Event_UnhandledException(currentStack());
    }
    return false;
}
