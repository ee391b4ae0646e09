/*
 * Installs itself as the Dialogs handler for its lifetime and restores the one found at
 * construction, so nested instances must end in reverse order. Each handler call appends to lists
 * under one mutex, so calls from any thread are recorded. Answers come from two first-in-first-out
 * queues that tests fill beforehand.
 */
#include "support/RecordingDialogs.h"

RecordingDialogs::RecordingDialogs() : m_previous(Dialogs::handler())
{
    Dialogs::setHandler(this);
}

RecordingDialogs::~RecordingDialogs()
{
    Dialogs::setHandler(m_previous);
}

void RecordingDialogs::message(const QString& text, QWidget* owner)
{
    QMutexLocker lock(&m_mutex);
    m_messages.append(text);
    m_owners.append(owner);
}

int RecordingDialogs::question(const QString& text, const QString& explanation, const QStringList& buttons,
                               int defaultButton, bool cancelButton)
{
    QMutexLocker lock(&m_mutex);
    m_questions.append({text, explanation, buttons, defaultButton, cancelButton});
    // After answerQuestion(-1), the first question gets -1 and the next one, with the queue empty,
    // gets its defaultButton.
    return m_buttons.isEmpty() ? defaultButton : m_buttons.dequeue();
}

QString RecordingDialogs::saveFileName(const QString& proposedName, const QString& fileType)
{
    QMutexLocker lock(&m_mutex);
    m_proposedNames.append(proposedName);
    m_fileTypes.append(fileType);
    // The folder is recorded as Dialogs::lastFolder stands at the moment of the call.
    m_startFolders.append(Dialogs::lastFolder());
    // An empty path is the cancelled dialog.
    return m_paths.isEmpty() ? QString() : m_paths.dequeue();
}

QString RecordingDialogs::openFileName(const QString& fileTypes)
{
    QMutexLocker lock(&m_mutex);
    // Open and save dialogs share one fileTypes list, which follows the order of calls of both
    // kinds.
    m_fileTypes.append(fileTypes);
    m_startFolders.append(Dialogs::lastFolder());
    return m_paths.isEmpty() ? QString() : m_paths.dequeue();
}

bool RecordingDialogs::openUrl(const QString& address)
{
    QMutexLocker lock(&m_mutex);
    m_urls.append(address);
    // The address is recorded whether or not it opens.
    return !m_noBrowser;
}

void RecordingDialogs::setNoBrowser(bool none)
{
    QMutexLocker lock(&m_mutex);
    m_noBrowser = none;
}

void RecordingDialogs::answerQuestion(int button)
{
    QMutexLocker lock(&m_mutex);
    m_buttons.enqueue(button);
}

void RecordingDialogs::answerFileDialog(const QString& path)
{
    QMutexLocker lock(&m_mutex);
    m_paths.enqueue(path);
}

QStringList RecordingDialogs::messages() const
{
    QMutexLocker lock(&m_mutex);
    return m_messages;
}

QList<const QWidget*> RecordingDialogs::messageOwners() const
{
    QMutexLocker lock(&m_mutex);
    return m_owners;
}

QList<RecordingDialogs::Question> RecordingDialogs::questions() const
{
    QMutexLocker lock(&m_mutex);
    return m_questions;
}

QStringList RecordingDialogs::proposedNames() const
{
    QMutexLocker lock(&m_mutex);
    return m_proposedNames;
}

QStringList RecordingDialogs::fileTypes() const
{
    QMutexLocker lock(&m_mutex);
    return m_fileTypes;
}

QStringList RecordingDialogs::startFolders() const
{
    QMutexLocker lock(&m_mutex);
    return m_startFolders;
}

QStringList RecordingDialogs::openedUrls() const
{
    QMutexLocker lock(&m_mutex);
    return m_urls;
}

// The scripted queues and the no-browser setting survive clear, so unused answers serve later
// calls.
void RecordingDialogs::clear()
{
    QMutexLocker lock(&m_mutex);
    m_messages.clear();
    m_owners.clear();
    m_questions.clear();
    m_proposedNames.clear();
    m_fileTypes.clear();
    m_startFolders.clear();
    m_urls.clear();
}
