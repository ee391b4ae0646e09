#pragma once

#include <QString>

// The test process bound by file modes, as every user but root is. Root writes a write-protected file and creates
// files in a write-protected folder all the same, by two rights of its own (CAP_DAC_OVERRIDE, and CAP_DAC_READ_SEARCH
// for reading and searching); a test of a data file the program may not write gives these two up, for itself and for
// every program it starts, and stays root otherwise: its own folders, the build folder and the system's files stay
// within its reach as their owner's, wherever they lie. become() is the first call of such a test's main.
namespace Unprivileged {

// Gives root's two rights over file modes up for good. Empty when the process is bound by file modes now (also when it
// never ran as root); else why it is not, for the tests that need it to skip with.
QString become();

} // namespace Unprivileged
