#include "analysis/ReportPrefetch.h"

#include "import/PageReader.h"
#include "import/ReportCutter.h"

#include <QThreadPool>

#include <chrono>

ReportPrefetch::ReportPrefetch(int inFlight, Fetch fetch, Http::CancelFlag cancel)
    : m_inFlight(std::max(1, inFlight)), m_fetch(std::move(fetch)), m_cancel(std::move(cancel)),
      m_abort(std::make_shared<std::atomic_bool>(false)), m_pool(std::make_unique<QThreadPool>())
{
    // One thread per request under way: the pool's size is the limit of requests to the portal at one time.
    m_pool->setMaxThreadCount(m_inFlight);
}

ReportPrefetch::~ReportPrefetch()
{
    abort();
    m_pool->waitForDone();
    // The pool's own wait is not seen by the thread sanitizer; the last fetch's lock is.
    std::lock_guard lock(m_mutex);
}

void ReportPrefetch::abort()
{
    *m_abort = true;
}

qsizetype ReportPrefetch::pending() const
{
    std::lock_guard lock(m_mutex);
    return qsizetype(m_slots.size());
}

bool ReportPrefetch::has(qsizetype game) const
{
    std::lock_guard lock(m_mutex);
    return m_slots.count(game) > 0;
}

void ReportPrefetch::start(qsizetype game, const ReportRequest& request)
{
    auto slot = std::make_shared<Slot>();
    {
        std::lock_guard lock(m_mutex);
        m_slots[game] = slot;
        m_queue.push_back({slot, request});
    }
    // Each task takes the oldest fetch waiting, under the lock: what a fetch needs passes to its thread through the
    // lock, which the thread sanitizer sees, and not through the pool's own, which it does not.
    m_pool->start([this] { runOne(); });
}

void ReportPrefetch::runOne()
{
    Queued job;
    {
        std::lock_guard lock(m_mutex);
        if (m_queue.empty())
            return;
        job = std::move(m_queue.front());
        m_queue.pop_front();
    }
    // A fetch that starts after an abort sends nothing.
    Result<ReportPage> result = Failed{PageReader::errorNoPage()};
    // No exception may leave a fetch thread (the pool would end the program): a fetch that throws, out of memory
    // most likely, gives the report that cannot be read, and the run goes on with the next game.
    try {
        if (!m_abort->load())
            result = m_fetch(job.request, m_abort);
    } catch (...) {
        result = Failed{ReportCutter::teamsFailure(job.request.address), Failure::Unreadable};
    }
    // Told under the lock, so the destructor, which takes the lock after the pool is done, comes after this.
    std::lock_guard lock(m_mutex);
    job.slot->result = std::move(result);
    job.slot->done = true;
    job = Queued();
    m_changed.notify_all();
}

Result<ReportPage> ReportPrefetch::take(qsizetype game)
{
    std::unique_lock lock(m_mutex);
    const auto it = m_slots.find(game);
    if (it == m_slots.end())
        return Failed{PageReader::errorNoPage()};
    const std::shared_ptr<Slot> slot = it->second;
    m_slots.erase(it);
    // The run's cancel flag is another thread's: it is looked at while waiting, and passed on to the fetches.
    while (!slot->done) {
        if (m_cancel && m_cancel->load())
            *m_abort = true;
        m_changed.wait_for(lock, std::chrono::milliseconds(20));
    }
    return std::move(slot->result);
}

void ReportPrefetch::dropUpTo(qsizetype game)
{
    std::lock_guard lock(m_mutex);
    m_slots.erase(m_slots.begin(), m_slots.upper_bound(game));
}
