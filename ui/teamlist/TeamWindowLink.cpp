#include "ui/teamlist/TeamWindowLink.h"

#include "ui/OpeningClickGuard.h"
#include "ui/teamlist/wMain.h"
#include "ui/teamwindow/wStart.h"

#include <QCoreApplication>
#include <QPointer>

namespace {

class StartWindowLink : public TeamWindowLink
{
public:
    StartWindowLink(wMain& list, Database& db) : m_list(list), m_db(db) {}

    bool isOpen() const override { return wStart::exists(); }
    qint64 openTeamId() const override
    {
        const wStart* window = wStart::instance();
        return window && window->team() ? window->team()->idMeineMannschaft : 0;
    }
    void bringToFront() override
    {
        wStart* window = wStart::instance();
        if (!window)
            return;
        window->show();
        window->raise();
        window->activateWindow();
    }
    bool close() override
    {
        const QPointer<wStart> window = wStart::instance();
        if (!window)
            return true;
        // A window that has closed already (its deletion still to come) has reported its closing once.
        if (window->isVisible()) {
            window->close();
            if (window && window->isVisible())
                return false;
        }
        // A closed window is deleted later; the next team's window is made now, and there is only one.
        delete window.data();
        return true;
    }
    bool isClosing() const override
    {
        const wStart* window = wStart::instance();
        return window && window->isClosing();
    }
    void open(MannschaftPtr team) override
    {
        if (isOpen()) {
            bringToFront();
            return;
        }
        wStart* window = wStart::make(std::move(team), m_db, &m_list);
        // Connected before the window opens: a close during its opening import is announced as well. The team list
        // may have been closed meanwhile; then it is made again, as the program's first window.
        Database* db = &m_db;
        QObject::connect(window, &wStart::closed, QCoreApplication::instance(),
                         [db] { wMain::open(*db)->teamWindowClosed(); });
        const QString address = window->team()->lkFull;
        QObject::connect(window, &wStart::registered, QCoreApplication::instance(), [address] {
            if (wMain* list = wMain::instance())
                list->teamRegistered(address);
        });
        // Opened by a press on a row of the list, it comes up over the pointer: the second press of a double-click
        // and the keys after it must not choose a player in it. The user goes on in this window.
        (void)window->winId();
        OpeningClickGuard::guard(window, nullptr);
        window->Show();
    }

private:
    wMain& m_list;
    Database& m_db;
};

} // namespace

std::unique_ptr<TeamWindowLink> TeamWindowLink::teamWindow(wMain& list, Database& db)
{
    return std::make_unique<StartWindowLink>(list, db);
}
