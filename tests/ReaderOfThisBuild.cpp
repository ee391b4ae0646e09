// Every test names the report reader program of this build before it starts: the program looks for its reader
// only beside itself, and the tests run from another folder. A test that puts another program in its place names
// this one again when it is done (KB_PDFREADER).
#include "import/PdfReaderProcess.h"

#include <QtGlobal>

namespace {

void nameReaderOfThisBuild()
{
    PdfReaderProcess::setProgramOverride(QStringLiteral(KB_PDFREADER));
}

} // namespace

Q_CONSTRUCTOR_FUNCTION(nameReaderOfThisBuild)
