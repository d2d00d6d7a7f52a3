#pragma once
// The totals over the games the Game Filter lets pass, with no widget: every player's sums of the
// shown view's figures, the averages from those sums, the totals row, both teams' line score
// sums and the games won, lost and tied. The Stats Manager writes the result into its grid.
#include <QString>
#include <array>
#include <span>
#include <vector>

#include "stats/grid_columns.h"
#include "stats/line_score.h"
#include "teamdata/state.h"

namespace kv {

class StatsGrid;
class LineScore;

// The filter as the Stats Manager holds it: the captions of pnlfrom, pnlto, pnlCall and
// Lgametype, and the view (ManagerView::Batting or Fielding).
struct GameFilterValue {
    QString from, to;
    QString opponent;
    QString gameType;
    qint16 view = ManagerView::Batting;
};

struct FilteredTotals {
    // cells[row][control]: rows 1 to the player count, then the totals row; element 0 unused.
    std::vector<std::array<QString, kGridControls + 1>> cells;
    // Line score cells 1 to 13 of our row and theirs.
    std::array<QString, kLineCells + 1> ours{}, theirs{};
    qint16 wins = 0, losses = 0, ties = 0;
    int totalsRow() const { return static_cast<int>(cells.size()) - 1; }
};

// The grid rows' player ids: roster players 1 to PlayerCount (at most kGridPlayerRows).
std::vector<qint16> RowPlayerIds(const TeamState& s);

// The totals over StatsGames (each game's first record of its id) that pass the filter. Captions
// that are no dates let no game pass. A long list is added up on a few threads at once; the call
// returns when all are done.
FilteredTotals ComputeFilteredTotals(const TeamState& s, std::span<const qint16> rowPlayerIds,
                                     const GameFilterValue& filter);

// Writes the totals into the grid and the line score as one bulk fill (TotalsLoading set, so no
// cell's change handling runs), and leaves GridLoading, TotalsLoading and DataChanged at 0.
void ShowFilteredTotals(StatsGrid& grid, LineScore& lineScore, const FilteredTotals& totals);

}  // namespace kv
