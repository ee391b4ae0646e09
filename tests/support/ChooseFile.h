#pragma once

#include <QString>

#include <functional>

class QAbstractButton;
class QDialog;

// Answers the toolkit's file dialog as a user does: the file is chosen and the dialog's accept button ("Speichern",
// "Öffnen") clicked once the dialog enables it. `beforeClick` runs just before the click, after the wait: a
// `whenShown` for what the click brings up belongs there, since during the wait the file dialog itself is the modal
// dialog that is up. Returns false when `dialog` is no file dialog or has no such button.
bool chooseFile(QDialog* dialog, const QString& path, const std::function<void()>& beforeClick = {});

// The button of `dialog` captioned `caption` (its shortcut mark "&" left out), or null.
QAbstractButton* buttonCaptioned(QDialog* dialog, const QString& caption);
