#pragma once

#include "core/MannschaftObj.h"
#include "core/Portal.h"
#include "core/SpielerObj.h"
#include "import/H4aReportPdf.h"
#include "import/ReportCutter.h"
#include "import/SpielerDatensatz.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>

class Database;
struct ReportPage;

// One person read from a report row or from a stored person record.
struct ReadPerson
{
    SpielerPtr person; // none when the row could not be read; `error` says why
    QStringList cells; // the texts the person was read from (a stored record's cells; empty for nuLiga)
    QString error;     // a database failure of the season lookup; empty when the row was read
};

// The persons read from one side of a report (or from the stored records of a game), in reading order.
struct ReadPersons
{
    QList<ReadPerson> persons;
    qint64 players = 0; // the players among them, also one whose row failed; officials never count

    // Appends `more`'s persons and players.
    void add(ReadPersons&& more);
};

// Reads the match reports of one analysis run: the result, the two teams and the persons of a game, for the three
// portals. It keeps no state of the run: every reading returns what it read together with its failure's text, and
// the caller decides what the failure means for the run. It opens no window, shows nothing and writes nothing.
//
// The report it reads comes from ReportSource: a page, which the portal's report rule sets read, or a report the
// program read by itself (the Handball4All report PDF), whose values it takes as they are.
class ReportReader
{
public:
    using Rules = std::array<QString, 4>; // the report rule sets, indexed by ReportKind

    // `db`: the worker's own connection, for the season lookup of SIS-Handball names. `team`: the open team's
    // snapshot (Saison, idMeineMannschaft, idSportsystem). `rules`: the report rule sets of the team's portal, taken
    // by the caller (the analysis run from its snapshot), so a replacement of the rule sets during the run does not
    // reach it.
    ReportReader(Database& db, MannschaftPtr team, Rules rules);
    // The same with the rule sets in force now (rulesInForce); on the main thread only.
    ReportReader(Database& db, MannschaftPtr team);

    // The report rule sets of `portal` in the rule-set store now. The store belongs to the main thread.
    static Rules rulesInForce(Portal portal);

    // Reads `kind` from a report page (ReportCutter::cut over the rule set's result); `address` names the report in
    // failure texts. The failure carries the text the run shows: teams and result that cannot be read, or persons whose
    // rule set failed on the page (a report without persons gives an empty list and no failure). Nothing for
    // `Portal::None`.
    Result<QStringList> ParsePage(ReportKind kind, const QString& page, const QString& address) const;

    // The persons of one side (SpielerHeim or SpielerGast) of a report page: ParsePage's elements, each read by the
    // person reader of the team's portal, with ParsePage's failure.
    Result<ReadPersons> ReadSide(ReportKind side, const QString& page, const QString& address) const;

    // The game's values of a fetched report, as the game takes them: for SpielTeams the home and the guest team, for
    // SpielErgebnis the result, the date and the half-time result (three elements, without the page's labels).
    // A page is read by ParsePage, with its failures' texts, as Failure::Unreadable; a report the program read by
    // itself gives its values as they are; a report that did not come gives its fetch's failure, so the user reads
    // why there was none rather than a parse failure. Nothing for the persons' kinds: ReadSide reads them.
    Result<QStringList> Read(ReportKind kind, const Result<ReportPage>& report, const QString& address) const;
    // The persons of one side of a fetched report: a page's by ReadSide above, a report's by GetSpielerDataH4A; the
    // fetch's failure for a report that did not come.
    Result<ReadPersons> ReadSide(ReportKind side, const Result<ReportPage>& report, const QString& address) const;

    // The persons of a game's stored person records, as a report row would give them.
    ReadPersons GetSpielerDataSIS(const QList<SpielerDatensatz>& records) const;

    // One person from the cells of a SIS-Handball report row (`isStoredRecord` false) or of a stored person record
    // (true). Its person is none after a database failure of the season lookup (its error says why).
    ReadPersons GetSpielerDataSIS(const QStringList& cells, bool isStoredRecord) const;

    // One person from a Handball4All report line cut at every blank (token 0 the "0" put in front of the line). A
    // number change after the name ("(24->13)") is taken out of the name and its new number is the jersey; a
    // placeholder name ("N.N. N.N.") gets the jersey, so each placeholder of a game is a person of its own.
    static ReadPersons GetSpielerDataH4A(const QStringList& tokens);

    // The persons of one side of a Handball4All report the program read by itself, in the report's order. A name
    // goes into the record as the report prints it, whatever it holds, only cleaned (PersonNames::cleaned); a number
    // change at its end ("(24->13)") is taken out, and its new number is the jersey. A placeholder name gets the
    // jersey, and a row with no name (an empty seat on the bench) is no person.
    static ReadPersons GetSpielerDataH4A(const H4aReport::Side& side);

    // The persons of a nuLiga report side; only the first text is read. Each person (one PersonKey: two spellings
    // that differ only in letter case or blanks are one person) comes once, in the order first collected, as last
    // written.
    static ReadPersons GetSpielerDataNuliga(const QStringList& texts);

    // The rule set in force for `kind` (replaceable, e.g. by a test).
    QString rules(ReportKind kind) const;
    void setRules(ReportKind kind, const QString& rules);

private:
    Portal portal() const;
    // One element of a side cut by ReportCutter, read by the portal's person reader.
    ReadPersons readElement(const QString& element) const;

    Database& m_db;
    MannschaftPtr m_team;
    Rules m_rules;
};
