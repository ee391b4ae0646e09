#include "ui/OpeningClickGuard.h"

#include <QApplication>
#include <QMouseEvent>
#include <QStyleHints>
#include <QWidget>
#include <QWindow>

void OpeningClickGuard::guard(QWidget* window, QWidget* working)
{
    // Opened by the keyboard: there is no click to keep out.
    if (!window || !window->windowHandle() || QGuiApplication::mouseButtons() == Qt::NoButton)
        return;
    new OpeningClickGuard(window, working);
}

OpeningClickGuard::OpeningClickGuard(QWidget* window, QWidget* working)
    : QObject(window), m_window(window), m_handle(window->windowHandle()),
      m_working(working != window ? working : nullptr)
{
    // The press that opens the window is being handled. Its release goes to the window it was pressed in, and says
    // when the click was; until then no press can reach the new window.
    qApp->installEventFilter(this);
}

bool OpeningClickGuard::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (!m_openedAt) {
        // The window system delivers a release to a window first, then to the widget under it.
        if (type == QEvent::MouseButtonRelease && watched->isWindowType()) {
            m_openedAt = static_cast<QMouseEvent*>(event)->timestamp();
            qApp->removeEventFilter(this);
            if (m_handle && m_window) {
                m_handle->installEventFilter(this);
                m_window->installEventFilter(this);
            }
        }
        return false;
    }
    if (watched == m_handle) {
        switch (type) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
            return mouseEvent(type, *static_cast<QMouseEvent*>(event));
        default:
            break;
        }
    } else if (watched == m_window) {
        // The window manager gives the window the keyboard with the press, before or after the program has it.
        if (type == QEvent::WindowActivate && m_inStrayClick)
            keyboardBack();
        else if (type == QEvent::WindowDeactivate)
            keyboardHere();
    }
    return false;
}

bool OpeningClickGuard::mouseEvent(QEvent::Type type, const QMouseEvent& mouse)
{
    if (type == QEvent::MouseButtonPress && !m_inStrayClick) {
        const quint64 at = mouse.timestamp();
        const auto interval = quint64(QGuiApplication::styleHints()->mouseDoubleClickInterval());
        // A clock that wrapped around since counts as long after.
        if (at < *m_openedAt || at - *m_openedAt >= interval) {
            // A press of the user's own in the window: it, and every one after it, reaches the window, whose fields
            // take the keyboard again, so that the press may give it to one.
            keyboardHere();
            finish();
            return false;
        }
        m_inStrayClick = true;
        keyboardBack();
        return true;
    }
    if (!m_inStrayClick)
        return false;
    if (type == QEvent::MouseButtonRelease && mouse.buttons() == Qt::NoButton)
        m_inStrayClick = false;
    return true;
}

void OpeningClickGuard::keyboardBack()
{
    if (!m_keyboardAway) {
        m_keyboardAway = true;
        m_keyboardWas = m_window->focusWidget();
        // The window itself holds the keyboard, and lets every key pass: none of its fields takes one.
        m_window->setFocus(Qt::OtherFocusReason);
    }
    if (m_working && m_window->isActiveWindow())
        m_working->activateWindow();
}

void OpeningClickGuard::keyboardHere()
{
    if (!m_keyboardAway)
        return;
    m_keyboardAway = false;
    // Unless something else has taken it meanwhile (another player loaded gives his remark the keyboard).
    if (m_keyboardWas && m_window->focusWidget() == m_window)
        m_keyboardWas->setFocus(Qt::OtherFocusReason);
}

void OpeningClickGuard::finish()
{
    if (m_handle)
        m_handle->removeEventFilter(this);
    if (m_window)
        m_window->removeEventFilter(this);
    deleteLater();
}
