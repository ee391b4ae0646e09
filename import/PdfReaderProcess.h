#pragma once

#include "core/Http.h"
#include "import/H4aReportPdf.h"

#include <QByteArray>
#include <QString>

#include <chrono>
#include <optional>
#include <sys/types.h>

// Reads Handball4All report PDFs in a program of its own, kaderblick-pdfreader (installed beside kaderblick), so no
// PDF can take the program down with it: poppler inflates what a small file announces without bound and may work
// on a page for minutes. The reader runs under limits of memory and processor time it sets itself
// (PdfReaderLimits), ends with the program, and is killed when the reading outlasts H4aReportPdf::maxMilliseconds
// or the run is cancelled. Whatever goes wrong there (a limit, a crash, an answer that is no report) is the report
// that cannot be read, and only that report.
//
// One object keeps one reader program for the reads it is asked for, one at a time, so a season does not pay for a
// program start per report; a reader that was killed is started again for the next read. Not thread-safe: each
// fetch thread has its own (readOnThisThread). The system ends a reader with the thread that started it, so an
// object is used on the thread of its first read, or on threads that outlive that one.
class PdfReaderProcess
{
public:
    PdfReaderProcess() = default;
    // Ends the reader program.
    ~PdfReaderProcess();
    PdfReaderProcess(const PdfReaderProcess&) = delete;
    PdfReaderProcess& operator=(const PdfReaderProcess&) = delete;

    // The report in `pdf`, as H4aReportPdf::read gives it, read in the reader program. A cancel (the flag set by
    // another thread) ends the reading at once, as unreadable. A reader program that cannot be started (missing, not
    // executable, refused by the system, dead before it runs) is no report's fault: the reading then fails with
    // Failure::NoReader and programMissing's text, and so does every later reading until another program is named.
    Result<H4aReport> read(const QByteArray& pdf, const Http::CancelFlag& cancel = {});
    // The process id of the reader program while one is running, else 0.
    pid_t pid() const { return m_pid; }

    // The same with the reader program of the calling thread, kept for as long as the thread lives.
    static Result<H4aReport> readOnThisThread(const QByteArray& pdf, const Http::CancelFlag& cancel = {});

    // The reader program: beside the running program, where the installation puts it, and nowhere else; the one a
    // test or benchmark names instead (setProgramOverride). Empty without an application object.
    static QString program();
    // Whether the reader program can be started, as far as is known before a start: a file that may be executed,
    // whose start the system has not refused, and that has not died by itself before it said it runs
    // (H4aReportStream::kReady). Asked before a report is fetched, so none is fetched for nothing.
    static bool programReady();
    // What the user is told when it cannot be started: a packaging mistake or a partial copy, no report's fault.
    static QString programMissing();

    // Tests and benchmarks, which run away from the program's folder: the reader of their build, or another program
    // in its place (empty: beside the program again); and another time limit (0 restores it).
    static void setProgramOverride(const QString& path);
    static void setDeadlineOverride(int ms);

private:
    // Starts the reader program: Failure::NoReader when the program is to blame (noted for every later start),
    // Failure::Unreadable for a shortage that may pass.
    Result<void> start();
    // Ends the reader program: how it ended (waitpid's status), -1 without one. A reader still running is killed.
    int stop();
    // Sends the request and waits for the whole answer; none after a failure, the deadline or a cancel.
    std::optional<QByteArray> exchange(const QByteArray& request, const Http::CancelFlag& cancel);

    pid_t m_pid = 0;
    int m_socket = -1;
    bool m_ready = false; // the running reader has said that it runs
    std::chrono::steady_clock::time_point m_lastUse;
};
