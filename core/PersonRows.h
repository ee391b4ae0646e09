#pragma once

#include "core/Result.h"

class Database;

// The persons of a team as the data file keeps them: one tSpieler row per team, role and person key (PersonKey).
namespace PersonRows {

// Merges every second row of one team, role and person key into the earliest row of it, as earlier versions made
// them when a game that named a person first was read at a later opening. The game lines of a later row move to the
// earliest (a line for a game the earliest row has already stays once, the earliest's), and nothing the user entered
// is lost: positions and the left hand as either row has them; every different remark, in the order of the rows,
// one paragraph each; a main position, photo and alternative name from the latest row that holds one, which is the
// one the player window showed last. Runs on the caller's transaction; the first failure ends it with its message
// (Database::failure).
Result<void> mergeSecondRows(Database& db);

} // namespace PersonRows
