#pragma once

#include <QList>
#include <QMargins>
#include <QRect>
#include <QSize>

class QWidget;

// Where a window opens in relation to the window it was called from. Positions are window frames on the free area of
// the screen (without panels); a window always opens inside it.
class WindowPlacement
{
public:
    // The frame for a window of frame size `size` called from the window with frame `caller`: beside it where the
    // screen has room, on the first side with room of right, left, below and above, level with the caller's top (or
    // left) edge as far as the screen allows. Where no side has room, first a place clear of what `clicked` names,
    // as far as the screen allows: where the click that opens the window went (the row it chose, then the pointer
    // itself), beside or over or under which the window stands so that the rest of that click (the second of a
    // double-click) does not land in it; clear of the first of them, else of the next. Then the place that covers
    // least of the caller: first the least of `keepClear` (the caller's buttons: a click meant for one would land in
    // the new window), then the least of its area, places that cover nearly as much (by less than a twentieth of the
    // caller) counting as equal: of these the lower one, which leaves the caller's title, menu and headings in view,
    // and of equally low ones the earlier side. A few pixels make no difference to the user; the side does.
    static QRect beside(const QRect& caller, const QSize& size, const QRect& screen, const QList<QRect>& keepClear,
                        const QList<QRect>& clicked = {});
    // The frame for a window of frame size `size` centred over the window with frame `caller`, moved back onto the
    // screen as far as needed.
    static QRect over(const QRect& caller, const QSize& size, const QRect& screen);
    // The frame for a window of frame size `size`, larger than the screen, over the window with frame `caller` whose
    // title bar is `callerTitle` pixels high: as large as the screen allows, where it covers least of the caller (as
    // `beside` chooses, clear of `keepClear` first). Where it would cover all of the caller there, it stands below
    // the caller's title bar, shorter by it: a part of the caller stays in view, and a click there brings it to the
    // front.
    static QRect overOnSmallScreen(const QRect& caller, const QSize& size, const QRect& screen, int callerTitle,
                                   const QList<QRect>& keepClear);
    // The margins the desktop's frame adds around `window`: none until the desktop has framed it.
    static QMargins frameMargins(const QWidget* window);

    // The window a window that opens now was called from: the window the user acted in last when it is `home` or one
    // of the windows it holds (its sheets and theirs), else `home`.
    static QWidget* callingWindow(QWidget* home);
    // Moves `window`, not shown yet, beside `caller` (clear of the place the pointer points at, and of the caller's
    // buttons, where it can) or over it, on the caller's screen. Before the window is shown its frame is not known;
    // the caller's, made by the same desktop, is taken for it. Nothing moves without a caller.
    static void placeBeside(QWidget* window, const QWidget* caller);
    static void placeOver(QWidget* window, const QWidget* caller);
    // Lets a resizable `window`, not shown yet, that opens larger than the free area of its screen (a small screen)
    // open as small as it needs to stand on it whole, its controls at the bottom in reach, though not smaller than
    // its minimum, and moves it onto the screen: before it is shown, and again with the frame the desktop gives it.
    // On a screen with room it opens at its own size where the desktop puts it. A main window whose minimum is
    // larger than the screen lets the minimum of its content give way down to `least` (none gives way without it).
    static void fitOnScreen(QWidget* window, const QSize& least = {});
    // placeOver where the screen has room for the resizable `window`. On a smaller screen the window opens fitted
    // to it as fitOnScreen fits it, its content's minimum giving way down to `least`, and over the caller as
    // `overOnSmallScreen` places it, so that the caller does not vanish behind it. Without a caller it is only
    // fitted.
    static void placeOverOnScreen(QWidget* window, const QWidget* caller, const QSize& least);
};
