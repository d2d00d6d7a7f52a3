// The inning switch: the save into the inning being left, the board filled from memory, the
// inning grid.
#include "lineup_fixture.h"

namespace kv::test {
namespace {

class LineupSwitch : public LineupTest {
protected:
    // Game 7 with innings 1 to 4 saved: Ann pitches in innings 1 and 2, Bob in 3 and 4; the
    // batting order is Ann, Bob.
    void openSaved() {
        // Records 1 to 4 of game 7 are written before open(), so load() reads them from the file
        // rather than from memory.
        writeLineup(7, {storedInning(1, {{11, "Pi"}, {12, "Ca"}}, {"Ann  Lee", "Bob  Roy"}),
                        storedInning(2, {{11, "Pi"}, {12, "Ca"}}, {"Ann  Lee", "Bob  Roy"}),
                        storedInning(3, {{11, "Ca"}, {12, "Pi"}}, {"Ann  Lee", "Bob  Roy"}),
                        storedInning(4, {{11, "Ca"}, {12, "Pi"}}, {"Ann  Lee", "Bob  Roy"})});
        // Set before open(), which is where the board takes its innings count, as the zero case
        // further down shows.
        s().InningsPerGame = 4;
        open();
        ASSERT_TRUE(load(7));
    }
};

// Each expectSaveQuestion flag names a pending kind of change, fielding first and batting second.
// expectFill's first flag picks batting over fielding, followed by the inning saved into and the
// last inning.
TEST_F(LineupSwitch, YesSavesIntoTheInningLeftThenShowsTheOneAskedFor) {
    openSaved();
    board.setInning(3);
    toPosition(3, 1);  // Cy to First in inning 3
    expectSaveQuestion(true, false, MsgResult::Yes);
    expectFill(false, 3, 4, MsgResult::No);
    board.setInning(4);
    EXPECT_EQ(board.inning(), 4);
    EXPECT_EQ(board.heading(kInningLabel), QStringLiteral("4"));
    EXPECT_EQ(c->PrevInning, 4);
    EXPECT_EQ(board.position(1), QStringLiteral("First"));  // inning 4 as saved
    EXPECT_EQ(board.position(0), QStringLiteral("Bob  Roy"));
    // Records are 0-based, so [2] is inning 3 and now holds First as "1B". Because the fill was
    // refused, inning 4's slot 3 still holds its NULs.
    EXPECT_EQ(fileRecords(7)[2].get(LineupInningRecord::PositionCodes, 3), padded("1B"));
    EXPECT_EQ(fileRecords(7)[3].get(LineupInningRecord::PositionCodes, 3), neverWritten());
    EXPECT_EQ(gridColumn(3), QStringList({"Ca", "Pi", "1B", ""}));
    // After a good save the change flag is cleared, the re-entry guard is back at 0, and the
    // inning asked for is kept as pending.
    EXPECT_EQ(s().DataChanged, 0);
    EXPECT_EQ(c->InningSaveReentry, 0);
    EXPECT_EQ(s().PendingInning, 4);
}

TEST_F(LineupSwitch, NoDropsTheChanges) {
    openSaved();
    board.setInning(3);
    toPosition(3, 1);
    const QByteArray before = fileBytes(7);
    expectSaveQuestion(true, false, MsgResult::No);
    board.setInning(4);
    EXPECT_EQ(fileBytes(7), before);
    EXPECT_EQ(board.position(1), QStringLiteral("First"));
    // Coming back shows inning 3 as loaded from the file, so row 3 has no code there.
    board.setInning(3);  // the changes are gone from inning 3 too
    EXPECT_EQ(board.position(1), QStringLiteral("First"));
    EXPECT_EQ(board.code(3), QString());
}

// With no switch yet since the load, the inning being left is 1, so record [0] takes the change
// and record [1] stays unwritten.
TEST_F(LineupSwitch, TheFirstSwitchAfterALoadSavesIntoInningOne) {
    openSaved();
    toPosition(4, 6);
    expectSaveQuestion(true, false, MsgResult::Yes);
    expectFill(false, 1, 4, MsgResult::No);
    board.setInning(2);
    EXPECT_EQ(fileRecords(7)[0].get(LineupInningRecord::PositionCodes, 4), padded("RF"));
    EXPECT_EQ(fileRecords(7)[1].get(LineupInningRecord::PositionCodes, 4), neverWritten());
    EXPECT_EQ(board.inning(), 2);
}

TEST_F(LineupSwitch, ABattingChangeAloneRunsOnlyItsSave) {
    openSaved();
    toSlot(4, 1);
    // This span of the file must come out byte for byte the same, so the batting save writes
    // nothing in it.
    const QByteArray codesBefore = fileBytes(7).mid(1825, 775);
    expectSaveQuestion(false, true, MsgResult::Yes);
    expectFill(true, 1, 4, MsgResult::Yes);
    board.setInning(3);
    for (const auto& r : fileRecords(7)) EXPECT_EQ(r.get(LineupInningRecord::BattingOrder, 1), padded("Dee  Ott"));
    EXPECT_EQ(fileBytes(7).mid(1825, 775), codesBefore);
    EXPECT_EQ(board.slot(1), QStringLiteral("Dee  Ott"));
    EXPECT_EQ(board.inning(), 3);
    // A bench name is bold while its player has no batting slot: Dee now bats and Ann no longer
    // does.
    EXPECT_FALSE(board.benchBold(4));
    EXPECT_TRUE(board.benchBold(1));
}

// With writes blocked, the fielding save fails, and the board, both change flags and the file all
// stay as they were before the switch.
TEST_F(LineupSwitch, ASaveThatFailsStopsTheSwitchWithTheEditsKept) {
    openSaved();
    board.setInning(2);
    toPosition(3, 1);
    toSlot(3, 2);
    const QByteArray before = fileBytes(7);
    blockWrites();
    expectSaveQuestion(true, true, MsgResult::Yes);
    expectFill(false, 2, 4, MsgResult::No);
    expectFailure(QStringLiteral("The fielding positions were not saved."));
    board.setInning(3);
    unblockWrites();
    EXPECT_EQ(board.inning(), 2);
    EXPECT_EQ(c->PrevInning, 2);
    EXPECT_EQ(c->InningSaveReentry, 0);
    EXPECT_EQ(board.position(1), QStringLiteral("Cy  Fox"));
    EXPECT_EQ(board.slot(2), QStringLiteral("Cy  Fox"));
    EXPECT_EQ(s().DataChanged, 1);
    EXPECT_EQ(c->BattingChanged, 1);
    EXPECT_EQ(fileBytes(7), before);

    // Asked again, with the folder back: saved into inning 2, then on to 3.
    expectSaveQuestion(true, true, MsgResult::Yes);
    // Both saves now run: the fielding fill question comes before the batting one.
    expectFill(false, 2, 4, MsgResult::No);
    expectFill(true, 2, 4, MsgResult::No);
    board.setInning(3);
    EXPECT_EQ(board.inning(), 3);
    EXPECT_EQ(fileRecords(7)[1].get(LineupInningRecord::PositionCodes, 3), padded("1B"));
    EXPECT_EQ(fileRecords(7)[1].get(LineupInningRecord::BattingOrder, 2), padded("Cy  Fox"));
}

// Innings 2 to 5 have records without a batting order, and innings 6 to 9 have no record at all;
// each of them shows an empty board.
TEST_F(LineupSwitch, InningsWithoutARecordShowAnEmptyBoard) {
    writeLineup(7, {storedInning(1, {{11, "Pi"}}, {"Ann  Lee"}), storedInning(2, {{11, "Pi"}}),
                    storedInning(3, {{11, "Pi"}}), storedInning(4, {{11, "Pi"}}), storedInning(5, {{11, "Pi"}})});
    open();
    ASSERT_TRUE(load(7));
    for (int n = 1; n <= 5; ++n) EXPECT_EQ(gridColumn(n), QStringList({"Pi", "", "", ""})) << n;
    for (int n = 6; n <= 9; ++n) EXPECT_EQ(gridColumn(n), QStringList({"", "", "", ""})) << n;
    board.setInning(7);
    // With nothing stored, position 0 shows its heading in the large style instead of a name.
    EXPECT_EQ(board.position(0), QStringLiteral("Pitcher"));
    EXPECT_TRUE(board.positionBig(0));
    EXPECT_EQ(battingSlots(), QStringList({"", "", "", ""}));
    for (int r = 1; r <= 4; ++r) EXPECT_TRUE(board.benchBold(r));
    board.setInning(1);
    EXPECT_EQ(board.position(0), QStringLiteral("Ann  Lee"));
    EXPECT_FALSE(board.benchBold(1));
}

// An innings count of 0 is read as nine, and setInning clamps what it is given to 1..innings: 12
// gives 9, -3 gives 1.
TEST_F(LineupSwitch, InningsPerGameZeroMeansNineAndTheValueKeepsToTheRange) {
    s().InningsPerGame = 0;  // an emptied innings box saved: 9
    open();
    EXPECT_EQ(board.innings(), 9);
    ASSERT_TRUE(load(7));
    board.setInning(12);
    EXPECT_EQ(board.inning(), 9);
    board.setInning(-3);
    EXPECT_EQ(board.inning(), 1);
}

// With no game loaded, the switch still changes the heading but fills nothing from the stored
// record, and it leaves CurrentGame alone.
TEST_F(LineupSwitch, WithoutAGameInTheListTheSwitchShowsAnEmptyBoard) {
    // A window opened anew has no game picked; something sets its inning all the same.
    writeLineup(7, {storedInning(2, {{11, "Pi"}})});
    s().CurrentGame = 7;
    s().LineupRecs.items() = fileRecords(7);
    s().LineupRecCount = 1;
    open();
    board.setInning(2);
    EXPECT_EQ(board.heading(kInningLabel), QStringLiteral("2"));
    EXPECT_EQ(board.position(0), QStringLiteral("Pitcher"));
    EXPECT_EQ(s().CurrentGame, 7);
}

}  // namespace
}  // namespace kv::test
