#pragma once

#include "core/Http.h"
#include "import/ReportSource.h"

#include <QString>

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

class QThreadPool;

// Fetches the reports of the games ahead while the run reads and stores the current one. At most `inFlight`
// requests are under way at any time (one fetch thread each), all to the same portal. Each fetch goes through the
// ReportSource with a page reader of its own; what comes back is taken in game order by the run.
//
// The fetches share one abort flag: it is set by abort(), by the destructor, and while the run waits in take() when
// the run's own cancel flag is set, so every request under way ends at once.
class ReportPrefetch
{
public:
    // The work of one fetch, run on a fetch thread; `abort` is the flag the request must watch.
    using Fetch = std::function<Result<ReportPage>(const ReportRequest& request, const Http::CancelFlag& abort)>;

    ReportPrefetch(int inFlight, Fetch fetch, Http::CancelFlag cancel);
    // Aborts what is under way and waits for the fetch threads.
    ~ReportPrefetch();
    ReportPrefetch(const ReportPrefetch&) = delete;
    ReportPrefetch& operator=(const ReportPrefetch&) = delete;

    int inFlight() const { return m_inFlight; }
    // Fetches started and not yet taken or dropped.
    qsizetype pending() const;
    bool has(qsizetype game) const;

    // Starts the fetch of the report of game `game` (an index of the run) that `request` names.
    void start(qsizetype game, const ReportRequest& request);
    // The report of game `game`, waiting for it when it is still under way. A cancel of the run aborts the fetches
    // under way, so the wait ends soon after it; a fetch that was aborted before it started, or a game that was not
    // started, gives no page.
    Result<ReportPage> take(qsizetype game);
    // Forgets the fetches of every game up to `game` that were not taken; a fetch still under way runs to its end
    // unseen.
    void dropUpTo(qsizetype game);
    void abort();

private:
    struct Slot
    {
        bool done = false;
        Result<ReportPage> result;
    };
    struct Queued
    {
        std::shared_ptr<Slot> slot;
        ReportRequest request;
    };
    // Runs the oldest fetch waiting in the queue, on a fetch thread.
    void runOne();

    int m_inFlight;
    Fetch m_fetch;
    Http::CancelFlag m_cancel; // the run's
    Http::CancelFlag m_abort;  // the fetches'
    std::unique_ptr<QThreadPool> m_pool;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::map<qsizetype, std::shared_ptr<Slot>> m_slots;
    std::deque<Queued> m_queue; // started, not yet taken up by a fetch thread
};
