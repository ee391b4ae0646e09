#pragma once

#include "core/Portal.h"
#include "import/ReportCutter.h"
#include "import/TeamPageImport.h"

#include <QList>
#include <QString>
#include <QStringList>

class ReportReader;
struct ReadPersons;

// Everything that sets one league portal apart from the others, in one record per portal. Each portal fills its
// record in a file of its own (import/PortalSis.cpp, import/PortalH4a.cpp, import/PortalNuliga.cpp); `find` is the
// one place that picks a record by `Portal`. Code that behaves differently per portal asks the record, never the
// `Portal` value itself.
//
// Adding a portal: a value in core/Portal.h (and its `idSportsystem` number), a file import/Portal<Name>.cpp that
// fills every field below (a field left out does not compile there), its case in `find`, its host in core/Hosts,
// its rule sets in RuleSets, and its pages in the stand-in (tools/portal-sim).
struct PortalTraits
{
    Portal portal;

    // ---- addresses (the hosts themselves live in core/Hosts) ----
    // Whether a typed address is a team page of this portal (see CheckSportsystem).
    bool (*isTeamPage)(const QString& address);
    // The team page from the stored key `lkMannschaft`.
    QString (*teamPage)(const QString& lkMannschaft);
    // The page the league table is read from: `teamPage` itself, or a page of its own named by `leagueKey`.
    QString (*table)(const QString& teamPage, const QString& leagueKey);
    // The address the analysis fetches a game's report from; `key` and `nuligaPref` are the raw texts.
    QString (*reportRequest)(const QString& key, const QString& nuligaPref);
    // The match report as the portal shows it in the browser; empty when there is none to show.
    QString (*reportLink)(const QString& lkLiveticker, const QString& teamAddress);
    // The report the program reads by itself when no conversion service is named (KADERBLICK_SERVICE), from the
    // game's key: a report PDF in Handball4All's layout (H4aReportPdf), whose persons go into person records as they
    // are. None when the portal's reports are read as reportRequest gives them in any case. ReportSource::request is
    // the one place that chooses between the two.
    QString (*ownReport)(const QString& key);

    // ---- rule sets ----
    // The front of the portal's rule-set names ("SISrpXML" + "Tabelle").
    const char* ruleSetPrefix;

    // ---- the team page and the league table ----
    // The team names of the game list's blocks (values of the "Mannschaften" rule set).
    QStringList (*gameListTeams)(const QStringList& blocks);
    // The league table lies on a page of its own, whose key the team page links to ("LinkTabelle").
    bool tableOnOwnPage;
    // The standing comes from the own team's row of the league table (the user chooses the row when the name does
    // not match); otherwise from the standing box of the team page.
    bool standingFromOwnRow;
    // The own team's standing from its row's (or box's) cell lines; `scheduled` is the game list's game count.
    TeamPageImport::Standing (*standing)(const QStringList& cells, qint64 scheduled);
    // The own row counts the games, and its count replaces the game list's.
    bool standingCountsGames;

    // ---- match reports ----
    // The two team names of a teams result that is not empty; a failure when they are not both there.
    Result<QStringList> (*cutTeams)(const QString& raw, const QString& address);
    // The persons' elements of a side's result (SpielerHeim or SpielerGast); none when the result is too short.
    QStringList (*cutPersons)(ReportKind side, const QString& raw);
    // The persons of one element cut by cutPersons.
    ReadPersons (*readPersons)(const ReportReader& reader, const QString& element);

    // ---- display ----
    // The reports give warnings, suspensions and disqualifications apart. Otherwise every penalty goes into all
    // three counters, and the windows and the dossier show one figure, "Strafen".
    bool penaltiesApart;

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
