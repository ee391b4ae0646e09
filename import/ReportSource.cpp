#include "import/ReportSource.h"

#include "core/Hosts.h"
#include "core/Http.h"
#include "import/PageReader.h"
#include "import/PdfReaderProcess.h"
#include "import/PortalAddress.h"
#include "import/PortalTraits.h"
#include "import/ReportCutter.h"

#include <QUrl>

#include <utility>

namespace ReportSource {

ReportRequest request(Portal portal, const QString& key, const QString& nuligaPref)
{
    // A portal whose reports the program reads by itself (Handball4All's PDFs) asks no conversion service unless
    // one is named.
    const PortalTraits* traits = PortalTraits::find(portal);
    if (traits && traits->ownReport && !Hosts::makerServiceSet())
        return {traits->ownReport(key), true};
    return {PortalAddress::reportRequest(portal, key, nuligaPref), false};
}

Result<ReportPage> asServed(const PageReader& pages, const QString& teamsRules, const QString& address)
{
    // A report only the maker's conversion service serves, and no service is set: no request can bring it, and the
    // user is not offline.
    if (Http::sendsNothingTo(QUrl(address)))
        return Failed{PageReader::errorNoPage(), Failure::NoService};
    Result<QString> fetched = pages.fetchPage(teamsRules, address, PageReader::Answers::SuccessOnly);
    if (!fetched.ok())
        return Failed::of(fetched);
    return {ReportPage{std::move(fetched.value), std::nullopt}};
}

Result<ReportPage> ownReport(const PageReader& pages, const QString& address)
{
    // Without the reader program no report is worth fetching.
    if (!PdfReaderProcess::programReady())
        return Failed{PdfReaderProcess::programMissing(), Failure::NoReader};
    const Result<PageReader::Body> fetched = pages.fetchBytes(QUrl(address), PageReader::Answers::SuccessOnly);
    if (!fetched.ok())
        return Failed::of(fetched);
    // Read in the reader program under its limits, ended at once by the run's cancel.
    Result<H4aReport> read = PdfReaderProcess::readOnThisThread(fetched.value.bytes, pages.cancelFlag());
    // The reader program could not be started for this reading: no report's fault.
    if (read.failedWith(Failure::NoReader))
        return Failed::of(read);
    // The report is there but cannot be read: the text a report whose teams cannot be read gives.
    if (!read.ok())
        return Failed{ReportCutter::teamsFailure(address), Failure::Unreadable};
    return {ReportPage{QString(), std::move(read.value)}};
}

Result<ReportPage> fetch(const PageReader& pages, const QString& teamsRules, const ReportRequest& request)
{
    if (pages.portal() == Portal::None)
        return {};
    if (request.own)
        return ownReport(pages, request.address);
    return asServed(pages, teamsRules, request.address);
}

} // namespace ReportSource
