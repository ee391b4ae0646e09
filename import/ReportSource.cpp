#include "import/ReportSource.h"

#include "import/PageReader.h"
#include "import/PortalTraits.h"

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

ReportPage fetch(PageReader& pages, const QString& teamsRules, const QString& address)
{
    // Each portal names its way to the page in its PortalTraits.
    const PortalTraits* portal = PortalTraits::find(pages.portal());
    return portal ? portal->reportPage(pages, teamsRules, address) : ReportPage();
}

} // namespace ReportSource
