#pragma once
// The line score's widgets over its model: Thome_1 to Thome_13 (our row) and taway_1 to taway_13
// (the opponent's), placed where the window's layout puts them. Tab visits our row, then theirs;
// the keys move between cells as in the stats grid (Return down from where the row's typing
// began, Home and End to the row's ends). A cell takes digits only: the record keeps whole runs.
#include <QObject>
#include <array>

#include "stats/grid_cell.h"
#include "stats/line_score.h"

class QWidget;

namespace kv {

class LineScoreView : public QObject {
    Q_OBJECT
public:
    // Makes the 26 cells as children of `parent`, disabled and showing "0".
    LineScoreView(LineScore& score, QWidget* parent);

    GridCell* cell(LineRow row, int cell) const;
    GridCell* cell(LineCellRef c) const { return cell(c.row, c.cell); }

    void setCellsEnabled(bool enabled);
    void setCellsLocked(bool locked);

    // The cells' events, by row and cell.
    void Thome_Change(int index) { change({LineRow::Ours, index}); }
    void Thome_GotFocus(int index, Qt::FocusReason reason) { gotFocus({LineRow::Ours, index}, reason); }
    void Thome_KeyDown(int index, int keyCode) { keyDown({LineRow::Ours, index}, keyCode); }
    void Thome_KeyUp(int index, int keyCode) { score_.keyUp({LineRow::Ours, index}, keyCode); }
    void taway_Change(int index) { change({LineRow::Theirs, index}); }
    void taway_GotFocus(int index, Qt::FocusReason reason) { gotFocus({LineRow::Theirs, index}, reason); }
    void taway_KeyDown(int index, int keyCode) { keyDown({LineRow::Theirs, index}, keyCode); }
    void taway_KeyUp(int index, int keyCode) { score_.keyUp({LineRow::Theirs, index}, keyCode); }

private:
    void change(LineCellRef c);
    void gotFocus(LineCellRef c, Qt::FocusReason reason);
    void keyDown(LineCellRef c, int keyCode);

    LineScore& score_;
    std::array<std::array<GridCell*, kLineCells + 1>, 2> cells_{};
    RowStart<LineCellRef> rowStart_;
};

}  // namespace kv
