#pragma once

#include "analysis/AnalysisResults.h"
#include "analysis/AnalysisSnapshot.h"
#include "analysis/AnalysisWorker.h"
#include "core/Http.h"

#include <QObject>

#include <memory>

class QThread;

// One analysis run of the team window on its worker thread (thAnalyse). The window starts it with a snapshot of
// the team, reads the progress counters once a second and takes the results when `finished` arrives, that is after
// the thread has ended. One run at a time; destroying the run cancels it and waits for the thread.
class AnalysisRun : public QObject
{
    Q_OBJECT

public:
    explicit AnalysisRun(QObject* parent = nullptr);
    ~AnalysisRun() override;

    // Starts the worker. False, and nothing started, while a run is going on.
    bool StartAnalyse(AnalysisSnapshot snapshot);

    // Ends the run: the pending request is aborted, the game in progress is dropped unless its storing has begun
    // (then it is stored whole), and the call returns when the thread has ended. The results are then marked
    // cancelled; `finished` is not sent.
    void cancel();

    // A run was started and its thread has not ended yet.
    bool isRunning() const;
    // The run has ended and its results are here.
    bool isDone() const { return m_done; }

    qint64 SpielNr() const { return m_progress.SpielNr.load(); }
    qint64 SpielGesamt() const { return m_progress.SpielGesamt.load(); }
    bool isFinished() const { return m_progress.isFinished.load(); }

    // The results of the run; complete once `finished` has arrived.
    const AnalysisResults& results() const { return m_results; }
    AnalysisResults takeResults() { return std::move(m_results); }

signals:
    // The worker thread has ended and the results are ready (queued to the run's thread).
    void finished();

private:
    void collect();
    void collectResults(bool notify);

    QThread* m_thread = nullptr;
    AnalysisWorker::Progress m_progress;
    Http::CancelFlag m_cancel;
    AnalysisResults m_pending; // written by the worker; read only after its thread has ended
    AnalysisResults m_results;
    bool m_done = false;
};
