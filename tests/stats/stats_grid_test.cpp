/*
 * Drives the stats grid through a fixture by typing texts into cells and checking the cell writes,
 * totals and averages that each edit sets off. A typed figure is written to its cell, then to the
 * column total in the totals row, which is one past the last player row. After that the row's
 * computed columns such as hits and at bats are written, and last the averages of the totals and
 * of the row. Loading flags, the view and a few grid switches decide which of these steps run and
 * whether the game is marked changed. The focus and key cases check which entry cell owns each
 * computed cell and where the arrow keys lead.
 */
#include "stats/stats_grid.h"

#include <gtest/gtest.h>

#include "grid_fixture.h"

namespace kv {
namespace {

using test::GridFixture;

// Columns by header word.
constexpr int ab = 1, hit = 2, so = 3, sac = 5, bb = 6, b1 = 8, b2 = 9, hr = 11, Bavg = 13, slg = 16, oba = 17;
// The fielding view reuses the same control numbers for other columns: 2 is hit in batting but po
// here, 6 is bb there and flda here, and 16 is slg there and S here.
constexpr int po = 2, asi = 3, err = 4, chs = 5, flda = 6, ip = 7, er = 11, era = 12, W = 14, L = 15, S = 16;

TEST(StatsGridCascade, OneSingleInTheBattingView) {
    GridFixture f(2);
    const QStringList writes = f.type(b1, 1, "1");
    // The 1b total with the totals row's own formulas (whose hit and ab totals go back to the
    // player rows' 0), then hit and ab of the row, each with its total and the averages.
    EXPECT_EQ(writes, (QStringList{"T8_1=1", "T8_3=1", "T2_3=1", "T2_3=0", "T1_3=1", "T1_3=0", "T2_1=1", "T2_3=1",
                                   "T1_1=1", "T1_3=1", "t13_3=1000", "T17_3=1000", "T16_3=1000", "t13_1=1000",
                                   "T17_1=1000", "T16_1=1000"}));
    // However many cells the edit writes, it sets the changed mark once. CellValues is indexed by
    // control, then row.
    EXPECT_EQ(f.s.DataChanged, 1);
    EXPECT_EQ(f.grid.CellValues[b1][1], 1.0f);
    EXPECT_EQ(f.grid.CellValues[b1][3], 1.0f);
}

TEST(StatsGridCascade, PutOutsAndChancesInTheFieldingView) {
    GridFixture f(2, ManagerView::Fielding);
    const QStringList writes = f.type(po, 1, "2");
    // The totals row's chances are first set by its own formula, then reset to the player rows'
    // total of 0, then set again once row 1 has its 2 chances; 2 put outs over 2 chances give
    // 1000.
    EXPECT_EQ(writes, (QStringList{"T2_1=2", "T2_3=2", "T5_3=2", "T5_3=0", "T5_1=2", "T5_3=2", "T17_3=1000",
                                   "T6_3=1000", "T17_1=1000", "T6_1=1000"}));
    // Hits, at bats and slugging are not this view's: nothing wrote them.
    for (int row : {1, 3})
        for (int c : {ab, Bavg, slg}) EXPECT_EQ(f.at(c, row), "") << c << "," << row;
}

TEST(StatsGridCascade, EarnedRunsAndInningsGiveTheEraOfRowAndTotals) {
    GridFixture f(2, ManagerView::Fielding);
    f.type(er, 1, "2");
    EXPECT_EQ(f.at(era, 1), "");  // no innings pitched yet
    f.type(ip, 1, "5");
    f.type(ip, 2, "4");
    f.type(er, 2, "1");
    // Row 1 is 2 * 9 / 5 = 3.60 and row 2 is 1 * 9 / 4 = 2.25. The totals give 3 * 9 / 9 = 3.00,
    // whereas the mean of the two row figures would be 2.925.
    EXPECT_EQ(f.at(era, 1), "3.60");
    EXPECT_EQ(f.at(era, 2), "2.25");
    EXPECT_EQ(f.at(ip, 3), "9");
    EXPECT_EQ(f.at(era, 3), "3.00");  // from the totals, not a sum of the rows' averages
}

TEST(StatsGridCascade, TheTotalsRowAveragesComeFromTheColumnTotals) {
    GridFixture f(2);
    f.type(b1, 1, "1");
    f.type(so, 1, "2");
    f.type(b1, 2, "2");
    f.type(so, 2, "1");
    f.type(bb, 2, "1");
    // Row 1 has 1 single and 2 strikeouts, so 1 hit in 3 at bats; row 2 has 2 singles in 3. The
    // totals are 3 hits in 6 at bats (500) and 3 bases over 6 (500), and row 2's walk counts only
    // in on-base.
    EXPECT_EQ(f.at(Bavg, 1), "333");
    EXPECT_EQ(f.at(Bavg, 2), "667");
    EXPECT_EQ(f.at(ab, 3), "6");
    EXPECT_EQ(f.at(hit, 3), "3");
    EXPECT_EQ(f.at(Bavg, 3), "500");
    EXPECT_EQ(f.at(oba, 3), "571");  // (3 + 1) / 7
    EXPECT_EQ(f.at(slg, 3), "500");
}

TEST(StatsGridTotals, TypingInTheTotalsRowIsOverwrittenAtOnce) {
    GridFixture f(2);
    f.type(b2, 1, "2");
    f.s.DataChanged = 0;
    // A figure typed into the totals row is replaced at once by the column total, yet the edit
    // still sets the changed mark.
    f.type(b2, 3, "7");
    EXPECT_EQ(f.at(b2, 3), "2");
    EXPECT_EQ(f.grid.CellValues[b2][3], 2.0f);
    EXPECT_EQ(f.s.DataChanged, 1);
    f.type(hit, 3, "40");  // a computed total too
    EXPECT_EQ(f.at(hit, 3), "2");
}

TEST(StatsGridTotals, ClearingTheOnlyFigureShowsAZeroTotal) {
    GridFixture f(3);
    f.type(hr, 2, "1");
    // A cleared cell reads as 0, so the totals and the row's hits show "0" rather than blank,
    // while a row with no at bats keeps a blank batting average.
    f.type(hr, 2, "");
    EXPECT_EQ(f.at(hr, 4), "0");
    EXPECT_EQ(f.at(hit, 4), "0");
    EXPECT_EQ(f.at(hit, 2), "0");
    EXPECT_EQ(f.at(Bavg, 2), "");
}

TEST(StatsGridChange, TheSameTextIsNoChange) {
    GridFixture f(2);
    f.type(b1, 1, "1");
    f.s.DataChanged = 0;
    // Retyping the text a cell already shows writes nothing and leaves the mark clear, even on a
    // computed cell such as Bavg.
    EXPECT_EQ(f.type(b1, 1, "1"), QStringList{});
    EXPECT_EQ(f.type(Bavg, 1, "1000"), QStringList{});
    EXPECT_EQ(f.s.DataChanged, 0);
}

TEST(StatsGridChange, WhileLoadingOnlyBavgObaAndSlgMarkTheGameChanged) {
    struct Case {
        qint16 view;
        int control;
        bool marks;
    };
    // marks says whether a typed 5 still sets DataChanged while a loading flag is up; either flag
    // otherwise keeps the edit to the typed cell alone.
    const Case cases[] = {
        {ManagerView::Batting, b1, false},   {ManagerView::Batting, ab, false}, {ManagerView::Batting, Bavg, true},
        {ManagerView::Batting, oba, true},   {ManagerView::Batting, slg, true}, {ManagerView::Fielding, S, true},
        {ManagerView::Fielding, era, false},
    };
    for (const Case& c : cases) {
        GridFixture grid(2, c.view);
        grid.s.GridLoading = 1;
        EXPECT_EQ(grid.type(c.control, 1, "5"), QStringList{arrayName(gridControlName(c.control), 1) + "=5"});
        EXPECT_EQ(grid.s.DataChanged, c.marks ? 1 : 0) << c.control;

        GridFixture totals(2, c.view);
        totals.s.TotalsLoading = 1;
        totals.type(c.control, 1, "5");
        EXPECT_EQ(totals.s.DataChanged, c.marks ? 1 : 0) << c.control;
        // With TotalsLoading set, the totals row stays untouched.
        EXPECT_EQ(totals.at(c.control, 3), "");
    }
}

TEST(StatsGridChange, SkipColumnTotalsLeavesTotalAndBattingAverage) {
    GridFixture f(2);
    // The hit is written while loading so that it sets off nothing itself. The at bats typed next
    // then meet SkipColumnTotals, which leaves out the totals and the batting average, while
    // on-base still comes out as 1 / 2 = 500.
    f.grid.SkipColumnTotals = true;
    f.s.GridLoading = 1;
    f.grid.setText(hit, 1, "1");
    f.s.GridLoading = 0;
    f.type(ab, 1, "2");
    EXPECT_EQ(f.at(ab, 3), "");
    EXPECT_EQ(f.at(Bavg, 1), "");
    EXPECT_EQ(f.at(oba, 1), "500");  // on-base and slugging still run
}

TEST(StatsGridChange, ViewOnlyColumnsDoNothingInTheOtherView) {
    GridFixture f(2, ManagerView::Fielding);
    EXPECT_EQ(f.type(bb, 1, "3"), QStringList{"T6_1=3"});   // flda is computed here
    EXPECT_EQ(f.type(12, 1, "3"), QStringList{"T12_1=3"});  // era too
    // Neither of these writes marks the game changed. The S typed below into the batting view (slg
    // there) gets no total, yet it still sets the mark.
    EXPECT_EQ(f.s.DataChanged, 0);
    GridFixture b(2);
    b.type(S, 1, "1");  // slg in the batting view
    EXPECT_EQ(b.at(S, 3), "");
    EXPECT_EQ(b.s.DataChanged, 1);
}

// The figures a user can type into a cell: anything, read as its leading number.
TEST(StatsGridBadInput, EveryTextReadsAsItsLeadingNumber) {
    struct Case {
        const char* typed;
        float value;
    };
    const Case cases[] = {{"12abc", 12}, {"abc", 0},    {"", 0},      {" 5", 5},     {"-3", -3},
                          {"+2", 2},     {"1e3", 1000}, {".5", 0.5f}, {"9e9", 9e9f}, {"1e", 1}};
    // A fresh two-player grid per case makes the totals row equal to the one typed figure. "1e"
    // reads as 1 because an exponent with no digits is not taken, and "9e9" is compared as the
    // float nearest to it.
    for (const Case& c : cases) {
        GridFixture f(2);
        f.type(so, 1, QString::fromLatin1(c.typed));
        EXPECT_EQ(f.grid.CellValues[so][1], c.value) << c.typed;
        EXPECT_EQ(f.grid.CellValues[so][3], c.value) << c.typed;
    }
}

TEST(StatsGridBadInput, AbsurdFiguresNeverShowInfOrNan) {
    for (qint16 view : {ManagerView::Batting, ManagerView::Fielding}) {
        GridFixture f(3, view);
        const char* figures[] = {"9e9", "-9e9", "1e-9", "abc", "-", ".", "1e308", "9e99"};
        int n = 0;
        // Every cell of every row, the totals row included, gets a figure, and n cycles through
        // the eight texts so neighbouring cells differ.
        for (int row = 1; row <= f.total(); ++row)
            for (int control = 1; control <= kGridControls; ++control)
                f.type(control, row, QString::fromLatin1(figures[n++ % std::size(figures)]));
        for (int row = 1; row <= f.total(); ++row) {
            for (int control = 1; control <= kGridControls; ++control) {
                const QString& t = f.at(control, row);
                EXPECT_FALSE(t.contains("inf", Qt::CaseInsensitive) || t.contains("nan", Qt::CaseInsensitive))
                    << gridControlName(control).toStdString() << "_" << row << " " << t.toStdString();
            }
        }
    }
}

TEST(StatsGridBadInput, ARosterPastTheLimitShowsItsFirstPlayers) {
    GridFixture f(40);  // a team file written elsewhere
    // Forty players are cut to kGridPlayerRows rows, which makes row 26 the totals row; row 27
    // does not exist, so typing there writes nothing.
    EXPECT_EQ(f.grid.playerRows(), kGridPlayerRows);
    EXPECT_EQ(f.total(), 26);
    f.type(b1, 25, "1");
    EXPECT_EQ(f.at(b1, 26), "1");
    EXPECT_EQ(f.type(b1, 27, "1"), QStringList{});
    EXPECT_EQ(f.at(b1, 27), "");
}

// The 16-bit totals mend: absurd whole-number totals are shown as they are.
TEST(StatsGridMend, HitAndAtBatTotalsDoNotWrap) {
    GridFixture f(4, ManagerView::Fielding);
    // Four rows of 9999 add up to 39996, which is past the 16-bit limit of 32767, yet the total
    // shows unwrapped.
    for (int row = 1; row <= 4; ++row) f.type(po, row, "9999");
    EXPECT_EQ(f.at(po, 5), "39996");

    // Past the 32-bit range as well: three characters are enough.
    GridFixture b(2);
    for (int row : {1, 2})
        for (int c : {b1, b2}) b.type(c, row, "1e9");
    // One row's 2e9 hits show in exponent form, while the 4e9 totals, past the signed 32-bit
    // limit, show whole. The batting average is 4e9 / 4e9 = 1000, and slugging is (2e9 + 2 * 2e9)
    // bases over 4e9 at bats, 1.5, shown as 1500.
    EXPECT_EQ(b.at(hit, 1), "2E+09");
    EXPECT_EQ(b.at(hit, 3), "4000000000");
    EXPECT_EQ(b.at(ab, 3), "4000000000");
    EXPECT_EQ(b.at(Bavg, 3), "1000");
    EXPECT_EQ(b.at(slg, 3), "1500");
}

TEST(StatsGridMend, InningsPerGameBelowOneCountsAsNine) {
    for (qint16 innings : {0, -3}) {
        GridFixture f(1, ManagerView::Fielding);
        f.s.InningsPerGame = innings;  // an emptied innings box saved
        f.type(ip, 1, "5");
        f.type(er, 1, "2");
        // With innings counted as nine, 2 earned runs in 5 innings give 2 * 9 / 5 = 3.60, both for
        // 0 and for -3.
        EXPECT_EQ(f.at(era, 1), "3.60") << innings;
    }
}

// ---- Focus and keys ----

struct FocusCase {
    qint16 view;
    int from;
    int owner;  // 0: the cell cannot take the focus (hidden)
};

// A computed cell passes the focus to an entry cell of the same row, while an owner of 0 marks a
// cell hidden in that view, which must refuse the focus outright.
TEST(StatsGridFocus, ComputedCellsHandTheFocusOn) {
    const FocusCase cases[] = {
        {ManagerView::Batting, Bavg, so},  {ManagerView::Batting, ab, so},   {ManagerView::Batting, hit, so},
        {ManagerView::Batting, sac, sac},  {ManagerView::Batting, bb, bb},   {ManagerView::Batting, 12, 12},
        {ManagerView::Batting, slg, 15},   {ManagerView::Batting, oba, 15},  {ManagerView::Fielding, Bavg, 0},
        {ManagerView::Fielding, ab, 0},    {ManagerView::Fielding, po, po},  {ManagerView::Fielding, chs, ip},
        {ManagerView::Fielding, flda, ip}, {ManagerView::Fielding, era, er}, {ManagerView::Fielding, S, S},
        {ManagerView::Fielding, oba, 0},   {ManagerView::Fielding, 18, 0},
    };
    for (const FocusCase& c : cases) {
        GridFixture f(3, c.view);
        const GridCellRef from{c.from, 2};
        if (c.owner == 0) {
            EXPECT_FALSE(f.grid.canTakeFocus(from)) << c.view << " " << c.from;
            continue;
        }
        EXPECT_EQ(f.grid.focusOwner(from), (GridCellRef{c.owner, 2})) << c.view << " " << c.from;
    }
}

struct ArrowCase {
    qint16 view;
    int control, row, key;
    int toControl, toRow;  // where the focus ends; toRow 0: it stays
};

// arrowTarget gives no cell for keys it leaves to the box or for moves off the grid's edge. Each
// target is passed through focusOwner, so landing on a computed cell counts as landing on the cell
// that owns it.
TEST(StatsGridFocus, ArrowHomeAndEndKeysMoveBetweenTheEntryCellsOfTheView) {
    using namespace KeyCode;
    const ArrowCase cases[] = {
        // Up and down with 3 players: rows 1 to 3 and the totals row 4.
        {ManagerView::Batting, so, 1, Up, 0, 0},
        {ManagerView::Batting, so, 2, Up, so, 1},
        {ManagerView::Batting, so, 2, Down, so, 3},
        {ManagerView::Batting, so, 3, Down, 0, 0},
        {ManagerView::Batting, so, 4, Up, so, 3},
        {ManagerView::Batting, so, 4, Down, 0, 0},
        // The batting row, left to right and back.
        {ManagerView::Batting, so, 2, Left, so, 2},  // onto ab, which hands it back
        {ManagerView::Batting, so, 2, Right, 4, 2},
        {ManagerView::Batting, bb, 2, Right, 18, 2},
        {ManagerView::Batting, 18, 2, Right, 7, 2},
        {ManagerView::Batting, 7, 2, Left, 18, 2},
        {ManagerView::Batting, hr, 2, Right, 12, 2},
        {ManagerView::Batting, 12, 2, Right, 14, 2},
        {ManagerView::Batting, 15, 2, Right, 15, 2},  // onto slg, which hands it back
        {ManagerView::Batting, 15, 2, Left, 14, 2},
        {ManagerView::Batting, S, 2, Up, 0, 0},   // slg has no key handling here
        {ManagerView::Batting, so, 2, 65, 0, 0},  // any other key is the box's
        // The fielding row.
        {ManagerView::Fielding, po, 2, Left, 0, 0},
        {ManagerView::Fielding, po, 2, Right, asi, 2},
        {ManagerView::Fielding, err, 2, Right, ip, 2},  // over chs and flda
        {ManagerView::Fielding, ip, 2, Left, err, 2},
        {ManagerView::Fielding, er, 2, Right, W, 2},
        {ManagerView::Fielding, W, 2, Left, er, 2},
        {ManagerView::Fielding, S, 2, Right, 0, 0},
        {ManagerView::Fielding, S, 2, Down, S, 3},
        {ManagerView::Fielding, po, 4, Up, po, 3},
        // Home and End: the row's first and last entry cell.
        {ManagerView::Batting, 7, 2, Home, so, 2},
        {ManagerView::Batting, so, 2, End, 15, 2},
        {ManagerView::Fielding, ip, 3, Home, po, 3},
        {ManagerView::Fielding, ip, 3, End, S, 3},
    };
    for (const ArrowCase& c : cases) {
        GridFixture f(3, c.view);
        const std::optional<GridCellRef> to = f.grid.arrowTarget({c.control, c.row}, c.key);
        const std::string what = std::to_string(c.view) + " " + gridControlName(c.control).toStdString() + "_" +
                                 std::to_string(c.row) + " key " + std::to_string(c.key);
        if (c.toRow == 0) {
            EXPECT_FALSE(to.has_value()) << what;
            continue;
        }
        ASSERT_TRUE(to.has_value()) << what;
        EXPECT_EQ(f.grid.focusOwner(*to), (GridCellRef{c.toControl, c.toRow})) << what;
    }
}

TEST(StatsGridFocus, DisabledCellsTakeNoFocus) {
    GridFixture f(3);
    // With cellsEnabled off, the arrows lead nowhere and focusOwner returns the cell itself
    // instead of handing the focus on.
    f.grid.cellsEnabled = false;
    EXPECT_FALSE(f.grid.arrowTarget({so, 2}, KeyCode::Up).has_value());
    EXPECT_EQ(f.grid.focusOwner({Bavg, 2}), (GridCellRef{Bavg, 2}));
}

TEST(StatsGridMarks, OneMarkPerRowInTheFieldingViewOfAGame) {
    struct Case {
        qint16 view;
        bool filter;
        int control;
        const char* typed;
        QStringList after;  // W, L, S of row 1
    };
    // In the fielding view with the filter hidden, 2 or "5x" in one of W, L and S turns into 1 and
    // clears the row's other two marks. A 0, a -1, a shown filter or the batting view leave the
    // typed text and the earlier L as they are.
    const Case cases[] = {
        {ManagerView::Fielding, false, W, "2", {"1", "", ""}},
        {ManagerView::Fielding, false, S, "5x", {"", "", "1"}},
        {ManagerView::Fielding, false, W, "0", {"0", "1", ""}},
        {ManagerView::Fielding, false, W, "-1", {"-1", "1", ""}},
        {ManagerView::Fielding, true, W, "2", {"2", "1", ""}},
        {ManagerView::Batting, false, W, "2", {"2", "1", ""}},
    };
    for (const Case& c : cases) {
        GridFixture f(2, c.view);
        f.grid.gameFilterShown = c.filter;
        f.type(L, 1, "1");
        f.type(c.control, 1, QString::fromLatin1(c.typed));
        // keyUp is what applies the mark, and any key does so, as the arrow key below shows.
        f.grid.keyUp({c.control, 1}, '2');
        EXPECT_EQ((QStringList{f.at(W, 1), f.at(L, 1), f.at(S, 1)}), c.after) << c.typed << " " << c.view;
    }
    GridFixture f(2, ManagerView::Fielding);
    f.type(L, 1, "1");
    f.type(W, 1, "2");
    f.grid.keyUp({W, 1}, KeyCode::Left);  // arrow keys count too
    // After the arrow key, row 1 has W 1 and no L, so the totals row reads 1 and 0.
    EXPECT_EQ(f.at(W, 3), "1");
    EXPECT_EQ(f.at(L, 3), "0");
    // In the totals row a mark is written over by the totals at once.
    f.type(S, 3, "3");
    f.grid.keyUp({S, 3}, '3');
    // The S typed into the totals row goes back to its column total of 0, and W and L keep their
    // totals.
    EXPECT_EQ((QStringList{f.at(W, 3), f.at(L, 3), f.at(S, 3)}), (QStringList{"1", "0", "0"}));
}

}  // namespace
}  // namespace kv
