#pragma once

#include "core/Portal.h"
#include "core/Result.h"
#include "import/H4aReportPdf.h"

#include <QString>

#include <optional>

class PageReader;

// Which report of a game the analysis asks for, chosen once: the page a portal or the conversion service serves,
// or the report the program reads by itself (Handball4All's report PDF).
struct ReportRequest
{
    QString address;  // also names the report in failure texts
    bool own = false; // the program reads the report by itself
};

// A match report as fetched: a page the report rule sets read, or the report the program read by itself. Why none
// came is the failure of the Result it comes in: its text, and as its kind Failure::TimedOut (the report's host did
// not answer within the time-out), Failure::Unreadable (a report came but cannot be read, a report PDF the program
// cannot read), Failure::NoReader (the program cannot read reports of this kind at all, since its report reader
// program is missing or cannot be started: no report's fault, and none is fetched) or Failure::NoService (the report
// comes only through the maker's conversion service, and none is set: nothing is sent).
struct ReportPage
{
    QString page;                    // a page the rule sets read; empty when `report` holds the report
    std::optional<H4aReport> report; // the report the program read by itself

    // Nothing came that could be read.
    bool isEmpty() const { return page.isEmpty() && !report; }
};

// Where a match report comes from before ReportReader reads it. Every report enters the program here: SIS-Handball's
// live ticker as the portal serves it, the Handball4All and nuLiga reports as the maker's conversion service
// converts them (asServed), and the Handball4All report PDF, which the program reads by itself (ownReport) into a
// typed report whose persons ReportReader takes as they are, with no page in between.
//
// Touches only the page reader it is given (its portal, its cancel flag) and no database, so several reports can be
// fetched at once on other threads.
namespace ReportSource {

// The report of the game `key` of `portal`: the portal's own report when it has one the program reads by itself
// and no conversion service is named (KADERBLICK_SERVICE), else the request PortalAddress::reportRequest gives.
ReportRequest request(Portal portal, const QString& key, const QString& nuligaPref);

// The report `request` names, for the portal of `pages`; `teamsRules` is the portal's teams rule set, whose sample
// address stands in for an empty one. An answer with an error status (404, the converter's refusal) counts as no
// report. Nothing, and no failure, for `Portal::None`.
Result<ReportPage> fetch(const PageReader& pages, const QString& teamsRules, const ReportRequest& request);

// The page as the portal, or the conversion service, answers the request at `address`.
Result<ReportPage> asServed(const PageReader& pages, const QString& teamsRules, const QString& address);

// The report PDF at `address` fetched as bytes and read by the program (H4aReportPdf, run in the reader program of
// PdfReaderProcess under its limits and ended by the cancel flag of `pages`). A PDF that cannot be read, or that the
// reader dies of, gives Failure::Unreadable and the parse-failure text naming the address; a reader program that
// cannot be started gives Failure::NoReader.
Result<ReportPage> ownReport(const PageReader& pages, const QString& address);

} // namespace ReportSource
