#include "ui/App.h"
#include "ui/QtDialogs.h"

#include <exception>

int main(int argc, char** argv)
{
    App app(argc, argv);
    QtDialogs dialogs;
    Dialogs::setHandler(&dialogs);
    int status = 3;
    try {
        status = app.Event_Open() ? app.exec() : 1;
    } catch (const std::exception& e) {
        // Exceptions inside the event loop end in App::notify; this catches the ones of the start-up itself.
        app.Event_UnhandledException(QStringList{QString::fromLocal8Bit(e.what())} + currentStack());
    } catch (...) {
        app.Event_UnhandledException(currentStack());
    }
    Dialogs::setHandler(nullptr);
    return status;
}
