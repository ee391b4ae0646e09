#pragma once

#include "ui/Dialogs.h"

// The desktop's dialogs behind the message seam. Calls from the analysis worker are carried to the main thread:
// a message is queued there (the worker does not wait for the user), anything that needs an answer waits for it.
class QtDialogs : public DialogHandler
{
public:
    void message(const QString& text) override;
    int question(const QString& text, const QString& explanation, const QStringList& buttons, int defaultButton,
                 bool cancelButton) override;
    QString saveFileName(const QString& proposedName, const QString& fileType) override;
    QString openFileName(const QString& fileTypes) override;
    void openUrl(const QString& address) override;
};
