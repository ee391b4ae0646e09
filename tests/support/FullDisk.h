#pragma once

#include <QtGlobal>

#include <csignal>
#include <sys/resource.h>

// A disk that takes only `room` more bytes per file, for its lifetime: the process's file size limit is lowered, so
// a write past it fails with EFBIG as a write onto a full disk fails with ENOSPC, without root or a mounted file
// system. SIGXFSZ is ignored meanwhile, so the failed write returns an error instead of ending the test. Files
// already larger are not touched; only this process and the children it starts meanwhile are limited.
class FullDisk
{
public:
    explicit FullDisk(qint64 room = 0);
    ~FullDisk();
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    bool isActive() const { return m_active; }

private:
    struct rlimit m_previous = {};
    void (*m_previousHandler)(int) = SIG_DFL;
    bool m_active = false;
};
