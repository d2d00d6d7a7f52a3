#pragma once
// The stats entry grid with no widget: the cells' texts by column and row, the values kept
// behind the entry cells, and what a change of a cell sets off. A write of a new text runs the
// cell's change handling at once, inside the writer, so a typed figure ripples through the
// row's computed cells and the totals row before the write returns; a write of the text a cell
// already holds is no change and runs nothing, which is what ends the ripple.
//
// The widgets show the texts and pass on what the user does (typing, focus, keys); the focus
// and key rules are answered here, so they are the same for every caller.
#include <QString>
#include <array>
#include <functional>
#include <optional>

#include "stats/grid_columns.h"
#include "teamdata/state.h"

namespace kv {

// Key codes of the keys that move between cells.
namespace KeyCode {
enum : int { Return = 13, End = 35, Home = 36, Left = 37, Up = 38, Right = 39, Down = 40 };
}
inline bool isArrowKey(int keyCode) { return keyCode >= KeyCode::Left && keyCode <= KeyCode::Down; }

struct GridCellRef {
    int control = 0;
    int row = 0;
    friend bool operator==(const GridCellRef&, const GridCellRef&) = default;
};

class StatsGrid {
public:
    // The rows are the state's players at this moment (at most kGridPlayerRows) and the totals.
    explicit StatsGrid(TeamState& state);

    TeamState& state;

    int playerRows() const { return players_; }
    int totalsRow() const { return players_ + 1; }
    bool fieldingView() const { return state.ManagerState == ManagerView::Fielding; }

    const QString& text(int control, int row) const;
    const QString& text(GridCellRef c) const { return text(c.control, c.row); }
    // Writes a cell. Rows outside 1 to the totals row are never written.
    void setText(int control, int row, const QString& text);

    // CellValues[control][row]: the number last accepted in an entry cell, and the column total
    // in the totals row, for the columns keepsCellValue() names.
    std::array<std::array<float, kGridRowCount>, kGridControls + 1> CellValues{};
    // While set, a change of T1 or T2 leaves the column total and the batting average alone.
    bool SkipColumnTotals = false;
    // The game list shows "Game Filter" (the totals over filtered games): no W, L or S marks.
    bool gameFilterShown = false;
    // The cells accept the focus (a game is shown).
    bool cellsEnabled = false;

    // Called after every change of a cell's text, before its handling runs: the widgets follow.
    std::function<void(int control, int row)> cellWritten;

    // The formulas, for one row each; each writes one cell of the row.
    void CalcHits(int row);
    void CalcAtBats(int row);
    void CalcChances(int row);
    void CalcBattingAvg(int row);
    void CalcOnBaseAvg(int row);
    void CalcFieldingAvg(int row);
    void CalcSlugging(int row);
    void CalcEra(int row);

    // Writes a column's total over the player rows into the totals row, as a change of one of its
    // cells does: the kept values' 32-bit sum for an entry column, the whole-number sum of the
    // cell texts for T1 and T2.
    void TotalColumn(int control);

    // Shown in the current view (hidden columns take no focus).
    bool isShown(int control) const;
    // The cell exists, is shown and the cells are enabled.
    bool canTakeFocus(GridCellRef cell) const;
    // A computed cell that gets the focus passes it on to an entry cell of its row (one step;
    // Bavg passes to ab, which passes on to so). Nothing when the cell keeps it.
    std::optional<GridCellRef> focusHandOn(GridCellRef cell) const;
    // Where the focus ends once every hand-on has run.
    GridCellRef focusOwner(GridCellRef cell) const;
    // The cell an arrow key pressed in this cell moves the focus to; nothing when there is no move
    // or its target cannot take the focus. The target may then hand the focus on. Home and End go
    // to the row's first and last entry cell. (Return goes down from where the row's typing
    // began; the view knows where that was.)
    std::optional<GridCellRef> arrowTarget(GridCellRef from, int keyCode) const;
    // A key released in a cell: in the fielding view of a single game, a W, L or S cell holding a
    // number above 0 becomes "1" and empties the other two of its row.
    void keyUp(GridCellRef cell, int keyCode);

private:
    void change(int control, int row);
    void entryChange(int control, int row);
    void wholeChange(int control, int row);
    void runFormulas(int control, int row);
    void totalEntryColumn(int control);
    QString wholeColumnTotal(int control) const;
    double number(int control, int row) const;
    float value(int control, int row) const;
    bool loading() const { return state.GridLoading != 0 || state.TotalsLoading == 1; }

    int players_;
    std::array<std::array<QString, kGridControls + 1>, kGridRowCount> texts_;
};

}  // namespace kv
