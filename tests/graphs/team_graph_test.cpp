#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>

#include "graphs/chart_widget.h"
#include "graphs/team_graph.h"
#include "shell/trigger_label.h"
#include "stats/team_graph_notice.h"
#include "support/fake_stats_screen.h"
#include "support/journey.h"

namespace kv {
namespace {

inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

struct TeamGraphTest : testing::Test, test::AppFixture {
    test::FakeStatsScreen* stats = nullptr;

    TeamGraphTest() {
        TeamState& s = state();
        s.PlayerCount = 3;
        s.ManagerState = ManagerView::Batting;
        s.GameListNames.resize(3);
        s.GameListNames(1) = QStringLiteral("Hawks at Owls").leftJustified(50);
        s.GameListNames(2) = QStringLiteral("Owls at Hawks").leftJustified(50);
        stats = &test::FakeStatsScreen::install(*app);
        stats->names = {"Ann  Able", "Bob  Baker", "Cy  Cole"};
        stats->games = {"Game Filter", "Hawks at Owls", "Owls at Hawks"};
        stats->index = 1;
        stats->date = QStringLiteral("May. 02, 2026");
        stats->time = QStringLiteral("6:00 PM");
        stats->filter = QStringLiteral("All Games");
        for (int r = 1; r <= 4; ++r) {
            stats->cells[{"t13", r}] = QString::number(100 * r);
            stats->cells[{"T2", r}] = QString::number(r);
            stats->cells[{"T5", r}] = QString::number(r);
        }
    }
    TeamStatGraph* graph() { return dynamic_cast<TeamStatGraph*>(app->windows.loaded(win::TeamGraph)); }
    test::WindowDriver ui() { return test::WindowDriver(*app, win::TeamGraph); }
    QString title() { return graph()->chart().chart().ChartTitle; }
    QPushButton* button(int i) { return graph()->findChild<QPushButton*>(arrayName(QStringLiteral("c1"), i)); }
};

TEST_F(TeamGraphTest, OpensOnTheShownGameAtBattingAverage) {
    state().GraphStatIndex = 7;  // drawn before, no hand-over pending
    OpenTeamGraph(*app);
    ASSERT_NE(graph(), nullptr);
    EXPECT_TRUE(graph()->isVisible());
    EXPECT_TRUE(stats->selected.empty());  // the shown game is not loaded again
    EXPECT_EQ(graph()->windowTitle(), QStringLiteral("Batting Stats for  Hawks at Owls  May. 02, 2026 at 6:00 PM"));
    EXPECT_EQ(title(), QStringLiteral("BATTING AVERAGE"));
    EXPECT_EQ(graph()->currentStat(), 0);
    const ChartModel& c = graph()->chart().chart();
    ASSERT_EQ(c.pointCount(), 3);
    EXPECT_EQ(c.pointLabel(2), QStringLiteral("Bob  Baker"));
    EXPECT_EQ(c.valueText(3), QStringLiteral("300"));
    EXPECT_EQ(c.FooterText, QStringLiteral("Team Average = 400"));
    EXPECT_EQ(ui().rows("cb1"), (QStringList{"Game Filter", "Hawks at Owls", "Owls at Hawks"}));
    EXPECT_EQ(ui().text("Command3"), QStringLiteral("Fielding Stats"));
    EXPECT_EQ(button(19)->text(), QStringLiteral("pa"));
    EXPECT_FALSE(button(13)->isVisible());
    EXPECT_EQ(state().TeamGraphLoaded, 1);
    EXPECT_EQ(state().TeamGraphKeepOpen, 1);
}

TEST_F(TeamGraphTest, FieldingViewStartsOnPutOutsAndHandOverKeepsTheStat) {
    state().ManagerState = ManagerView::Fielding;
    OpenTeamGraph(*app);
    EXPECT_EQ(title(), QStringLiteral("PUT OUTS"));
    EXPECT_TRUE(graph()->windowTitle().startsWith(QStringLiteral("Fielding Stats for  Hawks at Owls")));
    for (int i : {0, 1, 7, 13, 18, 19}) EXPECT_FALSE(button(i)->isVisible()) << i;
    EXPECT_EQ(button(14)->text(), QStringLiteral("era"));

    // From the player graph: the stat handed over, in range for the view.
    state().GraphSwitchPending = 1;
    state().GraphStatIndex = 5;
    OpenTeamGraph(*app);
    EXPECT_EQ(title(), QStringLiteral("CHANCES"));
    EXPECT_EQ(state().GraphSwitchPending, 0);
    state().GraphSwitchPending = 1;
    state().GraphStatIndex = 19;
    OpenTeamGraph(*app);
    EXPECT_EQ(title(), QStringLiteral("PUT OUTS"));
    state().ManagerState = ManagerView::Batting;
    state().GraphSwitchPending = 1;
    state().GraphStatIndex = 5;
    OpenTeamGraph(*app);
    EXPECT_EQ(title(), QStringLiteral("SACRIFICES"));
}

TEST_F(TeamGraphTest, OrderToggleIsKeptAcrossOpenings) {
    OpenTeamGraph(*app);
    ui().click("Command1");
    EXPECT_EQ(ui().text("Command1"), QStringLiteral("Alphabetical"));
    EXPECT_EQ(graph()->chart().chart().BarOrderStyle, BarOrder::LargestFirst);
    EXPECT_EQ(state().GraphSortMostToLeast, 1);
    ui().click("c1_2");
    ui().click("cmdCancel");
    test::WindowDriver::flush();
    EXPECT_EQ(graph(), nullptr);
    OpenTeamGraph(*app);
    EXPECT_EQ(ui().text("Command1"), QStringLiteral("Alphabetical"));
    EXPECT_EQ(graph()->chart().chart().BarOrderStyle, BarOrder::LargestFirst);
    EXPECT_EQ(title(), QStringLiteral("BATTING AVERAGE"));  // a new window starts on stat 0
    ui().click("Command1");
    EXPECT_EQ(ui().text("Command1"), QStringLiteral("Most to Least"));
    EXPECT_EQ(state().GraphSortMostToLeast, 0);
}

TEST_F(TeamGraphTest, PickingAGameLoadsItInTheStatsManagerFirst) {
    OpenTeamGraph(*app);
    ui().click("c1_2");
    stats->onSelect = [this](int) {
        stats->date = QStringLiteral("May. 09, 2026");
        stats->time.clear();
        stats->cells[{"T2", 4}] = QStringLiteral("12");
    };
    ui().pickRow("cb1", 2);
    EXPECT_EQ(stats->selected, std::vector<int>{2});
    EXPECT_EQ(state().SavedGameListIndex, 2);
    EXPECT_EQ(graph()->windowTitle(), QStringLiteral("Batting Stats for  Owls at Hawks  May. 09, 2026"));
    EXPECT_EQ(title(), QStringLiteral("HITS"));
    EXPECT_EQ(graph()->chart().chart().FooterText, QStringLiteral("Team Total = 12     Team Average = 4.000"));
}

TEST_F(TeamGraphTest, ViewSwitchBothWays) {
    OpenTeamGraph(*app);
    ui().click("Command3");
    EXPECT_EQ(stats->switches, 1);
    EXPECT_EQ(title(), QStringLiteral("PUT OUTS"));
    EXPECT_EQ(ui().text("Command3"), QStringLiteral("Batting Stats"));
    EXPECT_FALSE(button(0)->isVisible());
    EXPECT_TRUE(graph()->windowTitle().startsWith(QStringLiteral("Fielding Stats for  ")));
    ui().click("Command3");
    EXPECT_EQ(title(), QStringLiteral("BATTING AVERAGE"));
    EXPECT_TRUE(button(0)->isVisible());
    EXPECT_EQ(button(19)->text(), QStringLiteral("pa"));
    EXPECT_TRUE(stats->selected.empty());

    // Loaded in the fielding view, c1(19) keeps its design caption.
    state().ManagerState = ManagerView::Fielding;
    OpenTeamGraph(*app);
    ui().click("Command3");
    EXPECT_EQ(button(19)->text(), QStringLiteral("PA"));
    EXPECT_TRUE(button(19)->isVisible());
}

TEST_F(TeamGraphTest, FilterThenApplyRedrawsWithTheFilterCaption) {
    OpenTeamGraph(*app);
    ui().click("c1_2");
    ui().click("Command4");
    EXPECT_EQ(state().FilterSavedGameIndex, 1);
    EXPECT_EQ(stats->selected, std::vector<int>{0});
    EXPECT_TRUE(app->windows.loaded(win::GameFilter) && app->windows.loaded(win::GameFilter)->isVisible());
    EXPECT_EQ(graph()->windowTitle(), QStringLiteral("Batting Stats - All Games"));
    EXPECT_EQ(state().TeamGraphKeepOpen, 1);

    stats->cells[{"T2", 4}] = QStringLiteral("30");
    state().FilterDescription = QStringLiteral("Playoff Games");
    NotifyTeamGraph(*app);
    EXPECT_EQ(graph()->windowTitle(), QStringLiteral("Batting - Playoff Games"));
    EXPECT_EQ(state().GraphSwitchPending, 1);
    EXPECT_EQ(title(), QStringLiteral("HITS"));
    EXPECT_EQ(graph()->chart().chart().FooterText, QStringLiteral("Team Total = 30     Team Average = 10.000"));
}

TEST_F(TeamGraphTest, RedrawTriggerInFieldingMovesOffHiddenStats) {
    OpenTeamGraph(*app);
    state().ManagerState = ManagerView::Fielding;
    state().GraphStatIndex = 1;
    graph()->redrawTrigger().bump();
    EXPECT_EQ(title(), QStringLiteral("PUT OUTS"));
    EXPECT_EQ(state().GraphStatIndex, 2);
}

TEST_F(TeamGraphTest, ClosingRules) {
    // Opened with no game chosen: no game pick, so losing activation closes it.
    stats->index = -1;
    OpenTeamGraph(*app);
    EXPECT_EQ(state().TeamGraphKeepOpen, 0);
    graph()->Form_Deactivate();
    test::WindowDriver::flush();
    EXPECT_EQ(graph(), nullptr);

    // A picked game keeps it open; so does the Print Graph dialog.
    stats->index = 1;
    OpenTeamGraph(*app);
    graph()->Form_Deactivate();
    EXPECT_NE(graph(), nullptr);
    state().TeamGraphKeepOpen = 0;
    state().GraphPrintOpen = 1;
    graph()->Form_Deactivate();
    EXPECT_NE(graph(), nullptr);

    // Closed, it waits for nothing: an Apply loads nothing.
    ui().click("cmdCancel");
    test::WindowDriver::flush();
    EXPECT_EQ(state().TeamGraphLoaded, 0);
    EXPECT_EQ(state().TeamGraphKeepOpen, 0);
    state().FilterDescription = QStringLiteral("x");
    NotifyTeamGraph(*app);
    EXPECT_FALSE(app->windows.isLoaded(win::TeamGraph));
    EXPECT_TRUE(stats->selected.empty());
}

TEST_F(TeamGraphTest, PlayerGraphsHandsOverAndCloses) {
    OpenTeamGraph(*app);
    ui().click("c1_9");
    ui().click("Command2");
    test::WindowDriver::flush();
    EXPECT_EQ(graph(), nullptr);
    EXPECT_TRUE(app->windows.isLoaded(win::PlayerGraph));
    EXPECT_EQ(state().GraphSwitchPending, 1);
    EXPECT_EQ(state().GraphStatIndex, 9);
    EXPECT_EQ(state().SavedGameListIndex, 1);
}

TEST_F(TeamGraphTest, PrintOpensThePrintGraphDialog) {
    OpenTeamGraph(*app);
    state().GraphPrintFromPlayer = 1;
    ui().click("cmdPrint");
    EXPECT_EQ(state().GraphPrintFromPlayer, 0);
    EXPECT_TRUE(app->windows.isLoaded(win::SaveGraph));
}

TEST_F(TeamGraphTest, ClosesWithTheStatsManager) {
    OpenTeamGraph(*app);
    app->windows.unload(win::StatsManager);
    test::WindowDriver::flush();
    EXPECT_FALSE(app->windows.isLoaded(win::TeamGraph));
}

}  // namespace
TEST_F(TeamGraphTest, FilterThenCancelPutsTheGameBackAndTellsTheGraphNothing) {
    OpenTeamGraph(*app);
    const QString caption = graph()->windowTitle();
    ui().click("Command4");
    EXPECT_EQ(state().FilterSavedGameIndex, 1);
    EXPECT_EQ(stats->selected, std::vector<int>{0});
    const QString filterCaption = graph()->windowTitle();
    EXPECT_NE(filterCaption, caption);

    test::WindowDriver(*app, win::GameFilter).click("Command2");  // Cancel
    test::WindowDriver::flush();
    EXPECT_FALSE(app->windows.isLoaded(win::GameFilter));
    EXPECT_EQ(stats->selected, (std::vector<int>{0, 1}));  // the Stats Manager is back on the game
    EXPECT_EQ(graph()->windowTitle(), filterCaption);      // and the graph hears nothing of it
    EXPECT_EQ(state().GraphSwitchPending, 0);
}

TEST_F(TeamGraphTest, ItsLoadPutsTheStatsManagerOnTheSavedGameBeforeItDraws) {
    state().SavedGameListIndex = 2;
    // The Stats Manager's grid holds the other game's figures once the pick has run.
    stats->onSelect = [this](int) { stats->cells[{"t13", 3}] = QStringLiteral("750"); };
    app->windows.show(win::TeamGraph);
    ASSERT_NE(graph(), nullptr);
    EXPECT_EQ(stats->selected, std::vector<int>{2});
    EXPECT_EQ(graph()->chart().chart().valueText(3), QStringLiteral("750"));
}

}  // namespace kv
