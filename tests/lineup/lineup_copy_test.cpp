// Copying another game's lineup over the current one, and deleting the current one.
#include <functional>

#include "lineup_fixture.h"

namespace kv::test {
namespace {

// Before each test, games 7 and 12 both have lineup files, and game 12 is the loaded one. The
// tests copy game 7 onto game 12 or delete game 12, then compare game 12's file bytes and board
// with what they were.
class LineupCopy : public LineupTest {
protected:
    // Game 7 holds a lineup of its own; game 12 is loaded with Dee at short stop, saved.
    void SetUp() override {
        LineupTest::SetUp();
        // Game 7 has two innings, so a copy that succeeds shows as LineupRecCount becoming 2 and
        // as Ann at position 0.
        writeLineup(7, {storedInning(1, {{11, "Pi"}, {12, "Ca"}}, {"Ann  Lee", "Bob  Roy"}),
                        storedInning(2, {{11, "Ca"}, {12, "Pi"}})});
        // Game 12's only inning puts Dee at position 4. The tests use that to tell game 12's own
        // lineup from a copied one.
        writeLineup(12, {storedInning(1, {{14, "SS"}}, {"Dee  Ott"}, 12)});
        open();
        // An ASSERT in SetUp ends the test at once if game 12 cannot be loaded, so no test runs
        // against an empty board.
        ASSERT_TRUE(load(12));
    }
    // Opens the copy panel, then clicks the combo row whose CopyListNumbers entry has the given
    // game id. If no row has that id, nothing is clicked and the pick stays as it was.
    void pickSource(qint16 gameId) {
        c->cmdcopy_Click();
        for (std::size_t i = 0; i < c->CopyListNumbers.size(); ++i)
            if (c->CopyListNumbers[i].gameId == gameId) c->Combo2_Click(static_cast<int>(i));
    }
    // The source (game 7, Hawks at Tigers) is named first and the target (game 12, Tigers at Owls)
    // second. Cancel is the default answer.
    MessageExpectation& expectCopyQuestion(MsgResult answer) {
        return f.platform.expectMessage(answer)
            .withText("Are you sure you want to copy all the game data from Hawks at Tigers to Tigers at Owls?")
            .withTitle("Korvane...Copy a Game")
            .withButtons(MsgButtons::OKCancel)
            .withIcon(MsgIcon::Question)
            .withDefaultAnswer(MsgResult::Cancel);  // the lineup shown is written over
    }
    // The delete question names only the loaded game, uses the Critical icon and defaults to
    // Cancel.
    MessageExpectation& expectDeleteQuestion(MsgResult answer) {
        return f.platform.expectMessage(answer)
            .withText("Are you sure you want to Delete all the information for Tigers at Owls?")
            .withTitle("Korvane...Delete a Game Information")
            .withButtons(MsgButtons::OKCancel)
            .withIcon(MsgIcon::Critical)
            .withDefaultAnswer(MsgResult::Cancel);
    }
};

// Only the copy question is expected, so the pending edit is dropped without a save question. A
// second question would fail the scripted platform.
TEST_F(LineupCopy, TheCopyReplacesTheLineupAndDropsPendingChanges) {
    EXPECT_EQ(c->copyItems(), QStringList({"Hawks at Tigers", "Tigers at Owls"}));
    pickSource(7);
    EXPECT_TRUE(c->copyPanelOpen());
    EXPECT_TRUE(board.dateHeadingShown());
    EXPECT_EQ(c->CopySourceGame, 7);
    EXPECT_EQ(c->copyDateText(), QStringLiteral("May. 02, 2026"));
    toPosition(3, 7);  // pending, dropped without a question
    expectCopyQuestion(MsgResult::OK);
    c->Cgamcopy_Click();
    EXPECT_FALSE(c->copyPanelOpen());
    EXPECT_FALSE(board.dateHeadingShown());
    // The bytes are copied unchanged, so game 12's file holds records with game id 7 while
    // CurrentGame stays 12.
    EXPECT_EQ(fileBytes(12), fileBytes(7));  // the records keep game 7's id
    EXPECT_EQ(fileRecords(12)[0].get(LineupInningRecord::GameId), 7);
    EXPECT_EQ(s().CurrentGame, 12);
    EXPECT_EQ(s().LineupRecCount, 2);
    EXPECT_EQ(board.position(0), QStringLiteral("Ann  Lee"));
    EXPECT_EQ(board.position(4), QStringLiteral("Short Stop"));
    EXPECT_EQ(board.position(7), QStringLiteral("Center Field"));
    EXPECT_EQ(s().DataChanged, 0);
    EXPECT_EQ(c->copyIndex(), -1);
    EXPECT_EQ(c->copyDateText(), QString());
    EXPECT_EQ(c->CopySourceGame, 7);  // kept for the life of the window
    // Hidden files are listed too, so any leftover *.tmp file in the team folder fails the test.
    EXPECT_EQ(QDir(folder).entryList({"*.tmp"}, QDir::Files | QDir::Hidden), QStringList());
}

// Three cases leave the file untouched: a Cancel answer, a copy click with no pick, and a pick of
// the loaded game itself.
TEST_F(LineupCopy, CancelNoPickOrTheSameGameChangeNothing) {
    const QByteArray before = fileBytes(12);
    pickSource(7);
    expectCopyQuestion(MsgResult::Cancel);
    c->Cgamcopy_Click();
    EXPECT_EQ(fileBytes(12), before);

    // No pick since the list was refilled: the panel closes, nothing else.
    c->cmdcopy_Click();
    // Refilling the list after opening the panel leaves no row picked. The copy click then only
    // closes the panel.
    c->FillCopyList();
    c->Cgamcopy_Click();
    EXPECT_FALSE(c->copyPanelOpen());
    EXPECT_EQ(fileBytes(12), before);

    // Onto itself.
    pickSource(12);
    // A copy onto itself gets a single OK message under the copy title in place of the question.
    f.platform.expectMessage(MsgResult::OK).withTitle("Korvane...Copy a Game");
    c->Cgamcopy_Click();
    EXPECT_EQ(fileBytes(12), before);
    EXPECT_EQ(board.position(4), QStringLiteral("Dee  Ott"));
}

// Each case breaks one step of the copy after the pick. The repair undoes anything that would
// spoil later cases, such as the renamed source file.
TEST_F(LineupCopy, ASourceThatCannotBeCopiedLeavesTheCurrentLineup) {
    const QByteArray before = fileBytes(12);
    struct Case {
        const char* name;
        std::function<void()> breakIt;
        std::function<void()> repair;
    } cases[] = {
        {"the source was deleted after the list was filled", [&] { QFile::rename(lineupPath(7), lineupPath(70)); },
         [&] { QFile::rename(lineupPath(70), lineupPath(7)); }},
        {"the copy cannot be written", [&] { f.platform.failCopyTo(lineupPath(12)); }, [] {}},
        {"the disk fills up on its last bytes",
         [&] { f.platform.failFileStep(FileStep::SyncTemp, lineupPath(12), ENOSPC); }, [] {}},
        {"the copy cannot be put in place", [&] { f.platform.failReplaceOf(lineupPath(12)); }, [] {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Refilling at the start of each round means every case begins with a fresh list and a
        // fresh pick.
        c->FillCopyList();
        pickSource(7);
        toPosition(3, 7);
        // The break comes after the pick, so in the first case the list still offers game 7
        // although its file has gone.
        k.breakIt();
        expectCopyQuestion(MsgResult::OK);
        expectFailure(QStringLiteral("The lineup of Hawks at Tigers was not copied.\n"));
        c->Cgamcopy_Click();
        k.repair();
        EXPECT_EQ(fileBytes(12), before);
        // The failed copy leaves the board as edited: player 3 (Cy Fox) is still at position 7,
        // and the edit is still pending.
        EXPECT_EQ(board.position(7), QStringLiteral("Cy  Fox"));  // the edits stay
        EXPECT_EQ(s().DataChanged, 1);
        // Emptying position 7 and clearing DataChanged restores the state the next case expects.
        board.doubleClickPosition(7);
        s().DataChanged = 0;
    }
}

TEST_F(LineupCopy, DeleteRemovesTheFileAndLeavesTheCopyListAsItWas) {
    const int beeps = f.platform.beeps();
    expectDeleteQuestion(MsgResult::Cancel);
    c->Command3_Click();
    // The delete button beeps once even when the question is then cancelled.
    EXPECT_EQ(f.platform.beeps(), beeps + 1);
    EXPECT_TRUE(fileExists(12));

    expectDeleteQuestion(MsgResult::OK);
    c->Command3_Click();
    EXPECT_FALSE(fileExists(12));
    EXPECT_EQ(s().LineupRecCount, 0);
    EXPECT_EQ(board.position(4), QStringLiteral("Short Stop"));
    EXPECT_EQ(battingSlots(), QStringList({"", "", "", ""}));
    // The copy list is not refilled on delete, so it still offers the deleted game.
    EXPECT_EQ(c->copyItems(), QStringList({"Hawks at Tigers", "Tigers at Owls"}));  // stale until refilled
}

// With an edit pending, OK on delete brings the save question. Answering Yes saves the edit, and
// the file is kept instead of deleted.
TEST_F(LineupCopy, DeleteWithPendingChangesAsksAndYesKeepsTheLineup) {
    toPosition(1, 0);
    expectDeleteQuestion(MsgResult::OK);
    expectSaveQuestion(true, false, MsgResult::Yes);
    expectFill(false, 1, 9, MsgResult::No);
    c->Command3_Click();
    ASSERT_TRUE(fileExists(12));
    EXPECT_EQ(fileRecords(12)[0].get(LineupInningRecord::PositionCodes, 1), padded("Pi"));
    EXPECT_EQ(board.position(0), QStringLiteral("Ann  Lee"));
}

// A failed remove reports the game by name, and the file and board stay as loaded.
TEST_F(LineupCopy, ADeleteThatFailsSaysSo) {
    f.platform.failRemoveOf(lineupPath(12));
    expectDeleteQuestion(MsgResult::OK);
    expectFailure(QStringLiteral("The lineup of Tigers at Owls was not deleted.\n"));
    c->Command3_Click();
    EXPECT_TRUE(fileExists(12));
    EXPECT_EQ(board.position(4), QStringLiteral("Dee  Ott"));
}

}  // namespace
}  // namespace kv::test
