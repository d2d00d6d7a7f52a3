/*
 * Holds the lineup board's captions, font looks and visibility as plain data, and applies the
 * drag-and-drop rules to them. Bench, code, slot-number, slot and each grid column are vectors of
 * rows_+1 entries, row 0 included, resized together by setRows; positions and headings are fixed
 * arrays. Every setter checks its index and skips unchanged values, so captionChanged and
 * lookChanged fire only on real changes. The drop and double-click handlers work only through
 * these setters. The inning has two setters: setInning runs onInningChange and putBackInning does
 * not.
 */
#include "lineup/lineup_board.h"

#include <algorithm>

#include "teamdata/text.h"

namespace kv {

// Each position starts as its own caption in the big font, the same state emptyPosition gives.
// setRows(0) leaves only row 0 in every row list.
LineupBoard::LineupBoard(QObject* parent) : QObject(parent) {
    for (int p = 0; p < kPositionCount; ++p) {
        positions_[static_cast<std::size_t>(p)] = positionCaption(p);
        positionBig_[static_cast<std::size_t>(p)] = true;
    }
    headings_[kSlotsHeading] = QStringLiteral("Batting Order");
    headings_[kDateHeading] = QStringLiteral("Date:");
    headings_[kInningLabel] = QStringLiteral("1");
    setRows(0);
}

// n is clamped to 0..kMaxBenchRows, and each list gets n+1 entries, so indexes 0..rows_ are valid
// (n = 12 gives 13 entries). Every caption and grid cell is emptied and every bench row made bold.
// Only rowsChanged is emitted, not a captionChanged per row, so a view must rebuild from the model
// on it.
void LineupBoard::setRows(int n) {
    rows_ = std::clamp(n, 0, kMaxBenchRows);
    const auto size = static_cast<std::size_t>(rows_ + 1);
    for (auto* list : {&bench_, &codes_, &slotNumbers_, &slots_}) list->assign(size, QString());
    benchBold_.assign(size, true);
    for (auto& column : grid_) column.assign(size, QString());
    emit rowsChanged();
}

QString LineupBoard::position(int p) const {
    return inside(p, 0, kPositionCount - 1) ? positions_[static_cast<std::size_t>(p)] : QString();
}
bool LineupBoard::positionBig(int p) const {
    return inside(p, 0, kPositionCount - 1) && positionBig_[static_cast<std::size_t>(p)];
}
QString LineupBoard::bench(int r) const {
    return inside(r, 0, rows_) ? bench_[static_cast<std::size_t>(r)] : QString();
}
bool LineupBoard::benchBold(int r) const { return inside(r, 0, rows_) && benchBold_[static_cast<std::size_t>(r)]; }
QString LineupBoard::code(int r) const { return inside(r, 0, rows_) ? codes_[static_cast<std::size_t>(r)] : QString(); }
QString LineupBoard::slotNumber(int s) const {
    return inside(s, 0, rows_) ? slotNumbers_[static_cast<std::size_t>(s)] : QString();
}
QString LineupBoard::slot(int s) const { return inside(s, 0, rows_) ? slots_[static_cast<std::size_t>(s)] : QString(); }
// Only innings 1..kGridInnings have cells; a later inning reads as empty.
QString LineupBoard::grid(int inning, int r) const {
    if (!inside(inning, 1, kGridInnings) || !inside(r, 0, rows_)) return QString();
    return grid_[static_cast<std::size_t>(inning)][static_cast<std::size_t>(r)];
}
QString LineupBoard::heading(int which) const {
    return inside(which, 0, static_cast<int>(headings_.size()) - 1) ? headings_[static_cast<std::size_t>(which)]
                                                                    : QString();
}

// True only when the index is in the list and the caption differs, so callers emit once per real
// change; writing the same text again emits nothing.
bool LineupBoard::set(std::vector<QString>& list, int i, const QString& caption) {
    if (!inside(i, 0, static_cast<int>(list.size()) - 1)) return false;
    QString& held = list[static_cast<std::size_t>(i)];
    if (held == caption) return false;
    held = caption;
    return true;
}

void LineupBoard::setPosition(int p, const QString& caption) {
    if (!inside(p, 0, kPositionCount - 1) || positions_[static_cast<std::size_t>(p)] == caption) return;
    positions_[static_cast<std::size_t>(p)] = caption;
    emit captionChanged(BoardLabel::Position, p, 0);
}

void LineupBoard::setPositionBig(int p, bool big) {
    if (!inside(p, 0, kPositionCount - 1) || positionBig_[static_cast<std::size_t>(p)] == big) return;
    positionBig_[static_cast<std::size_t>(p)] = big;
    emit lookChanged(BoardLabel::Position, p);
}

void LineupBoard::setBench(int r, const QString& caption) {
    if (set(bench_, r, caption)) emit captionChanged(BoardLabel::Bench, r, 0);
}

void LineupBoard::setBenchBold(int r, bool bold) {
    if (!inside(r, 0, rows_) || benchBold_[static_cast<std::size_t>(r)] == bold) return;
    benchBold_[static_cast<std::size_t>(r)] = bold;
    emit lookChanged(BoardLabel::Bench, r);
}

void LineupBoard::setCode(int r, const QString& caption) {
    if (set(codes_, r, caption)) emit captionChanged(BoardLabel::Code, r, 0);
}

void LineupBoard::setSlotNumber(int s, const QString& caption) {
    if (set(slotNumbers_, s, caption)) emit captionChanged(BoardLabel::SlotNumber, s, 0);
}

void LineupBoard::setSlot(int s, const QString& caption) {
    if (set(slots_, s, caption)) emit captionChanged(BoardLabel::Slot, s, 0);
}

void LineupBoard::setGrid(int inning, int r, const QString& caption) {
    if (!inside(inning, 1, kGridInnings)) return;  // innings past 9 have no grid column
    if (set(grid_[static_cast<std::size_t>(inning)], r, caption)) emit captionChanged(BoardLabel::Grid, r, inning);
}

void LineupBoard::setHeading(int which, const QString& caption) {
    if (!inside(which, 0, static_cast<int>(headings_.size()) - 1)) return;
    QString& held = headings_[static_cast<std::size_t>(which)];
    if (held == caption) return;
    held = caption;
    emit captionChanged(BoardLabel::Heading, which, 0);
}

void LineupBoard::emptyPosition(int p) {
    setPositionBig(p, true);
    setPosition(p, positionCaption(p));
}

// Bench captions, slot numbers, headings and the grid are left alone. Each change goes through the
// setters, so only slots, codes and positions that actually change emit.
void LineupBoard::clear() {
    for (int r = 0; r <= rows_; ++r) {
        setSlot(r, QString());
        setCode(r, QString());
    }
    for (int p = 0; p < kPositionCount; ++p) {
        setPosition(p, positionCaption(p));
        setPositionBig(p, true);
    }
}

// Row 0 is skipped here, unlike clear, which also empties row 0's slot and code.
void LineupBoard::clearGrid() {
    for (int r = 1; r <= rows_; ++r)
        for (int n = 1; n <= kGridInnings; ++n) setGrid(n, r, QString());
}

// This setter and the four below emit stateChanged only when the flag really changes.
void LineupBoard::setFloatShown(bool shown) {
    if (floatShown_ == shown) return;
    floatShown_ = shown;
    emit stateChanged();
}

void LineupBoard::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    emit stateChanged();
}

void LineupBoard::setHintShown(bool shown) {
    if (hintShown_ == shown) return;
    hintShown_ = shown;
    emit stateChanged();
}

void LineupBoard::setDateHeadingShown(bool shown) {
    if (dateHeadingShown_ == shown) return;
    dateHeadingShown_ = shown;
    emit stateChanged();
}

void LineupBoard::setGridShown(bool shown) {
    if (gridShown_ == shown) return;
    gridShown_ = shown;
    emit stateChanged();
}

// At least 1 inning. The current inning is pulled into the new range without running
// onInningChange: inning 7 with k = 5 becomes 5. inningChanged is emitted even when nothing
// changed.
void LineupBoard::setInnings(int k) {
    innings_ = std::max(1, k);
    inning_ = std::clamp(inning_, 1, innings_);
    emit inningChanged();
}

void LineupBoard::setInningEnabled(bool enabled) {
    if (inningEnabled_ == enabled) return;
    inningEnabled_ = enabled;
    emit inningChanged();
}

// Clamped first, so 0 becomes 1 and a value above innings() becomes innings(); a clamped value
// equal to the current one does nothing. The signal goes out before onInningChange, so views show
// the new inning before the handler runs and possibly sets it again.
void LineupBoard::setInning(int value) {
    value = std::clamp(value, 1, innings_);
    if (value == inning_) return;
    inning_ = value;
    emit inningChanged();
    if (onInningChange) onInningChange();
}

// The same clamp and signal as setInning without onInningChange, so a handler can restore the
// inning without running itself again.
void LineupBoard::putBackInning(int value) {
    value = std::clamp(value, 1, innings_);
    if (value == inning_) return;
    inning_ = value;
    emit inningChanged();
}

// An exact comparison, with blanks and case counted; with duplicates the first row wins. Row 0 is
// searched too, so an empty name finds row 0 while it is empty.
int LineupBoard::benchRowOf(const QString& caption) const {
    for (int r = 0; r <= rows_; ++r)
        if (bench_[static_cast<std::size_t>(r)] == caption) return r;
    return -1;
}

// The position takes the name in small type. Row j gets the position's code, in its code label and
// in the grid column of inning_ (past inning 9 only the code label changes). Any other position
// showing the name is reset. Any other row holding the same code loses it: that row is the former
// holder. Example: Ann on row 2 dropped on a position Bo on row 5 held; row 2 gets the code, and
// row 5's code and this inning's cell are cleared.
bool LineupBoard::dropOnPosition(int p) {
    if (!inside(p, 0, kPositionCount - 1)) return false;
    const QString name = draggedName_;
    // A position is known to be held only through its holder's code on his bench row: a text no
    // bench row carries (a dragged heading) would be a holder nobody can find again.
    const int j = benchRowOf(name);
    if (j < 0) return false;
    setPosition(p, name);
    setPositionBig(p, false);
    const QString c = positionCode(p);
    setCode(j, c);
    setGrid(inning_, j, c);
    for (int k = 0; k < kPositionCount; ++k) {
        if (k == p || positions_[static_cast<std::size_t>(k)] != name) continue;
        setPositionBig(k, true);
        setPosition(k, positionCaption(k));
    }
    for (int l = 0; l <= rows_; ++l) {
        if (l == j || codes_[static_cast<std::size_t>(l)] != c) continue;
        setCode(l, QString());
        setGrid(inning_, l, QString());
    }
    return true;
}

// The holder is found by the caption the position shows. An empty position shows its own caption,
// so unless a bench row carries that same text, only the position is reset.
void LineupBoard::doubleClickPosition(int p) {
    if (!inside(p, 0, kPositionCount - 1)) return;
    const int i = benchRowOf(positions_[static_cast<std::size_t>(p)]);
    if (i >= 0) {
        setCode(i, QString());
        setGrid(inning_, i, QString());
    }
    emptyPosition(p);
}

// The name is read back after setSlot, and every other slot with the same text is emptied, so a
// player bats in one slot only. Bench weights are recomputed afterwards.
void LineupBoard::dropOnSlot(int s) {
    if (!inside(s, 0, rows_)) return;
    setSlot(s, draggedName_);
    const QString name = slots_[static_cast<std::size_t>(s)];
    for (int i = 0; i <= rows_; ++i)
        if (i != s && slots_[static_cast<std::size_t>(i)] == name) setSlot(i, QString());
    applyBenchWeight();
}

// The player who batted here turns bold again unless another slot still holds his text.
void LineupBoard::doubleClickSlot(int s) {
    if (!inside(s, 0, rows_)) return;
    setSlot(s, QString());
    applyBenchWeight();
}

// Both sides are trimmed before comparing, so " Ann " in a slot unbolds the bench row "Ann". A
// bench row with a blank name counts as batting while any slot is blank, so it is shown not bold.
void LineupBoard::applyBenchWeight() {
    std::vector<QString> trimmedSlots;
    trimmedSlots.reserve(slots_.size());
    for (const QString& s : slots_) trimmedSlots.push_back(trimBlanks(s));
    for (int j = 0; j <= rows_; ++j) {
        const QString name = trimBlanks(bench_[static_cast<std::size_t>(j)]);
        const bool batting = std::find(trimmedSlots.begin(), trimmedSlots.end(), name) != trimmedSlots.end();
        setBenchBold(j, !batting);
    }
}

}  // namespace kv
