#pragma once
// The game stats table (GameStats, one record per game that has statistics) and stats.dax.
// Every change ends with the whole table written to stats.dax, which then holds exactly
// GameStatsCount records; a change whose write fails leaves the table as it was and returns why.
#include "teamdata/recordfile.h"
#include "teamdata/state.h"

namespace kv {

// Index (from 1) of the game's record in GameStats; 0 when the game has none.
int FindGameStats(const TeamState& s, qint16 gameId);

// A record for a game that has none: every number 0, the reserved text zero bytes, the notes
// blank.
GameStatsRecord NewGameStatsRecord(qint16 gameId);

// Adds the record after the last one.
WriteResult AppendGameStats(TeamState& s, const GameStatsRecord& record);
// Puts the record in place of record `index` (a copy of it, changed: the fields nothing maps to
// stay as they were).
WriteResult RewriteGameStats(TeamState& s, int index, const GameStatsRecord& record);
// Removes record `index`: the last record takes its place, the others keep their order.
WriteResult RemoveGameStats(TeamState& s, int index);

}  // namespace kv
