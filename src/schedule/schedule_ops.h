#pragma once
// Schedule changes that need no window: each changes the shared state and the team files
// together and says what went wrong, for the window to show.
#include "teamdata/recordfile.h"
#include "teamdata/state.h"

namespace kv {

// Deletes schedule entry `row` (1-based) and what belongs to its game, as one change:
// - its stats record (the last record takes its place); stats.dax is written anew every time,
//   holding exactly GameStats(1..GameStatsCount). A record left behind would pass to a game that
//   gets this id again;
// - the entry (the last entry takes its place, then the date sort); schedule.dax written anew;
// - with the last entry, stats.dax and schedule.dax go instead and both tables are emptied;
// - its lineup file.
// The new files are written beside the old ones first. Should any step fail, the three files and
// the tables are as they were, and the result says which step failed and why; should the program
// stop in the middle, the next load finishes the change.
// Links follow the rule of every change of several files: stats.dax or schedule.dax rewritten
// through a link out of the team folder is refused; a file removed (the lineup file, or both with
// the last entry) goes as the name itself, a link as the link, and what it leads to stays.
WriteResult DeleteScheduleEntry(TeamState& s, int row);

}  // namespace kv
