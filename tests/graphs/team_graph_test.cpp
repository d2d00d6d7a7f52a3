/*
 * Tests the team stat graph window against a fake stats screen. The fixture fills a three-player
 * team state, a schedule of two games around a practice, and grid cells on the fake, and each test
 * then opens the graph and checks captions, chart values and shared state. TeamState fields such
 * as GraphStatIndex, GraphSwitchPending, TeamGraphKeepOpen and SavedGameListIndex carry hand-overs
 * between this graph, the player graph, the game filter and the Print Graph dialog, so tests set
 * them before opening and read them afterwards. Saving and printing go through the platform fake,
 * whose file dialogs, messages, file-step failures and print dialogs are scripted before the click
 * that reaches them.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <cerrno>
#include <cstring>

#include "graphs/chart_widget.h"
#include "graphs/team_graph.h"
#include "shell/trigger_label.h"
#include "stats/team_graph_notice.h"
#include "support/fake_stats_screen.h"
#include "support/journey.h"
#include "teamdata/ini.h"
#include "teamdata/recordfile.h"

namespace kv {
namespace {

// Writes a QString as quoted UTF-8 text, so that a failed QString comparison shows readable
// values.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

// test::AppFixture provides app, state(), platform and the folder helpers used below, and the
// constructor runs before each test body.
struct TeamGraphTest : testing::Test, test::AppFixture {
    // Set in the constructor to the fake installed on app. Tests script its names, games, cells
    // and onSelect hook, and read back selected, switches and cancels.
    test::FakeStatsScreen* stats = nullptr;

    TeamGraphTest() {
        TeamState& s = state();
        s.PlayerCount = 3;
        s.ManagerState = ManagerView::Batting;
        // The game list: Hawks at Owls, then Owls at Hawks (a practice between is not listed).
        const std::pair<qint16, qint16> games[] = {{GameType::Game, 1}, {GameType::Practice, 1}, {GameType::Game, 0}};
        // All three entries pair Owls with Hawks. HomeGame 1 lists as "Opponent at TeamName"
        // ("Hawks at Owls") and HomeGame 0 lists as "TeamName at Opponent" ("Owls at Hawks"), as
        // the combo checks show.
        for (const auto& [type, home] : games) {
            ScheduleEntry e;
            e.set(ScheduleEntry::TeamName, QStringLiteral("Owls"));
            e.set(ScheduleEntry::Opponent, QStringLiteral("Hawks"));
            e.set(ScheduleEntry::GameType, type);
            e.set(ScheduleEntry::HomeGame, home);
            s.ScheduleEntries.push_back(e);
        }
        // Counts the practice as well, so ScheduleEntries(1..3) are all in range for the tests
        // that edit them.
        s.ScheduleCount = 3;
        stats = &test::FakeStatsScreen::install(*app);
        // Names carry two spaces between first and last name, and the point labels keep them as
        // they are.
        stats->names = {"Ann  Able", "Bob  Baker", "Cy  Cole"};
        // Row 0 is the "Game Filter" heading, so games start at row 1 and index 1 marks "Hawks at
        // Owls" as the game shown.
        stats->games = {"Game Filter", "Hawks at Owls", "Owls at Hawks"};
        stats->index = 1;
        stats->date = QStringLiteral("May. 02, 2026");
        stats->time = QStringLiteral("6:00 PM");
        stats->filter = QStringLiteral("All Games");
        // Rows 1 to 3 are the players and row 4 holds the team figure. For t13, row 4 (400) is
        // shown as "Team Average = 400". For T2, row 4 is a total that is divided by PlayerCount:
        // 12 / 3 gives "Team Average = 4.000".
        for (int r = 1; r <= 4; ++r) {
            stats->cells[{"t13", r}] = QString::number(100 * r);
            stats->cells[{"T2", r}] = QString::number(r);
            stats->cells[{"T5", r}] = QString::number(r);
        }
    }
    // Null once the window is unloaded, which the closing tests rely on.
    TeamStatGraph* graph() { return dynamic_cast<TeamStatGraph*>(app->windows.loaded(win::TeamGraph)); }
    test::WindowDriver ui() { return test::WindowDriver(*app, win::TeamGraph); }
    QString title() { return graph()->chart().chart().ChartTitle; }
    // Stat button i of the c1 array. Clicks by name ("c1_9") select stat i, as the hand-over of
    // GraphStatIndex 9 shows.
    QPushButton* button(int i) { return graph()->findChild<QPushButton*>(arrayName(QStringLiteral("c1"), i)); }
};

TEST_F(TeamGraphTest, OpensOnTheShownGameAtBattingAverage) {
    // Without GraphSwitchPending the stored index is ignored, so the window opens on stat 0.
    state().GraphStatIndex = 7;  // drawn before, no hand-over pending
    OpenTeamGraph(*app);
    ASSERT_NE(graph(), nullptr);
    EXPECT_TRUE(graph()->isVisible());
    EXPECT_TRUE(stats->selected.empty());  // the shown game is not loaded again
    // The game name is framed by two spaces on each side, followed by the date and then " at " and
    // the time.
    EXPECT_EQ(graph()->windowTitle(), QStringLiteral("Batting Stats for  Hawks at Owls  May. 02, 2026 at 6:00 PM"));
    EXPECT_EQ(title(), QStringLiteral("BATTING AVERAGE"));
    EXPECT_EQ(graph()->currentStat(), 0);
    const ChartModel& c = graph()->chart().chart();
    // One point per player. Indexes start at 1: point 2 is Bob, and point 3 shows cell t13 row 3,
    // which is 100 * 3 = 300.
    ASSERT_EQ(c.pointCount(), 3);
    EXPECT_EQ(c.pointLabel(2), QStringLiteral("Bob  Baker"));
    EXPECT_EQ(c.valueText(3), QStringLiteral("300"));
    EXPECT_EQ(c.FooterText, QStringLiteral("Team Average = 400"));
    EXPECT_EQ(ui().rows("cb1"), (QStringList{"Game Filter", "Hawks at Owls", "Owls at Hawks"}));
    EXPECT_EQ(ui().text("Command3"), QStringLiteral("Fielding Stats"));
    // The batting view shows this caption in lower case; a window loaded in the fielding view
    // keeps "&PA" (see ViewSwitchBothWays).
    EXPECT_EQ(button(19)->text(), QStringLiteral("&pa"));
    EXPECT_FALSE(button(13)->isVisible());
    EXPECT_EQ(state().TeamGraphLoaded, 1);
    EXPECT_EQ(state().TeamGraphKeepOpen, 1);
}

TEST_F(TeamGraphTest, TheGameListShowsEachGameCutTo50AndTwoBlankRowsWhenNoneIsListed) {
    TeamState& s = state();
    // Entry 3 is the second game (HomeGame 0), so it lists as "TeamName at Opponent".
    s.ScheduleEntries(3).set(ScheduleEntry::Opponent, QStringLiteral("Northern Valley Regional Thunderbirds 12U"));
    s.ScheduleEntries(3).set(ScheduleEntry::TeamName, QStringLiteral("Springfield Eagles"));
    OpenTeamGraph(*app);
    const QString cut = QStringLiteral("Springfield Eagles at Northern Valley Regional Thu");
    // "Springfield Eagles at " is 22 characters, so only the first 28 characters of the opponent
    // fit in 50, ending at "Thu".
    ASSERT_EQ(cut.size(), 50);
    EXPECT_EQ(ui().rows("cb1"), (QStringList{"Game Filter", "Hawks at Owls", cut}));
    // Closing and flushing makes the next open build a new window with a new game list.
    graph()->close();
    test::WindowDriver::flush();

    // With every entry a practice, no game is listed, yet the combo still has its two rows after
    // the heading, both blank.
    for (int k = 1; k <= 3; ++k) s.ScheduleEntries(k).set(ScheduleEntry::GameType, GameType::Practice);
    OpenTeamGraph(*app);
    EXPECT_EQ(ui().rows("cb1"), (QStringList{"Game Filter", "", ""}));
}

TEST_F(TeamGraphTest, FieldingViewStartsOnPutOutsAndHandOverKeepsTheStat) {
    state().ManagerState = ManagerView::Fielding;
    OpenTeamGraph(*app);
    EXPECT_EQ(title(), QStringLiteral("PUT OUTS"));
    EXPECT_TRUE(graph()->windowTitle().startsWith(QStringLiteral("Fielding Stats for  Hawks at Owls")));
    // The fielding view hides these batting-only buttons.
    for (int i : {0, 1, 7, 13, 18, 19}) EXPECT_FALSE(button(i)->isVisible()) << i;
    EXPECT_EQ(button(14)->text(), QStringLiteral("era"));

    // From the player graph: the stat handed over, in range for the view.
    state().GraphSwitchPending = 1;
    // A pending hand-over with a stat the fielding view shows (5) is taken and the flag is
    // cleared.
    state().GraphStatIndex = 5;
    OpenTeamGraph(*app);
    EXPECT_EQ(title(), QStringLiteral("CHANCES"));
    EXPECT_EQ(state().GraphSwitchPending, 0);
    state().GraphSwitchPending = 1;
    // Stat 19 is hidden in the fielding view, so the hand-over falls back to the view's default,
    // PUT OUTS.
    state().GraphStatIndex = 19;
    OpenTeamGraph(*app);
    EXPECT_EQ(title(), QStringLiteral("PUT OUTS"));
    state().ManagerState = ManagerView::Batting;
    state().GraphSwitchPending = 1;
    // The same index 5 in the batting view selects a different stat, SACRIFICES.
    state().GraphStatIndex = 5;
    OpenTeamGraph(*app);
    EXPECT_EQ(title(), QStringLiteral("SACRIFICES"));
}

TEST_F(TeamGraphTest, OrderToggleIsKeptAcrossOpenings) {
    OpenTeamGraph(*app);
    // The caption names the other order, so after a switch to largest-first it offers
    // "&Alphabetical".
    ui().click("Command1");
    EXPECT_EQ(ui().text("Command1"), QStringLiteral("&Alphabetical"));
    EXPECT_EQ(graph()->chart().chart().BarOrderStyle, BarOrder::LargestFirst);
    EXPECT_EQ(state().GraphSortMostToLeast, 1);
    // Moving off stat 0 before closing shows that reopening resets the stat while the sort order,
    // kept in state, carries over.
    ui().click("c1_2");
    ui().click("cmdCancel");
    test::WindowDriver::flush();
    // cmdCancel unloads the window once the deferred deletion is flushed.
    EXPECT_EQ(graph(), nullptr);
    OpenTeamGraph(*app);
    EXPECT_EQ(ui().text("Command1"), QStringLiteral("&Alphabetical"));
    EXPECT_EQ(graph()->chart().chart().BarOrderStyle, BarOrder::LargestFirst);
    EXPECT_EQ(title(), QStringLiteral("BATTING AVERAGE"));  // a new window starts on stat 0
    ui().click("Command1");
    EXPECT_EQ(ui().text("Command1"), QStringLiteral("&Most to Least"));
    EXPECT_EQ(state().GraphSortMostToLeast, 0);
}

TEST_F(TeamGraphTest, PickingAGameLoadsItInTheStatsManagerFirst) {
    OpenTeamGraph(*app);
    ui().click("c1_2");
    // Set after HITS is picked, so the redraw after the pick reads the new date, an empty time
    // (the title then has no " at " part) and a T2 total of 12, giving an average of 12 / 3 =
    // 4.000.
    stats->onSelect = [this](int) {
        stats->date = QStringLiteral("May. 09, 2026");
        stats->time.clear();
        stats->cells[{"T2", 4}] = QStringLiteral("12");
    };
    ui().pickRow("cb1", 2);
    // The graph asks the stats manager to select the row first, then stores it as
    // SavedGameListIndex and redraws.
    EXPECT_EQ(stats->selected, std::vector<int>{2});
    EXPECT_EQ(state().SavedGameListIndex, 2);
    EXPECT_EQ(graph()->windowTitle(), QStringLiteral("Batting Stats for  Owls at Hawks  May. 09, 2026"));
    EXPECT_EQ(title(), QStringLiteral("HITS"));
    EXPECT_EQ(graph()->chart().chart().FooterText, QStringLiteral("Team Total = 12     Team Average = 4.000"));
}

TEST_F(TeamGraphTest, ViewSwitchBothWays) {
    OpenTeamGraph(*app);
    // Each switch calls the stats screen's view switch once and moves to the new view's default
    // stat.
    ui().click("Command3");
    EXPECT_EQ(stats->switches, 1);
    EXPECT_EQ(title(), QStringLiteral("PUT OUTS"));
    EXPECT_EQ(ui().text("Command3"), QStringLiteral("Batting Stats"));
    EXPECT_FALSE(button(0)->isVisible());
    EXPECT_TRUE(graph()->windowTitle().startsWith(QStringLiteral("Fielding Stats for  ")));
    ui().click("Command3");
    EXPECT_EQ(title(), QStringLiteral("BATTING AVERAGE"));
    EXPECT_TRUE(button(0)->isVisible());
    EXPECT_EQ(button(19)->text(), QStringLiteral("&pa"));
    // Switching views selects no game again.
    EXPECT_TRUE(stats->selected.empty());

    // Loaded in the fielding view, c1(19) keeps its design caption.
    state().ManagerState = ManagerView::Fielding;
    OpenTeamGraph(*app);
    ui().click("Command3");
    // A window loaded in the fielding view keeps the design caption of button 19 and shows it in
    // the batting view.
    EXPECT_EQ(button(19)->text(), QStringLiteral("&PA"));
    EXPECT_TRUE(button(19)->isVisible());
}

TEST_F(TeamGraphTest, FilterThenApplyRedrawsWithTheFilterCaption) {
    OpenTeamGraph(*app);
    ui().click("c1_2");
    // Opening the filter selects row 0 (the "Game Filter" heading) in the stats manager and titles
    // the graph with stats->filter.
    ui().click("Command4");
    EXPECT_EQ(stats->selected, std::vector<int>{0});
    EXPECT_TRUE(app->windows.loaded(win::GameFilter) && app->windows.loaded(win::GameFilter)->isVisible());
    EXPECT_EQ(graph()->windowTitle(), QStringLiteral("Batting Stats - All Games"));
    EXPECT_EQ(state().TeamGraphKeepOpen, 1);

    stats->cells[{"T2", 4}] = QStringLiteral("30");
    state().FilterDescription = QStringLiteral("Playoff Games");
    // Stands in for the filter's Apply. The title then takes FilterDescription after "Batting - ",
    // the stat stays HITS, and the footer reads the new total: 30 / 3 = 10.000.
    NotifyTeamGraph(*app);
    EXPECT_EQ(graph()->windowTitle(), QStringLiteral("Batting - Playoff Games"));
    // Apply leaves GraphSwitchPending set.
    EXPECT_EQ(state().GraphSwitchPending, 1);
    EXPECT_EQ(title(), QStringLiteral("HITS"));
    EXPECT_EQ(graph()->chart().chart().FooterText, QStringLiteral("Team Total = 30     Team Average = 10.000"));
}

TEST_F(TeamGraphTest, RedrawTriggerInFieldingMovesOffHiddenStats) {
    OpenTeamGraph(*app);
    state().ManagerState = ManagerView::Fielding;
    state().GraphStatIndex = 1;
    // Redrawing in the fielding view with stat 1, which that view hides, moves to stat 2 and
    // writes it back to GraphStatIndex.
    graph()->redrawTrigger().bump();
    EXPECT_EQ(title(), QStringLiteral("PUT OUTS"));
    EXPECT_EQ(state().GraphStatIndex, 2);
}

TEST_F(TeamGraphTest, ClosingRules) {
    // Opened with no game chosen: no game pick, so losing activation closes it.
    stats->index = -1;
    OpenTeamGraph(*app);
    EXPECT_EQ(state().TeamGraphKeepOpen, 0);
    // Losing activation unloads the window only while both TeamGraphKeepOpen and GraphPrintOpen
    // are 0. The three calls below cover each case.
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
    // Closing clears both flags, so a later Apply does not reopen the window or pick a game.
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
    // Command2 hands stat 9 and the shown game (row 1) to the player graph, which clears
    // GraphSwitchPending when it takes them, and the team graph then unloads.
    ui().click("Command2");
    test::WindowDriver::flush();
    EXPECT_EQ(graph(), nullptr);
    EXPECT_TRUE(app->windows.isLoaded(win::PlayerGraph));
    EXPECT_EQ(state().GraphSwitchPending, 0);  // the player graph took the hand-over
    EXPECT_EQ(state().GraphStatIndex, 9);
    EXPECT_EQ(state().SavedGameListIndex, 1);
}

TEST_F(TeamGraphTest, PrintOpensThePrintGraphDialog) {
    OpenTeamGraph(*app);
    state().GraphPrintFromPlayer = 1;
    ui().click("cmdPrint");
    // Printing from the team graph clears the player-graph flag before opening the Print Graph
    // dialog (win::SaveGraph).
    EXPECT_EQ(state().GraphPrintFromPlayer, 0);
    EXPECT_TRUE(app->windows.isLoaded(win::SaveGraph));
}

TEST_F(TeamGraphTest, ClosesWithTheStatsManager) {
    OpenTeamGraph(*app);
    // The graph goes when the stats manager it reads from is unloaded.
    app->windows.unload(win::StatsManager);
    test::WindowDriver::flush();
    EXPECT_FALSE(app->windows.isLoaded(win::TeamGraph));
}

// Reads up to n bytes, or returns an empty array when the file cannot be opened, so a missing file
// never matches non-empty magic.
QByteArray head(const QString& path, int n) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.read(n) : QByteArray();
}

TEST_F(TeamGraphTest, SaveGraphWritesTheChartWithTheGameInItsTitle) {
    // The padding is trimmed in the file name: "Hawks-HITS-Hawks at Owls".
    state().TeamName = QStringLiteral(" Hawks ");
    OpenTeamGraph(*app);
    ui().click("c1_2");
    ASSERT_TRUE(ui().find<QPushButton>("Command5")->isEnabled());
    const QString path = outsideFolder() + "hits.jpg";
    ChartModel& chart = graph()->chart().chart();
    chart.ExportStyle = 4;
    platform.expectSaveFile(path).onShow([&] {
        // While the dialog is up, the chart title is the window title with '.' and ':' removed
        // ("May. 02" becomes "May 02", "6:00" becomes "600"), followed by "-HITS", and ExportStyle
        // is switched.
        EXPECT_EQ(chart.ChartTitle, "Batting Stats for  Hawks at Owls  May 02 2026 at 600 PM-HITS");
        EXPECT_EQ(chart.ExportStyle, 110);
    });
    const int drawn = graph()->chart().repaints();
    ui().click("Command5");
    const FileDialogRequest& r = platform.fileDialogCalls().back().request;
    EXPECT_EQ(r.fileName, "Hawks-HITS-Hawks at Owls");
    EXPECT_EQ(r.filter, "JPG - JPEG|*.jpg");
    EXPECT_EQ(r.flags, 6);
    EXPECT_EQ(r.defaultExt, "jpg");
    EXPECT_EQ(r.initialDir, documentsFolder());  // no folder remembered: the documents
    EXPECT_EQ(head(path, 3), QByteArray("\xFF\xD8\xFF"));
    // After the save, the title and style are put back and the chart is repainted.
    EXPECT_EQ(chart.ChartTitle, "HITS");
    EXPECT_EQ(chart.ExportStyle, 4);
    EXPECT_GT(graph()->chart().repaints(), drawn);

    // The folder saved in is remembered; the Print Graph dialog's save comes here too.
    EXPECT_EQ(ReadIniValue(configFolder() + "pelmora.ini", "vUDAR", "ddir"), outsideFolder());
    platform.expectSaveFile(outsideFolder() + "again.JPG");
    // Bumping Label1 is how the Print Graph dialog's Save reaches the graph's own save; an
    // upper-case extension is accepted.
    graph()->findChild<TriggerLabel*>("Label1")->bump();
    EXPECT_EQ(platform.fileDialogCalls().back().request.initialDir, outsideFolder());
    EXPECT_TRUE(QFile::exists(outsideFolder() + "again.JPG"));
}

TEST_F(TeamGraphTest, SaveGraphByExtension) {
    struct Case {
        const char* name;
        QByteArray magic;  // empty: nothing written
    };
    // Extensions are matched without regard to case. png and jpeg are refused with a message and
    // nothing is written.
    const Case cases[] = {
        {"a.Jpg", "\xFF\xD8\xFF"},     {"b.gif", "GIF89a"}, {"c.bmp", "BM"},
        {"d.wmf", "\xD7\xCD\xC6\x9A"}, {"e.png", {}},       {"f.jpeg", {}},
    };
    OpenTeamGraph(*app);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = outsideFolder() + c.name;
        platform.expectSaveFile(path);
        // The refusal message must be scripted before the click that shows it.
        if (c.magic.isEmpty())
            platform.expectMessage(MsgResult::OK)
                .withText("Graphs can be saved as .jpg, .gif, .bmp or .wmf files only.");
        ui().click("Command5");
        if (c.magic.isEmpty())
            EXPECT_FALSE(QFile::exists(path));
        else
            EXPECT_EQ(head(path, c.magic.size()), c.magic);
        // The title is back to the current stat after every case, whether it was written or
        // refused.
        EXPECT_EQ(graph()->chart().chart().ChartTitle, "BATTING AVERAGE");
    }
}

TEST_F(TeamGraphTest, SaveGraphCancelledOrFailedLeavesTheChartAsItWas) {
    OpenTeamGraph(*app);
    ChartModel& chart = graph()->chart().chart();
    // A null file name stands for a cancelled dialog: the title and ExportStyle are never changed.
    platform.expectSaveFile(std::nullopt);
    ui().click("Command5");
    EXPECT_EQ(chart.ChartTitle, "BATTING AVERAGE");
    EXPECT_EQ(chart.ExportStyle, 0);

    // The folder "gone" does not exist, so the write fails and the message names the path in
    // native separators.
    const QString path = outsideFolder() + "gone/x.gif";
    platform.expectSaveFile(path);
    platform.expectMessage(MsgResult::OK);
    ui().click("Command5");
    ASSERT_FALSE(platform.shownMessages().empty());
    EXPECT_TRUE(platform.shownMessages().back().text.contains(QDir::toNativeSeparators(path)));
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(chart.ChartTitle, "BATTING AVERAGE");
}

// A picture that cannot be written at any step of its write (a full disk, a failing sync) leaves
// the old picture of that name whole and says so, in every format.
TEST_F(TeamGraphTest, SaveGraphFailingAtAnyWriteStepKeepsTheOldPicture) {
    struct Case {
        FileStep step;
        const char* name;
        int error;
    };
    // Each case fails a different step of the write, with the errno the message must quote through
    // strerror.
    const Case cases[] = {{FileStep::CreateTemp, "create.jpg", ENOSPC},
                          {FileStep::WriteTemp, "write.gif", ENOSPC},
                          {FileStep::SyncTemp, "sync.bmp", EIO},
                          {FileStep::Replace, "replace.wmf", EIO}};
    OpenTeamGraph(*app);
    const QByteArray old = "the picture saved last week";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = outsideFolder() + c.name;
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(old);
        file.close();
        platform.failFileStep(c.step, path, c.error);
        platform.expectSaveFile(path);
        platform.expectMessage(MsgResult::OK);
        ui().click("Command5");
        ASSERT_FALSE(platform.shownMessages().empty());
        const QString shown = platform.shownMessages().back().text;
        EXPECT_TRUE(shown.startsWith("The graph could not be saved as " + QDir::toNativeSeparators(path) + ".\n"))
            << shown.toStdString();
        EXPECT_TRUE(shown.contains(QString::fromLocal8Bit(std::strerror(c.error)))) << shown.toStdString();
        EXPECT_EQ(head(path, 100), old);
        // No temporary file may be left behind after a failed step.
        EXPECT_EQ(QDir(outsideFolder()).entryList({QStringLiteral("*.tmp")}, QDir::Files), QStringList());
    }
}

TEST_F(TeamGraphTest, PrintGraphPrintsTheChartBelowTheTitle) {
    OpenTeamGraph(*app);
    ui().click("cmdPrint");
    EXPECT_EQ(state().GraphPrintOpen, 1);
    test::WindowDriver dialog(*app, win::SaveGraph);
    EXPECT_EQ(dialog.text("cmdPrint"), "&Print");
    // Print is the default option, so the button reads "&Print".
    EXPECT_TRUE(dialog.find<QRadioButton>("Option1_0")->isChecked());
    platform.expectPrintDialog();
    dialog.click("cmdPrint");
    test::WindowDriver::flush();
    EXPECT_FALSE(app->windows.isLoaded(win::SaveGraph));
    EXPECT_TRUE(platform.shownMessages().empty());
    ASSERT_EQ(platform.printouts().size(), 1u);
    const test::PrintRecord& p = *platform.printouts()[0];
    EXPECT_TRUE(p.ended);
    // The print job is named after the window title, and that title is also printed as text above
    // the chart.
    EXPECT_EQ(p.documentName, graph()->windowTitle());
    ASSERT_NE(p.find(graph()->windowTitle()), nullptr);
    ASSERT_EQ(p.paintings.size(), 1u);
    const QRectF r = p.paintings[0].rect;
    EXPECT_NEAR(r.left(), 187 * 4.8, 0.01);  // 300-dot placement in twips
    EXPECT_GT(r.top(), p.find(graph()->windowTitle())->y);
    EXPECT_NEAR(r.width(), test::RecordingSurface::PortraitWidth - r.left(), 0.01);  // kept on the page
    // The wide chart fills the box's width and keeps its proportions, within the box's height.
    EXPECT_LE(r.height(), 2200 * 4.8);
    const QSize chart = graph()->chart().pictureSize();
    // Width and height follow the picture's own proportions.
    EXPECT_NEAR(r.width() / r.height(), double(chart.width()) / chart.height(), 1e-6);
}

TEST_F(TeamGraphTest, PrintGraphCancelAndFailure) {
    OpenTeamGraph(*app);
    ui().click("cmdPrint");
    platform.expectPrintDialog().cancel();
    test::WindowDriver(*app, win::SaveGraph).click("cmdPrint");
    test::WindowDriver::flush();
    EXPECT_FALSE(app->windows.isLoaded(win::SaveGraph));
    EXPECT_TRUE(platform.shownMessages().empty());

    // The printer gives out at the chart: its own message, once, and the document still ends.
    ui().click("cmdPrint");
    // The message comes once, no painting is recorded, and the document is still ended.
    platform.expectPrintDialog().failingAfter(4);
    platform.expectMessage(MsgResult::OK)
        .withText("Function PrintMetafile has failed with error number 482 - recheck your parameters");
    test::WindowDriver(*app, win::SaveGraph).click("cmdPrint");
    EXPECT_EQ(platform.shownMessages().size(), 1u);
    ASSERT_EQ(platform.printouts().size(), 1u);
    EXPECT_TRUE(platform.printouts()[0]->paintings.empty());
    EXPECT_TRUE(platform.printouts()[0]->ended);
}

TEST_F(TeamGraphTest, PrintGraphSaveHasTheGraphSaveItself) {
    OpenTeamGraph(*app);
    ui().click("cmdPrint");
    test::WindowDriver dialog(*app, win::SaveGraph);
    // Choosing Save changes the dialog's button caption to "Save".
    dialog.click("Option1_1");
    EXPECT_EQ(dialog.text("cmdPrint"), "Save");
    // The dialog is still loaded while the file dialog is up, and it unloads afterwards.
    platform.expectSaveFile(std::nullopt).onShow([&] { EXPECT_TRUE(app->windows.isLoaded(win::SaveGraph)); });
    dialog.click("cmdPrint");
    test::WindowDriver::flush();
    // The graph's trigger label records the bump that the dialog's Save sent.
    EXPECT_EQ(graph()->findChild<TriggerLabel*>("Label1")->text(), "2");
    EXPECT_FALSE(app->windows.isLoaded(win::SaveGraph));
}

TEST_F(TeamGraphTest, PrintGraphClosesWithItsGraph) {
    OpenTeamGraph(*app);
    ui().click("cmdPrint");
    // Closing the graph also unloads its Print Graph dialog.
    graph()->cmdCancel_Click();
    test::WindowDriver::flush();
    EXPECT_FALSE(app->windows.isLoaded(win::SaveGraph));
    // Reached for without its graph: it loads nothing and goes.
    app->windows.show(win::SaveGraph);
    // Runs any posted events so that a close the dialog has queued takes effect before the checks.
    QCoreApplication::sendPostedEvents();
    test::WindowDriver::flush();
    EXPECT_FALSE(app->windows.isLoaded(win::SaveGraph));
    EXPECT_FALSE(app->windows.isLoaded(win::TeamGraph));
}

}  // namespace
// Declared outside the anonymous namespace but inside kv, and it uses the same fixture.
TEST_F(TeamGraphTest, FilterThenCancelTellsTheStatsManagerAndNotTheGraph) {
    OpenTeamGraph(*app);
    const QString caption = graph()->windowTitle();
    ui().click("Command4");
    EXPECT_EQ(stats->selected, std::vector<int>{0});
    const QString filterCaption = graph()->windowTitle();
    EXPECT_NE(filterCaption, caption);

    test::WindowDriver(*app, win::GameFilter).click("Command2");  // Cancel
    test::WindowDriver::flush();
    EXPECT_FALSE(app->windows.isLoaded(win::GameFilter));
    // Cancelling the filter tells the stats manager once; the graph keeps its filter caption and
    // no hand-over is set.
    EXPECT_EQ(stats->cancels, 1);                      // the Stats Manager names its game again
    EXPECT_EQ(graph()->windowTitle(), filterCaption);  // and the graph hears nothing of it
    EXPECT_EQ(state().GraphSwitchPending, 0);
}

TEST_F(TeamGraphTest, ItsLoadPutsTheStatsManagerOnTheSavedGameBeforeItDraws) {
    state().SavedGameListIndex = 2;
    // The Stats Manager's grid holds the other game's figures once the pick has run.
    stats->onSelect = [this](int) { stats->cells[{"t13", 3}] = QStringLiteral("750"); };
    // Showing the window directly runs its load, which selects SavedGameListIndex (2) in the stats
    // manager before drawing, so point 3 reads the 750 that onSelect wrote.
    app->windows.show(win::TeamGraph);
    ASSERT_NE(graph(), nullptr);
    EXPECT_EQ(stats->selected, std::vector<int>{2});
    EXPECT_EQ(graph()->chart().chart().valueText(3), QStringLiteral("750"));
}

}  // namespace kv
