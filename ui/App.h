#pragma once

#include <QApplication>
#include <QStringList>

#include <memory>

class Database;
class QLockFile;
class ReadCopy;

// The application object: start-up with the data file, the three menu commands of the program's own, and the
// handler of last resort for exceptions that reach the event loop.
class App : public QApplication
{
    Q_OBJECT
public:
    App(int& argc, char** argv);
    ~App() override;

    // Takes the data folder's lock, opens or creates the data file, brings its schema up to date and shows the team
    // list window. Returns False when the program must end (the user has been told why); the exit status is then
    // non-zero. A second program on the same data ends here without touching the file. A file that cannot be written
    // (write-protected, in a write-protected folder, on a write-protected or full medium) is opened for reading only
    // and shown as it is, and the user is told so once, over the team list.
    bool Event_Open();

    // Shows the crash message for an exception and ends the program.
    bool Event_UnhandledException(const QStringList& stack);
    bool _HilfeAbout_Action();
    bool _HilfeBedienung_Action();
    bool _DateiQuit_Action();

    bool notify(QObject* receiver, QEvent* event) override;

    bool IsNewDB = false;

    // The program speaks German, and so do the toolkit's own captions (a dialog's cancel button, the file dialogs).
    // Returns False when the toolkit's German translation is not installed; its English captions stay then.
    static bool installToolkitTranslation();

    static QString crashText(const QStringList& stack);
    static QString aboutText();

private:
    // Held for the program's lifetime; released after the connection is closed.
    std::unique_ptr<QLockFile> m_lock;
    // The folder of the copy the data file is read from, where it is read from one; outlives the connection.
    std::unique_ptr<ReadCopy> m_readCopy;
    std::unique_ptr<Database> m_db;
};

// The call stack at the point of the call, one entry per frame.
QStringList currentStack();
