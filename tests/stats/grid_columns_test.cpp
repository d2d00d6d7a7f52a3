#include "stats/grid_columns.h"

#include <gtest/gtest.h>

#include "grid_fixture.h"
#include "teamdata/records.h"

namespace kv {
namespace {

// A stored value as its column shows it in each view: floats by their own 7-digit text, the
// averages in three digits, the era in "##.00".
TEST(StatsGridColumns, StoredValuesShowAsTheirViewsShowThem) {
    GameStatsRecord r;
    r.set(GameStatsRecord::InningsPitched, 2, 5.2f);
    r.set(GameStatsRecord::Era, 2, 0.5f);
    r.set(GameStatsRecord::Era, 3, 3.145f);  // 3.14499998 as a double; its text 3.145 rounds up
    r.set(GameStatsRecord::BattingAvg, 2, 83);
    r.set(GameStatsRecord::Slugging, 2, 1250.f);
    r.set(GameStatsRecord::Wins, 2, 1);
    const auto& batting = statsGridColumns(false);
    const auto& fielding = statsGridColumns(true);
    EXPECT_EQ(cellText(r, *fielding[7].column, 2), "5.2");
    EXPECT_EQ(cellText(r, *fielding[12].column, 2), ".50");
    EXPECT_EQ(cellText(r, *fielding[12].column, 3), "3.15");
    EXPECT_EQ(cellText(r, *batting[kBavgControl].column, 2), "083");
    EXPECT_EQ(cellText(r, *batting[16].column, 2), "1250");
    EXPECT_EQ(cellText(r, *fielding[14].column, 2), "1");
    EXPECT_EQ(fielding[14].kind, CellKind::Mark);
    for (int hidden : {kBavgControl, 17, 18}) EXPECT_FALSE(fielding[static_cast<std::size_t>(hidden)].column);
    EXPECT_EQ(gridHeaderWord(2, false), "hit");
    EXPECT_EQ(gridHeaderWord(2, true), "po");
    EXPECT_EQ(gridControlName(kBavgControl), "t13");
    EXPECT_EQ(gridControlName(5), "T5");
}

}  // namespace
}  // namespace kv
