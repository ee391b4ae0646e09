#pragma once

#include "core/MannschaftObj.h"

class Database;

// The two program-wide values: the main thread's connection and the team that is open. Both belong to the main
// thread and are set and read only at the top (App, main); the windows are handed the connection and the team they
// work on, and the analysis worker gets its own connection and a snapshot of the team instead.
struct Globals
{
    static Database* db;
    static MannschaftPtr oMannschaft;
};
