#pragma once

#include <functional>

class QDialog;

// Runs `act` on the modal dialog once it is up, while the call that showed it waits in the dialog's own loop.
void whenShown(const std::function<void(QDialog*)>& act);
