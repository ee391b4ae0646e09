// The Handball4All report PDF converter alone, fed arbitrary bytes: poppler's reading of a broken or hostile file,
// the grouping of words into lines and columns and the converted page must never crash, overflow or read out of
// bounds, and every answer is either a page or the one failure text. Every input starts as a PDF, so the fuzzer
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
    const H4aReportPdf::Converted converted = H4aReportPdf::convert(bytes);
    if (converted.error.isEmpty() ? converted.page.isEmpty()
                                  : !converted.page.isEmpty() || converted.error != H4aReportPdf::unreadable())
        std::abort();
    // A page always holds both sides, each closed by its sum line, as the report rule sets expect.
    if (!converted.page.isEmpty() &&
        (!converted.page.contains(QStringLiteral("Heim: ")) || !converted.page.contains(QStringLiteral("Gast: ")) ||
         converted.page.count(QStringLiteral("Strafen gesamt ")) != 2))
        std::abort();
    return 0;
}
