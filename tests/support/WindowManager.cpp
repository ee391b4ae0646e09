#include "support/WindowManager.h"

#include <QApplication>
#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QTest>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace {

xcb_connection_t* connection()
{
    const auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_window_t rootWindow(xcb_connection_t* c)
{
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    return screen ? screen->root : xcb_window_t(XCB_WINDOW_NONE);
}

xcb_atom_t atom(xcb_connection_t* c, const QByteArray& name)
{
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, true, quint16(name.size()), name.constData()), nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// The windows a property of type WINDOW on `window` lists.
QList<xcb_window_t> windowsOf(xcb_connection_t* c, xcb_window_t window, const QByteArray& property)
{
    QList<xcb_window_t> windows;
    const xcb_atom_t name = atom(c, property);
    if (name == XCB_ATOM_NONE)
        return windows;
    const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(c, xcb_get_property(c, false, window, name, XCB_ATOM_WINDOW, 0, 4096), nullptr),
        &std::free);
    if (!reply || reply->format != 32)
        return windows;
    const auto* ids = static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()));
    const int count = xcb_get_property_value_length(reply.get()) / int(sizeof(xcb_window_t));
    for (int i = 0; i < count; ++i)
        windows.append(ids[i]);
    return windows;
}

bool xdotool(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral("xdotool"), arguments);
    if (!process.waitForFinished(10000))
        return false;
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// A click of the left button at `screen`, made through the X server.
bool clickAt(QPoint screen)
{
    return xdotool({QStringLiteral("mousemove"), QString::number(screen.x()), QString::number(screen.y()),
                    QStringLiteral("click"), QStringLiteral("1")});
}

QList<xcb_window_t> stackingIds()
{
    xcb_connection_t* c = connection();
    if (!c)
        return {};
    return windowsOf(c, rootWindow(c), "_NET_CLIENT_LIST_STACKING");
}

} // namespace

namespace WindowManager {

bool running()
{
    xcb_connection_t* c = connection();
    if (!c)
        return false;
    // The window manager names a window of its own on the root window, and that window names itself again.
    const QList<xcb_window_t> check = windowsOf(c, rootWindow(c), "_NET_SUPPORTING_WM_CHECK");
    return !check.isEmpty() && windowsOf(c, check.first(), "_NET_SUPPORTING_WM_CHECK") == check;
}

bool isAbove(const QWidget* upper, const QWidget* lower)
{
    if (!upper || !lower || !upper->internalWinId() || !lower->internalWinId())
        return false;
    const QList<xcb_window_t> ids = stackingIds();
    const qsizetype up = ids.indexOf(xcb_window_t(upper->internalWinId()));
    const qsizetype down = ids.indexOf(xcb_window_t(lower->internalWinId()));
    return up >= 0 && down >= 0 && up > down;
}

bool isMapped(const QWidget* window)
{
    xcb_connection_t* c = connection();
    if (!c || !window || !window->internalWinId())
        return false;
    const auto id = xcb_window_t(window->internalWinId());
    if (!stackingIds().contains(id))
        return false;
    const std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> attributes(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, id), nullptr), &std::free);
    return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
}

bool isFramed(const QWidget* window)
{
    if (!running())
        return window && window->isVisible();
    return isMapped(window) && window->frameGeometry() != window->geometry();
}

bool click(const QWidget* widget, QPoint at)
{
    if (!widget || !connection())
        return false;
    return clickAt(widget->mapToGlobal(at.isNull() ? widget->rect().center() : at));
}

bool key(const QString& name)
{
    return connection() && xdotool({QStringLiteral("key"), name});
}

void activate(QWidget* window)
{
    if (!running()) {
        window->activateWindow();
        return;
    }
    // A click in the middle of its title bar, once the window manager has framed the window and every other window
    // the program shows: one it maps later would take the keyboard from it again.
    (void)QTest::qWaitFor([window] {
        if (!isFramed(window))
            return false;
        for (const QWidget* other : QApplication::topLevelWidgets()) {
            const Qt::WindowType kind = other->windowType();
            if (other->isVisible() && kind != Qt::Popup && kind != Qt::ToolTip && !isFramed(other))
                return false;
        }
        return true;
    });
    const QRect frame = window->frameGeometry();
    clickAt(QPoint(frame.center().x(), (frame.top() + window->geometry().top()) / 2));
}

} // namespace WindowManager
