// The Handball4All report PDF reader alone, fed arbitrary bytes: poppler's reading of a broken or hostile file and
// the grouping of words into lines and columns must never crash, overflow or read out of bounds, and every answer is
// either a report with both sides or the one failure text. Every input starts as a PDF, so the fuzzer
// spends its time inside the file structure instead of on the first bytes.
#include "import/H4aReportPdf.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    if (!bytes.startsWith("%PDF-"))
        bytes.prepend("%PDF-1.4\n");
    const Result<H4aReport> read = H4aReportPdf::read(bytes);
    if (!read.error.isEmpty() && read.error != H4aReportPdf::unreadable())
        std::abort();
    // A report always names both teams, its result and its date.
    if (read.error.isEmpty() && (read.value.home.team.isEmpty() || read.value.guest.team.isEmpty() ||
                                 read.value.result.isEmpty() || read.value.date.isEmpty()))
        std::abort();
    return 0;
}
