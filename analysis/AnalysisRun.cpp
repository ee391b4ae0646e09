/*
 * Runs one analysis on a QThread made per run: the thread opens its own database connection,
 * drives an AnalysisWorker and leaves its results in m_pending. When the thread ends, the queued
 * finished signal calls collect, which joins and deletes the thread and moves m_pending into
 * m_results. cancel sets the flag, waits, and collects without emitting finished.
 */
#include "analysis/AnalysisRun.h"

#include "core/DataFile.h"
#include "core/Database.h"

#include <QThread>

AnalysisRun::AnalysisRun(QObject* parent) : QObject(parent) {}

AnalysisRun::~AnalysisRun()
{
    cancel();
}

bool AnalysisRun::isRunning() const
{
    return m_thread != nullptr;
}

bool AnalysisRun::StartAnalyse(AnalysisSnapshot snapshot)
{
    if (m_thread)
        return false;
    m_done = false;
    m_results = AnalysisResults();
    m_pending = AnalysisResults();
    m_progress.isFinished = false;
    m_cancel = std::make_shared<std::atomic_bool>(false);

    // The lambda holds its own share of the flag, so replacing m_cancel for a later run does not
    // touch it.
    Http::CancelFlag cancel = m_cancel;
    m_thread = QThread::create([this, snapshot = std::move(snapshot), cancel]() mutable {
        // The worker's own connection: no statement or connection crosses threads.
        Result<std::unique_ptr<Database>> db = DataFile::connect(
            snapshot.dataFile, snapshot.readOnly ? Database::OpenMode::ReadOnly : Database::OpenMode::ExistingOnly);
        if (!db.ok()) {
            m_pending.ErrorMsg = db.error;
            // Without this, isFinished would stay false although no worker ran.
            m_progress.isFinished = true;
            return;
        }
        AnalysisWorker worker(std::move(snapshot), *db.value, m_progress, cancel);
        worker.thAnalyse_Run();
        m_pending = worker.takeResults();
    });
    connect(m_thread, &QThread::finished, this, &AnalysisRun::collect, Qt::QueuedConnection);
    m_thread->start();
    return true;
}

void AnalysisRun::collect()
{
    collectResults(true);
}

void AnalysisRun::collectResults(bool notify)
{
    if (!m_thread)
        return;
    // The queued finished can arrive before the thread has fully returned, so it is joined before
    // the delete.
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
    m_results = std::move(m_pending);
    m_pending = AnalysisResults();
    m_done = true;
    if (notify && !m_results.cancelled)
        emit finished();
}

void AnalysisRun::cancel()
{
    if (!m_thread)
        return;
    if (m_cancel)
        *m_cancel = true;
    m_thread->wait();
    // The queued notice of the ended thread may still be on its way; collect() ignores it once the thread is gone.
    m_thread->disconnect(this);
    collectResults(false);
    // Set here too, because a failed connection leaves m_pending without the mark.
    m_results.cancelled = true;
}
