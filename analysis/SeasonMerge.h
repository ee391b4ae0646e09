#pragma once

#include "analysis/SpielerDict.h"
#include "core/SpielerObj.h"

// The season figures of a run's persons: each person line of a game is added to the record of its key.
namespace SeasonMerge {

// Adds one person's line of the game with index `gameIndex` to `season`. A person met for the first time becomes its
// own season record (with one game); a known one adds its games, goals, 7-metre throws, penalties, jersey and the
// game's entry ("index-goals-7m taken/7m scored") to the record.
void add(SpielerDict& season, const SpielerPtr& person, qint64 gameIndex);

// A copy whose records are copies too: merging a game's persons changes the records in place, and a game that is
// taken back must leave them as they were.
SpielerDict copied(const SpielerDict& season);

} // namespace SeasonMerge
