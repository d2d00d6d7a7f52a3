/*
 * Builds the 26 cell widgets over a LineScore and wires each widget's signals to its row's handler
 * for that cell number. Text flows both ways: a typed change is copied into the model, and the
 * model's cellWritten hook writes model changes back into the widget, each side stopping once the
 * texts agree. Focus arriving on R is passed to H; other arrivals are reported to rowStart_, which
 * Return later steps down from.
 */
#include "stats/line_score_view.h"

#include <QWidget>

#include "shell/window.h"
#include "stats/grid_cell.h"
#include "stats/stats_grid_view.h"

namespace kv {

namespace {

// Same order as the model's rows: 0 is our row, 1 the opponent's.
std::size_t at(LineRow row) { return row == LineRow::Ours ? 0 : 1; }

}  // namespace

LineScoreView::LineScoreView(LineScore& score, QWidget* parent) : QObject(parent), score_(score) {
    GridCell* previous = nullptr;
    // Our row is built first, so the tab chain below runs Thome_1 to Thome_13 and then taway_1 to
    // taway_13.
    for (LineRow row : {LineRow::Ours, LineRow::Theirs}) {
        const bool ours = row == LineRow::Ours;
        for (int k = 1; k <= kLineCells; ++k) {
            auto* c = named(new GridCell(parent), ours ? QStringLiteral("Thome") : QStringLiteral("taway"), k);
            c->setDesignGeometry(QRect(pixelsOf(lineCellLeft(k)), pixelsOf(lineRowTop(row)), pixelsOf(lineCellWidth(k)),
                                       pixelsOf(kLineCellHeight)));
            c->setText(score_.text(row, k));
            // Stays disabled until setCellsEnabled, which also sets the model flag that
            // arrowTarget checks.
            c->setEnabled(false);
            c->setAccessibleName((ours ? QStringLiteral("Our team ") : QStringLiteral("Opponent ")) +
                                 lineCellHeader(k));
            c->show();
            cells_[at(row)][static_cast<std::size_t>(k)] = c;
            if (previous) QWidget::setTabOrder(previous, c);
            previous = c;
            using Event = void (LineScoreView::*)(int);
            using FocusEvent = void (LineScoreView::*)(int, Qt::FocusReason);
            using KeyEvent = void (LineScoreView::*)(int, int);
            // The row's handlers are picked once as member pointers, so each lambda captures only
            // them and the cell number k.
            const Event onChange = ours ? &LineScoreView::Thome_Change : &LineScoreView::taway_Change;
            const FocusEvent onFocus = ours ? &LineScoreView::Thome_GotFocus : &LineScoreView::taway_GotFocus;
            const KeyEvent onDown = ours ? &LineScoreView::Thome_KeyDown : &LineScoreView::taway_KeyDown;
            const KeyEvent onUp = ours ? &LineScoreView::Thome_KeyUp : &LineScoreView::taway_KeyUp;
            connect(c, &QLineEdit::textChanged, this, [this, onChange, k] { (this->*onChange)(k); });
            connect(c, &GridCell::gotFocus, this,
                    [this, onFocus, k](Qt::FocusReason reason) { (this->*onFocus)(k, reason); });
            connect(c, &GridCell::movePressed, this, [this, onDown, k](int key) { (this->*onDown)(k, key); });
            connect(c, &GridCell::keyReleased, this, [this, onUp, k](int key) { (this->*onUp)(k, key); });
        }
    }
    // A typed change already shows in its widget, so only model writes that differ, such as totals
    // and loads, are pushed back; the widget's textChanged then reaches change, which finds the
    // texts equal and stops.
    score_.cellWritten = [this](LineRow row, int k) {
        GridCell* c = cell(row, k);
        if (c && c->text() != score_.text(row, k)) c->setText(score_.text(row, k));
    };
}

GridCell* LineScoreView::cell(LineRow row, int k) const {
    // Cell 0 and numbers past 13 give null.
    return k >= 1 && k <= kLineCells ? cells_[at(row)][static_cast<std::size_t>(k)] : nullptr;
}

void LineScoreView::setCellsEnabled(bool enabled) {
    // Kept in step with the widgets: while this is false the model's arrowTarget refuses every
    // move.
    score_.cellsEnabled = enabled;
    for (auto& row : cells_)
        for (GridCell* c : row)
            if (c) c->setEnabled(enabled);
}

// Read-only cells still take the focus and arrow moves, since the model's cellsEnabled is left as
// it is.
void LineScoreView::setCellsLocked(bool locked) {
    for (auto& row : cells_)
        for (GridCell* c : row)
            if (c) c->setReadOnly(locked);
}

void LineScoreView::change(LineCellRef c) {
    // Never null here: only cells 1 to 13 are connected to this handler.
    const QString shown = cell(c)->text();
    if (shown != score_.text(c.row, c.cell)) score_.setText(c.row, c.cell, shown);
}

void LineScoreView::gotFocus(LineCellRef c, Qt::FocusReason reason) {
    // R never keeps the focus: it is handed on to H in the same row, and R's own arrival is not
    // reported to rowStart_.
    if (const std::optional<LineCellRef> to = score_.focusHandOn(c))
        cell(c)->handFocusOn(cell(*to));
    else
        rowStart_.arrived(c, reason);
}

void LineScoreView::keyDown(LineCellRef c, int keyCode) {
    // Return moves Down from the cell rowStart_ gives for c, not from c itself; from the
    // opponent's row there is no row below and nothing moves.
    const std::optional<LineCellRef> to = keyCode == KeyCode::Return
                                              ? score_.arrowTarget(rowStart_.of(c), KeyCode::Down)
                                              : score_.arrowTarget(c, keyCode);
    if (to) cell(*to)->takeFocusByKey();
}

}  // namespace kv
