#pragma once

#include "ui/Dialogs.h"

#include <memory>

class QObject;
class QWidget;

// The desktop's dialogs behind the message seam. Calls from the analysis worker are carried to the main thread:
// a message is queued there (the worker does not wait for the user), anything that needs an answer waits for it.
//
// Every dialog belongs to the window the user acted in last (the one his last click or key went to), is centred on
// it once its final size is known, stays inside that window's screen, and stands above every window of the program:
// a floating window without parent (the player window) never covers it. Without such a window, it is centred on the
// screen. A message that follows a file dialog belongs to the window the file dialog was opened from. A message given
// an owner (the window it is about) belongs to that one instead, while it is shown.
//
// The file dialogs are the toolkit's own, their buttons without icons like every other dialog's, and each starts in
// the folder the program's last file was chosen in (Dialogs::lastFolder), at first the home folder.
class QtDialogs : public DialogHandler
{
public:
    QtDialogs();
    ~QtDialogs() override;
    QtDialogs(const QtDialogs&) = delete;
    QtDialogs& operator=(const QtDialogs&) = delete;

    void message(const QString& text, QWidget* owner) override;
    int question(const QString& text, const QString& explanation, const QStringList& buttons, int defaultButton,
                 bool cancelButton) override;
    QString saveFileName(const QString& proposedName, const QString& fileType) override;
    QString openFileName(const QString& fileTypes) override;
    bool openUrl(const QString& address) override;

    // The window a dialog shown now would belong to; nullptr for none.
    static QWidget* ownerWindow();

private:
    std::unique_ptr<QObject> m_actedIn;
};
