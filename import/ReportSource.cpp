#include "import/ReportSource.h"

#include "core/Hosts.h"
#include "import/H4aReportPdf.h"
#include "import/PageReader.h"
#include "import/PdfReaderProcess.h"
#include "import/PortalTraits.h"

#include <QUrl>

#include <utility>

namespace ReportSource {

ReportPage asServed(PageReader& pages, const QString& teamsRules, const QString& address)
{
    pages.ErrorMsg.clear();
    ReportPage out;
    out.page = pages.fetchPage(teamsRules, address);
    // An error status is no report: a 404 or the converter's refusal would otherwise be read as a report that
    // cannot be parsed, and the message would blame the report instead of its absence.
    if (!out.page.isEmpty() && pages.lastStatus() >= 400) {
        out.page.clear();
        pages.ErrorMsg = PageReader::errorNoPage();
    }
    out.timedOut = pages.lastTimedOut();
    out.error = std::exchange(pages.ErrorMsg, QString());
    return out;
}

bool isReportPdf(const QString& address)
{
    const QUrl url(address);
    return url.host() == Hosts::handball4All() && url.path() == QStringLiteral("/misc/sboPublicReports.php");
}

ReportPage convertedPdf(PageReader& pages, const QString& address)
{
    ReportPage out;
    const Http::Result result = Http::get(QUrl(address), Http::kDefaultTimeoutMs, pages.cancelFlag());
    out.timedOut = result.timedOut;
    if (result.tooLarge) {
        out.error = PageReader::errorPageTooLarge();
        return out;
    }
    if (!result.certificateRejected.isEmpty()) {
        out.error = Http::certificateMessage(result.certificateRejected);
        return out;
    }
    if (!result.complete || result.status >= 400 || result.body.isEmpty()) {
        out.error = PageReader::errorNoPage();
        return out;
    }
    // Read in the reader program under its limits, ended at once by the run's cancel.
    H4aReportPdf::Converted page = PdfReaderProcess::convertOnThisThread(result.body, pages.cancelFlag());
    if (page.page.isEmpty()) {
        out.unreadable = true;
        out.error = QStringLiteral("Hoppla: Fehler beim Parsen von ") + address;
        return out;
    }
    out.page = std::move(page.page);
    return out;
}

ReportPage fetch(PageReader& pages, const QString& teamsRules, const QString& address)
{
    // Each portal names its way to the page in its PortalTraits.
    const PortalTraits* portal = PortalTraits::find(pages.portal());
    return portal ? portal->reportPage(pages, teamsRules, address) : ReportPage();
}

} // namespace ReportSource
