#pragma once

#include "core/MannschaftObj.h"
#include "core/Portal.h"
#include "core/SpielObj.h"
#include "core/SpielerObj.h"
#include "import/ReportCutter.h"
#include "import/SpielerDatensatz.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>

class Database;
class PageReader;

// Reads the match reports of one analysis run: the result, the two teams and the persons of a game, for the three
// portals. Runs on the analysis worker: it opens no window and shows nothing; every failure goes into the run's
// error text, which is the `ErrorMsg` of the page reader it was given.
//
// State of the run kept here (the analysis reads and resets it):
// - `isFinished`: set to true when a report's teams or result cannot be read; never set back to false here.
// - `anzSpieler`: the players of the side being read; the analysis sets it to 0 before a game's persons and takes it
//   afterwards as the game's number of players. Every reader adds the players it reads; officials never count.
//
// Persons: the SIS-Handball and Handball4All readers return one person per call and the caller hands it on; the
// nuLiga reader takes a whole side's text and hands every person it collects to the person sink itself.
class ReportReader
{
public:
    // Where a person of a game goes: merged into the season figures and stored (the analysis's CheckSpieler).
    // `cells` are the texts the person was read from (empty for a nuLiga person).
    using PersonSink =
        std::function<void(const SpielerPtr& person, const QStringList& cells, const SpielPtr& game, qint64 gameIndex)>;

    using Rules = std::array<QString, 4>; // the report rule sets, indexed by ReportKind

    // `pages`: fetches and applies rule sets; its ErrorMsg is the run's error text. `db`: the worker's own
    // connection, for the season lookup of SIS-Handball names. `team`: the open team's snapshot (Saison,
    // idMeineMannschaft, idSportsystem). `rules`: the report rule sets of the team's portal, taken by the caller
    // (the analysis run from its snapshot), so a replacement of the rule sets during the run does not reach it.
    ReportReader(PageReader& pages, Database& db, MannschaftPtr team, Rules rules, PersonSink sink);
    // The same with the rule sets in force now (rulesInForce); on the main thread only.
    ReportReader(PageReader& pages, Database& db, MannschaftPtr team, PersonSink sink);

    // The report rule sets of `portal` in the rule-set store now. The store belongs to the main thread.
    static Rules rulesInForce(Portal portal);

    bool isFinished = false;
    qint64 anzSpieler = 0;

    // Fetches the report at `address` and reads `kind` from it. Teams and result set `isFinished` and the error
    // text when they cannot be read; the persons never do (a report without persons gives an empty list). An answer
    // with an error status (404, the converter's refusal) counts as no page.
    QStringList Parse(ReportKind kind, const QString& address);

    // The same in two steps, so one fetched report serves all four kinds: FetchReport gets the page (empty after a
    // failure, with the error text set), ParsePage reads `kind` from it; `address` names the report in failure
    // texts.
    QString FetchReport(const QString& address);
    // FetchReport's work with a page reader of its own, so several reports can be fetched at once on other threads:
    // the page (empty after a failure) and the failure's text. Touches no reader state and no database.
    struct Fetched
    {
        QString page;
        QString error;
    };
    static Fetched FetchReportWith(PageReader& pages, const QString& teamsRules, const QString& address);
    QStringList ParsePage(ReportKind kind, const QString& page, const QString& address);

    // One person from the cells of a SIS-Handball report row (`isStoredRecord` false) or of a stored person record
    // (true). Returns none after a database failure of the season lookup (the error text says why).
    SpielerPtr GetSpielerDataSIS(const QStringList& cells, bool isStoredRecord);
    SpielerPtr GetSpielerDataSIS(const SpielerDatensatz& record);

    // One person from a Handball4All report line cut at every blank (token 0 the "0" put in front of the line). A
    // number change after the name ("(24->13)") is taken out of the name and its new number is the jersey; a
    // placeholder name ("N.N. N.N.") gets the jersey, so each placeholder of a game is a person of its own.
    SpielerPtr GetSpielerDataH4A(const QStringList& tokens);

    // The persons of a nuLiga report side; only the first text is read. Each collected person goes to the sink
    // once, in the order first collected, and the players among them are added to `anzSpieler`.
    void GetSpielerDataNuliga(const QStringList& texts, const SpielPtr& game, qint64 gameIndex);

    // The rule set in force for `kind` (replaceable, e.g. by a test).
    QString rules(ReportKind kind) const;
    void setRules(ReportKind kind, const QString& rules);

private:
    static QString fetch(PageReader& pages, const QString& rules, const QString& address);
    QStringList cutAndRecord(ReportKind kind, const QString& raw, const QString& address, bool engineWroteError);

    PageReader& m_pages;
    Database& m_db;
    MannschaftPtr m_team;
    PersonSink m_sink;
    std::array<QString, 4> m_rules;
};
