#include "ui/WindowPlacement.h"

#include "ui/QtDialogs.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QMainWindow>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace {

// `frame` moved onto `screen` as far as needed; a frame larger than the screen keeps the screen's top left corner.
QRect ontoScreen(QRect frame, const QRect& screen)
{
    frame.moveLeft(qBound(screen.left(), frame.left(), qMax(screen.left(), screen.right() + 1 - frame.width())));
    frame.moveTop(qBound(screen.top(), frame.top(), qMax(screen.top(), screen.bottom() + 1 - frame.height())));
    return frame;
}

qint64 area(const QRect& rect)
{
    return rect.isEmpty() ? 0 : qint64(rect.width()) * rect.height();
}

enum class Side
{
    Right,
    Left,
    Below,
    Above
};
constexpr Side kSides[] = {Side::Right, Side::Left, Side::Below, Side::Above};

// The place of a window of `size` on `side` of `caller`, its other edge at `along` (a top edge beside the caller, a
// left edge below or above it), moved onto the screen.
QRect onSide(Side side, int along, const QRect& caller, const QSize& size, const QRect& screen)
{
    QPoint at;
    switch (side) {
    case Side::Right:
        at = {caller.right() + 1, along};
        break;
    case Side::Left:
        at = {caller.left() - size.width(), along};
        break;
    case Side::Below:
        at = {along, caller.bottom() + 1};
        break;
    case Side::Above:
        at = {along, caller.top() - size.height()};
        break;
    }
    return ontoScreen(QRect(at, size), screen);
}

// Whether a window of `size` fits between `caller` and the screen's edge on `side`.
bool hasRoom(Side side, const QRect& caller, const QSize& size, const QRect& screen)
{
    switch (side) {
    case Side::Right:
        return screen.right() - caller.right() >= size.width();
    case Side::Left:
        return caller.left() - screen.left() >= size.width();
    case Side::Below:
        return screen.bottom() - caller.bottom() >= size.height();
    case Side::Above:
        return caller.top() - screen.top() >= size.height();
    }
    return false;
}

// Where along `side` a window may stand: level with the caller's start or end, or at the screen's start or end.
QList<int> alongSide(Side side, const QRect& caller, const QSize& size, const QRect& screen)
{
    if (side == Side::Right || side == Side::Left)
        return {caller.top(), caller.bottom() + 1 - size.height(), screen.top(), screen.bottom() + 1 - size.height()};
    return {caller.left(), caller.right() + 1 - size.width(), screen.left(), screen.right() + 1 - size.width()};
}

QRect screenOf(const QWidget* window)
{
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

// Lets `window` take no more than `room`, its size without frame, as far as its minimum allows. A main window whose
// minimum is larger first lets the minimum of its content give way down to `least`; nothing gives way without it.
void fitInto(QWidget* window, const QSize& room, const QSize& least)
{
    auto* main = qobject_cast<QMainWindow*>(window);
    QWidget* content = main ? main->centralWidget() : nullptr;
    if (content && least.isValid() && main->layout()) {
        // The window's minimum is its layout's: its content's and the menu bar's.
        main->layout()->activate();
        const QSize excess = (window->minimumSize() - room).expandedTo(QSize(0, 0));
        if (!excess.isNull()) {
            const QSize minimum = content->minimumSize();
            content->setMinimumSize((minimum - excess).expandedTo(least.boundedTo(minimum)));
            main->layout()->activate();
        }
    }
    if (window->width() > room.width() || window->height() > room.height())
        window->resize(window->size().boundedTo(room).expandedTo(window->minimumSize()));
}

// Where the click that opens a window now went: the row of a list under the pointer (the row it chose) and the
// pointer itself, on the screen.
QList<QRect> clickedAt(const QPoint& pointer)
{
    QList<QRect> clicked;
    QWidget* under = QApplication::widgetAt(pointer);
    const auto* list = under ? qobject_cast<const QAbstractItemView*>(under->parentWidget()) : nullptr;
    if (list && list->viewport() == under) {
        const QModelIndex cell = list->indexAt(under->mapFromGlobal(pointer));
        if (cell.isValid()) {
            const QRect shown = list->visualRect(cell);
            clicked.append(QRect(under->mapToGlobal(QPoint(0, shown.top())), QSize(under->width(), shown.height())));
        }
    }
    clicked.append(QRect(pointer, QSize(1, 1)));
    return clicked;
}

// The buttons of `window` where they stand on the screen.
QList<QRect> buttonsOf(const QWidget* window)
{
    QList<QRect> buttons;
    for (const QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        if (button->isVisible() && button->window() == window)
            buttons.append(QRect(button->mapToGlobal(QPoint()), button->size()));
    }
    return buttons;
}

} // namespace

QMargins WindowPlacement::frameMargins(const QWidget* window)
{
    const QRect frame = window->frameGeometry();
    const QRect inner = window->geometry();
    return {inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
            frame.bottom() - inner.bottom()};
}

QRect WindowPlacement::beside(const QRect& caller, const QSize& size, const QRect& screen,
                              const QList<QRect>& keepClear, const QList<QRect>& clicked)
{
    for (const Side side : kSides) {
        if (hasRoom(side, caller, size, screen))
            return onSide(side, alongSide(side, caller, size, screen).constFirst(), caller, size, screen);
    }
    // Beside the caller as far as the screen allows, and beside each clicked place.
    QList<QRect> places;
    for (const QRect& anchor : QList<QRect>{caller} + clicked) {
        for (const Side side : kSides) {
            for (const int along : alongSide(side, anchor, size, screen))
                places.append(onSide(side, along, anchor, size, screen));
        }
    }
    // Which of the clicked places a place covers, the first of them weighing more than all after it together.
    const auto coveredClicked = [&clicked](const QRect& place) {
        quint32 covered = 0;
        for (const QRect& spot : clicked)
            covered = covered << 1 | (place.intersects(spot) ? 1U : 0U);
        return covered;
    };
    const auto coveredClear = [&keepClear](const QRect& place) {
        qint64 covered = 0;
        for (const QRect& clear : keepClear)
            covered += area(place & clear);
        return covered;
    };
    const qint64 sameArea = area(caller) / 20;
    QRect best = places.constFirst();
    for (const QRect& place : places) {
        const quint32 spots = coveredClicked(place);
        const quint32 bestSpots = coveredClicked(best);
        if (spots != bestSpots) {
            if (spots < bestSpots)
                best = place;
            continue;
        }
        const qint64 clear = coveredClear(place);
        const qint64 bestClear = coveredClear(best);
        if (clear != bestClear) {
            if (clear < bestClear)
                best = place;
            continue;
        }
        const qint64 covered = area(place & caller);
        const qint64 bestCovered = area(best & caller);
        if (covered < bestCovered - sameArea || (covered <= bestCovered + sameArea && place.top() > best.top()))
            best = place;
    }
    return best;
}

QRect WindowPlacement::over(const QRect& caller, const QSize& size, const QRect& screen)
{
    QRect frame(QPoint(), size);
    frame.moveCenter(caller.center());
    return ontoScreen(frame, screen);
}

QRect WindowPlacement::overOnSmallScreen(const QRect& caller, const QSize& size, const QRect& screen, int callerTitle,
                                         const QList<QRect>& keepClear)
{
    QRect frame = beside(caller, size.boundedTo(screen.size()), screen, keepClear);
    // Covering all of the caller, the window would hide it until the user moves it away: its title bar stays, to
    // click it to the front.
    if (frame.contains(caller))
        frame.setTop(qMin(caller.top() + callerTitle, frame.bottom()));
    return frame;
}

QWidget* WindowPlacement::callingWindow(QWidget* home)
{
    QWidget* acted = QtDialogs::ownerWindow();
    for (QWidget* window = acted; window;
         window = window->parentWidget() ? window->parentWidget()->window() : nullptr) {
        if (window == home)
            return acted;
    }
    return home;
}

namespace {

// Watches a window that opens now until the desktop has framed it: `framed` is called, queued, after each of the
// window's moves, resizes and exposures, until it deletes the watch. The frame is known only some time after the
// window is shown.
class FrameWatch : public QObject
{
public:
    explicit FrameWatch(QWidget* window) : QObject(window), m_window(window) { window->installEventFilter(this); }

protected:
    virtual void framed() = 0;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (watched == m_window && type == QEvent::Show && m_window->windowHandle())
            m_window->windowHandle()->installEventFilter(this);
        if (type == QEvent::Move || type == QEvent::Resize || type == QEvent::Expose)
            QMetaObject::invokeMethod(
                this, [this] { framed(); }, Qt::QueuedConnection);
        return false;
    }

    QWidget* m_window;
};

// Places a window that opens now beside or over its caller, and once more when the desktop has framed it: its frame,
// taken as the caller's before, may be another (a tool window's title bar is lower than a sheet's), and a window
// placed at a screen's edge with the wrong frame would stand a few pixels off it.
class Placer : public FrameWatch
{
public:
    enum class Mode
    {
        Beside,
        Over,
        // Over; on a screen too small for the window, fitted to it and leaving a part of the caller in view.
        OverOnScreen
    };

    Placer(QWidget* window, const QWidget* caller, Mode mode, const QSize& least = {})
        : FrameWatch(window), m_caller(caller), m_mode(mode), m_own(window->size()), m_least(least),
          // Where the pointer is now: the place of the click that opens the window, if a click does.
          m_clicked(mode == Mode::Beside ? clickedAt(QCursor::pos()) : QList<QRect>())
    {
        m_placedWith = WindowPlacement::frameMargins(caller);
        place();
    }

private:
    void place()
    {
        if (!m_caller)
            return;
        const QRect screen = screenOf(m_caller);
        const QRect caller = m_caller->frameGeometry();
        // Its own size decides each time, not the size it was fitted to before.
        const QSize own = m_own.grownBy(m_placedWith);
        // A window is moved by its frame's corner.
        if (m_mode == Mode::OverOnScreen && (own.width() > screen.width() || own.height() > screen.height())) {
            const QRect frame = WindowPlacement::overOnSmallScreen(
                caller, own, screen, WindowPlacement::frameMargins(m_caller).top(), buttonsOf(m_caller));
            fitInto(m_window, frame.size().shrunkBy(m_placedWith), m_least);
            m_window->move(frame.topLeft());
            return;
        }
        const QSize size = m_window->size().grownBy(m_placedWith);
        if (m_mode != Mode::Beside) {
            m_window->move(WindowPlacement::over(caller, size, screen).topLeft());
            return;
        }
        m_window->move(WindowPlacement::beside(caller, size, screen, buttonsOf(m_caller), m_clicked).topLeft());
    }

    // Once the window stands on the screen with its frame: placed again when the frame is another than the one it
    // was placed with, then left to the user.
    void framed() override
    {
        if (!m_window->isVisible())
            return;
        const QMargins margins = WindowPlacement::frameMargins(m_window);
        const bool known = !margins.isNull() || m_placedWith.isNull();
        if (!known)
            return;
        if (margins != m_placedWith) {
            m_placedWith = margins;
            place();
        }
        deleteLater();
    }

    QPointer<const QWidget> m_caller;
    Mode m_mode;
    // The size the window opens with where the screen has room, and how far its content may shrink where not.
    QSize m_own;
    QSize m_least;
    // Where the click that opened it went: the window stands clear of it where it can (WindowPlacement::beside).
    QList<QRect> m_clicked;
    QMargins m_placedWith;
};

// Fits a window that opens now onto the free area of its screen, and once more when the desktop has framed it.
class Fitter : public FrameWatch
{
public:
    Fitter(QWidget* window, const QSize& least) : FrameWatch(window), m_least(least) { fit({}); }

private:
    void fit(const QMargins& margins)
    {
        const QRect screen = screenOf(m_window);
        if (screen.isEmpty())
            return;
        fitInto(m_window, screen.size().shrunkBy(margins), m_least);
        if (!margins.isNull()) {
            const QRect frame = m_window->frameGeometry();
            const QRect onScreen = ontoScreen(frame, screen);
            // A window is moved by its frame's corner.
            if (onScreen.topLeft() != frame.topLeft())
                m_window->move(onScreen.topLeft());
        }
    }

    // Once the window stands on the screen with its frame: fitted with that frame, then left to the user.
    void framed() override
    {
        if (!m_window->isVisible())
            return;
        const QMargins margins = WindowPlacement::frameMargins(m_window);
        if (margins.isNull())
            return;
        fit(margins);
        deleteLater();
    }

    QSize m_least;
};

} // namespace

void WindowPlacement::fitOnScreen(QWidget* window, const QSize& least)
{
    new Fitter(window, least);
}

void WindowPlacement::placeOverOnScreen(QWidget* window, const QWidget* caller, const QSize& least)
{
    if (caller)
        new Placer(window, caller, Placer::Mode::OverOnScreen, least);
    else
        fitOnScreen(window, least);
}

void WindowPlacement::placeBeside(QWidget* window, const QWidget* caller)
{
    if (caller)
        new Placer(window, caller, Placer::Mode::Beside);
}

void WindowPlacement::placeOver(QWidget* window, const QWidget* caller)
{
    if (caller)
        new Placer(window, caller, Placer::Mode::Over);
}
