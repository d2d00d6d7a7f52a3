#pragma once
// One game's statistics between the GameStats table and the entry grid with its line score:
// showing a game's record in the shown view, and storing what the grid shows back into the
// table (a new record, an update, or the record's removal once neither view holds a figure).
// Every store goes through the table's whole-file write; nothing changes when it fails.
#include <QString>
#include <span>

#include "stats/line_score.h"
#include "stats/stats_grid.h"
#include "teamdata/state.h"

namespace kv {

// The notes field's width.
inline constexpr int kNotesWidth = 600;

// Fills the grid and the line score with the game's record as the shown view shows it: each
// row from the first slot holding the row's player id (rowPlayerIds[row], rows 1 to the grid's
// players), the totals row summed from the rows, zero cells emptied, the totals formulas last.
// With no record everything is empty. Returns the index of the game's record (the last one
// when there are several; 0 for none) and puts its notes, trimmed, into *notes.
int ShowGameFigures(StatsGrid& grid, LineScore& score, std::span<const qint16> rowPlayerIds, qint16 gameId,
                    QString* notes);

// The shown view holds a figure: a totals cell of any column, or a line score cell, above 0.
bool ShownViewHasData(const StatsGrid& grid, const LineScore& score);
// The record holds a figure of the view not shown in slots 1 to slotCount.
bool OtherViewHasData(const GameStatsRecord& record, bool fieldingShown, int slotCount);

struct StoreResult {
    enum Outcome {
        NothingToStore,  // a new game with no figure: nothing written
        Added,
        Updated,
        Removed,
        Refused,  // a figure no field can hold; error says which
        Failed,   // the write failed; error says why
    };
    Outcome outcome = NothingToStore;
    QString error;
    bool ok() const { return outcome != Refused && outcome != Failed; }
};

// The first figure the shown view cannot store (a whole number outside 16 bits after rounding,
// or no finite 32-bit float), named by player and column; empty when all fit.
QString UnstorableFigure(const StatsGrid& grid, const LineScore& score);

// A new record for the game from the grid, the line score and the notes, added at the end.
StoreResult SaveNewGame(TeamState& s, const StatsGrid& grid, const LineScore& score,
                        std::span<const qint16> rowPlayerIds, qint16 gameId, const QString& notes);
// The shown game's record rewritten from the grid, or removed when neither view holds a figure.
// Each row's figures of the other view come from the slot the row's player held, so a roster
// change moves nobody's figures. *recordIndex is 1 when the table holds one record.
StoreResult SaveShownGame(TeamState& s, const StatsGrid& grid, const LineScore& score,
                          std::span<const qint16> rowPlayerIds, int* recordIndex, const QString& notes);

}  // namespace kv
