#pragma once

#include <QString>

class PageReader;

// A match report's page as the report rule sets read it, or why there is none.
struct ReportPage
{
    QString page;          // empty: no page
    QString error;         // the failure's text; empty when the page came
    bool timedOut = false; // the report's host did not answer within the time-out
    // A report came but could not be read (a report PDF the program cannot read); the page is empty.
    bool unreadable = false;
};

// Where the page of a match report comes from before ReportReader reads it. Every page the report rule sets read
// enters the program here, by the way its portal names in PortalTraits::reportPage: SIS-Handball's live ticker as the
// portal serves it, the Handball4All and nuLiga reports as the maker's conversion service converts them (asServed).
// A report the program converts itself (the Handball4All report PDF, turned into the page layout the Handball4All
// rule sets read) is a reportPage of its own: its converted page is handed on in place of a fetched one, and nothing
// after this step tells the two apart.
//
// Touches only the page reader it is given (its portal, its cancel flag) and no database, so several reports can be
// fetched at once on other threads.
namespace ReportSource {

// The report at `address` for the portal of `pages`; `teamsRules` is the portal's teams rule set, whose sample
// address stands in for an empty one. An answer with an error status (404, the converter's refusal) counts as no
// page. Nothing for `Portal::None`.
ReportPage fetch(PageReader& pages, const QString& teamsRules, const QString& address);

// The page as the portal, or the conversion service, answers the request at `address`.
ReportPage asServed(PageReader& pages, const QString& teamsRules, const QString& address);

// Whether `address` is the portal's own report PDF of a Handball4All game, which the program converts itself.
bool isReportPdf(const QString& address);
// The report PDF at `address` fetched as bytes and converted into the page the Handball4All rule sets read
// (H4aReportPdf, run in the reader program of PdfReaderProcess under its limits and ended by the cancel flag of
// `pages`), as the maker's service would have converted it. A PDF that cannot be read, or that the reader dies of,
// gives `unreadable` and the parse-failure text naming the address.
ReportPage convertedPdf(PageReader& pages, const QString& address);

} // namespace ReportSource
