#pragma once
// Roster changes that need no window: each changes the shared state and the team files
// together and says what went wrong, for the window to show.
#include "teamdata/recordfile.h"
#include "teamdata/records.h"
#include "teamdata/state.h"

namespace kv {

// Adds a player: issues the next player id and stores the counter, then stores the roster with
// the player (given its id) in its sorted place. The counter goes first, so an id is never issued
// twice: when the roster write fails the id stays used and the roster is as it was. On success
// LastPlayerId is the new player's id.
WriteResult AddPlayer(TeamState& s, const PlayerRecord& player);

}  // namespace kv
