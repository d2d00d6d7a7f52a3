/*
 * Holds the grid's cell texts and per-row float values and keeps computed cells in step with their
 * inputs. Every write goes through setText, which ignores unchanged text and otherwise calls
 * change; by control and view, change only marks the data, totals a whole-number column, or stores
 * the cell's float, totals its column and runs the formulas that read it. Formulas write their
 * cells through setText too, so one typed figure runs on through hits, at bats and the averages.
 * The focus part decides which cells take the focus and where arrows move.
 */
#include "stats/stats_grid.h"

#include <algorithm>
#include <span>

#include "stats/stat_formulas.h"
#include "stats/stat_numbers.h"
#include "teamdata/numbers.h"

namespace kv {

namespace {

// Columns by their header words; the formulas name their inputs this way.
namespace Col {
// Each control number has a name in each view, so hit and po are both T2 and so and asi both T3;
// fieldingView decides which meaning applies.
enum : int {
    ab = 1,
    hit = 2,
    so = 3,
    oo = 4,
    sac = 5,
    bb = 6,
    bo = 7,
    b1 = 8,
    b2 = 9,
    b3 = 10,
    hr = 11,
    Bavg = 13,
    slg = 16,
    oba = 17,
    hp = 18,
    // The fielding view's names of the same controls.
    po = 2,
    asi = 3,
    err = 4,
    chs = 5,
    flda = 6,
    ip = 7,
    er = 11,
    era = 12,
    W = 14,
    L = 15,
    S = 16,
};
}

const QString kNoText;

}  // namespace

// A stored player count outside 0 to 25 is clamped, so the loops over player rows stay inside the
// arrays.
StatsGrid::StatsGrid(TeamState& s) : state(s), players_(std::clamp<int>(s.PlayerCount, 0, kGridPlayerRows)) {}

const QString& StatsGrid::text(int control, int row) const {
    if (control < 1 || control > kGridControls || row < 0 || row >= kGridRowCount) return kNoText;
    return texts_[static_cast<std::size_t>(row)][static_cast<std::size_t>(control)];
}

void StatsGrid::setText(int control, int row, const QString& text) {
    // Row 0 and rows past the totals row are never written, although text reads any row up to 30.
    if (control < 1 || control > kGridControls || row < 1 || row > totalsRow()) return;
    QString& cell = texts_[static_cast<std::size_t>(row)][static_cast<std::size_t>(control)];
    // Equal text stops here; this is what ends the chains of formulas writing one another's cells.
    if (cell == text) return;
    cell = text;
    if (cellWritten) cellWritten(control, row);
    change(control, row);
}

double StatsGrid::number(int control, int row) const { return valOf(text(control, row)); }

float StatsGrid::value(int control, int row) const {
    // No range check: callers pass controls 1 to 18 and rows inside the grid.
    return CellValues[static_cast<std::size_t>(control)][static_cast<std::size_t>(row)];
}

// ---- Change handling ----

void StatsGrid::change(int control, int row) {
    switch (control) {
        // t13 and T17 are written only by formulas; a change there just marks the data.
        case Col::Bavg:
        case Col::oba:
            state.DataChanged = 1;  // also while a load fills the grid; the load clears it after
            return;
        case Col::ab:
        case Col::hit:
            // T1 and T2 are totalled as whole numbers and store no float; in the fielding view T2
            // is put outs and takes this path too.
            if (!loading()) wholeChange(control, row);
            return;
        // T16 is the S mark in the fielding view and slugging, a formula cell, in batting, where
        // its change only marks the data.
        case 16:
            state.DataChanged = 1;
            if (loading() || !fieldingView()) return;
            break;
        case 6:
        case 12:
            // In the fielding view T6 and T12 are flda and era, formula cells, and stop here
            // without marking the data; in batting they are typed columns.
            if (loading() || fieldingView()) return;
            break;
        default:
            // While a load fills the grid, entry cells store no value and run no formula.
            if (loading()) return;
            break;
    }
    entryChange(control, row);
}

void StatsGrid::entryChange(int control, int row) {
    state.DataChanged = 1;
    // singleOf clamps a figure past the float range and reads NaN as 0 before it is stored.
    CellValues[static_cast<std::size_t>(control)][static_cast<std::size_t>(row)] = singleOf(number(control, row));
    totalEntryColumn(control);
    runFormulas(control, row);
}

void StatsGrid::totalEntryColumn(int control) {
    auto& values = CellValues[static_cast<std::size_t>(control)];
    float total = 0;
    // A float sum over player rows 1 to players_; with no players the total is 0.
    for (int i = 1; i <= players_; ++i) total += values[static_cast<std::size_t>(i)];
    // Outside a load, writing the total re-enters change for the totals row: its value is stored,
    // the column total is found unchanged, and the totals row's formulas run from the new totals.
    setText(control, totalsRow(), shortestFloatText(total));
    // During a load change stores nothing, so this line keeps the totals row's value; outside one
    // it replaces the value read back from the text with the exact sum.
    values[static_cast<std::size_t>(totalsRow())] = total;
}

QString StatsGrid::wholeColumnTotal(int control) const {
    WholeSum total;
    // Each figure is rounded to whole as it is added and summed in 64 bits, so a cell such as
    // "9e9" cannot make the total wrap.
    for (int i = 1; i <= players_; ++i) total.add(number(control, i));
    return total.text();
}

void StatsGrid::wholeChange(int control, int row) {
    state.DataChanged = 1;
    // With SkipColumnTotals set neither the total nor the row's batting average is written.
    // Writing the total re-enters this method for the totals row, so the totals row's averages
    // follow.
    if (!SkipColumnTotals) {
        const QString total = wholeColumnTotal(control);
        // At bats write the total before the row's average; hits compute the average first.
        if (control == Col::ab) {
            setText(control, totalsRow(), total);
            CalcBattingAvg(row);
        } else {
            CalcBattingAvg(row);
            setText(control, totalsRow(), total);
        }
    }
    // At bats also feed on-base and slugging; T2 in the fielding view is put outs, which feed
    // chances.
    if (control == Col::ab) {
        CalcOnBaseAvg(row);
        CalcSlugging(row);
    } else if (fieldingView()) {
        CalcChances(row);
    }
}

void StatsGrid::runFormulas(int control, int row) {
    const bool fielding = fieldingView();
    switch (control) {
        // Strike outs and other outs in batting, assists and errors in fielding.
        case 3:
        case 4:
            if (fielding)
                CalcChances(row);
            else
                CalcAtBats(row);
            break;
        // T5 is sacrifices in batting but chances in fielding, where CalcChances's write lands
        // here and drives the fielding average.
        case 5:
            CalcOnBaseAvg(row);
            if (fielding) CalcFieldingAvg(row);
            break;
        // In the fielding view only T18 reaches this case, since change stops T6 there.
        case 6:
        case 18:
            CalcOnBaseAvg(row);
            CalcSlugging(row);
            break;
        case 7:
            if (fielding)
                CalcEra(row);
            else
                CalcAtBats(row);
            break;
        // Singles to triples: CalcHits's write to T2 runs wholeChange, updating the hits total and
        // batting average, before at bats are recomputed, which in turn update on-base and
        // slugging.
        case 8:
        case 9:
        case 10:
            if (!fielding) {
                CalcHits(row);
                CalcAtBats(row);
            }
            break;
        // T11 is home runs in batting and earned runs in fielding.
        case 11:
            if (fielding) {
                CalcEra(row);
            } else {
                CalcHits(row);
                CalcAtBats(row);
            }
            break;
        default:  // T12, T14, T15, T16: nothing more
            break;
    }
}

void StatsGrid::TotalColumn(int control) {
    // Computed columns get no total; a written total still re-enters change for the totals row.
    if (control == Col::ab || control == Col::hit)
        setText(control, totalsRow(), wholeColumnTotal(control));
    else if (keepsCellValue(control))
        totalEntryColumn(control);
}

// ---- Formulas ----

void StatsGrid::CalcHits(int row) {
    // Reads the floats entryChange stored rather than the texts; guarded because T8 to T11 hold
    // fielding figures in the other view.
    if (fieldingView()) return;
    setText(Col::hit, row,
            HitsText(value(Col::b1, row), value(Col::b2, row), value(Col::b3, row), value(Col::hr, row)));
}

void StatsGrid::CalcAtBats(int row) {
    if (fieldingView()) return;
    setText(Col::ab, row,
            AtBatsText(value(Col::so, row), value(Col::oo, row), value(Col::bo, row), value(Col::b1, row),
                       value(Col::b2, row), value(Col::b3, row), value(Col::hr, row)));
}

void StatsGrid::CalcChances(int row) {
    // Put outs, assists and errors are read from the texts.
    if (!fieldingView()) return;
    setText(Col::chs, row, ChancesText(number(Col::po, row), number(Col::asi, row), number(Col::err, row)));
}

void StatsGrid::CalcBattingAvg(int row) {
    setText(Col::Bavg, row, BattingAvgText(number(Col::hit, row), number(Col::ab, row)));
}

void StatsGrid::CalcOnBaseAvg(int row) {
    setText(Col::oba, row,
            OnBaseAvgText(number(Col::hit, row), number(Col::bb, row), number(Col::hp, row), number(Col::ab, row),
                          number(Col::sac, row)));
}

void StatsGrid::CalcFieldingAvg(int row) {
    setText(Col::flda, row, FieldingAvgText(number(Col::po, row), number(Col::asi, row), number(Col::chs, row)));
}

void StatsGrid::CalcSlugging(int row) {
    // Checks the manager view directly rather than fieldingView.
    if (state.ManagerState != ManagerView::Batting) return;
    setText(Col::slg, row,
            SluggingText(number(Col::b1, row), number(Col::b2, row), number(Col::b3, row), number(Col::hr, row),
                         number(Col::ab, row)));
}

void StatsGrid::CalcEra(int row) {
    // The innings per game come from state.effectiveInnings(), so the same figures give another
    // ERA when that count changes.
    setText(Col::era, row, EraText(number(Col::ip, row), number(Col::er, row), state.effectiveInnings()));
}

// ---- Focus and keys ----

bool StatsGrid::isShown(int control) const {
    if (control < 1 || control > kGridControls) return false;
    return statsGridColumns(fieldingView())[static_cast<std::size_t>(control)].kind != CellKind::Hidden;
}

bool StatsGrid::canTakeFocus(GridCellRef cell) const {
    // Row 0 never takes the focus; the totals row can.
    return cellsEnabled && cell.row >= 1 && cell.row <= totalsRow() && isShown(cell.control);
}

std::optional<GridCellRef> StatsGrid::focusHandOn(GridCellRef cell) const {
    // to stays 0 for a cell that keeps the focus.
    int to = 0;
    if (fieldingView()) {
        switch (cell.control) {
            case Col::chs:
            case Col::flda: to = Col::ip; break;
            case Col::era: to = Col::er; break;
            default: break;
        }
    } else {
        switch (cell.control) {
            // Bavg passes to ab, which is itself computed and passes on to so; focusOwner follows
            // such chains.
            case Col::Bavg: to = Col::ab; break;
            case Col::ab:
            case Col::hit: to = Col::so; break;
            case Col::slg:
            case Col::oba: to = 15; break;  // rbi
            default: break;
        }
    }
    if (to == 0) return std::nullopt;
    return GridCellRef{to, cell.row};
}

GridCellRef StatsGrid::focusOwner(GridCellRef cell) const {
    // Two steps at most (Bavg, ab, so); the bound keeps a table mistake from looping.
    for (int step = 0; step < kGridControls; ++step) {
        const std::optional<GridCellRef> next = focusHandOn(cell);
        // Stops on a cell that keeps the focus or whose target cannot take it; with the cells
        // disabled the cell itself is returned.
        if (!next || !canTakeFocus(*next)) break;
        cell = *next;
    }
    return cell;
}

namespace {

// For one entry control, the controls that Left and Right move to.
struct Sideways {
    int control, left, right;  // 0: no move
};

// Left and right among the entry cells of each view. Moves onto a computed cell end where its
// hand-on sends the focus (so's Left lands on ab, which hands it back to so).
constexpr Sideways kBattingSideways[] = {
    {3, 1, 4},  {4, 3, 5},   {5, 4, 6},    {6, 5, 18},   {18, 6, 7},   {7, 18, 8},   {8, 7, 9},
    {9, 8, 10}, {10, 9, 11}, {11, 10, 12}, {12, 11, 14}, {14, 12, 15}, {15, 14, 16},
};
// Left from T7 jumps to T4 past the computed T5 and T6, and Right from T11 to T14 past era and
// t13; T2's Left and T16's Right are the ends.
constexpr Sideways kFieldingSideways[] = {
    {2, 0, 3},   {3, 2, 4},    {4, 3, 5},    {7, 4, 8},    {8, 7, 9},   {9, 8, 10},
    {10, 9, 11}, {11, 10, 14}, {14, 11, 15}, {15, 14, 16}, {16, 15, 0},
};

}  // namespace

std::optional<GridCellRef> StatsGrid::arrowTarget(GridCellRef from, int keyCode) const {
    // t13 and T17 have no key handling, nor T16 in the batting view.
    if (from.control == Col::Bavg || from.control == Col::oba) return std::nullopt;
    if (from.control == 16 && !fieldingView()) return std::nullopt;
    const auto table =
        fieldingView() ? std::span<const Sideways>(kFieldingSideways) : std::span<const Sideways>(kBattingSideways);
    GridCellRef to = from;
    switch (keyCode) {
        // Home and End go to the first and last control of the view's table: T3 and T15 in
        // batting, T2 and T16 in fielding.
        case KeyCode::Home: to.control = table.front().control; break;
        case KeyCode::End: to.control = table.back().control; break;
        case KeyCode::Up:
            // Up stops at row 1, so row 0 is never reached.
            if (from.row <= 1) return std::nullopt;
            to.row = from.row - 1;
            break;
        case KeyCode::Down:
            if (from.row >= players_) return std::nullopt;  // the last player row, or the totals row
            to.row = from.row + 1;
            break;
        case KeyCode::Left:
        case KeyCode::Right: {
            int target = 0;
            for (const Sideways& s : table)
                if (s.control == from.control) target = keyCode == KeyCode::Left ? s.left : s.right;
            // A control not in the table, such as a computed one, gets no sideways move.
            if (target == 0) return std::nullopt;
            to.control = target;
            break;
        }
        default: return std::nullopt;
    }
    // Every target, Home and End included, must pass canTakeFocus.
    if (!canTakeFocus(to)) return std::nullopt;
    return to;
}

void StatsGrid::keyUp(GridCellRef cell, int /*keyCode: any key, arrows included*/) {
    constexpr int marks[] = {Col::W, Col::L, Col::S};
    if (std::find(std::begin(marks), std::end(marks), cell.control) == std::end(marks)) return;
    // Marks are kept only in the fielding view and while the game filter is hidden.
    if (!fieldingView() || gameFilterShown) return;
    // Text that does not read above 0, such as "0" or empty, leaves the row as it is.
    if (!(number(cell.control, cell.row) > 0)) return;
    // Any positive figure becomes "1": typing "3" in W leaves W at "1" and clears L and S, each
    // write totalling its column through change.
    setText(cell.control, cell.row, QStringLiteral("1"));
    for (int other : marks)
        if (other != cell.control) setText(other, cell.row, QString());
}

}  // namespace kv
