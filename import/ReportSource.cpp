#include "import/ReportSource.h"

#include "import/PageReader.h"

#include <utility>

namespace {

// The page as the portal or the conversion service answers it.
ReportPage fetched(PageReader& pages, const QString& teamsRules, const QString& address)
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

} // namespace

namespace ReportSource {

ReportPage fetch(PageReader& pages, const QString& teamsRules, const QString& address)
{
    switch (pages.portal()) {
    case Portal::Sis:
    case Portal::H4a:
    case Portal::Nuliga:
        return fetched(pages, teamsRules, address);
    case Portal::None:
        break;
    }
    return {};
}

} // namespace ReportSource
