/*
 * Keeps the texts of both line-score rows behind every cell write: setText drops unchanged text,
 * tells the widgets through cellWritten, then marks the game changed. Run totals are rebuilt from
 * the row and written back through setText, so R counts as a change only when its figure moves.
 * The key rules give each arrow's target and pass the focus from the computed R to H.
 */
#include "stats/line_score.h"

#include "stats/stat_numbers.h"
#include "teamdata/numbers.h"

namespace kv {

namespace {

// Element 0 is unused so a cell number indexes the table directly; outside 1 to 13 lineCellLeft
// gives 0.
constexpr std::array<double, kLineCells + 1> kLefts{0,    6960, 7290, 7620, 7950,  8280,  8610,
                                                    8940, 9270, 9600, 9930, 10260, 10710, 11040};
// Returned for out-of-range cells so that text can hand back a reference that outlives the call.
const QString kNoText;

}  // namespace

QString lineCellHeader(int cell) {
    switch (cell) {
        case kExtraInningsCell: return QStringLiteral("X");
        case kRunsCell: return QStringLiteral("R");
        case kHitsCell: return QStringLiteral("H");
        case 13: return QStringLiteral("E");
        default: return QString::number(cell);
    }
}

double lineCellLeft(int cell) { return cell >= 1 && cell <= kLineCells ? kLefts[static_cast<std::size_t>(cell)] : 0; }
double lineCellWidth(int cell) { return cell == kRunsCell ? 480 : 360; }
double lineRowTop(LineRow row) { return row == LineRow::Ours ? 270 : 600; }

// The texts start at "0" without passing through setText, so building the score neither calls
// cellWritten nor marks the game changed.
LineScore::LineScore(TeamState& s) : state(s) {
    for (auto& row : texts_)
        for (std::size_t c = 1; c < row.size(); ++c) row[c] = QStringLiteral("0");
}

const QString& LineScore::text(LineRow row, int cell) const {
    if (cell < 1 || cell > kLineCells) return kNoText;
    return texts_[at(row)][static_cast<std::size_t>(cell)];
}

void LineScore::setText(LineRow row, int cell, const QString& text) {
    if (cell < 1 || cell > kLineCells) return;
    QString& t = texts_[at(row)][static_cast<std::size_t>(cell)];
    // Unchanged text stops here, so neither the widgets nor DataChanged hear of it.
    if (t == text) return;
    t = text;
    if (cellWritten) cellWritten(row, cell);
    state.DataChanged = 1;
}

void LineScore::totalRuns(LineRow row) {
    WholeSum total;
    // Cells 1 to 10, innings and X; R, H and E stay out. With "1.5" in cell 1 and "2.5" in cell 2
    // both halves go to even, 2 + 2, and R reads "4".
    for (int c = 1; c <= kExtraInningsCell; ++c) total.add(valOf(text(row, c)));
    setText(row, kRunsCell, total.text());
}

void LineScore::TotalHomeRuns() { totalRuns(LineRow::Ours); }
void LineScore::TotalAwayRuns() { totalRuns(LineRow::Theirs); }

void LineScore::keyUp(LineCellRef cell, int keyCode) {
    if (isArrowKey(keyCode)) return;
    totalRuns(cell.row);
}

std::optional<LineCellRef> LineScore::focusHandOn(LineCellRef cell) const {
    if (cell.cell != kRunsCell) return std::nullopt;
    return LineCellRef{cell.row, kHitsCell};
}

std::optional<LineCellRef> LineScore::arrowTarget(LineCellRef from, int keyCode) const {
    LineCellRef to = from;
    switch (keyCode) {
        case KeyCode::Home: to.cell = 1; break;
        case KeyCode::End: to.cell = kLineCells; break;
        case KeyCode::Left:
            // From cell 1 the target 0 is turned away below, as is 14 for Right from E.
            to.cell = from.cell == kHitsCell ? kExtraInningsCell : from.cell - 1;  // over R
            break;
        case KeyCode::Right:
            to.cell = from.cell + 1;  // onto R from X, which passes on to H
            break;
        case KeyCode::Up:
            if (from.row == LineRow::Ours) return std::nullopt;
            to.row = LineRow::Ours;
            break;
        case KeyCode::Down:
            if (from.row == LineRow::Theirs) return std::nullopt;
            to.row = LineRow::Theirs;
            break;
        default: return std::nullopt;
    }
    // Home and End too need enabled cells.
    if (!cellsEnabled || to.cell < 1 || to.cell > kLineCells) return std::nullopt;
    return to;
}

}  // namespace kv
