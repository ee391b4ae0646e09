#pragma once

#include "core/Portal.h"
#include "core/Result.h"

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

// Cuts the rule engine's result (RawData) of one report into the elements the analysis reads, per portal and kind.
// The portal's own cuts are named in its PortalTraits; the steps they share are here. Pure: no fetch, no state.
//
// A cut that fails carries the text the user reads. A failure of the engine (a page on which its rule set found no
// area, a bound) is the cut's failure with the engine's text, except for a result that cannot be read, which names the
// report's address; a teams result with nothing in it and no failure of the engine (a converter's error page, a
// changed layout) names the address too, so the run never ends without a word. The caller decides what a failure
// means: the teams and the result of a report that cannot be read leave its game unread, its persons unlinked.
namespace ReportCutter {

Result<QStringList> cut(Portal portal, ReportKind kind, const Result<QString>& raw, const QString& address);

// The text of a teams result without both names: it names the report's address.
QString teamsFailure(const QString& address);
// The teams of a result whose first two lines are items ("Heim: A", "Gast: B"): the values of those two lines, then
// the rest of the result's lines; teamsFailure when one of the two lines is missing.
Result<QStringList> teamItemLines(const QString& raw, const QString& address);
// The blocks of `text` without the first `dropFirst` and the last `dropLast`; none when there are fewer.
QStringList blocksBetween(const QString& text, qsizetype dropFirst, qsizetype dropLast);

} // namespace ReportCutter
