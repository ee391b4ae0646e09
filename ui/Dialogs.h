#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// The one door through which the windows talk to the user or the desktop: message boxes, questions, file dialogs and
// the browser. The layers below the windows cannot reach it: they return what happened and the window says it. The
// program installs the Qt handler at start-up; tests install one that records every call and answers from a script,
// so no test ever blocks on a dialog.
class DialogHandler
{
public:
    virtual ~DialogHandler() = default;

    // A modal message box with one button. Plain text, never rich text: page and database texts may hold "<".
    // `owner` is the window the message is about: it belongs to that window and stands centred over it. Without one
    // (nullptr) it belongs to the window the user acted in last.
    virtual void message(const QString& text, QWidget* owner) = 0;
    // A modal question with the caution icon; message and explanation are plain text. Returns the index of the
    // pressed button in `buttons`, or -1 for the cancel button. With `cancelButton` the dialog adds a cancel button
    // with the toolkit's standard caption after `buttons`; Escape and the window's close button then mean cancel.
    // Without one they answer the default button (a lone "OK", or the neutral choice of a notice).
    virtual int question(const QString& text, const QString& explanation, const QStringList& buttons, int defaultButton,
                         bool cancelButton) = 0;
    // A save dialog; returns the chosen path, or an empty text when the user cancelled. Like every file dialog it
    // starts in Dialogs::lastFolder(), the home folder while there is none.
    virtual QString saveFileName(const QString& proposedName, const QString& fileType) = 0;
    // An open dialog; returns the chosen path, or an empty text when the user cancelled.
    virtual QString openFileName(const QString& fileTypes) = 0;
    // Opens an http or https address in the browser; False when the desktop could not (no browser).
    virtual bool openUrl(const QString& address) = 0;
};

namespace Dialogs {

// Installs the handler (not owned). Without one, messages are dropped and questions answer -1. A handler starts
// without a last folder.
void setHandler(DialogHandler* handler);
DialogHandler* handler();

// `owner`: the window the message is about (a team's message belongs to its team window), nullptr for the window the
// user acted in last.
void message(const QString& text, QWidget* owner = nullptr);
int question(const QString& text, const QString& explanation, const QStringList& buttons, int defaultButton = 0,
             bool cancelButton = false);
// The file dialogs. A chosen file's folder becomes the last folder.
QString saveFileName(const QString& proposedName, const QString& fileType);
QString openFileName(const QString& fileTypes);
// The folder the last file was chosen in, by any file dialog of the program (a photo opened, a dossier saved), so
// that the next one starts where the user was; empty before the first choice. Kept while the program runs only: the
// program keeps nothing outside its data file.
QString lastFolder();
// What became of an address handed to the browser.
enum class UrlOpening
{
    Opened,
    // Not an http or https address: nothing was tried.
    Refused,
    // The desktop could not open it (no browser); the user has been told, with the address to copy.
    Failed,
};
// Opens only http and https addresses. When the desktop cannot open one, shows "Fehler: Kann Link nicht öffnen!"
// with the address on a line of its own, so the user can copy it into a browser himself.
UrlOpening openUrl(const QString& address);

} // namespace Dialogs
