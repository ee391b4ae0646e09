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
#include <optional>

namespace {

// How long a step waits for the window manager at most: it frames, places and stacks windows in its own time, which
// a busy machine stretches to seconds, well past the toolkit's usual five.
constexpr int kWindowManagerMs = 30000;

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

// Where the point `inWindow` of the top-level `window` stands on the screen, by the X server's account.
std::optional<QPoint> serverPosition(xcb_connection_t* c, xcb_window_t window, QPoint inWindow)
{
    const std::unique_ptr<xcb_translate_coordinates_reply_t, decltype(&std::free)> reply(
        xcb_translate_coordinates_reply(
            c, xcb_translate_coordinates(c, window, rootWindow(c), qint16(inWindow.x()), qint16(inWindow.y())),
            nullptr),
        &std::free);
    if (!reply)
        return std::nullopt;
    return QPoint(reply->dst_x, reply->dst_y);
}

// The window right below the root that holds `window`: the frame the window manager put around it, or the window
// itself where none did.
xcb_window_t frameOf(xcb_connection_t* c, xcb_window_t window)
{
    const xcb_window_t root = rootWindow(c);
    while (window != XCB_WINDOW_NONE) {
        const std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> tree(
            xcb_query_tree_reply(c, xcb_query_tree(c, window), nullptr), &std::free);
        if (!tree)
            return XCB_WINDOW_NONE;
        if (tree->parent == root)
            return window;
        window = tree->parent;
    }
    return XCB_WINDOW_NONE;
}

// The topmost window right below the root that is shown at `screen`: the one a click there reaches.
xcb_window_t topWindowAt(xcb_connection_t* c, QPoint screen)
{
    const xcb_window_t root = rootWindow(c);
    const std::unique_ptr<xcb_translate_coordinates_reply_t, decltype(&std::free)> reply(
        xcb_translate_coordinates_reply(
            c, xcb_translate_coordinates(c, root, root, qint16(screen.x()), qint16(screen.y())), nullptr),
        &std::free);
    return reply ? reply->child : xcb_window_t(XCB_WINDOW_NONE);
}

// Whether `window` (through its frame) is the topmost window at `screen`: a click there would reach it. `frame` is
// the window's frame, frameOf(c, window).
bool onTopAt(xcb_connection_t* c, xcb_window_t frame, QPoint screen)
{
    return frame != XCB_WINDOW_NONE && topWindowAt(c, screen) == frame;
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
    xcb_connection_t* c = connection();
    if (!widget || !c || !widget->window()->internalWinId())
        return false;
    const QWidget* window = widget->window();
    const QPoint inWindow = widget->mapTo(window, at.isNull() ? widget->rect().center() : at);
    // The program learns where the window manager put a window some time after it moved it; the X server knows.
    // The click waits until the window stands at the point on top of every other one, so that it cannot land in
    // whatever stood there before.
    const auto id = xcb_window_t(window->internalWinId());
    QPoint screen;
    const bool onTop = QTest::qWaitFor(
        [&] {
            const auto place = serverPosition(c, id, inWindow);
            if (!place)
                return false;
            screen = *place;
            return onTopAt(c, frameOf(c, id), screen);
        },
        kWindowManagerMs);
    return onTop && clickAt(screen);
}

bool clickAgain()
{
    return connection() && xdotool({QStringLiteral("click"), QStringLiteral("1")});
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
    (void)QTest::qWaitFor(
        [window] {
            if (!isFramed(window))
                return false;
            for (const QWidget* other : QApplication::topLevelWidgets()) {
                const Qt::WindowType kind = other->windowType();
                if (other->isVisible() && kind != Qt::Popup && kind != Qt::ToolTip && !isFramed(other))
                    return false;
            }
            return true;
        },
        kWindowManagerMs);
    // Where another window covers the middle of the title bar, the user clicks the part of it that shows; openbox
    // keeps its window menu at the left end and its buttons at the right end.
    const QRect frame = window->frameGeometry();
    const int titleHeight = window->geometry().top() - frame.top();
    xcb_connection_t* c = connection();
    const auto id = xcb_window_t(window->internalWinId());
    QPoint target(frame.center().x(), frame.top() + titleHeight / 2);
    (void)QTest::qWaitFor(
        [&] {
            const auto client = serverPosition(c, id, QPoint(0, 0));
            if (!client)
                return false;
            const int y = client->y() - titleHeight / 2;
            const int left = client->x() + 30;
            const int right = client->x() + frame.width() - 90;
            const int middle = client->x() + frame.width() / 2;
            const xcb_window_t ownFrame = frameOf(c, id);
            for (int step = 0; middle - step >= left || middle + step <= right; step += 20) {
                for (const int x : {middle - step, middle + step}) {
                    if (x >= left && x <= right && onTopAt(c, ownFrame, QPoint(x, y))) {
                        target = QPoint(x, y);
                        return true;
                    }
                }
            }
            return false;
        },
        kWindowManagerMs);
    clickAt(target);
}

bool activateFromTaskbar(const QWidget* window)
{
    // A taskbar asks with _NET_ACTIVE_WINDOW as a pager, which a window manager honours as the user's own choice.
    return running() && window && window->internalWinId() &&
           xdotool({QStringLiteral("windowactivate"), QString::number(window->internalWinId())});
}

} // namespace WindowManager
