#pragma once

#include "core/Portal.h"
#include "import/ReportCutter.h"
#include "import/TeamPageImport.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstddef>

class ReportReader;
struct ReadPersons;

// A field of a portal's record (PortalTraits) that the record names itself: it has no value of its own, so a record
// that leaves it out does not compile, with any compiler. (A field that a designated initializer leaves out is made
// from `{}`; the warning about missing fields is not given for designated initializers by every compiler.)
template <typename T> class Named
{
public:
    Named() = delete;
    constexpr Named(T value) : m_value(value) {}
    constexpr operator T() const { return m_value; }

private:
    T m_value;
};

// A function of a portal's record that the record names and gives: it is called for every team or report of the
// portal, and a null one would end the program there. Neither a record that leaves it out nor one that names it as
// nullptr compiles.
template <typename Function> class Given
{
public:
    Given() = delete;
    Given(std::nullptr_t) = delete;
    constexpr Given(Function* function) : m_function(function) {}
    constexpr operator Function*() const { return m_function; }

private:
    Function* m_function;
};

// Everything that sets one league portal apart from the others, in one record per portal. Each portal fills its
// record in a file of its own (import/PortalSis.cpp, import/PortalH4a.cpp, import/PortalNuliga.cpp); `find` is the
// one place that picks a record by `Portal`. Code that behaves differently per portal asks the record, never the
// `Portal` value itself.
//
// Adding a portal: the places it touches are listed in CODING.md ("Per-portal code"); its record fills every field
// below (each is Named or Given, so a field left out does not compile there). A new field is Named, or Given when it
// is a function every portal has.
struct PortalTraits
{
    Named<Portal> portal;

    // ---- addresses (the hosts themselves live in core/Hosts) ----
    // Whether a typed address is a team page of this portal (see CheckSportsystem).
    Given<bool(const QString& address)> isTeamPage;
    // The team page from the stored key `lkMannschaft`.
    Given<QString(const QString& lkMannschaft)> teamPage;
    // The key that tells the team from the league's others in a team-page address, a table row's team link
    // ("LinkMannschaft") or a stored key `lkMannschaft`; empty text when the text holds none.
    Given<QString(const QString& text)> teamKey;
    // The page the league table is read from: `teamPage` itself, or a page of its own named by `leagueKey`.
    Given<QString(const QString& teamPage, const QString& leagueKey)> table;
    // The address the analysis fetches a game's report from; `key` and `nuligaPref` are the raw texts.
    Given<QString(const QString& key, const QString& nuligaPref)> reportRequest;
    // The match report as the portal shows it in the browser; empty when there is none to show.
    Given<QString(const QString& lkLiveticker, const QString& teamAddress)> reportLink;
    // The report the program reads by itself when no conversion service is named (KADERBLICK_SERVICE), from the
    // game's key: a report PDF in Handball4All's layout (H4aReportPdf), whose persons go into person records as they
    // are. None (nullptr) when the portal's reports are read as reportRequest gives them in any case.
    // ReportSource::request is the one place that chooses between the two.
    Named<QString (*)(const QString& key)> ownReport;

    // ---- rule sets ----
    // The front of the portal's rule-set names ("SISrpXML" + "Tabelle").
    Named<const char*> ruleSetPrefix;

    // ---- the team page and the league table ----
    // The team names of the game list's blocks (values of the "Mannschaften" rule set).
    Given<QStringList(const QStringList& blocks)> gameListTeams;
    // The league table lies on a page of its own, whose key the team page links to ("LinkTabelle").
    Named<bool> tableOnOwnPage;
    // The standing comes from the own team's row of the league table (the user chooses the row when the name does
    // not match); otherwise from the standing box of the team page.
    Named<bool> standingFromOwnRow;
    // The own team's standing from its row's (or box's) cell lines; `scheduled` is the game list's game count.
    Given<TeamPageImport::Standing(const QStringList& cells, qint64 scheduled)> standing;
    // The own row counts the games, and its count replaces the game list's.
    Named<bool> standingCountsGames;

    // ---- match reports ----
    // The two team names of a teams result that is not empty; a failure when they are not both there.
    Given<Result<QStringList>(const QString& raw, const QString& address)> cutTeams;
    // The persons' elements of a side's result (SpielerHeim or SpielerGast); none when the result is too short.
    Given<QStringList(ReportKind side, const QString& raw)> cutPersons;
    // The persons of one element cut by cutPersons.
    Given<ReadPersons(const ReportReader& reader, const QString& element)> readPersons;

    // ---- display ----
    // The reports give warnings, suspensions and disqualifications apart. Otherwise every penalty goes into all
    // three counters, and the windows and the dossier show one figure, "Strafen".
    Named<bool> penaltiesApart;

    // The record of `portal`; none for `Portal::None` (and a number that names no portal).
    static const PortalTraits* find(Portal portal);
    // Whether the team window's lists of a team of `portal` end in the one column "Strafen": a portal whose reports
    // do not tell the penalty kinds apart. A team of no known portal has the three columns.
    static bool onePenaltyColumn(Portal portal);
    // Every portal's record, in the order of their `Portal` values.
    static const QList<const PortalTraits*>& all();
};

// Each portal's record, defined in its own file.
const PortalTraits& sisPortal();    // import/PortalSis.cpp
const PortalTraits& h4aPortal();    // import/PortalH4a.cpp
const PortalTraits& nuligaPortal(); // import/PortalNuliga.cpp
