#pragma once
// The stats grid's columns: the controls t13 and T1 to T18 (there is no T13, so control 13 is
// t13), what each shows in the batting and in the fielding and pitching view, and where the
// cells sit. Places are in twips, the unit the window's layout is given in.
#include <QRectF>
#include <QString>
#include <array>
#include <optional>

#include "teamdata/columns.h"

namespace kv {

inline constexpr int kGridControls = 18;
inline constexpr int kBavgControl = 13;  // t13
// Rows 0 to 30: row 0 is never shown, rows 1 to the player count are players, then the totals.
inline constexpr int kGridRowCount = 31;
// The roster holds at most this many players; a team file with more shows the first ones.
inline constexpr int kGridPlayerRows = 25;

// "t13", "T1" ... "T18".
QString gridControlName(int control);

enum class CellKind {
    Entry,     // typed
    Computed,  // written by a formula; hands the focus on
    Mark,      // W, L or S: typed, at most one per row
    Hidden,    // not shown in this view
};

struct StatsGridColumn {
    CellKind kind = CellKind::Hidden;
    // Header word, record field and the pattern a stored value is shown with; none for a hidden
    // column the record does not map.
    std::optional<GridColumn> column;
};

// Indexed by control (element 0 unused). fielding: the fielding and pitching view.
const std::array<StatsGridColumn, kGridControls + 1>& statsGridColumns(bool fielding);
// The column's header word in the view; empty when it has none.
QString gridHeaderWord(int control, bool fielding);
// Whether the column keeps a per-row value (CellValues): T3 to T12, T14, T15, T16 and T18.
bool keepsCellValue(int control);

// The most characters a user can type into a cell (the program may write more).
int gridTypingLimit(int control, bool totalsRow);

// Left edge and design width of a column.
double gridCellLeft(int control);
double gridCellWidth(int control);
inline constexpr double kGridCellHeight = 225;
// The era column after the view switch: wider in the fielding view, narrower back in batting.
inline constexpr double kEraWidthFielding = 500;
inline constexpr double kEraWidthBatting = 400;

// Row pitch: the name label's height, 0.95 of it for a full roster so that 25 rows fit.
double gridRowPitch(int playerCount);
// Top of row i: 1050 + pitch x i.
double gridRowTop(int row, int playerCount);
// The name label of row i.
QRectF playerLabelRect(int row, int playerCount);
QRectF gridCellRect(int control, int row, int playerCount);

// Back colours (red, green, blue).
struct CellColour {
    int red, green, blue;
};
inline constexpr CellColour kComputedColour{255, 128, 128};
inline constexpr CellColour kEntryColour{255, 224, 192};

// One pixel is 15 twips on the 96 dpi screen the layout was drawn for.
inline constexpr double kTwipsPerPixel = 15;

}  // namespace kv
