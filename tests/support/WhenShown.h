#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <utility>

class QDialog;
class QPoint;
class QWidget;

// Runs `act` on the modal dialog once it is up as the user sees it (shown by the window system, laid out, a click on
// any of its buttons taken), while the call that showed it waits in the dialog's own loop. With `besides`, on a modal
// dialog other than that one, which is up already: one it brings up. It waits half a minute at most, so a dialog
// that never comes leaves nothing behind to act on a later test's dialog.
void whenShown(const std::function<void(QDialog*)>& act, const QDialog* besides = nullptr);

// While it lives, closes every modal dialog that stays up longer than `limitMs` unanswered, so the call that showed it
// returns: a test whose dialogs do not go as planned (a step that found no button, a dialog that came in place of
// another) then ends by its own limit instead of waiting in that dialog's loop for ever. closed() names what it closed
// (kind, title and text), for the test's failure.
class DialogWatch
{
public:
    explicit DialogWatch(int limitMs = 30000);
    DialogWatch(const DialogWatch&) = delete;
    DialogWatch& operator=(const DialogWatch&) = delete;

    const QStringList& closed() const { return m_closed; }

private:
    void look();

    int m_limitMs;
    QTimer m_timer;
    QList<std::pair<QPointer<QDialog>, QElapsedTimer>> m_up;
    QStringList m_closed;
};

// Waits for the shown `dialog` to stand centred on `centre` (within a few pixels), half a minute at most, and says
// whether it does: a window manager frames and places a new window in its own time, and the user sees where it ends
// up.
bool settlesCentredOn(QWidget* dialog, const QPoint& centre);
