/*
 * Drives the line score model directly, with no widgets: texts go in through setText, and the runs
 * cell is recomputed only when keyUp reports a released key. The tests check four things. Runs sum
 * the innings and the extra-innings cell but not H or E, and odd texts count by their leading
 * number. Huge sums are shown whole, and a changed text marks the game. They also check where
 * arrows and focus hand-offs lead.
 */
#include "stats/line_score.h"

#include <gtest/gtest.h>

#include "grid_fixture.h"

namespace kv {
namespace {

struct Score {
    TeamState s;
    // Declared after s, so s is built before the line score takes it.
    LineScore score{s};
    Score() { score.cellsEnabled = true; }
    // Types the texts into cells 1, 2, ... of the row and releases the last key.
    void type(LineRow row, std::initializer_list<const char*> innings, int releasedKey = '0') {
        int cell = 1;
        for (const char* t : innings) score.setText(row, cell++, QString::fromLatin1(t));
        // Releasing a key on the last cell typed is what totals the runs.
        score.keyUp({row, cell - 1}, releasedKey);
    }
    const QString& runs(LineRow row) const { return score.text(row, kRunsCell); }
};

TEST(LineScoreRuns, SumOfTheInningsAndExtraOnAnyKeyButAnArrow) {
    Score f;
    for (int c = 1; c <= kLineCells; ++c) EXPECT_EQ(f.score.text(LineRow::Theirs, c), "0");  // design text
    f.type(LineRow::Ours, {"2", "0", "3"});
    EXPECT_EQ(f.runs(LineRow::Ours), "5");
    EXPECT_EQ(f.runs(LineRow::Theirs), "0");

    f.score.setText(LineRow::Ours, kExtraInningsCell, "1");
    f.score.setText(LineRow::Ours, kHitsCell, "9");  // H and E are not runs
    f.score.setText(LineRow::Ours, 13, "4");
    f.score.keyUp({LineRow::Ours, 13}, 'E');
    // 2 + 0 + 3 innings plus 1 extra gives 6; the 9 hits and the 4 in cell 13 stay out.
    EXPECT_EQ(f.runs(LineRow::Ours), "6");

    f.score.setText(LineRow::Ours, 1, "7");
    for (int key : {KeyCode::Left, KeyCode::Up, KeyCode::Right, KeyCode::Down}) {
        f.score.keyUp({LineRow::Ours, 1}, key);
        EXPECT_EQ(f.runs(LineRow::Ours), "6");
    }
    f.score.keyUp({LineRow::Ours, 1}, 0);
    // With cell 1 now 7: 7 + 0 + 3 + 1 = 11, once a non-arrow key is released.
    EXPECT_EQ(f.runs(LineRow::Ours), "11");
}

TEST(LineScoreRuns, EmptyRowGivesZeroAndFiguresReadAsLeadingNumbers) {
    Score f;
    f.type(LineRow::Theirs, {"", "", "", "", "", "", "", "", "", ""});
    EXPECT_EQ(f.runs(LineRow::Theirs), "0");
    f.type(LineRow::Theirs, {"2x", "abc", " 1", "2.5", "3.5", "-1"});  // halves to even: 2, 4
    // 2 + 0 + 1 + 2 + 4 - 1 = 8; cells 7 to 10 are still empty from the line before.
    EXPECT_EQ(f.runs(LineRow::Theirs), "8");
}

TEST(LineScoreRuns, AbsurdFiguresAreTotalledWithoutWrapping) {
    Score f;
    f.type(LineRow::Ours, {"9e9", "9e9", "9e9", "9e9", "9e9", "9e9", "9e9", "9e9", "9e9", "9e9"});
    EXPECT_EQ(f.runs(LineRow::Ours), "90000000000");
    f.type(LineRow::Theirs, {"9e18", "9e18", "", "", "", "", "", "", "", ""});
    // Twice 9e18 is more than a signed 64-bit integer holds, yet the sum is shown whole.
    EXPECT_EQ(f.runs(LineRow::Theirs), "18000000000000000000");
    f.type(LineRow::Theirs, {"1e308", "1e308", "9e999", "", "", "", "", "", "", ""});
    EXPECT_FALSE(f.runs(LineRow::Theirs).contains("inf", Qt::CaseInsensitive));
}

TEST(LineScoreChange, EveryChangeMarksTheGameEvenWhileLoading) {
    Score f;
    f.s.GridLoading = 1;
    f.score.setText(LineRow::Theirs, 4, "0");  // the text it holds: no change
    EXPECT_EQ(f.s.DataChanged, 0);
    f.score.setText(LineRow::Theirs, 4, "");
    EXPECT_EQ(f.s.DataChanged, 1);
}

TEST(LineScoreFocus, ArrowsAcrossBothRowsAndRunsHandsOnToHits) {
    struct Case {
        LineRow row;
        int cell, key;
        std::optional<LineCellRef> to;
    };
    using enum LineRow;
    const Case cases[] = {
        {Ours, 12, KeyCode::Left, LineCellRef{Ours, 10}}, {Ours, 5, KeyCode::Left, LineCellRef{Ours, 4}},
        {Ours, 1, KeyCode::Left, std::nullopt},           {Ours, 10, KeyCode::Right, LineCellRef{Ours, 11}},
        {Theirs, 13, KeyCode::Right, std::nullopt},       {Ours, 7, KeyCode::Up, std::nullopt},
        {Ours, 7, KeyCode::Down, LineCellRef{Theirs, 7}}, {Theirs, 7, KeyCode::Up, LineCellRef{Ours, 7}},
        {Theirs, 7, KeyCode::Down, std::nullopt},         {Theirs, 3, 'A', std::nullopt},
    };
    Score f;
    // Left from H skips R to reach 10; moves off either end or off the two rows, and non-arrow
    // keys, give no target.
    for (const Case& c : cases) EXPECT_EQ(f.score.arrowTarget({c.row, c.cell}, c.key), c.to) << c.cell << " " << c.key;
    EXPECT_EQ(f.score.focusHandOn({Theirs, kRunsCell}), (LineCellRef{Theirs, kHitsCell}));
    EXPECT_EQ(f.score.focusHandOn({Theirs, kHitsCell}), std::nullopt);
    // With cells disabled, no arrow leads anywhere.
    f.score.cellsEnabled = false;
    EXPECT_EQ(f.score.arrowTarget({Ours, 7}, KeyCode::Down), std::nullopt);
}

}  // namespace
}  // namespace kv
