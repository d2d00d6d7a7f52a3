#pragma once
// Schedule changes that need no window: each changes the shared state and the team files
// together and says what went wrong, for the window to show.
#include "teamdata/recordfile.h"
#include "teamdata/state.h"

namespace kv {

class FileOps;

struct EntryDeleteResult {
    WriteResult entry;   // the entry and its stats; on failure the entry is still there
    WriteResult lineup;  // the game's lineup file; when it could not go, the delete went on
    explicit operator bool() const { return entry.ok; }
};

// Deletes schedule entry `row` (1-based) and what belongs to its game, in this order:
// - its stats record (the last record takes its place), or the whole stats file with the last
//   entry. Stats go first: a record left behind would pass to a game that gets this id again;
// - its lineup file;
// - the entry (the last entry takes its place, then the date sort), or the whole schedule file
//   with the last entry.
// A step that fails puts its own table back and stops; the steps before it stay done.
EntryDeleteResult DeleteScheduleEntry(TeamState& s, FileOps& files, int row);

}  // namespace kv
