#pragma once

#include <QEvent>
#include <QObject>
#include <QPointer>

#include <optional>

class QMouseEvent;
class QWidget;
class QWindow;

// Keeps the rest of the click that opens a window out of it. A window that opens at a press (a row chosen in a list:
// a team in the team list, a player in the team window or in the heat map's players sheet) may come up under the
// pointer where the screen leaves no room beside it, and the second press of a double-click would land in whatever
// control stands there: a word of a remark selected or the cursor set in it, a player chosen in a list (a window
// nobody asked for), a menu opened, and the keys typed next replace that word or move that list. Where it lands
// beside the window, in the window the double-click began in, the window manager raises that one over the window
// that just opened. A press that comes within the desktop's double-click interval (QStyleHints) after the click that
// opened the window, by the window system's clock, is that click's second one:
// - in the window, it reaches nothing in it, nor does the rest of that press (its double-click, its moves, its
//   release); the keyboard the window manager gave the window with it goes back to the window the user works in,
//   and keys that reach the window meanwhile reach none of its fields;
// - anywhere else it goes where it was made, and the window is raised in front again once it has.
// The first press after that interval, wherever it is made, is the user's own: from then on the window takes every
// press. A window opened without a button held (by the keyboard) is not guarded: there is no click to keep out, and
// a quick click of the user's into it must reach it.
class OpeningClickGuard : public QObject
{
public:
    // Guards `window`, a top-level window that opens now, its native window made, during the press that opens it.
    // `working`: the window the user goes on in, which keeps the keyboard (the player window opens beside the list
    // the user chooses players in); none where `window` is that window itself (the team window opened from the team
    // list): it takes the keyboard, and the keys typed right after the click reach none of its fields.
    static void guard(QWidget* window, QWidget* working);
    // From now on the program notes the time of each press, so that a guard knows when the press that opened its
    // window was, also where the window system never hands over that click's release. Called once, as the program's
    // first window opens.
    static void followPresses();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    OpeningClickGuard(QWidget* window, QWidget* working);
    // A mouse event that reaches the window: whether it reaches nothing in it.
    bool mouseEvent(QEvent::Type type, const QMouseEvent& mouse);
    // A mouse event that reaches another window of the program.
    void mouseElsewhere(QEvent::Type type, const QMouseEvent& mouse);
    // Whether a press at `at` (the window system's clock) is the second one of the click that opened the window.
    bool secondPress(quint64 at) const;
    // The window stands in front again, with the keyboard when it is the window the user goes on in.
    void toFront();
    // The keyboard goes back to the window the user worked in, and while the window has it, none of its fields.
    void keyboardBack();
    // The window's fields may take the keyboard again, as it stood before the press.
    void keyboardHere();
    // The guard's work is done.
    void finish();

    QPointer<QWidget> m_window;
    QPointer<QWindow> m_handle;
    QPointer<QWidget> m_working;
    // When the click that opened the window was let go, by the window system's clock; until then when it was
    // pressed, where the program follows presses.
    std::optional<quint64> m_openedAt;
    // The click that opened the window is over: its release, or the next press, has come.
    bool m_clickOver = false;
    // A press that reached nothing is down: its events up to its release reach nothing either.
    bool m_inStrayClick = false;
    // The second press went to another window and is down: once it is let go, the window comes to the front again.
    bool m_strayElsewhere = false;
    // The field that had the keyboard in the window before a press that reached nothing, while none has it.
    QPointer<QWidget> m_keyboardWas;
    bool m_keyboardAway = false;
};
