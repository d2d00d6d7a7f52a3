#pragma once
// The team contact list and the player information sheets, drawn on the printer below the
// frame's title (print_frame.h).
#include <span>

#include "roster/player_sheet.h"
#include "teamdata/records.h"

namespace kv {

class PrintSurface;

// Arial 12: the coaches, the column heads and their rule, one line per player.
void DrawContactList(PrintSurface& surface, const TeamSheetHeads& heads, std::span<const PlayerRecord> roster);
// Arial 10: a block per player, a new page before players 8, 16 and 24.
void DrawPlayerSheets(PrintSurface& surface, std::span<const PlayerRecord> roster);

}  // namespace kv
