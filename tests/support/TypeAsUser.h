#pragma once

#include <QString>

// Types `text` as a user does at the keyboard: each key goes through the window system to the window that has the
// keyboard at that moment, with the event loop running in between. A modal dialog that comes up meanwhile takes
// the keys typed on while it is up, as it would from a user who keeps typing; it is closed with Escape after the
// last key. The keyboard must be in the field to type into when this starts.
void typeAsUser(const QString& text);
