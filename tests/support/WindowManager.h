#pragma once

#include <QPoint>
#include <QString>

class QWidget;

// What the window manager of the display does with the program's windows, read from the X server the way a pager
// reads it. Stacking and focus are the window manager's business: the headless platform and a bare X server stack
// every new window on top, a window manager may not. Tests of them skip without one (tools/with-openbox.sh runs
// them under openbox).
namespace WindowManager {

// Whether the tests run on an X display that a window manager manages (it names itself on the root window).
bool running();
// Whether both windows are managed and `upper` stands above `lower` in the window manager's stacking order
// (_NET_CLIENT_LIST_STACKING).
bool isAbove(const QWidget* upper, const QWidget* lower);
// Whether the window is managed by the window manager and mapped on the screen.
bool isMapped(const QWidget* window);
// Whether the window stands on the screen with its frame: with a window manager once it has framed the window (the
// program learns the frame some time after showing it), without one at once.
bool isFramed(const QWidget* window);

// A click of the left button at `at` in `widget` (its centre when null), and keys (xdotool's names, such as "Down"
// or "k"), made as the user makes them: through the X server, which hands them to the window manager first (a
// click on a window raises and activates it) and then to whichever window it gives them. Returns whether xdotool
// made them; a click is made only once the widget's window stands at the point, on top, by the X server's account,
// and is not made (false) when it does not get there.
bool click(const QWidget* widget, QPoint at = {});
// A click of the left button where the pointer stands, on whatever window stands there by then, through the X
// server: after `click`, the second click of a double-click (with the desktop's double-click interval as long as the
// wait between them).
bool clickAgain();
bool key(const QString& name);
// Makes `window` the active window as the user does: with a window manager by a click on the part of its title bar
// that shows (a window manager may refuse a program's own request, to keep a window from stealing the keyboard),
// without one by asking the window system. The activation follows later; wait for it.
void activate(QWidget* window);
// Makes `window` the active window as the user does from a taskbar: the window manager raises it, with a dialog that
// blocks it, and gives it the keyboard, wherever it stands and whatever covers it. The activation follows later; wait
// for it. Returns whether the request was made (only with a window manager).
bool activateFromTaskbar(const QWidget* window);

} // namespace WindowManager

// Skips the current test when no window manager runs.
#define KB_REQUIRE_WINDOW_MANAGER()                                                                                    \
    do {                                                                                                               \
        if (!WindowManager::running())                                                                                 \
            QSKIP("needs a window manager: run it under tools/with-openbox.sh");                                       \
    } while (false)
