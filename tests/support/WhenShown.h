#pragma once

#include <functional>

class QDialog;
class QPoint;
class QWidget;

// Runs `act` on the modal dialog once it is up, while the call that showed it waits in the dialog's own loop. With
// `besides`, on a modal dialog other than that one, which is up already: one it brings up.
void whenShown(const std::function<void(QDialog*)>& act, const QDialog* besides = nullptr);

// Waits a while at most for the shown `dialog` to stand centred on `centre` (within a few pixels), and says whether
// it does: a window manager frames and places a new window in its own time, and the user sees where it ends up.
bool settlesCentredOn(QWidget* dialog, const QPoint& centre);
