// The Game Filter window over a stand-in Stats Manager: what Apply hands over, Cancel, the
// calendar's hand-over and the team graph's notice.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "filter_fixture.h"
#include "schedule/calendar.h"
#include "shell/trigger_label.h"
#include "stats/filter_count.h"
#include "stats/game_filter_window.h"
#include "stats/stats_screen.h"
#include "stats/team_graph_notice.h"
#include "support/journey.h"

using namespace kv;
using kv::test::AppFixture;

namespace {

// Records what the filter hands over, in order.
class FakeStats : public Window, public StatsScreen {
public:
    explicit FakeStats(App& a) : Window(a, win::StatsManager) {}
    // Each hand-over appends its name here, so a test can compare the whole sequence; an Apply is
    // expected to give applyFilter, showFilteredTotals, setFilterDescription in that order.
    QStringList calls;
    // from, to, opponent and type keep the last applyFilter arguments; description keeps the last
    // setFilterDescription text and is what filterDescription returns.
    QString from, to, opponent, type, description;

    // These reads give empty text, zero or false; only gameIndex and filterDescription return
    // something the filter can have set.
    QString cellText(const QString&, int) const override { return {}; }
    QString rowName(int) const override { return {}; }
    int gameIndex() const override { return index; }
    QString gameText() const override { return {}; }
    // Stores the index so gameIndex reads it back, and logs the call with its argument.
    void selectGame(int i) override {
        index = i;
        calls << QStringLiteral("selectGame %1").arg(i);
    }
    QString gameDate() const override { return {}; }
    QString gameTime() const override { return {}; }
    QString homeName() const override { return {}; }
    QString awayName() const override { return {}; }
    QString lineScoreCell(bool, int) const override { return {}; }
    QString filterDescription() const override { return description; }
    QString notes() const override { return {}; }
    bool promptShown() const override { return false; }
    QString viewCaption() const override { return {}; }
    void switchView() override {}
    qint16 wins() const override { return 0; }
    qint16 losses() const override { return 0; }
    qint16 ties() const override { return 0; }
    // The comma expression assigns all four arguments in one statement before the call is logged.
    void applyFilter(const QString& f, const QString& t, const QString& o, const QString& g) override {
        from = f, to = t, opponent = o, type = g;
        calls << QStringLiteral("applyFilter");
    }
    void showFilteredTotals() override { calls << QStringLiteral("showFilteredTotals"); }
    void setFilterDescription(const QString& text) override {
        description = text;
        calls << QStringLiteral("setFilterDescription");
    }
    // Only logged; the Cancel test expects this to be the single call.
    void filterCancelled() override { calls << QStringLiteral("filterCancelled"); }
    // Stays -1 until selectGame is called.
    int index = -1;
};

// The team graph as far as the filter reaches it.
class GraphStandIn : public Window {
public:
    // The notice test reads this window's title and lck's text afterwards; "Team Graph" is the
    // title it keeps when the notice does not retitle it.
    explicit GraphStandIn(App& a) : Window(a, win::TeamGraph) {
        lck = new TriggerLabel(QStringLiteral("lck"), this);
        setWindowTitle(QStringLiteral("Team Graph"));
    }
    TriggerLabel* lck;
};

struct FilterWindow : AppFixture {
    FilterWindow() {
        app->windows.add(win::StatsManager, WindowKind::TopLevel, [](App& a) { return new FakeStats(a); });
        app->windows.add(win::TeamGraph, WindowKind::TopLevel, [](App& a) { return new GraphStandIn(a); });
        TeamState& s = app->state;
        s.ManagerState = ManagerView::Batting;
        // Writes both a schedule entry and a stats record with the same id, so every scheduled
        // game here has stats.
        auto add = [&](qint16 id, const QDate& d, const char* them, qint16 type) {
            ScheduleEntry e;
            e.set(ScheduleEntry::GameId, id);
            e.set(ScheduleEntry::GameDate, d);
            e.set(ScheduleEntry::Opponent, QString::fromLatin1(them));
            e.set(ScheduleEntry::GameType, type);
            s.ScheduleEntries.push_back(e);
            GameStatsRecord r;
            r.set(GameStatsRecord::GameId, id);
            s.GameStats.push_back(r);
        };
        add(1, QDate(2001, 4, 2), "Tigers", GameType::Game);
        add(2, QDate(2001, 5, 15), "Tigers", GameType::Playoff);
        add(3, QDate(2001, 6, 20), "Bears", GameType::Game);
        // The counts are separate fields and must match the three entries pushed above.
        s.ScheduleCount = 3;
        s.GameStatsCount = 3;
        // The clock decides the current year shown in txtyear and the month the calendar opens on.
        platform.setNow(QDateTime(QDate(2001, 5, 15), QTime(14, 30)));
    }
    // reach also loads a window that is not loaded, which the notice test uses to load the graph.
    FakeStats& stats() { return app->windows.reach<FakeStats>(win::StatsManager); }
    GameFilterWindow& filter() { return app->windows.reach<GameFilterWindow>(win::GameFilter); }
    test::WindowDriver dlg() { return ui(win::GameFilter); }
    // A bold font marks the chosen game-type button.
    bool bold(const char* button) { return dlg().find<QPushButton>(button)->font().bold(); }
};

}  // namespace

TEST(GameFilterWindow, OpensOnTheSeasonWithItsControlsAndStaysWhenItLosesTheFocus) {
    FilterWindow w;
    w.app->windows.show(win::GameFilter);
    GameFilterWindow& f = w.filter();
    EXPECT_EQ(f.windowTitle(), "Game Filter");
    EXPECT_EQ(f.closeRule(), CloseRule::Stay);
    auto d = w.dlg();
    // From and To start on the first and last game dates.
    EXPECT_EQ(d.text("pnlfrom"), "Apr. 02, 2001");
    EXPECT_EQ(d.text("pnlto"), "Jun. 20, 2001");
    EXPECT_EQ(d.text("pnlall"), " ALL TEAMS");
    // All three games count while All Rounds is chosen.
    EXPECT_EQ(d.text("pnltotround"), "3");
    EXPECT_TRUE(w.bold("cmdAllrounds"));
    EXPECT_FALSE(w.bold("Command3"));
    // k is zero-based, so only April to June (3 to 5), the months holding a game, have enabled
    // month buttons.
    for (int k = 0; k < 12; ++k)
        EXPECT_EQ(d.find<QPushButton>(arrayName("Command1", k))->isEnabled(), k >= 3 && k <= 5) << k;
    EXPECT_TRUE(d.find<QLineEdit>("pnlall")->isReadOnly());
    EXPECT_TRUE(d.find<QLineEdit>("pnltotround")->isReadOnly());
    EXPECT_EQ(d.find<QLineEdit>("txtyear")->maxLength(), 4);
    EXPECT_TRUE(d.find<QLineEdit>("txtyear")->isHidden());
    // Each listed control must carry an accessible name.
    for (const char* n : {"cmdyear", "Command3d1", "Command3d2", "Command3d3", "cmdApply", "Command2", "Combo1"})
        EXPECT_FALSE(d.find<QWidget>(n)->accessibleName().isEmpty()) << n;

    // Regular Games drops the 15 May playoff, leaving 2.
    d.click("Command3");  // Regular Games
    EXPECT_TRUE(w.bold("Command3"));
    EXPECT_FALSE(w.bold("cmdAllrounds"));
    EXPECT_EQ(d.text("pnltotround"), "2");
    // Losing the focus leaves the window loaded, as CloseRule::Stay says.
    f.Form_Deactivate();
    EXPECT_TRUE(w.app->windows.isLoaded(win::GameFilter));
}

TEST(GameFilterWindow, ApplyHandsTheFilterOverShowsTheTotalsThenDescribesThem) {
    FilterWindow w;
    w.app->windows.show(win::GameFilter);
    auto d = w.dlg();
    d.click("Command3");
    d.click("cmdApply");
    FakeStats& st = w.stats();
    // Apply hides the filter before the results are checked.
    EXPECT_FALSE(w.filter().isVisible());
    EXPECT_EQ(st.calls, (QStringList{"applyFilter", "showFilteredTotals", "setFilterDescription"}));
    EXPECT_EQ(st.from, "Apr. 02, 2001");
    EXPECT_EQ(st.to, "Jun. 20, 2001");
    EXPECT_EQ(st.opponent, " ALL TEAMS");
    // Regular Games is handed over as the text "2".
    EXPECT_EQ(st.type, "2");
    // The description joins the count, the game type, the opponent and the date range.
    EXPECT_EQ(st.description, "2 Regular Games with All Teams - Apr. 02, 2001 to Jun. 20, 2001");
    EXPECT_EQ(w.app->state.FilterDescription, st.description);
    // Apply sets FilterRecountOnShow to 1; the activation below recounts and sets it back to 0.
    EXPECT_EQ(w.app->state.FilterRecountOnShow, 1);

    // Shown again, it keeps the choice and counts again on activation.
    w.app->windows.show(win::GameFilter);
    w.filter().Form_Activate();
    EXPECT_EQ(d.text("pnltotround"), "2");
    EXPECT_TRUE(w.bold("Command3"));
    EXPECT_EQ(w.app->state.FilterRecountOnShow, 0);
}

TEST(GameFilterWindow, ApplyWithNoGameSaysSoAndChangesNothing) {
    FilterWindow w;
    w.app->windows.show(win::GameFilter);
    auto d = w.dlg();
    // May's only game is the playoff, so May with Tournaments leaves no game.
    d.click("Command1_4");  // May
    d.click("cmdtournamen");
    EXPECT_EQ(d.text("pnltotround"), "0");
    // The message is expected before the click that raises it.
    w.platform.expectMessage(MsgResult::OK)
        .withText(
            "There are NO GAMES for the filter conditions you have specified.\n            You need at least 1 game...")
        .withTitle("Filter Parameters")
        .withIcon(MsgIcon::Information);
    d.click("cmdApply");
    // With no game nothing reaches the Stats Manager, and the filter is hidden but stays loaded.
    EXPECT_TRUE(w.stats().calls.isEmpty());
    EXPECT_FALSE(w.filter().isVisible());
    EXPECT_TRUE(w.app->windows.isLoaded(win::GameFilter));
}

TEST(GameFilterWindow, TheYearWithEnterAndAnOpponentPick) {
    FilterWindow w;
    w.app->windows.show(win::GameFilter);
    auto d = w.dlg();
    // cmdyear shows the hidden year box, filled with the clock's year.
    d.click("cmdyear");
    EXPECT_FALSE(d.find<QLineEdit>("txtyear")->isHidden());
    EXPECT_EQ(d.text("txtyear"), "2001");
    d.type("txtyear", "2001\r");
    // Key code 13 (Enter) takes the year and sets the range to the whole of 2001.
    w.filter().txtyear_KeyPress(13);
    EXPECT_EQ(d.text("pnlfrom"), "Jan. 01,2001");
    EXPECT_EQ(d.text("pnlto"), "Dec. 31,2001");
    EXPECT_TRUE(d.find<QLineEdit>("txtyear")->isHidden());
    EXPECT_EQ(d.text("pnltotround"), "3");
    // One row for each distinct opponent: Tigers, then Bears.
    EXPECT_EQ(d.rows("Combo1").size(), 2);

    d.pickRow("Combo1", 1);  // Bears
    // The opponent is shown as stored, padded to 40 characters.
    EXPECT_EQ(d.text("pnlall"), test::stored40("Bears"));
    EXPECT_EQ(d.text("pnltotround"), "1");
    d.click("cmdApply");
    EXPECT_EQ(w.stats().opponent, test::stored40("Bears"));
    EXPECT_EQ(w.stats().description, "1  Game with Bears - Jan. 01,2001 to Dec. 31,2001");
}

TEST(GameFilterWindow, ACalendarPickIsCountedWhenTheCalendarCloses) {
    FilterWindow w;
    // Only this test registers the calendar window.
    w.app->windows.add(win::Calendar, WindowKind::TopLevel, [](App& a) { return new CalendarWindow(a); });
    w.app->windows.show(win::GameFilter);
    auto d = w.dlg();
    // The calendar opens on the month of 15 May 2001.
    auto pick = [&](const char* button, const char* day) {
        d.click(button);
        ASSERT_TRUE(w.app->windows.isLoaded(win::Calendar));
        auto& cal = w.app->windows.reach<CalendarWindow>(win::Calendar);
        for (int k = 0; k < 42; ++k)
            if (cal.pnlday(k)->text().trimmed() == QLatin1String(day)) return cal.pnlday_Click(k);
        FAIL() << "no day " << day;
    };
    // To becomes 1 May, so only the 2 Apr. game remains: 1.
    pick("Command3d3", "1");
    EXPECT_EQ(d.text("pnlto"), "May. 01, 2001");
    EXPECT_EQ(d.text("pnltotround"), "1");
    // The calendar's hand-over counts at once and leaves the recount flag at 0.
    EXPECT_EQ(w.app->state.FilterRecountOnShow, 0);

    // A From date after To: the dialog puts it back and says so.
    w.platform.expectMessage(MsgResult::OK)
        .withText("The FROM date cannot be later then the TO date.")
        .withTitle("Date Change")
        .withIcon(MsgIcon::Exclamation);
    // From 15 May is after To 1 May; From ends on 1 May, and no game falls on that day, so the
    // count is 0.
    pick("Command3d2", "15");
    EXPECT_EQ(d.text("pnlfrom"), "May. 01, 2001");
    EXPECT_EQ(d.text("pnltotround"), "0");
    // The date-pick notice is cleared once the dialog has taken the pick.
    EXPECT_EQ(w.app->state.DatePickChange, DatePickNotice::None);
}

TEST(GameFilterWindow, CancelTellsTheStatsManagerAndUnloads) {
    FilterWindow w;
    w.app->windows.show(win::GameFilter);
    w.dlg().click("Command3");
    // Command2 is Cancel; the Regular Games choice before it is not handed over.
    w.dlg().click("Command2");
    EXPECT_EQ(w.stats().calls, QStringList{"filterCancelled"});
    // The unload is deferred, so pending events are processed before checking it.
    test::WindowDriver::flush();
    EXPECT_FALSE(w.app->windows.isLoaded(win::GameFilter));
    // The next opening starts afresh.
    w.app->windows.show(win::GameFilter);
    // Reopened, it starts again on All Rounds with FilterGameType 0.
    EXPECT_TRUE(w.bold("cmdAllrounds"));
    EXPECT_EQ(w.app->state.FilterGameType, 0);
}

TEST(TeamGraphNotice, OnlyALoadedGraphHearsOfTheFilterAndItIsNeverLoaded) {
    struct Case {
        const char* name;
        qint16 loadedOnce, keepOpen;
        bool loaded;
        qint16 view;
        const char* caption;
        const char* lck;
        qint16 pending;
    };
    // Batting with keep-open retitles to "Batting - D"; fielding without keep-open to "Defensive -
    // D"; a graph loaded once but closed again is not reloaded; a graph never loaded stays as
    // built, with no switch pending.
    const Case cases[] = {
        {"batting", 1, 1, true, ManagerView::Batting, "Batting - D", "2", 1},
        {"fielding, not asked", 1, 0, true, ManagerView::Fielding, "Defensive - D", "1", 1},
        {"closed again", 1, 1, false, ManagerView::Batting, nullptr, nullptr, 0},
        {"never loaded", 0, 0, true, ManagerView::Batting, "Team Graph", "1", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FilterWindow w;
        TeamState& s = w.app->state;
        s.TeamGraphLoaded = c.loadedOnce;
        s.TeamGraphKeepOpen = c.keepOpen;
        s.ManagerState = c.view;
        s.FilterDescription = QStringLiteral("D");
        if (c.loaded) w.app->windows.reach(win::TeamGraph);
        NotifyTeamGraph(*w.app);
        // The notice never loads a graph that is not already open.
        EXPECT_EQ(w.app->windows.isLoaded(win::TeamGraph), c.loaded);
        if (c.loaded) {
            auto& g = w.app->windows.reach<GraphStandIn>(win::TeamGraph);
            EXPECT_EQ(g.windowTitle(), c.caption);
            EXPECT_EQ(g.lck->text(), c.lck);
        }
        EXPECT_EQ(s.GraphSwitchPending, c.pending);
    }
}
