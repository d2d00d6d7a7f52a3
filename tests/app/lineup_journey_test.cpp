// A coach sets a game's lineup through the real windows: the Lineup Manager from the Window
// menu, a fielding position and a batter for the first inning saved for every inning, the
// summary viewed and closed, and after a restart the lineup is back.
#include <gtest/gtest.h>

#include <QDir>

#include "lineup/lineup_fixture.h"
#include "lineup/lineup_manager.h"
#include "shell/app.h"
#include "support/journey.h"
#include "support/team_folder.h"
#include "teamdata/ini.h"

namespace kv::test {

namespace {

// Fixture that pairs a gtest test with Journey, which provides the running app, the fake platform,
// ui(), state(), start() and restart().
class LineupJourney : public ::testing::Test, public Journey {
protected:
    // The team folder keeps its trailing slash so that TeamFile names and lineup file names can be
    // appended directly.
    QString team() const { return programFolder() + QStringLiteral("Tigers/"); }
    LineupManager& manager() { return app->windows.reach<LineupManager>(win::LineupManager); }
    // Queues the answer to the question about filling the later innings before the click that asks
    // it; false is used after the fielding save and true after the batting save.
    MessageExpectation& expectFill(bool batting, MsgResult answer) {
        return platform.expectMessage(answer).withText(FillLaterInningsQuestionText(batting, 1, 9));
    }

    // These drivers are created before start() and are used again after restart(), so they name
    // windows rather than hold them.
    WindowDriver lineup = ui(win::LineupManager);
    WindowDriver summary = ui(win::LineupSummary);
};

}  // namespace

// The last argument of lineupGame makes game 1 a home game ("Hawks at Tigers") and game 2 an away
// game ("Tigers at Owls").
TEST_F(LineupJourney, ALineupIsSetSavedSummarisedAndBackAfterARestart) {
    ASSERT_TRUE(QDir(programFolder()).mkpath("Tigers"));
    TeamInfoRecord admin;
    admin.set(TeamInfoRecord::TeamName, QStringLiteral("Tigers"));
    ASSERT_TRUE(writeFile(team() + TeamFile::TeamInfo, bytesOf(admin)));
    ASSERT_TRUE(writeFile(team() + TeamFile::Roster,
                          bytesOf(lineupPlayer("Ann", "Lee", 1, "7")) + bytesOf(lineupPlayer("Bob", "Roy", 2, "12"))));
    ASSERT_TRUE(writeFile(team() + TeamFile::Schedule, bytesOf(lineupGame(1, "Hawks", QDate(2026, 5, 2), 1)) +
                                                           bytesOf(lineupGame(2, "Owls", QDate(2026, 5, 9), 0))));
    WriteIniValue(QStringLiteral("TEAMS"), QStringLiteral("TEAMNAME"), QStringLiteral("\\Tigers\\"),
                  programFolder() + "Teams.ini");
    start();
    ASSERT_EQ(state().ScheduleCount, 2);

    ui().menu("Window/Lineup Manager");
    ASSERT_TRUE(lineup.isOpen());
    // Timer1 is fired by hand so that the manager's delayed step runs before the game list is
    // read.
    lineup.fireTimer("Timer1");
    EXPECT_EQ(lineup.rows("Combo1"), (QStringList{"Hawks at Tigers", "Tigers at Owls"}));
    lineup.pickRow("Combo1", QStringLiteral("Hawks at Tigers"));
    LineupController& c = manager().controller();
    // l1_MouseDown picks roster player 1 (Ann) or 2 (Bob) as the drag source, and the drop lands
    // on fielding label 0 or batting slot 1, which are read back as lbl1_0 and T1_1.
    c.l1_MouseDown(1);
    c.lbl1_DragDrop(0);  // Ann pitches
    c.l1_MouseDown(2);
    c.T1_DragDrop(1);  // Bob leads off
    expectFill(false, MsgResult::Yes);
    lineup.click("Command2");
    expectFill(true, MsgResult::Yes);
    lineup.click("Command6");
    // Both saves leave DataChanged at 0, so nothing is left unsaved.
    EXPECT_EQ(state().DataChanged, 0);

    // The inning switch shows the filled innings.
    manager().board().setInning(5);
    EXPECT_EQ(lineup.text("Label1"), "5");
    EXPECT_EQ(lineup.text("lbl1_0"), "Ann  Lee");

    // Command4 opens the summary over the manager, which is still on inning 5.
    lineup.click("Command4");
    ASSERT_TRUE(summary.isOpen());
    const QStringList rows = summary.rows("Lst1");
    ASSERT_EQ(rows.size(), 2);
    // Bob bats first with jersey 12; each of the nine inning columns shows "--".
    EXPECT_EQ(rows[0].trimmed(), "1  12   Bob  Roy                 --  --  --  --  --  --  --  --  --");
    EXPECT_TRUE(summary.find("Label1")->isVisible());
    summary.click("Command2");
    EXPECT_FALSE(summary.isOpen());
    // Closing the summary leaves the manager on the same inning and batting slot.
    EXPECT_EQ(lineup.text("Label1"), "5");
    EXPECT_EQ(lineup.text("T1_1"), "Bob  Roy");

    // After the restart the lineup can only come from the files written by the two saves.
    restart();
    ui().menu("Window/Lineup Manager");
    lineup.pickRow("Combo1", QStringLiteral("Hawks at Tigers"));
    EXPECT_EQ(lineup.text("lbl1_0"), "Ann  Lee");
    EXPECT_EQ(lineup.text("T1_1"), "Bob  Roy");
    // Inning 9 is the last inning that the fill answers copied into.
    manager().board().setInning(9);
    EXPECT_EQ(lineup.text("lbl1_0"), "Ann  Lee");
    EXPECT_EQ(lineup.rows("Combo2"), QStringList{"Hawks at Tigers"});
}

}  // namespace kv::test
