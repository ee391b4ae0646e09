#include "ui/OpeningClickGuard.h"

#include <QApplication>
#include <QMouseEvent>
#include <QStyleHints>
#include <QWidget>
#include <QWindow>

namespace {

// When the program last had a press, by the window system's clock.
std::optional<quint64> g_lastPress;

// Notes the time of every press the program has, before any window handles it.
class PressClock : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonPress && watched->isWindowType())
            g_lastPress = static_cast<QMouseEvent*>(event)->timestamp();
        return false;
    }
};

} // namespace

void OpeningClickGuard::followPresses()
{
    static QPointer<PressClock> clock;
    if (clock || !qApp)
        return;
    clock = new PressClock(qApp);
    qApp->installEventFilter(clock);
}

void OpeningClickGuard::guard(QWidget* window, QWidget* working)
{
    // Opened by the keyboard: there is no click to keep out.
    if (!window || !window->windowHandle() || QGuiApplication::mouseButtons() == Qt::NoButton)
        return;
    new OpeningClickGuard(window, working);
}

OpeningClickGuard::OpeningClickGuard(QWidget* window, QWidget* working)
    : QObject(window), m_window(window), m_handle(window->windowHandle()),
      m_working(working != window ? working : nullptr), m_openedAt(g_lastPress)
{
    // The press that opens the window is being handled. Its release goes to the window it was pressed in, and says
    // when the click was; the second press may go to any window, the new one or the one the click was made in. The
    // window's own events (its activation) pass the program's filters as well.
    qApp->installEventFilter(this);
}

bool OpeningClickGuard::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (watched == m_window) {
        // The window manager gives the window the keyboard with the press, before or after the program has it.
        if (type == QEvent::WindowActivate && (m_inStrayClick || m_strayElsewhere))
            keyboardBack();
        else if (type == QEvent::WindowDeactivate)
            keyboardHere();
        return false;
    }
    // The window system delivers mouse events to a window first, then to the widget under it.
    if (!watched->isWindowType())
        return false;
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
        break;
    default:
        return false;
    }
    const auto& mouse = *static_cast<QMouseEvent*>(event);
    if (!m_clickOver) {
        if (type == QEvent::MouseButtonRelease && mouse.buttons() == Qt::NoButton) {
            m_openedAt = mouse.timestamp();
            m_clickOver = true;
            return false;
        }
        // A window that maps under the pointer and takes the keyboard (the team window under openbox) may keep the
        // release of the click that opened it from the program: the next press comes first, and is judged by the
        // time of the press that opened the window. Without that time, it is taken for the opening click's own.
        if (type != QEvent::MouseButtonPress || !m_openedAt)
            return false;
        m_clickOver = true;
    }
    if (watched == m_handle)
        return mouseEvent(type, mouse);
    mouseElsewhere(type, mouse);
    return false;
}

bool OpeningClickGuard::secondPress(quint64 at) const
{
    const auto interval = quint64(QGuiApplication::styleHints()->mouseDoubleClickInterval());
    // A clock that wrapped around since counts as long after.
    return at >= *m_openedAt && at - *m_openedAt < interval;
}

bool OpeningClickGuard::mouseEvent(QEvent::Type type, const QMouseEvent& mouse)
{
    if (type == QEvent::MouseButtonPress && !m_inStrayClick) {
        if (!secondPress(mouse.timestamp())) {
            // A press of the user's own in the window: it, and every one after it, reaches the window, whose fields
            // take the keyboard again, so that the press may give it to one.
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

void OpeningClickGuard::mouseElsewhere(QEvent::Type type, const QMouseEvent& mouse)
{
    if (type == QEvent::MouseButtonPress && !m_strayElsewhere) {
        if (!secondPress(mouse.timestamp())) {
            // The user works elsewhere; the window takes whatever comes to it from now on.
            finish();
            return;
        }
        // The window manager has raised the window pressed in, and given it the keyboard, before the program learns
        // of the press.
        m_strayElsewhere = true;
        toFront();
    } else if (type == QEvent::MouseButtonRelease && m_strayElsewhere && mouse.buttons() == Qt::NoButton) {
        // Whatever the window pressed in did with the click, the window that it opened stays in front.
        m_strayElsewhere = false;
        toFront();
    }
}

void OpeningClickGuard::toFront()
{
    if (!m_window || !m_window->isVisible())
        return;
    m_window->raise();
    if (!m_working) {
        keyboardBack();
        m_window->activateWindow();
    }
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
    if (!m_keyboardAway || !m_window)
        return;
    m_keyboardAway = false;
    // Unless something else has taken it meanwhile (another player loaded gives his remark the keyboard).
    if (m_keyboardWas && m_window->focusWidget() == m_window)
        m_keyboardWas->setFocus(Qt::OtherFocusReason);
}

void OpeningClickGuard::finish()
{
    qApp->removeEventFilter(this);
    keyboardHere();
    deleteLater();
}
