/*
 * Builds the grid's widgets over a StatsGrid model and keeps the two in step. The constructor
 * makes one name label and one GridCell per control for each row from 1 to the totals row. It
 * wires each cell's edits, focus and keys to the T_ handlers, and installs the model's cellWritten
 * hook. A typed figure goes cell → T_Change → StatsGrid::setText, whose handling writes other
 * cells back through cellWritten. Each side compares texts before writing, so the round trip stops
 * when they agree. applyKinds and showView restyle the cells for the view the model reports.
 */
#include "stats/stats_grid_view.h"

#include <QLabel>
#include <QPalette>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <variant>

#include "shell/window.h"
#include "stats/grid_cell.h"

namespace kv {

namespace {

// Each edge and size is rounded on its own, so a rect's right edge can land a pixel off from
// rounding left plus width together.
QRect pixelRect(const QRectF& twips) {
    return {pixelsOf(twips.left()), pixelsOf(twips.top()), pixelsOf(twips.width()), pixelsOf(twips.height())};
}

QColor toQColor(CellColour c) { return QColor(c.red, c.green, c.blue); }

// The controls from left to right: a row's cells are made in this order, so Tab takes them so.
std::array<int, kGridControls> leftToRight() {
    // Slot i first holds control i + 1; sorting by gridCellLeft then leaves the leftmost control
    // first.
    std::array<int, kGridControls> order{};
    for (int control = 1; control <= kGridControls; ++control) order[static_cast<std::size_t>(control - 1)] = control;
    std::ranges::sort(order, {}, [](int control) { return gridCellLeft(control); });
    return order;
}

}  // namespace

// std::lround rounds halves away from zero: a quotient of 2.5 gives 3 pixels.
int pixelsOf(double twips) { return static_cast<int>(std::lround(twips / kTwipsPerPixel)); }

StatsGridView::StatsGridView(StatsGrid& grid, QWidget* parent) : QObject(parent), grid_(grid) {
    const int players = grid_.playerRows();
    // Sized so a row number indexes directly; slot 0 stays nullptr, which playerLabel and the show
    // loop below rely on.
    labels_.assign(static_cast<std::size_t>(grid_.totalsRow()) + 1, nullptr);
    for (int row = 1; row <= grid_.totalsRow(); ++row) {
        const bool totals = row == grid_.totalsRow();
        auto* label = named(new QLabel(parent), QStringLiteral("Lplayer"), row);
        label->setText(totals ? QStringLiteral("TOTALS") : grid_.state.rosterDisplayName(row));
        if (totals) {
            QFont bold = label->font();
            bold.setBold(true);
            label->setFont(bold);
        }
        // The place depends on the player count, so the rows' layout follows how many players the
        // state had when the grid was made.
        label->setGeometry(pixelRect(playerLabelRect(row, players)));
        labels_[static_cast<std::size_t>(row)] = label;

        // Creation order sets the default Tab order, so each row's cells are made leftmost first.
        for (const int control : leftToRight()) {
            auto* c = named(new GridCell(parent), gridControlName(control), row);
            c->setDesignGeometry(pixelRect(gridCellRect(control, row, players)));
            c->setTypingLimit(gridTypingLimit(control, totals));
            // Cells start disabled; setCellsEnabled turns them on once a game is shown.
            c->setEnabled(false);
            c->setReadOnly(totals);
            c->setAutoFillBackground(true);
            if (control == kBavgControl) {
                QFont bold = c->font();
                bold.setBold(true);
                c->setFont(bold);
            }
            cells_[static_cast<std::size_t>(row)][static_cast<std::size_t>(control)] = c;
            // textChanged fires both for typing and for the hook's setText; T_Change only writes
            // to the model when the texts differ, so a model-made change is not written back.
            connect(c, &QLineEdit::textChanged, this, [this, control, row] { T_Change(control, row); });
            connect(c, &GridCell::gotFocus, this,
                    [this, control, row](Qt::FocusReason reason) { T_GotFocus(control, row, reason); });
            connect(c, &GridCell::movePressed, this, [this, control, row](int key) { T_KeyDown(control, row, key); });
            connect(c, &GridCell::keyReleased, this, [this, control, row](int key) { T_KeyUp(control, row, key); });
        }
    }
    // Comparing first keeps an unchanged text from firing textChanged again; cell() gives nullptr
    // for a row or control out of range, so such writes show nowhere.
    grid_.cellWritten = [this](int control, int row) {
        GridCell* c = cell(control, row);
        if (c && c->text() != grid_.text(control, row)) c->setText(grid_.text(control, row));
    };
    for (QLabel* l : labels_)
        if (l) l->show();
    // applyKinds reads the view from ManagerState as it is now.
    applyKinds();  // the design widths stand until the first view switch
}

GridCell* StatsGridView::cell(int control, int row) const {
    // Rows past the totals row were never filled and stay nullptr from the zero-initialised array.
    if (control < 1 || control > kGridControls || row < 1 || row >= kGridRowCount) return nullptr;
    return cells_[static_cast<std::size_t>(row)][static_cast<std::size_t>(control)];
}

QLabel* StatsGridView::playerLabel(int row) const {
    return row >= 1 && row < static_cast<int>(labels_.size()) ? labels_[static_cast<std::size_t>(row)] : nullptr;
}

void StatsGridView::setCellsEnabled(bool enabled) {
    // The model's flag is set first, so canTakeFocus agrees with the widgets' state.
    grid_.cellsEnabled = enabled;
    for (int row = 1; row <= grid_.totalsRow(); ++row)
        for (int control = 1; control <= kGridControls; ++control) cell(control, row)->setEnabled(enabled);
}

void StatsGridView::setCellsLocked(bool locked) {
    for (int row = 1; row <= grid_.totalsRow(); ++row)
        for (int control = 1; control <= kGridControls; ++control)
            cell(control, row)->setReadOnly(locked || row == grid_.totalsRow());
}

void StatsGridView::colour(GridCell* c, bool computed) {
    QPalette p = c->palette();
    p.setColor(QPalette::Base, toQColor(computed ? kComputedColour : kEntryColour));
    c->setPalette(p);
}

void StatsGridView::name(int control, int row) {
    const QString header = gridHeaderWord(control, grid_.fieldingView());
    const QString who = playerLabel(row)->text();
    // With an empty header word the name is the player's label text alone; otherwise it is the
    // word, a blank and the label text.
    cell(control, row)->setAccessibleName(header.isEmpty() ? who : header + u' ' + who);
}

void StatsGridView::applyKinds() {
    const auto& columns = statsGridColumns(grid_.fieldingView());
    for (int row = 1; row <= grid_.totalsRow(); ++row) {
        for (int control = 1; control <= kGridControls; ++control) {
            GridCell* c = cell(control, row);
            const StatsGridColumn& column = columns[static_cast<std::size_t>(control)];
            c->setVisible(column.kind != CellKind::Hidden);
            // The totals row is computed in every column.
            const bool computed = row == grid_.totalsRow() || column.kind == CellKind::Computed;
            colour(c, computed);
            // Computed and hidden cells keep ClickFocus, so Tab passes them but a click still
            // focuses them, and T_GotFocus then hands the focus on.
            c->setFocusPolicy(computed || column.kind == CellKind::Hidden ? Qt::ClickFocus : Qt::StrongFocus);
            // Cells of an F32Array field accept decimals; every other column, including one with
            // no stored field, takes digits only.
            c->setLetters(column.column && std::holds_alternative<F32Array>(column.column->field) ? Letters::Decimal
                                                                                                  : Letters::Digits);
            name(control, row);
        }
    }
}

void StatsGridView::showView() {
    applyKinds();
    const double eraWidth = grid_.fieldingView() ? kEraWidthFielding : kEraWidthBatting;
    for (int row = 1; row <= grid_.totalsRow(); ++row) {
        // Control 12 holds the era figures; only its width changes, its left and top stay at the
        // design place.
        GridCell* era = cell(12, row);
        QRect place = era->designGeometry();
        place.setWidth(pixelsOf(eraWidth));
        era->setDesignGeometry(place);
    }
}

void StatsGridView::T_Change(int control, int row) {
    const QString shown = cell(control, row)->text();
    // The write runs the model's change handling at once, which may rewrite other cells through
    // cellWritten before this returns.
    if (shown != grid_.text(control, row)) grid_.setText(control, row, shown);
}

void StatsGridView::T_GotFocus(int control, int row, Qt::FocusReason reason) {
    const std::optional<GridCellRef> to = grid_.focusHandOn({control, row});
    // The hand-on is taken only when its target can take the focus; otherwise this cell keeps it
    // and its arrival is passed to rowStart_, whose of() Return later reads.
    if (to && grid_.canTakeFocus(*to))
        cell(control, row)->handFocusOn(cell(*to));
    else
        rowStart_.arrived({control, row}, reason);
}

void StatsGridView::T_KeyDown(int control, int row, int keyCode) {
    // Return moves down from where rowStart_ says the row's typing began, not from this cell; the
    // other keys move from this cell.
    const std::optional<GridCellRef> to = keyCode == KeyCode::Return
                                              ? grid_.arrowTarget(rowStart_.of({control, row}), KeyCode::Down)
                                              : grid_.arrowTarget({control, row}, keyCode);
    // The target may be a computed cell, whose T_GotFocus then hands the focus on.
    if (to) cell(*to)->takeFocusByKey();
}

void StatsGridView::T_KeyUp(int control, int row, int keyCode) { grid_.keyUp({control, row}, keyCode); }

}  // namespace kv
