#pragma once

#include "analysis/AnalysisResults.h"
#include "analysis/AnalysisSnapshot.h"
#include "analysis/GameListRow.h"
#include "analysis/GameOrder.h"
#include "analysis/GameOutcome.h"
#include "analysis/GameStore.h"
#include "core/Http.h"
#include "core/SpielObj.h"
#include "core/SpielerObj.h"
#include "import/PageReader.h"
#include "import/ReportReader.h"
#include "import/ReportSource.h"
#include "import/SpielerDatensatz.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>
#include <optional>

class Database;
class ReportPrefetch;

// The game loop of one analysis run; its database steps are the GameStore's, the season figures SeasonMerge's. It runs
// on the worker thread with the worker's own connection and a snapshot of the team; it writes only its own state and
// the database, never a widget. Tests drive it directly on their own thread.
class AnalysisWorker
{
public:
    // What the main thread may read while the run goes on.
    struct Progress
    {
        std::atomic<qint64> SpielNr{0};     // the game in progress, from 1
        std::atomic<qint64> SpielGesamt{0}; // the number of games of the run
        std::atomic_bool isFinished{false}; // the run is over, ended normally or by an error
    };

    AnalysisWorker(AnalysisSnapshot snapshot, Database& db, Progress& progress, Http::CancelFlag cancel = {});
    ~AnalysisWorker();
    AnalysisWorker(const AnalysisWorker&) = delete;
    AnalysisWorker& operator=(const AnalysisWorker&) = delete;

    // The worker thread's body.
    void thAnalyse_Run();
    void Spielanalyse();

    // Stores one person's line of one game and merges it into the season figures; the line that first meets him in
    // the run becomes his season record, with what the file holds of him (StoredPerson).
    void CheckSpieler(const SpielerPtr& person, const SpielPtr& game, qint64 gameIndex);

    bool isFinished() const { return m_progress.isFinished.load(); }
    const AnalysisResults& results() const { return m_results; }
    AnalysisResults takeResults();

private:
    // What reading a game gives before anything of it is stored.
    struct GameRead
    {
        SpielPtr game;
        qint64 gameIndex = 0;         // the index the game gets in arrSpiele
        bool linked = false;          // the game was stored and linked to the team by an earlier run
        GameOutcome::Outcome outcome; // won, drawn or lost, and by how much
        ReadPersons persons;          // the own side's persons: from the report, or the stored records when linked
        // Reading the persons from the report failed: the game is then stored without its link, so the next run
        // reads its persons again instead of taking the game as complete.
        bool personsUnread = false;
    };

    // Reads and stores the game of key `key`, the game `index` of the run.
    void analyseGame(qsizetype index, const QString& key);
    // The game from the database and, where it is new or not yet linked, from its report; nothing is written. None
    // when the game is skipped (no proper score, a report that could not be read) or the run must stop.
    std::optional<GameRead> readGame(qsizetype index, const QString& key);
    // Reads `kind` from the game's report (fetched when first needed); none when the report could not be read
    // (noted as unread, with the reading's failure) or the run must stop.
    std::optional<QStringList> readReport(ReportKind kind, const QString& key);
    // Stores a game read by readGame whole, in one transaction, and counts it in the results; a failure takes back
    // all of it.
    void storeGame(const GameRead& read);
    // When the game of `key` was played, for the run's order.
    GameOrder::Played playedOf(const QString& key) const;
    ReportRequest reportRequest(const QString& key) const;
    // Whether readGame will ask for the game's report.
    bool needsReport(const QString& key) const;
    // Starts the fetches of the reports of the games from `from` on, until as many are under way or waiting as the
    // run allows.
    void lookAhead(qsizetype from);
    // The report of the game with index `index`, or why none came.
    Result<ReportPage> fetchReport(qsizetype index, const ReportRequest& request);
    // Notes the game of `key`, whose report's teams or result could not be read, as unread with the reading's
    // `failure` in the user's words (no page, no answer in time, a certificate that does not hold, too large, a
    // report that cannot be read, no conversion service set); the game is dropped and the run goes on.
    void reportUnread(const QString& key, Failure failure);
    // Notes the game of `key` as not counted, named as the team page's list shows it, with the reason after it.
    void noteUnread(const QString& key, const QString& reason);
    void fail(const QString& text);
    // fail(error) for a step's error text; false when the step succeeded (empty text).
    bool failed(const QString& error);
    // A step's error text that does not end the run becomes the run's error text; an empty one changes nothing.
    void note(const QString& error);
    // True when the run must stop (finished or cancelled).
    bool stop();
    bool cancelled() const;

    // The report of the game being read: fetched once, when first needed, and every kind is read from that one report.
    struct CurrentReport
    {
        qsizetype index = 0;
        ReportRequest request;
        Result<ReportPage> fetched;
        bool done = false; // fetched is the answer
    };
    const Result<ReportPage>& currentReport();

    AnalysisSnapshot m_snapshot;
    MannschaftPtr m_team; // the snapshot's team, shared with the report reader
    Database& m_db;
    Progress& m_progress;
    Http::CancelFlag m_cancel;
    PageReader m_pages;
    GameStore m_store;
    ReportReader m_reader;
    CurrentReport m_report;
    AnalysisResults m_results;
    std::unique_ptr<ReportPrefetch> m_prefetch; // during a run that fetches several reports at a time
    QStringList m_keys;                         // the run's game keys
    qsizetype m_lookedAt = 0;                   // the first game not yet looked at for a fetch ahead
    // The run's error text, the last failure's, while the run goes on; takeResults hands it over as the results'
    // ErrorMsg, the one place a caller reads it.
    QString m_error;
    // Set once a report request has timed out: every report of a run comes from the one report host of its portal,
    // and a host that has gone silent would make each further report wait its whole time-out. The run then asks it
    // for nothing more; the games still to be read stay unread and are read on the next opening. Shared with the
    // fetch threads.
    std::shared_ptr<std::atomic_bool> m_reportHostSilent;
    QString m_teamPage;                   // the team page the game keys came from; empty offline
    QList<GameListRow::Entry> m_gameRows; // the game list on it, read once a run for every report held against it
};
