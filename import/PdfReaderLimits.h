#pragma once

#include "import/Sanitized.h"

#include <QtGlobal>

// The limits the report reader program (kaderblick-pdfreader) sets itself before it reads a byte of a report, and
// that PdfReaderProcess and the tests count with. A real report needs about 3 MB of the reader's memory (22 MB in
// all with the libraries it maps; under the sanitizers 45 MB, 75 MB in a reader kept for hundreds of reports) and
// 6 ms of processor time (30 ms under the sanitizers). The limits leave that a wide margin and still keep four
// readers at work on hostile reports far from a gigabyte together.
namespace PdfReaderLimits {

#ifdef KB_SANITIZED
// Under the sanitizers, whose shadow memory takes terabytes of address space and data, the reader's resident memory,
// which it watches itself.
constexpr qint64 memoryBytes = qint64(192) * 1024 * 1024;
#else
// The memory the reader may allocate (its data: heap and stacks), beside the libraries it maps.
constexpr qint64 memoryBytes = qint64(128) * 1024 * 1024;
#endif

// Processor time for each report, in whole seconds as the system counts it: each report gets this much on top of
// what the reader used before it (rounded up), so a reader kept for a season reads any number of reports. More than
// the deadline (H4aReportPdf::maxMilliseconds), which ends a reading first; this limit ends a reading that nobody
// ends.
constexpr int processorSecondsPerReport = 5;

// A reader without a request for this long ends by itself.
constexpr int idleMs = 60000;

} // namespace PdfReaderLimits
