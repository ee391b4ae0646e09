#pragma once

#include "analysis/AnalysisResults.h"
#include "analysis/AnalysisSnapshot.h"
#include "analysis/GameStore.h"
#include "core/Http.h"
#include "core/SpielObj.h"
#include "core/SpielerObj.h"
#include "import/PageReader.h"
#include "import/ReportReader.h"
#include "import/SpielerDatensatz.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>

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

    // Merges one person's line of one game into the season figures, after completing it from its stored record
    // (`isStoredRecord`: `cells` are the thirteen cells of a SpielerDatensatz) and storing it.
    void CheckSpieler(const SpielerPtr& person, const QStringList& cells, const SpielPtr& game, qint64 gameIndex,
                      bool isStoredRecord);

    // The run's error text: the last failure's, empty after a clean run.
    QString ErrorMsg() const { return m_error; }
    bool isFinished() const { return m_progress.isFinished.load(); }
    const AnalysisResults& results() const { return m_results; }
    AnalysisResults takeResults();

private:
    void analyseGame(qsizetype index, const QString& key);
    QString reportAddress(const QString& key) const;
    // Whether analyseGame will ask for the game's report.
    bool needsReport(const QString& key) const;
    // Starts the fetches of the reports of the games from `from` on, until as many are under way or waiting as the
    // run allows.
    void lookAhead(qsizetype from);
    // The report of the game with index `index`; a failure's text becomes the run's error text.
    QString fetchReport(qsizetype index, const QString& address);
    // After a report's teams or result were read: when they could not be, the game is noted as unread with the
    // reason, the run's error text goes back to `earlier`, and true is returned (the game is dropped, the run goes
    // on). A cancel is no unread report.
    bool reportUnread(const QString& key, const QString& page, const QString& earlier);
    void fail(const QString& text);
    // fail(error) for a step's error text; false when the step succeeded (empty text).
    bool failed(const QString& error);
    // Moves a failure text the page or report reader wrote into the run's error text.
    void takeReaderError();
    // Takes over the report reader's finish flag; true when the run must stop (finished or cancelled).
    bool stop();
    bool cancelled() const;

    AnalysisSnapshot m_snapshot;
    MannschaftPtr m_team; // the snapshot's team, shared with the report reader
    Database& m_db;
    Progress& m_progress;
    Http::CancelFlag m_cancel;
    PageReader m_pages; // its ErrorMsg is emptied after every step; the run's text is m_error
    GameStore m_store;
    std::unique_ptr<ReportReader> m_reader;
    AnalysisResults m_results;
    std::unique_ptr<ReportPrefetch> m_prefetch; // during a run that fetches several reports at a time
    QStringList m_keys;                         // the run's game keys
    qsizetype m_lookedAt = 0;                   // the first game not yet looked at for a fetch ahead
    QString m_error;                            // the run's error text: the last failure's
    QString m_firstUnreadError;                 // the error text of the first report that could not be read
};
