// kaderblick-pdfreader: reads Handball4All report PDFs for Kaderblick, one after the other, each sent on standard
// input and answered on standard output (import/H4aReportStream.h), under limits it sets itself before the first
// byte of a PDF is read (import/PdfReaderLimits.h): so much memory that a report fits many times over and a bomb of a
// PDF, inflated by poppler, runs into it within moments; processor time per report; no core file. Then it says it
// runs (H4aReportStream::kReady), so a reader that dies before is told from one a report killed. It ends with the
// program that started it, whose process id is its one argument. Kaderblick kills it at its deadline or on a cancel
// and takes its death as the report that cannot be read. Ends when its input ends, when a request is not whole, or
// after a minute without one. Links no window library and touches no file.
#include "import/H4aReportPdf.h"
#include "import/H4aReportStream.h"
#include "import/PdfReaderLimits.h"
#include "import/Sanitized.h"

#include <QByteArray>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/time.h>
#include <unistd.h>

#ifdef KB_SANITIZED
#include <chrono>
#include <cstdio>
#include <thread>

// The address sanitizer holds freed memory back to catch its later use, by default 256 MB of it: a reader kept for a
// season would grow into its memory limit by that alone.
extern "C" const char* __asan_default_options()
{
    return "quarantine_size_mb=16";
}
#endif

namespace {

// Killed by the system the moment the program that started it ends: a reader left behind would read on, at full
// processor and with all the memory its limit allows, for a program that is gone. A program that ended before this
// was arranged is noticed too: the reader is no longer its child then.
bool followParent(const char* parentArgument)
{
    const pid_t parent = parentArgument ? pid_t(std::strtol(parentArgument, nullptr, 10)) : ::getppid();
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    return ::getppid() == parent;
}

#ifdef KB_SANITIZED
// The resident memory of this program, in bytes.
qint64 residentBytes()
{
    const int fd = ::open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    char text[128] = {};
    const ssize_t n = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    long long pages = 0;
    if (n <= 0 || std::sscanf(text, "%*s %lld", &pages) != 1)
        return 0;
    return qint64(pages) * ::sysconf(_SC_PAGESIZE);
}

// The sanitizers leave no data or address-space limit possible, so a thread looks at the resident memory every
// few milliseconds and ends the reader once it holds more than its limit, as the limit would have.
void watchResidentMemory()
{
    std::thread([] {
        for (;;) {
            if (residentBytes() > PdfReaderLimits::memoryBytes)
                ::_exit(3);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }).detach();
}
#endif

void limitSelf()
{
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
#ifdef KB_SANITIZED
    watchResidentMemory();
#else
    const rlimit memory{rlim_t(PdfReaderLimits::memoryBytes), rlim_t(PdfReaderLimits::memoryBytes)};
    setrlimit(RLIMIT_DATA, &memory);
#endif
}

// Each report gets its seconds of processor time on top of what the reader has used before it, so the limit ends a
// report that keeps it busy and never a reader that has read many.
void limitProcessorTime()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const rlim_t used = rlim_t(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) + 1;
    rlimit cpu{};
    getrlimit(RLIMIT_CPU, &cpu);
    cpu.rlim_cur = used + rlim_t(PdfReaderLimits::processorSecondsPerReport);
    if (cpu.rlim_max != RLIM_INFINITY && cpu.rlim_cur > cpu.rlim_max)
        cpu.rlim_cur = cpu.rlim_max;
    setrlimit(RLIMIT_CPU, &cpu);
}

// Moves exactly `size` bytes through `transfer` (read or write on `fd`), as often as it takes; false at the end of
// the input or after an error.
template <typename Byte, typename Transfer> bool transferAll(Transfer transfer, int fd, Byte* data, size_t size)
{
    while (size > 0) {
        const ssize_t n = transfer(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= size_t(n);
    }
    return true;
}

bool readAll(char* data, size_t size)
{
    return transferAll(::read, STDIN_FILENO, data, size);
}

bool writeAll(const char* data, size_t size)
{
    return transferAll(::write, STDOUT_FILENO, data, size);
}

bool requestComes()
{
    pollfd p{STDIN_FILENO, POLLIN, 0};
    int ready = 0;
    while ((ready = ::poll(&p, 1, PdfReaderLimits::idleMs)) < 0 && errno == EINTR) {
    }
    return ready > 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (!followParent(argc > 1 ? argv[1] : nullptr))
        return 0;
    limitSelf();
    if (!writeAll(&H4aReportStream::kReady, 1))
        return 0;
    for (;;) {
        if (!requestComes())
            return 0;
        char head[H4aReportStream::kLengthBytes];
        if (!readAll(head, sizeof head))
            return 0;
        const quint32 length = H4aReportStream::lengthOf(head);
        if (length > quint32(H4aReportPdf::maxBytes))
            return 2;
        QByteArray pdf(qsizetype(length), Qt::Uninitialized);
        if (!readAll(pdf.data(), size_t(length)))
            return 2;
        limitProcessorTime();
        Result<H4aReport> read;
        try {
            read = H4aReportPdf::read(pdf);
        } catch (...) {
            // Out of memory under the limit, most likely; what is left of poppler's state is not trusted again.
            return 3;
        }
        const QByteArray answer = H4aReportStream::answer(read);
        const QByteArray frame = H4aReportStream::frameLength(quint32(answer.size())) + answer;
        if (!writeAll(frame.constData(), size_t(frame.size())))
            return 0;
    }
}
