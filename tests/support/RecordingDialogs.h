#pragma once

#include "ui/Dialogs.h"

#include <QMutex>
#include <QQueue>
#include <QStringList>

// Installs itself as the message seam for its lifetime: records every call and answers from a script, so a test
// can assert each text and nothing ever blocks.
class RecordingDialogs : public DialogHandler
{
public:
    struct Question
    {
        QString text;
        QString explanation;
        QStringList buttons;
        int defaultButton = 0;
        // The dialog adds the toolkit's cancel button after `buttons`.
        bool cancelButton = false;
    };

    RecordingDialogs();
    ~RecordingDialogs() override;

    void message(const QString& text, QWidget* owner) override;
    int question(const QString& text, const QString& explanation, const QStringList& buttons, int defaultButton,
                 bool cancelButton) override;
    QString saveFileName(const QString& proposedName, const QString& fileType) override;
    QString openFileName(const QString& fileTypes) override;
    bool openUrl(const QString& address) override;

    // Scripted answers, used in order (-1 is the cancel button); without one a question answers its default button
    // and a file dialog cancels.
    void answerQuestion(int button);
    void answerFileDialog(const QString& path);
    // A desktop without a browser: every address is recorded, and none opens.
    void setNoBrowser(bool none);

    QStringList messages() const;
    // The window each message was about, in the order of messages(); nullptr where none was named.
    QList<const QWidget*> messageOwners() const;
    QList<Question> questions() const;
    QStringList proposedNames() const;
    QStringList fileTypes() const;
    // The folder each file dialog would have started in (Dialogs::lastFolder when it was asked for; empty: the
    // home folder).
    QStringList startFolders() const;
    QStringList openedUrls() const;
    void clear();

private:
    mutable QMutex m_mutex;
    DialogHandler* m_previous = nullptr;
    QStringList m_messages;
    QList<const QWidget*> m_owners;
    QList<Question> m_questions;
    QStringList m_proposedNames;
    QStringList m_fileTypes;
    QStringList m_startFolders;
    QStringList m_urls;
    QQueue<int> m_buttons;
    QQueue<QString> m_paths;
    bool m_noBrowser = false;
};
