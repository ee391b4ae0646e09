/*
 * Builds the version file and product page addresses on the maker service host and decides from a
 * fetched answer whether a newer version is announced. NewVersion fetches the file and passes it
 * with the own long version to evaluate.
 */
#include "core/VersionCheck.h"

#include "core/Hosts.h"
#include "core/Version.h"

namespace VersionCheck {

QUrl versionFileUrl()
{
    return QUrl(QStringLiteral("https://") + Hosts::makerService() +
                QStringLiteral("/_downloads/QX-Kaderblick/vQXK.txt"));
}

QString productPage()
{
    return QStringLiteral("https://") + Hosts::makerService() + QStringLiteral("/qxk");
}

QString downloadPage()
{
    return productPage() + QStringLiteral("/index.html#bloc-8");
}

Outcome evaluate(const Http::Result& answer, const QString& ownVersion)
{
    Outcome outcome;
    // An incomplete answer or a status outside 200 to 299 gives an empty Outcome, the same as no
    // newer version.
    if (!answer.complete || answer.status < 200 || answer.status > 299)
        return outcome;
    const QString text = QString::fromUtf8(answer.body);
    const QString firstLine = text.section(u'\n', 0, 0).trimmed();
    // Only the trimmed first line is compared. If it differs from the own version in any way, the
    // whole text becomes the notice.
    if (firstLine.isEmpty() || firstLine == ownVersion)
        return outcome;
    outcome.notice = text;
    outcome.firstLine = firstLine;
    return outcome;
}

Outcome NewVersion()
{
    return evaluate(Http::get(versionFileUrl()), Version::LongVersion());
}

QString noticeMessage()
{
    return QStringLiteral("Es gibt eine neue Version");
}

QString noticeExplanation(const QString& notice)
{
    return notice + QStringLiteral("\n\nDu kannst sie hier herunter laden: \n\n") + productPage();
}

} // namespace VersionCheck
