#pragma once
// The stats grid's widgets over its model: one text cell per column and row (T3_5, t13_26), a
// name label per row (Lplayer_i), placed where the window's layout puts them. The cells show
// the model's texts and hand what the user does to it; the model decides what follows.
//
// The keys move as in a spreadsheet: Tab takes the player rows' entry cells in reading order,
// left to right and row after row, and leaves the grid after the last one (Shift+Tab before the
// first); Return goes down to the cell below the one the row's typing began at (where the Tabs
// along the row set out from), so one key goes from figure to figure and one on to the next
// row's first; the arrows, Home and End move in the grid. The worked-out cells and the totals row
// take no Tab.
#include <QObject>
#include <array>
#include <vector>

#include "stats/grid_cell.h"
#include "stats/stats_grid.h"

class QLabel;
class QWidget;

namespace kv {

// Twips of the layout to pixels of the screen.
int pixelsOf(double twips);

class StatsGridView : public QObject {
    Q_OBJECT
public:
    // Makes rows 1 to the totals row as children of `parent`, disabled and blank.
    StatsGridView(StatsGrid& grid, QWidget* parent);

    GridCell* cell(int control, int row) const;
    GridCell* cell(GridCellRef c) const { return cell(c.control, c.row); }
    QLabel* playerLabel(int row) const;

    // Enabled once a game is shown; locked while the filtered totals are shown. The totals row is
    // worked out in every column and always locked.
    void setCellsEnabled(bool enabled);
    void setCellsLocked(bool locked);
    // What the view switch changes for the view now in ManagerState: which columns show, the
    // colour of each kind, the era column's width, the cells' accessible names.
    void showView();

    // The cells' events, by column and row.
    void T_Change(int control, int row);
    void T_GotFocus(int control, int row, Qt::FocusReason reason = Qt::OtherFocusReason);
    void T_KeyDown(int control, int row, int keyCode);
    void T_KeyUp(int control, int row, int keyCode);

private:
    void applyKinds();
    void colour(GridCell* cell, bool computed);
    void name(int control, int row);

    StatsGrid& grid_;
    // cells_[row][control]; row 0 and missing rows hold nullptr.
    std::array<std::array<GridCell*, kGridControls + 1>, kGridRowCount> cells_{};
    std::vector<QLabel*> labels_;
    RowStart<GridCellRef> rowStart_;
};

}  // namespace kv
