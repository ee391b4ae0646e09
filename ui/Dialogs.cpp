#include "ui/Dialogs.h"

#include <QUrl>

#include <atomic>

namespace {
std::atomic<DialogHandler*> g_handler{nullptr};
}

namespace Dialogs {

void setHandler(DialogHandler* handler)
{
    g_handler.store(handler);
}

DialogHandler* handler()
{
    return g_handler.load();
}

void message(const QString& text)
{
    if (auto* h = handler())
        h->message(text);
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
        return h->saveFileName(proposedName, fileType);
    return {};
}

QString openFileName(const QString& fileTypes)
{
    if (auto* h = handler())
        return h->openFileName(fileTypes);
    return {};
}

UrlOpening openUrl(const QString& address)
{
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) || url.host().isEmpty())
        return UrlOpening::Refused;
    auto* h = handler();
    if (!h || h->openUrl(url.toString()))
        return UrlOpening::Opened;
    message(QStringLiteral("Fehler: Kann Link nicht öffnen!\n") + url.toString());
    return UrlOpening::Failed;
}

} // namespace Dialogs
