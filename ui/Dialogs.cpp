/*
 * Forwards every dialog request to the installed handler, which is held in an atomic pointer so
 * any thread can read it. The folder of each chosen file is kept under a mutex. Without a handler,
 * messages vanish, questions answer -1 and file dialogs return empty text.
 */
#include "ui/Dialogs.h"

#include <QFileInfo>
#include <QMutex>
#include <QUrl>

#include <atomic>

namespace {

std::atomic<DialogHandler*> g_handler{nullptr};
// A file dialog may be asked for from the analysis worker too; the handler carries it to the main thread.
QMutex g_folderMutex;
QString g_lastFolder;

void setLastFolder(const QString& folder)
{
    const QMutexLocker lock(&g_folderMutex);
    g_lastFolder = folder;
}

// The path chosen, its folder kept for the next file dialog.
QString chosen(const QString& path)
{
    // A cancelled dialog returns empty text, which leaves the last folder as it was.
    if (!path.isEmpty())
        setLastFolder(QFileInfo(path).absolutePath());
    return path;
}

} // namespace

namespace Dialogs {

void setHandler(DialogHandler* handler)
{
    g_handler.store(handler);
    // Clearing the folder gives each newly installed handler a fresh start.
    setLastFolder(QString());
}

DialogHandler* handler()
{
    return g_handler.load();
}

void message(const QString& text, QWidget* owner)
{
    if (auto* h = handler())
        h->message(text, owner);
}

int question(const QString& text, const QString& explanation, const QStringList& buttons, int defaultButton,
             bool cancelButton)
{
    if (auto* h = handler())
        return h->question(text, explanation, buttons, defaultButton, cancelButton);
    return -1;
}

QString saveFileName(const QString& proposedName, const QString& fileType)
{
    if (auto* h = handler())
        return chosen(h->saveFileName(proposedName, fileType));
    return {};
}

QString openFileName(const QString& fileTypes)
{
    if (auto* h = handler())
        return chosen(h->openFileName(fileTypes));
    return {};
}

QString lastFolder()
{
    const QMutexLocker lock(&g_folderMutex);
    return g_lastFolder;
}

UrlOpening openUrl(const QString& address)
{
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) || url.host().isEmpty())
        return UrlOpening::Refused;
    auto* h = handler();
    // Without a handler, the address counts as opened.
    if (!h || h->openUrl(url.toString()))
        return UrlOpening::Opened;
    message(QStringLiteral("Fehler: Kann Link nicht öffnen!\n") + url.toString());
    return UrlOpening::Failed;
}

} // namespace Dialogs
