/*
 * Moves one game's figures between a GameStats record and the entry grid with its line score.
 * ShowGameFigures finds the game's last record and loads each grid row from the slot that holds
 * that row's player. It then sums the totals row, empties zero cells and runs the totals formulas.
 * Each save first looks for a figure that cannot be stored, then builds a record from the grid and
 * appends, rewrites or removes it. Both directions map grid controls to record fields through
 * statsGridColumns, so they agree on which column is which field. SaveShownGame takes the record
 * index that ShowGameFigures returned.
 */
#include "stats/game_store.h"

#include <algorithm>
#include <cmath>
#include <variant>

#include "stats/stats_table.h"
#include "teamdata/columns.h"
#include "teamdata/numbers.h"

namespace kv {

namespace {

using R = GameStatsRecord;

// The control indexes the view's column table directly, with no range check, so callers keep it
// between 1 and kGridControls; a control with no field gives an empty optional.
const std::optional<GridColumn>& columnOf(bool fielding, int control) {
    return statsGridColumns(fielding)[static_cast<std::size_t>(control)].column;
}

// A stored number as the grid reads it: a float that is no number (a file written elsewhere)
// reads as 0.
double storedValue(const R& r, const std::variant<I16Array, F32Array>& field, int slot) {
    if (const auto* f = std::get_if<I16Array>(&field)) return r.get(*f, slot);
    const float v = r.get(std::get<F32Array>(field), slot);
    return std::isfinite(v) ? static_cast<double>(v) : 0.0;
}

QString storedText(const R& r, const GridColumn& c, int slot) {
    const double v = storedValue(r, c.field, slot);
    const QString plain =
        std::holds_alternative<F32Array>(c.field) ? shortestFloatText(static_cast<float>(v)) : shortestNumberText(v);
    // A column with a pattern (the averages' "000", the era's "##.00") is formatted through it;
    // any other shows its shortest number text.
    return c.pattern.isEmpty() ? plain : formatPattern(valOf(plain), c.pattern);
}

// fromSlot 0 means the player held no slot in the old record, so the target slot gets 0 rather
// than another player's figures.
void copyField(R& to, const R& from, const std::variant<I16Array, F32Array>& field, int toSlot, int fromSlot) {
    if (const auto* f = std::get_if<I16Array>(&field))
        to.set(*f, toSlot, fromSlot ? from.get(*f, fromSlot) : qint16(0));
    else
        to.set(std::get<F32Array>(field), toSlot, fromSlot ? from.get(std::get<F32Array>(field), fromSlot) : 0.0f);
}

// Loaded from the record in the view: every mapped column but the fielding average, which the
// loader computes.
bool loadedColumn(bool fielding, int control) { return columnOf(fielding, control) && !(fielding && control == 6); }

// Summed into the totals row as rows are loaded.
bool summedColumn(bool fielding, int control) {
    // Controls 6 and 18 are counts only in batting (bb, hp), while 16 is a count only in fielding
    // (saves); the batting averages (control 13 and oba in 17) are never summed.
    if (control == 6 || control == 18) return !fielding;
    if (control == 16) return fielding;
    return control != kBavgControl && control != 17;
}

// Returns the first slot, from 1 to R::Slots, whose player id matches, or 0 when no slot does.
int slotOf(const R& r, qint16 playerId) {
    for (int k = 1; k <= R::Slots; ++k)
        if (r.get(R::PlayerIds, k) == playerId) return k;
    return 0;
}

// The record slot is the grid row itself, and every mapped column of the shown view is written,
// computed ones included.
void fillRecordRow(R& r, const StatsGrid& grid, int row) {
    const bool fielding = grid.fieldingView();
    for (int control = 1; control <= kGridControls; ++control)
        if (const auto& c = columnOf(fielding, control)) storeCell(r, *c, row, grid.text(control, row));
}

// Line cells are parsed and rounded half to even into 16 bits; the notes are trimmed and cut to
// kNotesWidth characters.
void fillLineAndNotes(R& r, const LineScore& score, const QString& notes) {
    for (int n = 1; n <= kLineCells; ++n) {
        r.set(R::TeamLine, n, toInt16HalfEven(valOf(score.text(LineRow::Ours, n))));
        r.set(R::OpponentLine, n, toInt16HalfEven(valOf(score.text(LineRow::Theirs, n))));
    }
    r.set(R::Notes, notes.trimmed().left(kNotesWidth));
}

// A float field takes any value that stays finite once narrowed, so 1e39 is refused. A 16-bit
// field refuses a value whose half-even rounding overflows: 32767.5 rounds to 32768.
bool fits(const std::variant<I16Array, F32Array>& field, double v) {
    if (std::holds_alternative<F32Array>(field)) return std::isfinite(static_cast<float>(v));
    bool overflow = false;
    toInt16HalfEven(v, &overflow);
    return !overflow;
}

QString tooLarge(const QString& what, const QString& text) {
    return QStringLiteral("%1 (%2) is too large to store. Nothing was saved.").arg(what, text.trimmed());
}

}  // namespace

int ShowGameFigures(StatsGrid& grid, LineScore& score, std::span<const qint16> rowPlayerIds, qint16 gameId,
                    QString* notes) {
    TeamState& s = grid.state;
    const bool fielding = grid.fieldingView();
    const int totals = grid.totalsRow();
    // GridLoading stays 1 while the cells are written and returns to 0 before the totals formulas
    // run at the end.
    s.GridLoading = 1;
    // Cleared so values from the previously shown game do not remain in rows that get no slot this
    // time.
    grid.CellValues = {};
    for (int row = 1; row <= totals; ++row)
        for (int control = 1; control <= kGridControls; ++control) grid.setText(control, row, QString());
    for (LineRow row : {LineRow::Ours, LineRow::Theirs})
        for (int n = 1; n <= kLineCells; ++n) score.setText(row, n, QString());
    if (notes) notes->clear();

    // One record per game is kept; of several (a file written elsewhere) the last is shown, and
    // shown once, so the totals never count a game twice.
    int index = 0;
    const auto records = s.gameStatsRecords();
    // The index is 1-based (j + 1), and a later match overwrites an earlier one.
    for (std::size_t j = 0; j < records.size(); ++j)
        if (records[j].get(R::GameId) == gameId) index = static_cast<int>(j) + 1;

    if (index) {
        const R& r = s.GameStats(index);
        if (notes) *notes = r.get(R::Notes).trimmed();
        for (int n = 1; n <= kLineCells; ++n) {
            score.setText(LineRow::Ours, n, shortestNumberText(r.get(R::TeamLine, n)));
            score.setText(LineRow::Theirs, n, shortestNumberText(r.get(R::OpponentLine, n)));
        }
        for (LineRow row : {LineRow::Ours, LineRow::Theirs})
            for (int n = 1; n <= kLineCells; ++n)
                if (valOf(score.text(row, n)) == 0) score.setText(row, n, QString());

        // Cleared before the last row's slot check, so the flag ends false even when that row is
        // skipped.
        grid.SkipColumnTotals = true;
        for (int row = 1; row <= grid.playerRows(); ++row) {
            if (row == grid.playerRows()) grid.SkipColumnTotals = false;
            // rowPlayerIds is read from index 1; a row past the span's end gets id 0.
            const qint16 id = static_cast<std::size_t>(row) < rowPlayerIds.size() ? rowPlayerIds[row] : qint16(0);
            const int k = slotOf(r, id);
            if (!k) continue;  // a player added since: an empty row that adds nothing
            for (int control = 1; control <= kGridControls; ++control) {
                if (!loadedColumn(fielding, control)) continue;
                const QString text = storedText(r, *columnOf(fielding, control), k);
                grid.setText(control, row, text);
                grid.CellValues[static_cast<std::size_t>(control)][static_cast<std::size_t>(row)] =
                    static_cast<float>(valOf(text));
            }
            // A running sum into the totals text: rows with 3 and 4 at-bats leave "7".
            for (int control = 1; control <= kGridControls; ++control) {
                if (!summedColumn(fielding, control)) continue;
                grid.setText(control, totals,
                             shortestNumberText(valOf(grid.text(control, totals)) + valOf(grid.text(control, row))));
            }
        }
        // Hits (control 2) over at-bats (control 1): 7 in 20 passes 0.35 to thousandthsValue. With
        // no at-bats the cell is left empty, so nothing is divided by zero.
        const double atBats = valOf(grid.text(1, totals));
        grid.setText(kBavgControl, totals,
                     atBats > 0
                         ? formatPattern(thousandthsValue(valOf(grid.text(2, totals)) / atBats), QStringLiteral("000"))
                         : QString());
        // Each fielding average, the totals row's included, is computed here, since loadedColumn
        // skips control 6.
        if (fielding)
            for (int row = 1; row <= totals; ++row) grid.CalcFieldingAvg(row);
        // Zero cells are emptied only after the sums and averages, so an all-zero total shows
        // blank.
        for (int row = 1; row <= totals; ++row)
            for (int control = 1; control <= kGridControls; ++control)
                if (valOf(grid.text(control, row)) == 0) grid.setText(control, row, QString());
    }
    // This runs even when there is no record, so an empty grid still gets the totals formulas.
    s.GridLoading = 0;
    if (fielding) {
        grid.CalcEra(totals);
    } else {
        grid.CalcOnBaseAvg(totals);
        grid.CalcSlugging(totals);
    }
    return index;
}

// Only the totals row is checked, so a player's figure counts through its total; a negative total
// counts as no figure.
bool ShownViewHasData(const StatsGrid& grid, const LineScore& score) {
    for (int control = 1; control <= kGridControls; ++control)
        if (valOf(grid.text(control, grid.totalsRow())) > 0) return true;
    for (LineRow row : {LineRow::Ours, LineRow::Theirs})
        for (int n = 1; n <= kLineCells; ++n)
            if (valOf(score.text(row, n)) > 0) return true;
    return false;
}

// Scans the other view's mapped columns over slots 1 to slotCount, with the count capped at
// R::Slots.
bool OtherViewHasData(const GameStatsRecord& record, bool fieldingShown, int slotCount) {
    for (int control = 1; control <= kGridControls; ++control) {
        const auto& c = columnOf(!fieldingShown, control);
        if (!c) continue;
        for (int k = 1; k <= std::min<int>(slotCount, R::Slots); ++k)
            if (storedValue(record, c->field, k) > 0) return true;
    }
    return false;
}

// Only player rows are checked, not totals, row by row and then control by control; the first
// misfit is reported.
QString UnstorableFigure(const StatsGrid& grid, const LineScore& score) {
    const bool fielding = grid.fieldingView();
    for (int row = 1; row <= grid.playerRows(); ++row) {
        for (int control = 1; control <= kGridControls; ++control) {
            const auto& c = columnOf(fielding, control);
            if (!c || fits(c->field, valOf(grid.text(control, row)))) continue;
            // A column without a header is named by its control, e.g. "T7" or "t13".
            const QString column = c->header.isEmpty() ? gridControlName(control) : c->header;
            return tooLarge(
                QStringLiteral("The figure of %1 under \"%2\"").arg(grid.state.rosterDisplayName(row), column),
                grid.text(control, row));
        }
    }
    for (LineRow row : {LineRow::Ours, LineRow::Theirs})
        for (int n = 1; n <= kLineCells; ++n)
            if (!fits(R::TeamLine, valOf(score.text(row, n))))
                return tooLarge(QStringLiteral("The line score's \"%1\" of %2")
                                    .arg(lineCellHeader(n), row == LineRow::Ours ? QStringLiteral("our team")
                                                                                 : QStringLiteral("the opponent")),
                                score.text(row, n));
    return {};
}

StoreResult SaveNewGame(TeamState& s, const StatsGrid& grid, const LineScore& score,
                        std::span<const qint16> rowPlayerIds, qint16 gameId, const QString& notes) {
    // Emptiness is tested before fit, so a new game with no figure is never refused.
    if (!ShownViewHasData(grid, score)) return {StoreResult::NothingToStore, {}};
    if (QString refused = UnstorableFigure(grid, score); !refused.isEmpty()) return {StoreResult::Refused, refused};
    R r = NewGameStatsRecord(gameId);
    fillLineAndNotes(r, score, notes);
    for (int row = 1; row <= grid.playerRows(); ++row) {
        // rowPlayerIds must hold at least playerRows() + 1 elements, since index 0 is unused.
        r.set(R::PlayerIds, row, rowPlayerIds[static_cast<std::size_t>(row)]);
        fillRecordRow(r, grid, row);
    }
    const WriteResult w = AppendGameStats(s, r);
    if (!w) return {StoreResult::Failed, w.error};
    return {StoreResult::Added, {}};
}

StoreResult SaveShownGame(TeamState& s, const StatsGrid& grid, const LineScore& score,
                          std::span<const qint16> rowPlayerIds, int* recordIndex, const QString& notes) {
    if (QString refused = UnstorableFigure(grid, score); !refused.isEmpty()) return {StoreResult::Refused, refused};
    // A table with one record forces the index to 1, whatever the caller held.
    if (s.GameStatsCount == 1) *recordIndex = 1;
    if (s.GameStatsCount <= 0) return {StoreResult::Removed, {}};  // nothing left to remove
    const int index = *recordIndex;
    // The index must lie within both the count and the table's size.
    if (index < 1 || index > s.GameStatsCount || index > s.GameStats.size())
        return {StoreResult::Failed, QStringLiteral("The game statistics have no record %1.").arg(index)};

    const bool fielding = grid.fieldingView();
    const R& old = s.GameStats(index);
    // Starting from a copy keeps the game id and every slot past the grid's player rows.
    R r = old;
    fillLineAndNotes(r, score, notes);
    for (int row = 1; row <= grid.playerRows(); ++row) {
        const qint16 id = rowPlayerIds[static_cast<std::size_t>(row)];
        // For example, a row-3 player who held slot 5 gets the other view's slot-5 figures copied
        // into slot 3; with k = 0 (new to this game) those fields become 0.
        const int k = slotOf(old, id);
        for (int control = 1; control <= kGridControls; ++control)
            if (const auto& c = columnOf(!fielding, control)) copyField(r, old, c->field, row, k);
        r.set(R::PlayerIds, row, id);
        fillRecordRow(r, grid, row);
    }
    // The record is kept while either view holds a figure; OtherViewHasData checks the new record
    // over the grid's player slots.
    if (ShownViewHasData(grid, score) || OtherViewHasData(r, fielding, grid.playerRows())) {
        const WriteResult w = RewriteGameStats(s, index, r);
        if (!w) return {StoreResult::Failed, w.error};
        return {StoreResult::Updated, {}};
    }
    const WriteResult w = RemoveGameStats(s, index);
    if (!w) return {StoreResult::Failed, w.error};
    return {StoreResult::Removed, {}};
}

}  // namespace kv
