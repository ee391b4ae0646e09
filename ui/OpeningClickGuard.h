#pragma once

#include <QEvent>
#include <QObject>
#include <QPointer>

#include <optional>

class QMouseEvent;
class QWidget;
class QWindow;

// Keeps the rest of the click that opens a window out of it. A window that opens at a press (a row chosen in a list)
// may come up under the pointer where the screen leaves no room beside it, and the second press of a double-click
// would land in whatever control stands there: a word of a remark selected or the cursor set in it, a menu opened,
// and the window manager hands the window the keyboard, so the keys typed next replace that word. A press that reaches
// the window within the desktop's double-click interval (QStyleHints) after the click that opened it, by the window
// system's clock, reaches nothing in it, nor does the rest of that press (its double-click, its moves, its release).
// The keyboard the window manager gave the window with that press goes back to the window the user worked in; keys
// that reach the window meanwhile reach none of its fields. A window opened without a button held (by the keyboard)
// is not guarded.
class OpeningClickGuard : public QObject
{
public:
    // Guards `window`, a top-level window that opens now, its native window made, during the press that opens it.
    // `working`: the window that has the keyboard, the one the user goes on in.
    static void guard(QWidget* window, QWidget* working);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    OpeningClickGuard(QWidget* window, QWidget* working);
    // A mouse event that reaches the window: whether it reaches nothing in it.
    bool mouseEvent(QEvent::Type type, const QMouseEvent& mouse);
    // The keyboard goes back to the window the user worked in, and while the window has it, none of its fields.
    void keyboardBack();
    // The window's fields may take the keyboard again, as it stood before the press.
    void keyboardHere();
    // The guard's work is done.
    void finish();

    QPointer<QWidget> m_window;
    QPointer<QWindow> m_handle;
    QPointer<QWidget> m_working;
    // When the click that opened the window was let go, by the window system's clock; none until then.
    std::optional<quint64> m_openedAt;
    // A press that reached nothing is down: its events up to its release reach nothing either.
    bool m_inStrayClick = false;
    // The field that had the keyboard in the window before a press that reached nothing, while none has it.
    QPointer<QWidget> m_keyboardWas;
    bool m_keyboardAway = false;
};
