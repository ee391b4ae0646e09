#include "import/PdfReaderProcess.h"

#include "import/H4aReportStream.h"
#include "import/PdfReaderLimits.h"
#include "import/Sanitized.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// The reader program ends by itself after a while without a request; a reader idle for half of that is replaced
// instead of being handed a request it may not live to answer.
constexpr auto kMaxIdle = std::chrono::milliseconds(PdfReaderLimits::idleMs / 2);
// How often a wait looks at the cancel flag.
constexpr int kPollMs = 20;

std::mutex& overrideMutex()
{
    static std::mutex mutex;
    return mutex;
}

QString& programOverride()
{
    static QString path;
    return path;
}

std::atomic_int& deadlineOverride()
{
    static std::atomic_int ms{0};
    return ms;
}

// Set once the system refused to start the reader program (a file that is no program, a folder mounted without
// execution) or the program died before it ran (a copy cut short), until another program is named: every later
// start then fails at once, each with its own failure. The reading that found it out returns it itself.
std::atomic_bool& startRefused()
{
    static std::atomic_bool refused{false};
    return refused;
}

QString besideProgram()
{
    if (!QCoreApplication::instance())
        return {};
    return QCoreApplication::applicationDirPath() + QStringLiteral("/kaderblick-pdfreader");
}

} // namespace

PdfReaderProcess::~PdfReaderProcess()
{
    stop();
}

QString PdfReaderProcess::program()
{
    {
        std::lock_guard lock(overrideMutex());
        if (!programOverride().isEmpty())
            return programOverride();
    }
    // Looked up once: the application's path is cached by Qt on first use, which is no race only once.
    static const QString beside = besideProgram();
    return beside;
}

bool PdfReaderProcess::programReady()
{
    const QFileInfo file(program());
    return !startRefused() && !file.filePath().isEmpty() && file.isFile() && file.isExecutable();
}

QString PdfReaderProcess::programMissing()
{
    const QString path = program();
    const QString folder =
        path.isEmpty() ? QStringLiteral("dem Ordner von kaderblick") : QFileInfo(path).absolutePath();
    return QStringLiteral("Die Installation von Kaderblick ist unvollständig: Das Programm kaderblick-pdfreader, das "
                          "die Spielberichte von Handball4All liest, fehlt in ") +
           folder +
           QStringLiteral(" oder lässt sich nicht starten. Bitte installiere Kaderblick erneut. Die Spiele ohne "
                          "Spielbericht werden beim nächsten Öffnen gelesen.");
}

void PdfReaderProcess::setProgramOverride(const QString& path)
{
    std::lock_guard lock(overrideMutex());
    programOverride() = path;
    startRefused() = false;
}

void PdfReaderProcess::setDeadlineOverride(int ms)
{
    deadlineOverride() = ms;
}

namespace {

Failed noReader()
{
    return {PdfReaderProcess::programMissing(), Failure::NoReader};
}

Failed unreadable()
{
    return {H4aReportPdf::unreadable(), Failure::Unreadable};
}

} // namespace

Result<void> PdfReaderProcess::start()
{
    if (!programReady())
        return noReader();
    const QByteArray path = QFile::encodeName(program());
    // One socket for both ways: a socket, unlike a pipe, lets this side write to a reader that died without a
    // SIGPIPE ending the whole program (MSG_NOSIGNAL).
    int fds[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0)
        return unreadable();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
#ifndef KB_SANITIZED
    // What a dying reader prints (an abort's message) is no message of the program's; a sanitizer's report is kept.
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
#endif
    // The reader ends with this program, which it knows by its process id.
    QByteArray parent = QByteArray::number(qint64(::getpid()));
    char* argv[] = {const_cast<char*>(path.constData()), parent.data(), nullptr};
    pid_t pid = 0;
    // posix_spawn, unlike a fork of this many-threaded program, runs nothing of it in the child before the exec.
    const int failed = ::posix_spawn(&pid, path.constData(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    if (failed != 0) {
        ::close(fds[0]);
        // The program is to blame, not a shortage of processes or memory that may pass.
        if (failed == ENOENT || failed == EACCES || failed == ENOEXEC || failed == EPERM || failed == ENOTDIR ||
            failed == ELOOP || failed == ENAMETOOLONG) {
            startRefused() = true;
            return noReader();
        }
        return unreadable();
    }
    ::fcntl(fds[0], F_SETFL, ::fcntl(fds[0], F_GETFL) | O_NONBLOCK);
    m_pid = pid;
    m_socket = fds[0];
    m_ready = false;
    m_lastUse = Clock::now();
    return {};
}

int PdfReaderProcess::stop()
{
    if (m_socket >= 0)
        ::close(m_socket);
    m_socket = -1;
    m_ready = false;
    int status = -1;
    if (m_pid > 0) {
        ::kill(m_pid, SIGKILL);
        while (::waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
        }
    }
    m_pid = 0;
    return status;
}

std::optional<QByteArray> PdfReaderProcess::exchange(const QByteArray& request, const Http::CancelFlag& cancel)
{
    const int limitMs = deadlineOverride() > 0 ? deadlineOverride().load() : H4aReportPdf::maxMilliseconds;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(limitMs);
    qsizetype sent = 0;
    QByteArray received;
    qint64 expected = -1; // the answer's length once its first bytes are in
    bool sendFailed = false;
    char buffer[64 * 1024];
    for (;;) {
        if ((cancel && cancel->load()) || Clock::now() >= deadline)
            return std::nullopt;
        const bool sending = sent < request.size() && !sendFailed;
        pollfd p{m_socket, short(POLLIN | (sending ? POLLOUT : 0)), 0};
        const int ready = ::poll(&p, 1, kPollMs);
        if (ready < 0 && errno != EINTR)
            return std::nullopt;
        if (ready <= 0)
            continue;
        if ((p.revents & POLLOUT) && sending) {
            const ssize_t n = ::send(m_socket, request.constData() + sent, size_t(request.size() - sent), MSG_NOSIGNAL);
            // A reader that is gone may have said before that it ran: what it wrote is read to its end.
            if (n < 0 && errno != EAGAIN && errno != EINTR)
                sendFailed = true;
            sent += n > 0 ? n : 0;
        }
        if (p.revents & (POLLIN | POLLHUP | POLLERR)) {
            const ssize_t n = ::recv(m_socket, buffer, sizeof buffer, 0);
            if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR))
                return std::nullopt; // the reader ended or died before its answer was whole
            if (n > 0)
                received.append(buffer, n);
            if (!m_ready && !received.isEmpty()) {
                if (received.front() != H4aReportStream::kReady)
                    return std::nullopt; // no reader of ours
                received.remove(0, 1);
                m_ready = true;
            }
            if (expected < 0 && received.size() >= H4aReportStream::kLengthBytes) {
                expected = H4aReportStream::lengthOf(received.constData());
                if (expected > H4aReportStream::kMaxAnswerBytes)
                    return std::nullopt;
            }
            if (expected >= 0 && received.size() > H4aReportStream::kLengthBytes + expected)
                return std::nullopt; // more than it announced: no answer of ours
            if (expected >= 0 && received.size() == H4aReportStream::kLengthBytes + expected) {
                if (sent != request.size())
                    return std::nullopt;
                return received.mid(H4aReportStream::kLengthBytes);
            }
        }
    }
}

Result<H4aReport> PdfReaderProcess::read(const QByteArray& pdf, const Http::CancelFlag& cancel)
{
    // What the reader would refuse anyway is not sent.
    if (pdf.size() > H4aReportPdf::maxBytes || !pdf.startsWith("%PDF"))
        return unreadable();
    if (m_pid > 0) {
        // A reader that ended by itself (collected here) or idled too long is replaced.
        const pid_t gone = ::waitpid(m_pid, nullptr, WNOHANG);
        if (gone != 0)
            m_pid = 0;
        if (gone != 0 || Clock::now() - m_lastUse > kMaxIdle)
            stop();
    }
    if (m_pid <= 0) {
        if (const Result<void> started = start(); !started.ok())
            return Failed::of(started);
    }
    const std::optional<QByteArray> answer = exchange(H4aReportStream::frameLength(quint32(pdf.size())) + pdf, cancel);
    m_lastUse = Clock::now();
    std::optional<Result<H4aReport>> read = answer ? H4aReportStream::readAnswer(*answer) : std::nullopt;
    if (!read) {
        // Killed at the deadline or on a cancel, dead by a limit or a crash, or talking nonsense: this report is
        // unreadable, and the next one gets a fresh reader.
        const bool ran = m_ready;
        const int status = stop();
        // Dead by itself before it said it runs: the system started the file but could not load it, and no report
        // would fare better. Killed (the system's killer in a shortage of memory, or this side at the deadline or on
        // a cancel), it may run the next time.
        const bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
        if (!ran && status != -1 && !killed) {
            startRefused() = true;
            return noReader();
        }
        return unreadable();
    }
    if (!read->ok())
        read->error = H4aReportPdf::unreadable();
    return std::move(*read);
}

Result<H4aReport> PdfReaderProcess::readOnThisThread(const QByteArray& pdf, const Http::CancelFlag& cancel)
{
    // Ended with its thread: the run's fetch threads end with the run.
    thread_local PdfReaderProcess reader;
    return reader.read(pdf, cancel);
}
