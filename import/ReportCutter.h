#pragma once

#include "core/Portal.h"

#include <QString>
#include <QStringList>

// The four kinds of data read from a match report. A closed set: nothing else can be asked for.
enum class ReportKind
{
    SpielTeams,    // home and guest team
    SpielErgebnis, // final score, date, half-time score
    SpielerHeim,   // the persons of the home side
    SpielerGast    // the persons of the guest side
};

// The kind's own name, as the reports and the rule sets call it ("SpielTeams" ...).
QString reportKindName(ReportKind kind);

// What cutting a report's rule-engine result gives.
struct ReportCut
{
    QStringList elements;
    bool finish = false; // the report's teams or result cannot be read: the run is over
    QString error;       // the text that replaces the run's error text; empty: leave it alone
};

// Cuts the rule engine's result text (RawData) of one report into the elements the analysis reads, per portal and
// kind. The portal's own cuts are named in its PortalTraits; the steps they share are here. Pure: no fetch, no state.
//
// `engineWroteError` says whether fetching the page or applying the rule set wrote its own error text; a teams
// result with nothing in it then keeps that text, otherwise (a converter's error page, a changed layout) the
// report's address is named so the run never ends without a word.
namespace ReportCutter {

ReportCut cut(Portal portal, ReportKind kind, const QString& raw, const QString& address, bool engineWroteError);

// The text of a teams result without both names: it names the report's address.
QString teamsFailure(const QString& address);
// The teams of a result whose first two lines are items ("Heim: A", "Gast: B"): the values of those two lines, then
// the rest of the result's lines; `finish` and teamsFailure when one of the two lines is missing.
ReportCut teamItemLines(const QString& raw, const QString& address);
// The blocks of `text` without the first `dropFirst` and the last `dropLast`; none when there are fewer.
QStringList blocksBetween(const QString& text, qsizetype dropFirst, qsizetype dropLast);

} // namespace ReportCutter
