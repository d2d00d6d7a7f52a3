// Save Field Positions and Save Batting Order: the records they make and write, the fill
// question, the last inning, and writes that fail.
#include "lineup_fixture.h"

namespace kv::test {
namespace {

using LineupSave = LineupTest;

TEST(LineupQuestions, Texts) {
    EXPECT_EQ(LineupSaveQuestionText(true, true),
              "Changes have been made to Fielding Positions and Batting Order...Do you want to save Changes?");
    EXPECT_EQ(LineupSaveQuestionText(true, false),
              "Changes have been made to Fielding Positions ...Do you want to save Changes?");
    EXPECT_EQ(LineupSaveQuestionText(false, true),
              "Changes have been made to Batting Order...Do you want to save Changes?");
    // The question names one inning when the range is one long: (true, 8, 9) asks about "inning
    // 9", while (false, 3, 9) asks about "innings 4 through 9".
    EXPECT_EQ(FillLaterInningsQuestionText(false, 3, 9),
              "Would you like Fielding Positions for innings 4 through 9 to be the same as inning 3 ?");
    EXPECT_EQ(FillLaterInningsQuestionText(true, 8, 9),
              "Would you like the Batting Order for inning 9 to be the same as inning 8 ?");
    EXPECT_EQ(FillLaterInningsQuestionText(true, 1, 7),
              "Would you like the Batting Order for innings 2 through 7 to be the same as inning 1 ?");
}

// The first save of either half makes K records: the half it writes blank-padded, the other
// half never written (NULs) until its own save; the Float position is written though hidden.
TEST_F(LineupSave, TheFirstSaveOfEachHalfMakesKRecords) {
    // Runs once per half, each time from a deleted file, so each save is the first one and has to
    // create all K = 9 records itself.
    for (const bool batting : {false, true}) {
        SCOPED_TRACE(batting ? "batting order" : "field positions");
        QFile::remove(lineupPath(7));
        open();
        ASSERT_TRUE(load(7));
        toPosition(1, 0);
        toSlot(2, 1);
        // A save on an inning before the last beeps once, before the fill question.
        const int beeps = f.platform.beeps();
        expectFill(batting, 1, 9, MsgResult::No);
        ASSERT_TRUE(batting ? c->Command6_Click() : c->Command2_Click());
        EXPECT_EQ(f.platform.beeps(), beeps + 1);
        EXPECT_EQ(s().DataChanged, batting ? 1 : 0);
        // Each save clears only its own half's change; after the position save the batting edit
        // from toSlot is still pending, so BattingChanged stays 1.
        EXPECT_EQ(c->BattingChanged, batting ? 0 : 1);

        const auto stored = fileRecords(7);
        ASSERT_EQ(stored.size(), 9u);
        ASSERT_EQ(s().LineupRecCount, 9);
        for (int i = 0; i < 9; ++i) {
            SCOPED_TRACE(i + 1);
            const LineupInningRecord& r = stored[static_cast<std::size_t>(i)];
            EXPECT_EQ(r, s().LineupRecs(i + 1));
            EXPECT_EQ(r.get(LineupInningRecord::GameId), 7);
            EXPECT_EQ(r.get(LineupInningRecord::Inning), i + 1);
            EXPECT_EQ(r.get(LineupInningRecord::BenchNames, 0), padded(""));
            EXPECT_EQ(r.get(LineupInningRecord::BenchNames, 3), padded("Cy  Fox"));
            EXPECT_EQ(r.get(LineupInningRecord::BenchPlayerIds, 4), 14);
            EXPECT_EQ(r.get(LineupInningRecord::BenchNames, 5), neverWritten());  // past the roster
            EXPECT_EQ(r.get(LineupInningRecord::PositionNames, 10), neverWritten());
            // The fill question is answered No, so only inning 1, the shown one, carries the
            // board, and innings 2 to 9 get blank-padded fields.
            const bool shown = i == 0;  // No: only the shown inning holds the board
            if (batting) {
                EXPECT_EQ(r.get(LineupInningRecord::BattingOrder, 1), padded(shown ? "Bob  Roy" : ""));
                EXPECT_EQ(r.get(LineupInningRecord::BattingOrder, 2), padded(""));
                EXPECT_EQ(r.get(LineupInningRecord::BattingOrder, 5), neverWritten());
                EXPECT_EQ(r.get(LineupInningRecord::PositionCodes, 1), neverWritten());
                EXPECT_EQ(r.get(LineupInningRecord::PositionNames, 0), neverWritten());
            } else {
                EXPECT_EQ(r.get(LineupInningRecord::PositionCodes, 1), padded(shown ? "Pi" : ""));
                EXPECT_EQ(r.get(LineupInningRecord::PositionCodes, 2), padded(""));
                EXPECT_EQ(r.get(LineupInningRecord::PositionNames, 0), padded(shown ? "Ann  Lee" : ""));
                EXPECT_EQ(r.get(LineupInningRecord::PositionNames, 9), padded(shown ? "Float" : ""));
                EXPECT_EQ(r.get(LineupInningRecord::BattingOrder, 1), neverWritten());
            }
            // The reserved field stays all NULs whichever half is saved.
            EXPECT_EQ(r.get(LineupInningRecord::Reserved2610, 0), QString(25, QChar(0)));
        }
        // Clears the change flag and destroys the controller, so the next pass opens without a
        // pending change or a save question.
        s().DataChanged = 0;
        c.reset();
    }
}

TEST_F(LineupSave, YesGivesEveryLaterInningTheShownOne) {
    open();
    ASSERT_TRUE(load(7));
    toPosition(1, 0);
    toPosition(3, 5);
    toSlot(3, 1);
    expectFill(false, 1, 9, MsgResult::Yes);
    ASSERT_TRUE(c->Command2_Click());
    for (const auto& r : fileRecords(7)) {
        EXPECT_EQ(r.get(LineupInningRecord::PositionCodes, 1), padded("Pi"));
        EXPECT_EQ(r.get(LineupInningRecord::PositionCodes, 3), padded("Ca"));
    }
    // Yes copies the shown inning to innings 2 to 9, and the grid shows the same column for every
    // inning.
    for (int n = 1; n <= 9; ++n) EXPECT_EQ(gridColumn(n), QStringList({"Pi", "", "Ca", ""})) << n;
    EXPECT_EQ(s().BatterJerseys[1], QStringLiteral("3"));
    EXPECT_EQ(c->BattingChanged, 1);  // the batting order is its own save

    // The batting order saved at inning 3 with Yes: innings 3 to 9 get it, 1 and 2 keep theirs
    // (never written). Its change is dropped on the way to inning 3.
    expectSaveQuestion(false, true, MsgResult::No);
    board.setInning(3);
    // Inning 3 has no stored batting order yet, so the board shows empty slots.
    EXPECT_EQ(battingSlots(), QStringList({"", "", "", ""}));
    toSlot(1, 1);
    expectFill(true, 3, 9, MsgResult::Yes);
    ASSERT_TRUE(c->Command6_Click());
    const auto stored = fileRecords(7);
    for (int i = 0; i < 9; ++i) {
        // Yes at inning 3 fills innings 3 to 9 only; innings 1 and 2 keep NULs, and the position
        // codes saved before stay as they were.
        EXPECT_EQ(stored[static_cast<std::size_t>(i)].get(LineupInningRecord::BattingOrder, 1),
                  i < 2 ? neverWritten() : padded("Ann  Lee"))
            << i + 1;
        EXPECT_EQ(stored[static_cast<std::size_t>(i)].get(LineupInningRecord::PositionCodes, 3), padded("Ca"));
    }
}

TEST_F(LineupSave, TheLastInningSavesWithoutAQuestionAndListsTheGame) {
    open();
    ASSERT_TRUE(load(7));
    EXPECT_EQ(c->copyItems(), QStringList());
    board.setInning(9);
    toPosition(4, 8);
    toSlot(4, 2);
    const int beeps = f.platform.beeps();
    // Inning 9 is the last inning, so both saves go through with no fill question and no beep.
    ASSERT_TRUE(c->Command2_Click());
    ASSERT_TRUE(c->Command6_Click());
    EXPECT_EQ(f.platform.beeps(), beeps);
    // Before the first save the game is not in the copy list; after it the game's title is listed.
    EXPECT_EQ(c->copyItems(), QStringList({"Hawks at Tigers"}));
    EXPECT_EQ(gridColumn(9), QStringList({"", "", "", "LF"}));
    EXPECT_EQ(s().BatterJerseys[2], QStringLiteral("44"));
    const auto stored = fileRecords(7);
    ASSERT_EQ(stored.size(), 9u);
    EXPECT_EQ(stored[8].get(LineupInningRecord::PositionCodes, 4), padded("LF"));
    EXPECT_EQ(stored[8].get(LineupInningRecord::BattingOrder, 2), padded("Dee  Ott"));
    // Inning 1's record is made blank-padded, because only the shown last inning got the board.
    EXPECT_EQ(stored[0].get(LineupInningRecord::PositionCodes, 4), padded(""));
}

TEST_F(LineupSave, EachHalfLeavesTheOtherAlone) {
    writeLineup(7, {storedInning(1, {{11, "Pi"}, {12, "1B"}}, {"Ann  Lee", "Bob  Roy"}),
                    storedInning(2, {{11, "Ca"}, {12, ""}}, {"Bob  Roy"})});
    // Only two innings per game, so K = 2 and the file already holds every record.
    s().InningsPerGame = 2;
    open();
    ASSERT_TRUE(load(7));
    const QByteArray before = fileBytes(7);
    toSlot(3, 1);
    toPosition(3, 1);
    expectFill(true, 1, 2, MsgResult::Yes);
    ASSERT_TRUE(c->Command6_Click());
    auto stored = fileRecords(7);
    // The batting save with Yes gives both innings Cy Fox and keeps each inning's stored position
    // codes; code 3 was never stored and stays NULs.
    for (const auto& r : stored) {
        EXPECT_EQ(r.get(LineupInningRecord::BattingOrder, 1), padded("Cy  Fox"));
        EXPECT_EQ(r.get(LineupInningRecord::PositionCodes, 1),
                  padded(r.get(LineupInningRecord::Inning) == 1 ? "Pi" : "Ca"));
        EXPECT_EQ(r.get(LineupInningRecord::PositionCodes, 3), neverWritten());
    }
    EXPECT_EQ(s().DataChanged, 1);
    // The position save answered No writes inning 1 only, adding 1B, and keeps the batting order
    // just saved.
    expectFill(false, 1, 2, MsgResult::No);
    ASSERT_TRUE(c->Command2_Click());
    stored = fileRecords(7);
    EXPECT_EQ(stored[0].get(LineupInningRecord::PositionCodes, 3), padded("1B"));
    EXPECT_EQ(stored[0].get(LineupInningRecord::BattingOrder, 1), padded("Cy  Fox"));
    // Inning 2's positions (names and codes) are as they were.
    const QByteArray after = fileBytes(7);
    EXPECT_EQ(after.mid(3447, 275), before.mid(3447, 275));
    EXPECT_EQ(after.mid(3447 + 1825, 775), before.mid(3447 + 1825, 775));
}

TEST_F(LineupSave, FewerInningsKeepTheRecordsPastThemInTheFile) {
    std::vector<LineupInningRecord> nine;
    for (int i = 1; i <= 9; ++i) nine.push_back(storedInning(i, {{11, "Pi"}}));
    writeLineup(7, nine);
    const QByteArray before = fileBytes(7);
    // The file holds nine records while the game now has seven innings.
    s().InningsPerGame = 7;
    open();
    ASSERT_TRUE(load(7));
    // Load reads every record in the file, not only K of them.
    EXPECT_EQ(s().LineupRecCount, 9);
    EXPECT_EQ(gridColumn(8), QStringList({"", "", "", ""}));  // the grid stops at K
    board.setInning(3);
    toPosition(2, 1);
    expectFill(false, 3, 7, MsgResult::Yes);
    // Yes at inning 3 fills innings 3 to 7, and the count drops to K = 7.
    ASSERT_TRUE(c->Command2_Click());
    EXPECT_EQ(s().LineupRecCount, 7);
    const QByteArray after = fileBytes(7);
    // The file keeps its size: the bytes from 7 * 3447 on and those before 2 * 3447 match the old
    // file, so only the span holding innings 3 to 7 changed.
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(after.mid(7 * 3447), before.mid(7 * 3447));
    EXPECT_EQ(after.left(2 * 3447), before.left(2 * 3447));
    EXPECT_EQ(fileRecords(7)[6].get(LineupInningRecord::PositionCodes, 2), padded("1B"));
    // The next load reads all nine again.
    ASSERT_TRUE(load(7));
    EXPECT_EQ(s().LineupRecCount, 9);
}

TEST_F(LineupSave, YesMakesTheMissingInningsAndLeavesTheOnesBelowZero) {
    writeLineup(7, {storedInning(1, {{11, "Pi"}}), storedInning(2, {{11, "Ca"}})});
    open();
    ASSERT_TRUE(load(7));
    board.setInning(5);
    // With no record for inning 5, the board shows the position captions.
    EXPECT_EQ(positions()[0], QStringLiteral("Pitcher"));  // no record of inning 5 yet
    toPosition(2, 3);
    expectFill(false, 5, 9, MsgResult::Yes);
    ASSERT_TRUE(c->Command2_Click());
    const auto stored = fileRecords(7);
    ASSERT_EQ(stored.size(), 9u);
    EXPECT_EQ(stored[0].get(LineupInningRecord::PositionCodes, 1), padded("Pi"));
    // Filling 5 to 9 grows the list to nine entries; entries 3 and 4, for which no inning is
    // stored, are default records with inning 0.
    EXPECT_EQ(stored[2], LineupInningRecord());  // entries 3 and 4 stay zero, inning 0
    EXPECT_EQ(stored[3], LineupInningRecord());
    for (int i = 5; i <= 9; ++i) {
        EXPECT_EQ(stored[static_cast<std::size_t>(i - 1)].get(LineupInningRecord::Inning), i);
        EXPECT_EQ(stored[static_cast<std::size_t>(i - 1)].get(LineupInningRecord::PositionCodes, 2), padded("3B"));
    }
}

// A save with no record of the shown inning makes that record first and changes no other one.
TEST_F(LineupSave, AMissingInningRecordIsMadeBeforeTheSave) {
    // Each case lists the innings stored in file order, the inning shown, the answer to the fill
    // question and the innings expected in file order after the save.
    struct Case {
        const char* name;
        std::vector<int> innings;  // the records in the file
        int shown;
        MsgResult answer;  // No, or OK for the last inning (no question)
        std::vector<int> after;
    } cases[] = {
        {"the list is shorter: the innings between are added",
         {1, 2, 3, 4, 5, 6, 7},
         9,
         MsgResult::OK,
         {1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"answered No", {1, 2, 3, 4, 5, 6, 7}, 8, MsgResult::No, {1, 2, 3, 4, 5, 6, 7, 8}},
        {"entry a holds inning 0", {1, 2, 0, 4}, 3, MsgResult::No, {1, 2, 3, 4}},
        {"entry a holds another inning: appended", {1, 2, 4, 5, 6}, 3, MsgResult::No, {1, 2, 4, 5, 6, 3}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        std::vector<LineupInningRecord> records;
        for (int i : k.innings) records.push_back(i ? storedInning(i, {{11, "Pi"}}) : LineupInningRecord());
        writeLineup(7, records);
        open();
        ASSERT_TRUE(load(7));
        // A stale index past every list here; the save has to set it to the shown inning's record,
        // as the check after the save shows.
        c->CurRecIndex = 30;  // as left by a game with more records
        board.setInning(k.shown);
        toPosition(3, 4);
        // Only the No cases ask the fill question; the OK case shows inning 9, the last, where
        // none is asked.
        if (k.answer == MsgResult::No) expectFill(false, k.shown, 9, MsgResult::No);
        ASSERT_TRUE(c->Command2_Click());
        const auto stored = fileRecords(7);
        ASSERT_EQ(stored.size(), k.after.size());
        for (std::size_t i = 0; i < stored.size(); ++i) {
            const int inning = stored[i].get(LineupInningRecord::Inning);
            EXPECT_EQ(inning, k.after[i]) << i;
            // The shown inning's record gets SS; every other record that was in the file keeps its
            // old bytes, and any added record is left unchecked.
            if (inning == k.shown) {
                EXPECT_EQ(stored[i].get(LineupInningRecord::PositionCodes, 3), padded("SS"));
            } else if (i < records.size()) {
                EXPECT_EQ(stored[i], records[i]) << i;
            }
        }
        EXPECT_EQ(s().LineupRecs(c->CurRecIndex).get(LineupInningRecord::Inning), k.shown);
        c.reset();
    }
}

TEST_F(LineupSave, AFailedWriteKeepsTheFileTheListAndTheFlag) {
    // Trailing bytes after the two records check that no save cuts the file short.
    writeLineup(7, {storedInning(1, {{11, "Pi"}}), storedInning(2, {{11, "Ca"}})}, QByteArray("tail"));
    s().InningsPerGame = 2;
    open();
    ASSERT_TRUE(load(7));
    const QByteArray before = fileBytes(7);
    const auto recsBefore = s().LineupRecs.items();
    toPosition(2, 1);
    // Writes fail from here until unblockWrites, so the save runs through the fill question and
    // then the failure message.
    blockWrites();
    expectFill(false, 1, 2, MsgResult::Yes);
    expectFailure(QStringLiteral("The fielding positions were not saved.\n"));
    EXPECT_FALSE(c->Command2_Click());
    unblockWrites();
    // After the failure the file, the in-memory records and the change flag are all as before, the
    // board keeps the unsaved edit, and CurRecIndex still points at inning 1.
    EXPECT_EQ(fileBytes(7), before);
    EXPECT_EQ(s().LineupRecs.items(), recsBefore);
    EXPECT_EQ(s().DataChanged, 1);
    EXPECT_EQ(board.position(1), QStringLiteral("Bob  Roy"));
    EXPECT_EQ(c->CurRecIndex, 1);

    // The same save goes through once the folder is back.
    expectFill(false, 1, 2, MsgResult::Yes);
    // The same save, repeated once writes work again, stores 1B for inning 2 and leaves the
    // trailing bytes in place.
    ASSERT_TRUE(c->Command2_Click());
    EXPECT_EQ(fileRecords(7)[1].get(LineupInningRecord::PositionCodes, 2), padded("1B"));
    EXPECT_TRUE(fileBytes(7).endsWith("tail"));
}

}  // namespace
}  // namespace kv::test
