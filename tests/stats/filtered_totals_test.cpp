// The totals over the filtered games, with no window.
#include <gtest/gtest.h>

#include "filter_fixture.h"
#include "grid_fixture.h"
#include "stats/filter_count.h"
#include "stats/filtered_totals.h"
#include "stats/line_score.h"

using namespace kv;
using kv::test::addStatsGame;

namespace {

using R = GameStatsRecord;

struct Slot {
    qint16 player;
    std::vector<std::pair<I16Array, qint16>> whole;
    std::vector<std::pair<F32Array, float>> single = {};
};

// Players 101 and 102 on the roster; games with a record each.
struct Totals {
    TeamState s = test::rosterOf(2, ManagerView::Batting);

    void game(qint16 id, const QDate& d, const char* them, qint16 type, std::vector<Slot> filled,
              std::pair<qint16, qint16> runs = {0, 0}, std::pair<qint16, qint16> firstInning = {0, 0}) {
        addStatsGame(s, id, d, QString::fromLatin1(them), type);
        R r;
        r.set(R::GameId, id);
        for (std::size_t k = 0; k < filled.size(); ++k) {
            const int slot = static_cast<int>(k) + 1;
            r.set(R::PlayerIds, slot, filled[k].player);
            for (auto [field, v] : filled[k].whole) r.set(field, slot, v);
            for (auto [field, v] : filled[k].single) r.set(field, slot, v);
        }
        r.set(R::TeamLine, 1, firstInning.first);
        r.set(R::OpponentLine, 1, firstInning.second);
        r.set(R::TeamLine, kRunsCell, runs.first);
        r.set(R::OpponentLine, kRunsCell, runs.second);
        s.GameStats.push_back(r);
        s.GameStatsCount = static_cast<qint16>(s.GameStats.size());
    }
    FilteredTotals run(const char* from, const char* to, QString opponent = kAllTeams, const char* type = "0",
                       qint16 view = ManagerView::Batting) {
        return ComputeFilteredTotals(s, RowPlayerIds(s), {from, to, opponent, type, view});
    }
};

// Two April games and one in May.
Totals season() {
    Totals t;
    // A win 5 to 3 (the innings say 2 to 3: R follows the innings); a player no longer on the
    // roster (999) counts nowhere.
    t.game(1, QDate(2001, 4, 1), "Tigers", GameType::Game,
           {{101, {{R::AtBats, 3}, {R::Hits, 1}, {R::Singles, 1}, {R::StrikeOuts, 2}, {R::Walks, 1}}},
            {999, {{R::AtBats, 4}, {R::Hits, 4}}}},
           {5, 3}, {2, 3});
    // A line score never entered: a tie. Player 101's second slot is not read.
    t.game(2, QDate(2001, 4, 30), "Bears", GameType::Playoff,
           {{102, {{R::AtBats, 7}, {R::Hits, 2}, {R::Doubles, 2}, {R::OtherOuts, 5}}},
            {101, {{R::AtBats, 1}}},
            {101, {{R::AtBats, 9}, {R::Hits, 9}}}});
    t.game(3, QDate(2001, 5, 1), "Tigers", GameType::Game, {{101, {{R::AtBats, 4}, {R::Hits, 4}}}}, {1, 2});
    return t;
}

QString cell(const FilteredTotals& t, int row, int control) {
    return t.cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(control)];
}

}  // namespace

TEST(FilteredTotals, BattingSumsAveragesLineScoreAndRecordOverThePassingGames) {
    Totals t = season();
    const FilteredTotals r = t.run("Apr. 01, 2001", "Apr. 30, 2001");  // both ends pass, 1 May does not
    ASSERT_EQ(r.totalsRow(), 3);
    // Player 101: 4 at bats, 1 hit.
    EXPECT_EQ(cell(r, 1, 1), "4");
    EXPECT_EQ(cell(r, 1, 2), "1");
    EXPECT_EQ(cell(r, 1, 3), "2");
    EXPECT_EQ(cell(r, 1, 13), "250");
    EXPECT_EQ(cell(r, 1, 16), "250");  // slugging: one single in four
    EXPECT_EQ(cell(r, 1, 17), "400");  // (1 + 1) / (4 + 1)
    EXPECT_EQ(cell(r, 1, 4), "");      // zero shows empty
    // Player 102: 2 hits in 7.
    EXPECT_EQ(cell(r, 2, 13), "286");
    EXPECT_EQ(cell(r, 2, 9), "2");
    // The totals row adds up the rows: 3 in 11.
    EXPECT_EQ(cell(r, 3, 1), "11");
    EXPECT_EQ(cell(r, 3, 2), "3");
    EXPECT_EQ(cell(r, 3, 13), "273");
    // Line score: sums of the innings, R from them, a passing game's zeros kept.
    EXPECT_EQ(r.ours[1], "2");
    EXPECT_EQ(r.ours[2], "0");
    EXPECT_EQ(r.ours[kRunsCell], "2");
    EXPECT_EQ(r.theirs[kRunsCell], "3");
    EXPECT_EQ((std::array<int, 3>{r.wins, r.losses, r.ties}), (std::array<int, 3>{1, 0, 1}));
}

TEST(FilteredTotals, TheFilterChoosesByTypeAndExactOpponent) {
    struct Case {
        const char* name;
        QString opponent;
        const char* type;
        const char* atBats;  // the totals row
        std::array<int, 3> record;
    };
    const Case cases[] = {
        {"Tigers", test::stored40("Tigers"), "0", "7", {1, 1, 0}},
        {"tigers", QStringLiteral("tigers"), "0", "", {0, 0, 0}},
        {"playoffs", kAllTeams, "3", "8", {0, 0, 1}},
        {"regular", QStringLiteral("ALL TEAMS"), "2", "7", {1, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Totals t = season();
        const FilteredTotals r = t.run("Apr. 01, 2001", "May. 31, 2001", c.opponent, c.type);
        EXPECT_EQ(cell(r, 3, 1), c.atBats);
        EXPECT_EQ((std::array<int, 3>{r.wins, r.losses, r.ties}), c.record);
    }
}

TEST(FilteredTotals, CaptionsThatAreNoDatesLetNoGamePass) {
    // The view switch may run before any Apply has written the dates.
    Totals t = season();
    for (const char* from : {"", "garbage"}) {
        const FilteredTotals r = t.run(from, "");
        for (int row = 1; row <= 3; ++row)
            for (int c = 1; c <= kGridControls; ++c) EXPECT_EQ(cell(r, row, c), "") << row << " " << c;
        for (int c = 1; c <= kLineCells; ++c) {
            EXPECT_EQ(r.ours[static_cast<std::size_t>(c)], c == kRunsCell ? "0" : "");
            EXPECT_EQ(r.theirs[static_cast<std::size_t>(c)], c == kRunsCell ? "0" : "");
        }
        EXPECT_EQ((std::array<int, 3>{r.wins, r.losses, r.ties}), (std::array<int, 3>{0, 0, 0}));
    }
}

TEST(FilteredTotals, TheBattingAverageNeedsAtBatsAboveZero) {
    // Typed figures may be negative: at bats - other outs above 0 and hits above 0 are not
    // enough to divide by the at bats.
    struct Case {
        qint16 atBats, otherOuts, hits;
        const char* average;
    };
    const Case cases[] = {{-2, -5, 1, ""}, {0, -1, 1, ""}, {4, 0, 4, "1000"}, {16, 0, 1, "063"}, {3, 0, 0, ""}};
    for (const Case& c : cases) {
        Totals t;
        t.game(1, QDate(2001, 4, 1), "Tigers", GameType::Game,
               {{101, {{R::AtBats, c.atBats}, {R::OtherOuts, c.otherOuts}, {R::Hits, c.hits}}}});
        EXPECT_EQ(cell(t.run("Apr. 01, 2001", "Apr. 01, 2001"), 1, 13), c.average) << c.atBats << "/" << c.hits;
    }
}

TEST(FilteredTotals, FieldingSumsFloatInningsMarksAndAverages) {
    Totals t;
    t.s.ManagerState = ManagerView::Fielding;
    t.game(1, QDate(2001, 4, 1), "Tigers", GameType::Game,
           {{101,
             {{R::PutOuts, 3}, {R::Assists, 1}, {R::Chances, 4}, {R::EarnedRuns, 2}, {R::Wins, 1}, {R::Saves, 1}},
             {{R::InningsPitched, 7.1f}}}});
    t.game(2, QDate(2001, 4, 2), "Tigers", GameType::Game,
           {{101, {{R::PutOuts, 1}, {R::Chances, 2}, {R::Errors, 1}, {R::Wins, 1}}, {{R::InningsPitched, 0.1f}}}});
    const FilteredTotals r = t.run("Apr. 01, 2001", "Apr. 02, 2001", kAllTeams, "0", ManagerView::Fielding);
    EXPECT_EQ(cell(r, 1, 2), "4");
    EXPECT_EQ(cell(r, 1, 5), "6");
    EXPECT_EQ(cell(r, 1, 6), "833");    // (4 + 1) / 6
    EXPECT_EQ(cell(r, 1, 7), "7.2");    // a float sum
    EXPECT_EQ(cell(r, 1, 12), "2.50");  // 2 x 9 / 7.2
    EXPECT_EQ(cell(r, 1, 14), "2");     // two wins
    EXPECT_EQ(cell(r, 1, 16), "1");     // the save in the S column
    EXPECT_EQ(cell(r, 1, 13), "");
    EXPECT_EQ(cell(r, 2, 2), "");
    EXPECT_EQ(cell(r, 3, 14), "2");
    EXPECT_EQ(cell(r, 3, 6), "833");
    EXPECT_EQ(r.ties, 2);
}

TEST(FilteredTotals, ShownInTheGridAsOneBulkFillThatLeavesNothingUnsaved) {
    Totals t = season();
    test::GridFixture g(2);
    LineScore line(g.s);
    g.s.GridLoading = 1;  // as choosing "Game Filter" leaves it
    g.grid.setText(4, 2, QStringLiteral("9"));
    const FilteredTotals r = t.run("Apr. 01, 2001", "Apr. 30, 2001");
    g.writes.clear();
    ShowFilteredTotals(g.grid, line, r);
    EXPECT_EQ(g.at(13, 1), "250");
    EXPECT_EQ(g.at(4, 2), "5");
    EXPECT_EQ(g.at(1, 3), "11");
    EXPECT_EQ(g.at(13, 3), "273");  // no cell's change handling recomputed anything
    EXPECT_EQ(line.text(LineRow::Ours, kRunsCell), "2");
    EXPECT_EQ(g.s.GridLoading, 0);
    EXPECT_EQ(g.s.TotalsLoading, 0);
    EXPECT_EQ(g.s.DataChanged, 0);
}
