#pragma once

#include <QString>
#include <QStringList>

#include <compare>

// How well two names stand for one team, as the league portals write a team in several forms: long in the table and
// in the reports, cut short in a game list ("SG Könd/Tening" for "SG Köndringen/Teningen"), by its initials ("NSU"
// for "Neckarsulmer Sport-Union"), its second team as "2" or "II". One rule for every place that asks which name is
// whose: the report check, the own cell of a game row and the own row of the league table.
namespace TeamNameFit {

// The team of its club a name names: 1 the first (a name without a number), 2 the second ... A standalone digit or
// Roman numeral is the team's number; four digits are a founding year, which one spelling of a club writes and
// another leaves out.
int teamNumber(const QString& name);

// How well two names of one team fit: first the share of the shorter one that stands, in order, in the longer one
// (all of it for a short form that keeps letters of the long one, its acronyms spelled out), then the share of the
// longer one this covers, which prefers the form that keeps more. A name with letters the other lacks is less like
// its short form than one that keeps nothing but its letters, however much more it covers: "SG Ka/St" is the short
// form of "SG Kappelwindeck/Steinbach", not "TSG Steinbach", a club of one of its towns. Fits add up, each share on
// its own. The team's number plays no part here: callers compare it first.
struct Fit
{
    double kept = 0;
    double covered = 0;

    auto operator<=>(const Fit&) const = default;
    Fit operator+(const Fit& other) const { return {kept + other.kept, covered + other.covered}; }
};

Fit fit(const QString& listed, const QString& reported);

// How well `name` (a cell of a game row, a team a report names) stands for the team called `names` (its name and the
// other forms its record keeps), at the best of them: the name itself (letter case aside), then a team's number that
// agrees, then how well the name fits. The one rule for which of two teams is ours where no key tells: "HSG
// Weinsberg/Obersulm", not "TSV Weinsberg", though the table's "HSG Weinsberg" shares a word with both; "TSV Weinsberg
// 2", written "TSV Weinsberg II" in the table, not "TSV Weinsberg". Empty names count for nothing.
struct Likeness
{
    bool same = false;
    bool number = false;
    Fit fit;

    auto operator<=>(const Likeness&) const = default;
};

Likeness likeness(const QStringList& names, const QString& name);

} // namespace TeamNameFit
