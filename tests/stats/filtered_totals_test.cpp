// The totals over the filtered games, with no window.
#include <gtest/gtest.h>

#include <algorithm>
#include <variant>

#include "filter_fixture.h"
#include "grid_fixture.h"
#include "stats/filter_count.h"
#include "stats/filtered_totals.h"
#include "stats/line_score.h"
#include "teamdata/numbers.h"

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

TEST(FilteredTotals, FloatSumsFollowTheGameListAcrossLineupsAndStorage) {
    // Float sums round after each game, so the digits depend on the order: in list order the
    // innings pitched come to 10; in storage order to 8; adding the last three games apart
    // from the first to 16.
    Totals t;
    t.s.ManagerState = ManagerView::Fielding;
    const QDate d(2001, 4, 1);
    auto pitcher = [](float innings, qint16 putOuts) {
        return Slot{101, {{R::PutOuts, putOuts}}, {{R::InningsPitched, innings}}};
    };
    const Slot catcher{102, {{R::PutOuts, 3}}};
    t.game(1, d, "Tigers", GameType::Game, {pitcher(1e8f, 1)});
    t.game(2, d, "Tigers", GameType::Game, {catcher, pitcher(-1e8f, 2)});  // another lineup
    t.game(3, d, "Tigers", GameType::Game, {catcher, pitcher(5, 2)});
    t.game(4, d, "Tigers", GameType::Game, {catcher, pitcher(5, 2)});
    std::reverse(t.s.GameStats.items().begin(), t.s.GameStats.items().end());
    // A later record of game 3 is never read: the first record of an id counts.
    R later = t.s.GameStats.items()[1];
    later.set(R::InningsPitched, 2, 1000.0f);
    later.set(R::PutOuts, 2, 50);
    t.s.GameStats.push_back(later);
    t.s.GameStatsCount = static_cast<qint16>(t.s.GameStats.size());

    const FilteredTotals r = t.run("Apr. 01, 2001", "Apr. 01, 2001", kAllTeams, "0", ManagerView::Fielding);
    EXPECT_EQ(cell(r, 1, 7), "10");
    EXPECT_EQ(cell(r, 3, 7), "10");
    EXPECT_EQ(cell(r, 1, 2), "7");
    EXPECT_EQ(cell(r, 2, 2), "9");
    EXPECT_EQ(cell(r, 3, 2), "16");
    EXPECT_EQ(r.ties, 4);
}

TEST(FilteredTotals, ALongListAddsUpEveryColumnOfBothViews) {
    // Thousands of games, with the two players trading slots every few games and a stranger in
    // between: every summed column, the line score and the record.
    struct Figure {
        std::variant<I16Array, F32Array> field;
        int control;
        bool fielding;
    };
    const Figure figures[] = {
        {R::AtBats, 1, false},          {R::Hits, 2, false},
        {R::StrikeOuts, 3, false},      {R::OtherOuts, 4, false},
        {R::Sacrifices, 5, false},      {R::Walks, 6, false},
        {R::BaseOther, 7, false},       {R::Singles, 8, false},
        {R::Doubles, 9, false},         {R::Triples, 10, false},
        {R::HomeRuns, 11, false},       {R::StolenBases, 12, false},
        {R::Runs, 14, false},           {R::RunsBattedIn, 15, false},
        {R::HitByPitch, 18, false},     {R::FieldingHidden, 1, true},
        {R::PutOuts, 2, true},          {R::Assists, 3, true},
        {R::Errors, 4, true},           {R::Chances, 5, true},
        {R::InningsPitched, 7, true},   {R::HitsAllowed, 8, true},
        {R::WalksAllowed, 9, true},     {R::PitchStrikeOuts, 10, true},
        {R::EarnedRuns, 11, true},      {R::Wins, 14, true},
        {R::Losses, 15, true},          {R::Saves, 16, true},
        {R::FieldingHidden2, 18, true},
    };
    constexpr int kGames = 3000;
    Totals t;
    float innings101 = 0, innings102 = 0;  // as the list adds them up
    for (int g = 1; g <= kGames; ++g) {
        const auto id = static_cast<qint16>(g);
        addStatsGame(t.s, id, QDate(2001, 4, 1), QStringLiteral("Tigers"));
        R r;
        r.set(R::GameId, id);
        const bool swapped = g / 7 % 2 == 1;
        const int slot101 = swapped ? 3 : 1, slot102 = swapped ? 1 : 3;
        r.set(R::PlayerIds, slot101, 101);
        r.set(R::PlayerIds, 2, 999);
        r.set(R::PlayerIds, slot102, 102);
        const float pitched = g % 3 == 0 ? 0.1f : 0.2f;
        for (const Figure& f : figures)
            for (int slot = 1; slot <= 3; ++slot) {
                const int value = slot == slot101 ? f.control : slot == slot102 ? 100 + f.control : 7;
                if (const auto* a = std::get_if<I16Array>(&f.field))
                    r.set(*a, slot, static_cast<qint16>(value));
                else
                    r.set(std::get<F32Array>(f.field), slot, slot == slot101 ? pitched : 2 * pitched);
            }
        innings101 += pitched;
        innings102 += 2 * pitched;
        for (int c = 1; c <= kLineCells; ++c) {
            r.set(R::TeamLine, c, static_cast<qint16>(c));
            r.set(R::OpponentLine, c, 1);
        }
        if (g % 5 == 0) r.set(R::OpponentLine, kRunsCell, 20);
        t.s.GameStats.push_back(r);
    }
    t.s.GameStatsCount = kGames;

    for (const bool fielding : {false, true}) {
        SCOPED_TRACE(fielding ? "fielding" : "batting");
        const FilteredTotals r = t.run("Apr. 01, 2001", "Apr. 01, 2001", kAllTeams, "0",
                                       fielding ? ManagerView::Fielding : ManagerView::Batting);
        for (const Figure& f : figures) {
            if (f.fielding != fielding) continue;
            SCOPED_TRACE(f.control);
            if (std::holds_alternative<F32Array>(f.field)) {
                EXPECT_EQ(cell(r, 1, f.control), shortestFloatText(innings101));
                EXPECT_EQ(cell(r, 2, f.control), shortestFloatText(innings102));
                EXPECT_EQ(cell(r, 3, f.control), shortestFloatText(innings101 + innings102));
            } else {
                EXPECT_EQ(cell(r, 1, f.control), QString::number(kGames * f.control));
                EXPECT_EQ(cell(r, 2, f.control), QString::number(kGames * (100 + f.control)));
                EXPECT_EQ(cell(r, 3, f.control), QString::number(kGames * (100 + 2 * f.control)));
            }
        }
        EXPECT_EQ(r.ours[1], QString::number(kGames));
        EXPECT_EQ(r.ours[kLineCells], QString::number(kGames * kLineCells));
        EXPECT_EQ(r.ours[kRunsCell], QString::number(kGames * 55));  // innings 1 to 10
        EXPECT_EQ(r.theirs[kRunsCell], QString::number(kGames * 10));
        EXPECT_EQ((std::array<int, 3>{r.wins, r.losses, r.ties}), (std::array<int, 3>{2400, 600, 0}));
    }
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
