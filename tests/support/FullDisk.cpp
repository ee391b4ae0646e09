/*
 * Lowers only the soft limit rlim_cur. When getrlimit fails, the limit and the signal handler stay
 * as they were and isActive stays false.
 */
#include "support/FullDisk.h"

FullDisk::FullDisk(qint64 room)
{
    if (getrlimit(RLIMIT_FSIZE, &m_previous) != 0)
        return;
    m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limited = m_previous;
    limited.rlim_cur = rlim_t(room);
    m_active = setrlimit(RLIMIT_FSIZE, &limited) == 0;
}

FullDisk::~FullDisk()
{
    if (m_active)
        setrlimit(RLIMIT_FSIZE, &m_previous);
    std::signal(SIGXFSZ, m_previousHandler);
}
