/*
 * Storage for the program-wide connection and open team; the connection starts null.
 */
#include "core/Globals.h"

Database* Globals::db = nullptr;
MannschaftPtr Globals::oMannschaft;
