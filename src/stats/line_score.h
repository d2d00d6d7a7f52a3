#pragma once
// The line score with no widget: our row (Thome) and the opponent's (taway), cells 1 to 13 each:
// innings 1 to 9, X (extra innings together), R (runs, computed), H and E. R follows the innings
// whenever a key other than an arrow is released in its row; the cells report only the keys that
// changed their text, so a key that changes nothing leaves R as it stands.
#include <QString>
#include <array>
#include <functional>
#include <optional>

#include "stats/stats_grid.h"
#include "teamdata/state.h"

namespace kv {

inline constexpr int kLineCells = 13;
inline constexpr int kExtraInningsCell = 10;
inline constexpr int kRunsCell = 11;
inline constexpr int kHitsCell = 12;

enum class LineRow { Ours, Theirs };  // Thome, taway

struct LineCellRef {
    LineRow row = LineRow::Ours;
    int cell = 1;
    friend bool operator==(const LineCellRef&, const LineCellRef&) = default;
};

// "1" ... "9", "X", "R", "H", "E".
QString lineCellHeader(int cell);
// Places in twips: left edge, width, top.
double lineCellLeft(int cell);
double lineCellWidth(int cell);
double lineRowTop(LineRow row);
inline constexpr double kLineCellHeight = 285;

class LineScore {
public:
    explicit LineScore(TeamState& state);

    TeamState& state;
    // The cells accept the focus (a game is shown).
    bool cellsEnabled = false;
    // Called after every change of a cell's text, before its handling runs: the widgets follow.
    std::function<void(LineRow row, int cell)> cellWritten;

    const QString& text(LineRow row, int cell) const;
    // Writes a cell; every change marks the game changed, also while a load fills the cells.
    void setText(LineRow row, int cell, const QString& text);

    // R of our row and of theirs: the sum of cells 1 to 10, each taken to the nearest whole number.
    void TotalHomeRuns();
    void TotalAwayRuns();

    // A key released in a cell: any key but an arrow totals the row's runs.
    void keyUp(LineCellRef cell, int keyCode);
    // R passes the focus on to H.
    std::optional<LineCellRef> focusHandOn(LineCellRef cell) const;
    // The cell an arrow key moves to, or Home and End (the row's first and last cell); nothing
    // when there is none or it cannot take the focus.
    std::optional<LineCellRef> arrowTarget(LineCellRef from, int keyCode) const;

private:
    void totalRuns(LineRow row);
    static std::size_t at(LineRow row) { return row == LineRow::Ours ? 0 : 1; }
    std::array<std::array<QString, kLineCells + 1>, 2> texts_;
};

}  // namespace kv
