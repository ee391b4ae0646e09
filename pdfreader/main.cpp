// kaderblick-pdfreader: reads Handball4All report PDFs for Kaderblick, one after the other, each sent on standard
// input and answered on standard output (import/H4aReportStream.h), under limits it sets itself before the first
// byte of a PDF is read: so much address space that a report fits many times over and a bomb of a PDF, inflated by
// poppler, runs into it within moments; processor time per report; no core file. Kaderblick kills it at its deadline
// or on a cancel and takes its death as the report that cannot be read. Ends when its input ends, when a request is
// not whole, or after a minute without one. Links no window library and touches no file.
#include "import/H4aReportPdf.h"
#include "import/H4aReportStream.h"
#include "import/Sanitized.h"

#include <QByteArray>

#include <cerrno>
#include <poll.h>
#include <sys/resource.h>
#include <sys/time.h>
#include <unistd.h>

#ifdef KB_SANITIZED
// The sanitizers reserve terabytes of address space for their shadow memory, so no address-space limit can be set
// under them; their own limit of resident memory stands in for it.
extern "C" const char* __asan_default_options()
{
    return "hard_rss_limit_mb=1024";
}
extern "C" const char* __tsan_default_options()
{
    return "hard_rss_limit_mb=1024";
}
#endif

namespace {

constexpr rlim_t kAddressSpace = rlim_t(1024) * 1024 * 1024;
constexpr rlim_t kCpuSecondsPerReport = 5;
constexpr int kIdleMs = 60000;

void limitSelf()
{
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
#ifndef KB_SANITIZED
    const rlimit space{kAddressSpace, kAddressSpace};
    setrlimit(RLIMIT_AS, &space);
#endif
}

// Processor time is counted over the program's life: each report gets its seconds on top of what is used.
void limitProcessorTime()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const rlim_t used = rlim_t(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) + 1;
    rlimit cpu{};
    getrlimit(RLIMIT_CPU, &cpu);
    cpu.rlim_cur = used + kCpuSecondsPerReport;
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
    while ((ready = ::poll(&p, 1, kIdleMs)) < 0 && errno == EINTR) {
    }
    return ready > 0;
}

} // namespace

int main()
{
    limitSelf();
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
        H4aReportPdf::Read read;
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
