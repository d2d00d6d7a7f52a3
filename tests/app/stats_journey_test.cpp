// A coach keeps a season's statistics through the real windows: two games' batting and line
// scores typed and saved in the Stats Manager, found again after a restart, then the season's
// totals through the Game Filter, saved as a page, printed and drawn as the team graph.
#include <gtest/gtest.h>

#include <QDir>

#include "graphs/chart_widget.h"
#include "graphs/team_graph.h"
#include "lineup/lineup_fixture.h"
#include "shell/app.h"
#include "shell/trigger_label.h"
#include "stats/line_score.h"
#include "stats/stats_screen.h"
#include "support/journey.h"
#include "support/recording_surface.h"
#include "support/team_folder.h"
#include "teamdata/ini.h"

namespace kv::test {

namespace {

class StatsJourney : public ::testing::Test, public Journey {
protected:
    QString team() const { return programFolder() + QStringLiteral("Tigers/"); }
    StatsScreen& screen() { return statsScreen(*app); }
    QString cell(const char* control, int row) { return stats.text(arrayName(QString::fromLatin1(control), row)); }
    void type(const char* control, int row, const char* text) {
        stats.type(arrayName(QString::fromLatin1(control), row), QString::fromLatin1(text));
    }
    // Saves the shown game with whichever Save the window shows.
    void save() {
        const bool fresh = !stats.find("Command1")->isHidden();
        stats.click(fresh ? "Command1" : "Command4");
        EXPECT_EQ(state().DataChanged, 0);
    }

    WindowDriver stats = ui(win::StatsManager);
    WindowDriver filter = ui(win::GameFilter);
    WindowDriver print = ui(win::StatsPrint);
    WindowDriver graph = ui(win::TeamGraph);
};

}  // namespace

TEST_F(StatsJourney, TwoGamesTypedSavedTotalledSavedAsAPagePrintedAndGraphed) {
    ASSERT_TRUE(QDir(programFolder()).mkpath("Tigers"));
    TeamInfoRecord admin;
    admin.set(TeamInfoRecord::TeamName, QStringLiteral("Tigers"));
    ASSERT_TRUE(writeFile(team() + TeamFile::TeamInfo, bytesOf(admin)));
    ASSERT_TRUE(writeFile(team() + TeamFile::Roster, bytesOf(lineupPlayer("Ann", "Lee", 1, "7")) +
                                                         bytesOf(lineupPlayer("Bob", "Roy", 2, "12")) +
                                                         bytesOf(lineupPlayer("Cy", "Cole", 3, "21"))));
    ASSERT_TRUE(writeFile(team() + TeamFile::Schedule, bytesOf(lineupGame(1, "Hawks", QDate(2026, 5, 2), 1)) +
                                                           bytesOf(lineupGame(2, "Owls", QDate(2026, 5, 9), 0)) +
                                                           bytesOf(lineupGame(3, "Bats", QDate(2026, 5, 16), 1))));
    WriteIniValue(QStringLiteral("TEAMS"), QStringLiteral("TEAMNAME"), QStringLiteral("\\Tigers\\"),
                  programFolder() + "Teams.ini");
    start();
    ASSERT_EQ(state().ScheduleCount, 3);

    ui().menu("Window/Stats Manager");
    ASSERT_TRUE(stats.isOpen());
    EXPECT_EQ(stats.rows("cboGame"),
              (QStringList{"Game Filter", "Hawks at Tigers", "Tigers at Owls", "Bats at Tigers"}));

    // Game 1: a win, 3 to 1.
    stats.pickRow("cboGame", QStringLiteral("Hawks at Tigers"));
    type("T8", 1, "2");   // Ann: two singles
    type("T3", 1, "1");   // and a strike out
    type("T11", 2, "1");  // Bob: a home run
    type("T14", 2, "1");  // a run
    EXPECT_EQ(cell("T2", 4), "3");
    stats.type("Thome_1", "3");
    stats.type("taway_1", "1");
    save();

    // Game 2: a loss, 0 to 2.
    stats.pickRow("cboGame", QStringLiteral("Tigers at Owls"));
    EXPECT_EQ(cell("T8", 1), "");
    type("T8", 1, "1");  // Ann: a single
    type("T9", 3, "1");  // Cy: a double
    type("T6", 2, "2");  // Bob: two walks
    stats.type("taway_1", "2");
    save();
    ASSERT_EQ(state().GameStatsCount, 2);

    restart();
    ui().menu("Window/Stats Manager");
    stats.pickRow("cboGame", QStringLiteral("Hawks at Tigers"));
    EXPECT_EQ(cell("T8", 1), "2");
    EXPECT_EQ(cell("T11", 2), "1");
    EXPECT_EQ(cell("T2", 4), "3");
    EXPECT_EQ(screen().lineScoreCell(true, 1), "3");
    EXPECT_EQ(screen().lineScoreCell(false, 1), "1");

    // The whole season through the filter.
    stats.click("Command6");
    ASSERT_TRUE(filter.isOpen());
    filter.click("cmdAllrounds");
    EXPECT_EQ(filter.text("pnltotround"), "2");
    filter.click("cmdApply");
    EXPECT_EQ(screen().gameIndex(), 0);
    EXPECT_EQ(cell("T8", 1), "3");
    EXPECT_EQ(cell("T8", 4), "3");
    EXPECT_EQ(cell("T2", 4), "5");  // hits: 2 + 1 + 1 + 1
    EXPECT_EQ(cell("T6", 4), "2");
    EXPECT_EQ(cell("T9", 3), "1");
    EXPECT_EQ(screen().lineScoreCell(true, 1), "3");
    EXPECT_EQ(screen().lineScoreCell(false, 1), "3");
    EXPECT_EQ(screen().wins(), 1);
    EXPECT_EQ(screen().losses(), 1);
    EXPECT_EQ(screen().ties(), 0);
    EXPECT_EQ(screen().lineScoreCell(true, kRunsCell), "3");
    EXPECT_EQ(screen().lineScoreCell(false, kRunsCell), "3");
    EXPECT_FALSE(screen().filterDescription().isEmpty());

    // The totals as a page.
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    const QString path = out.path() + QStringLiteral("/season.htm");
    platform.expectSaveFile(path);
    platform.expectMessage(MsgResult::No).withText("Would you like to view " + path + "?");
    stats.find<TriggerLabel>("Label9")->bump();
    const QByteArray html = readFile(path);
    ASSERT_FALSE(html.isEmpty());
    const QString page = QString::fromLatin1(html).remove(u'\r');
    EXPECT_TRUE(page.contains("Wins 1</font>"));
    EXPECT_TRUE(page.contains("Losses 1</font>"));
    // Bavg, ab and hits of the totals row.
    EXPECT_TRUE(
        page.contains("<td>TOTALS</td>\n<td ALIGN=CENTER>833</td>\n<td ALIGN=CENTER>6</td>\n"
                      "<td ALIGN=CENTER>5</td>"));
    EXPECT_TRUE(html.contains("Ann  Lee"));

    // Printed.
    stats.click("cmdPrint");
    ASSERT_TRUE(print.isOpen());
    platform.expectPrintDialog();
    print.click("Command1");
    ASSERT_NE(platform.lastPrintout(), nullptr);
    EXPECT_NE(platform.lastPrintout()->find("TOTALS"), nullptr);
    EXPECT_NE(platform.lastPrintout()->find("Cy  Cole"), nullptr);
    print.click("Command2");

    // Graphed: one bar per player.
    stats.click("Command5");
    ASSERT_TRUE(graph.isOpen());
    auto* g = dynamic_cast<TeamStatGraph*>(app->windows.loaded(win::TeamGraph));
    ASSERT_NE(g, nullptr);
    const ChartModel& chart = g->chart().chart();
    ASSERT_EQ(chart.pointCount(), 3);
    EXPECT_EQ(chart.pointLabel(3), "Cy  Cole");
}

}  // namespace kv::test
