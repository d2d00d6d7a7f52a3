// The board's rules: drops and double-clicks on positions and batting slots, the bench weight,
// and which changes mark the positions or the batting order as changed.
#include "lineup_fixture.h"

namespace kv::test {
namespace {

class LineupBoardRules : public LineupTest {
protected:
    void SetUp() override {
        LineupTest::SetUp();
        open();
        ASSERT_TRUE(load(7));
        board.setInning(3);  // codes go into grid column 3
        countChanges();
    }
    void countChanges() {
        QObject::connect(&board, &LineupBoard::captionChanged, &board, [this](BoardLabel, int, int) { ++changes; });
    }
    void clearFlags() {
        s().DataChanged = 0;
        c->BattingChanged = 0;
        changes = 0;
    }
    int changes = 0;
};

TEST_F(LineupBoardRules, APositionHasOneHolderAndAPlayerOnePosition) {
    toPosition(1, 0);  // Ann pitches
    toPosition(2, 1);  // Bob plays first
    clearFlags();
    // Ann onto First: she leaves Pitcher, Bob goes back to the bench.
    toPosition(1, 1);
    EXPECT_EQ(board.position(1), QStringLiteral("Ann  Lee"));
    EXPECT_FALSE(board.positionBig(1));
    EXPECT_EQ(board.position(0), QStringLiteral("Pitcher"));
    EXPECT_TRUE(board.positionBig(0));
    EXPECT_EQ(codes(), QStringList({"1B", "", "", ""}));
    EXPECT_EQ(gridColumn(3), QStringList({"1B", "", "", ""}));
    EXPECT_EQ(gridColumn(1), QStringList({"", "", "", ""}));
    EXPECT_EQ(s().DataChanged, 1);
    EXPECT_EQ(c->BattingChanged, 0);

    // Onto the position she holds: nothing changes.
    clearFlags();
    toPosition(1, 1);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(s().DataChanged, 0);

    // A double-click empties it; her slot stays.
    toSlot(1, 2);
    toPosition(2, 2);
    clearFlags();
    c->lbl1_DblClick(1);
    EXPECT_EQ(board.position(1), QStringLiteral("First"));
    EXPECT_TRUE(board.positionBig(1));
    EXPECT_EQ(codes(), QStringList({"", "2B", "", ""}));
    EXPECT_EQ(gridColumn(3)[0], QString());
    EXPECT_EQ(board.slot(2), QStringLiteral("Ann  Lee"));
    EXPECT_EQ(s().DataChanged, 1);
    // On an empty position nothing happens.
    clearFlags();
    c->lbl1_DblClick(1);
    EXPECT_EQ(changes, 0);
}

TEST_F(LineupBoardRules, TextsNoBenchRowCarriesAreRefusedOnPositions) {
    toPosition(2, 5);
    clearFlags();
    for (const bool dateHeading : {false, true}) {
        if (dateHeading) {
            c->Label4_MouseDown();
            EXPECT_EQ(board.draggedName(), QStringLiteral("Date:"));
        } else {
            c->Label3_MouseDown();
            EXPECT_EQ(board.draggedName(), QStringLiteral("Batting Order"));
        }
        EXPECT_FALSE(c->positionTakesDrop());
        c->lbl1_DragDrop(5);
        c->lbl1_DragDrop(0);
    }
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(board.position(5), QStringLiteral("Bob  Roy"));
    EXPECT_EQ(board.position(0), QStringLiteral("Pitcher"));

    // A batting slot takes the heading; no bench row counts as batting for it, and the next
    // switch empties the slot.
    c->Label3_MouseDown();
    c->T1_DragDrop(3);
    EXPECT_EQ(board.slot(3), QStringLiteral("Batting Order"));
    EXPECT_EQ(c->BattingChanged, 1);
    EXPECT_EQ(s().DataChanged, 0);
    for (int r = 1; r <= 4; ++r) EXPECT_TRUE(board.benchBold(r));
    expectSaveQuestion(false, true, MsgResult::No);
    board.setInning(4);
    board.setInning(3);
    EXPECT_EQ(board.slot(3), QString());
}

TEST_F(LineupBoardRules, ANameStandsInOneSlotAndTheBenchShowsWhoBats) {
    const int beeps = f.platform.beeps();
    toSlot(1, 2);
    EXPECT_EQ(f.platform.beeps(), beeps + 1);  // the press beeps
    EXPECT_EQ(board.draggedName(), QStringLiteral("Ann  Lee"));
    EXPECT_FALSE(board.benchBold(1));
    EXPECT_EQ(c->BattingChanged, 1);
    EXPECT_EQ(s().DataChanged, 0);

    toSlot(1, 4);  // moves: slot 2 empties
    EXPECT_EQ(battingSlots(), QStringList({"", "", "", "Ann  Lee"}));
    EXPECT_FALSE(board.benchBold(1));

    toSlot(2, 4);  // Bob takes Ann's slot: she bats no more
    EXPECT_EQ(battingSlots(), QStringList({"", "", "", "Bob  Roy"}));
    EXPECT_TRUE(board.benchBold(1));
    EXPECT_FALSE(board.benchBold(2));

    c->T1_DblClick(4);
    EXPECT_EQ(board.slot(4), QString());
    EXPECT_TRUE(board.benchBold(2));
}

TEST_F(LineupBoardRules, TwoPlayersOfOneNameShareTheFirstRow) {
    setRoster({lineupPlayer("Ann", "Lee", 11), lineupPlayer("Ann", "Lee", 21), lineupPlayer("Bob", "Roy", 12)});
    open();
    ASSERT_TRUE(load(7));
    toPosition(2, 3);  // the second Ann's row is dragged; her text is the first Ann's
    EXPECT_EQ(codes(), QStringList({"3B", "", ""}));
}

}  // namespace
}  // namespace kv::test
