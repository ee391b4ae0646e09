#pragma once

#include <QString>

// The test process as a user whom file modes bind. Root writes a write-protected file all the same, so a test of a
// data file the program may not write runs as the unprivileged user "nobody" (user and group 65534). become() is the
// first call of such a test's main, before the application object and before the test makes any folder, so all the
// test makes belongs to that user. The stand-in of the portals, whose program that user may not reach in a build
// folder under /root, is copied out first, where PortalSim starts it from.
namespace Unprivileged {

// Gives root's rights up for good. Empty when the process is bound by file modes now (also when it never ran as root);
// else why it is not, for the tests that need it to skip with.
QString become();

} // namespace Unprivileged
