// The manager base and the deactivation rule, on small windows made for the test.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include "lineup/lineup_fixture.h"
#include "shell/manager_window.h"
#include "support/journey.h"
#include "support/main_stand_in.h"
#include "support/team_folder.h"
#include "teamdata/ini.h"

using namespace kv;
using kv::test::AppFixture;
using kv::test::MainStandIn;

namespace {

// A manager whose Save either works or fails.
class TestManager : public ManagerWindow {
public:
    // The name given to the base is the one under which Shell registers this class, so reaching
    // "frmTest" in the registry builds this manager.
    TestManager(App& a, ManagerTraits t) : ManagerWindow(a, QStringLiteral("frmTest"), std::move(t)) {}
    // Each hook below appends one word, so a test can compare the exact order in which the base
    // called load, notice, save and unload.
    QStringList calls;
    bool saveFails = false;

protected:
    void loadManager() override { calls << QStringLiteral("load"); }
    void unloadManager() override { calls << QStringLiteral("unload"); }
    void noticeEdits() override { calls << QStringLiteral("notice"); }
    void runVisibleSave(bool closing) override {
        calls << (closing ? QStringLiteral("save closing") : QStringLiteral("save"));
        // A failed save is shown by leaving the pending-changes flag at 1, which lets the unload
        // test check that the base clears the flag afterwards anyway.
        if (saveFails) app.state.DataChanged = 1;
    }
};

struct Shell {
    AppFixture f;
    // Fields in order: help topic, manager view, email target, the data flag and the manager's
    // menu item. The factory reads this member only when the window is first reached, so a test
    // may change it before calling manager().
    ManagerTraits traits{HelpTopic::ScheduleManager, ManagerView::Schedule, EmailTarget::Team, true, ctl::ScheduleItem};
    Shell() {
        // The lambda captures this, so the Shell must stay where it was built for as long as the
        // registry can create the window.
        f.app->windows.add(QStringLiteral("frmTest"), WindowKind::Child,
                           [this](App& a) { return new TestManager(a, traits); });
        f.app->windows.add(QStringLiteral("other"), WindowKind::TopLevel,
                           [](App& a) { return new Window(a, QStringLiteral("other")); });
        MainStandIn::install(*f.app);
        for (const QString& item : {ctl::TeamItem, ctl::ScheduleItem}) main().item(item)->setChecked(true);
    }
    // Reaching a window loads it if it is not loaded, so the first call to manager() is what runs
    // the load under test.
    MainStandIn& main() { return f.app->windows.reach<MainStandIn>(win::Main); }
    TestManager& manager() { return f.app->windows.reach<TestManager>(QStringLiteral("frmTest")); }
    TeamState& state() { return f.app->state; }
};

// The team Tigers with one player and the schedule given, chosen in Teams.ini; its folder.
QString selectTigers(test::Journey& j, const QByteArray& schedule) {
    // The trailing slash lets the file names below be appended directly.
    const QString team = j.programFolder() + QStringLiteral("Tigers/");
    EXPECT_TRUE(QDir(j.programFolder()).mkpath("Tigers"));
    TeamInfoRecord admin;
    admin.set(TeamInfoRecord::TeamName, QStringLiteral("Tigers"));
    EXPECT_TRUE(test::writeFile(team + TeamFile::TeamInfo, test::bytesOf(admin)));
    EXPECT_TRUE(test::writeFile(team + TeamFile::Roster, test::bytesOf(test::lineupPlayer("Ann", "Lee", 1, "7"))));
    EXPECT_TRUE(test::writeFile(team + TeamFile::Schedule, schedule));
    // The team folder is written in backslash form, as the program reads it from Teams.ini.
    WriteIniValue(QStringLiteral("TEAMS"), QStringLiteral("TEAMNAME"), QStringLiteral("\\Tigers\\"),
                  j.programFolder() + "Teams.ini");
    return team;
}

}  // namespace

TEST(ManagerWindow, LoadAppliesTheTraitsThenTheManagersLoadAndStartsTheCloseOthersTimer) {
    Shell s;
    // A value other than the traits' own, so the check below shows that loading overwrote it.
    s.state().EmailMode = EmailTarget::Stats;
    // Loads a second window for the close-others timer to close: with main and the manager, three
    // windows are loaded.
    s.f.app->windows.reach(QStringLiteral("other"));
    TestManager& m = s.manager();
    EXPECT_EQ(s.state().HelpContextId, HelpTopic::ScheduleManager);
    EXPECT_EQ(s.state().ManagerState, ManagerView::Schedule);
    EXPECT_EQ(s.state().EmailMode, EmailTarget::Team);
    EXPECT_FALSE(s.main().htmlMenuShown());
    EXPECT_EQ(m.calls, QStringList{"load"});

    auto* timer = m.findChild<QTimer*>(ctl::CloseOthersTimer);
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->isActive());
    EXPECT_TRUE(timer->isSingleShot());
    EXPECT_EQ(timer->interval(), ManagerWindow::kCloseOthersDelayMs);
    EXPECT_EQ(s.f.app->windows.loadedNames().size(), 3);
    // Calls the timer's handler directly instead of waiting; the timer was active before and is
    // stopped after, so the handler itself stops it and does not run again.
    m.Timer1_Timer();
    EXPECT_EQ(s.f.app->windows.loadedNames(), (QStringList{win::Main, "frmTest"}));
    EXPECT_FALSE(timer->isActive());
}

// Through the real program: the Schedule Manager open, then the Stats Manager, and within its
// half second a window of its own opened; the timer closes the manager that was open before and
// leaves the new window open, and the user goes on in it.
TEST(ManagerWindow, TheCloseOthersTimerLeavesAWindowOpenedAfterTheManager) {
    struct Case {
        const char* button;  // of the Stats Manager
        QString window;
        const char* thenClick;  // in that window, after the timer
    };
    const Case cases[] = {
        {"Command6", win::GameFilter, "cmdAllrounds"},
        {"cpgraph", win::PlayerGraph, "c1_2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        test::Journey j;
        // Game 1, "Hawks at Tigers", is the one picked in the game box below.
        const QString team = selectTigers(j, test::bytesOf(test::lineupGame(1, "Hawks", QDate(2026, 5, 2), 1)) +
                                                 test::bytesOf(test::lineupGame(2, "Owls", QDate(2026, 5, 9), 0)));
        GameStatsRecord played;  // the graphs need a game with statistics
        played.set(GameStatsRecord::GameId, 1);
        played.set(GameStatsRecord::PlayerIds, 1, 1);
        played.set(GameStatsRecord::Hits, 1, 2);
        ASSERT_TRUE(test::writeFile(team + TeamFile::Stats, test::bytesOf(played)));
        // Starts the program only after every file is written, so it reads this team.
        j.start();
        test::WindowDriver schedule = j.ui(win::ScheduleManager), stats = j.ui(win::StatsManager),
                           opened = j.ui(c.window);

        j.ui().menu("Window/Schedule Manager");
        // The Schedule Manager's own timer is fired first, so it has settled before the Stats
        // Manager opens and it is the Stats Manager's timer that must close it.
        schedule.fireTimer("Timer1");
        j.ui().menu("Window/Stats Manager");
        stats.pickRow("cboGame", QStringLiteral("Hawks at Tigers"));  // the buttons come on with a game
        stats.click(c.button);
        ASSERT_TRUE(opened.isOpen());
        // Fired only once the new window is loaded, so the handler sees it among the windows open
        // at that moment.
        stats.fireTimer("Timer1");
        // Lets deferred deletions and queued events run before the windows are checked.
        test::WindowDriver::flush();

        EXPECT_FALSE(schedule.isOpen());
        ASSERT_TRUE(opened.isOpen());
        EXPECT_TRUE(opened.window().isVisible());
        // Clicking in the window afterwards shows it still works and was not half torn down.
        opened.click(c.thenClick);
        EXPECT_TRUE(opened.isOpen());
        EXPECT_TRUE(j.app->windows.isLoaded(win::StatsManager));
    }
}

// The half second passing while a message of the Game Filter is up (a real box runs its own
// event loop, where the timer fires and deleted windows go): the filter's handler, still running
// under the box, goes on with its window whole.
TEST(ManagerWindow, TheCloseOthersTimerFiringUnderAMessageOfTheManagersDialogLeavesItWhole) {
    test::Journey j;
    selectTigers(j, test::bytesOf(test::lineupGame(1, "Hawks", QDate(2026, 5, 2), 1)));
    j.start();
    test::WindowDriver stats = j.ui(win::StatsManager), filter = j.ui(win::GameFilter);
    j.ui().menu("Window/Stats Manager");
    stats.click("Command6");
    filter.click("cmdyear");
    // With no games in that year, Apply shows the Filter Parameters message.
    filter.type("txtyear", QStringLiteral("1990"));  // a year without games
    // The block runs while the message is up, so the timer fires and deletions run inside the
    // message's own event loop, under the Apply handler.
    j.platform.expectMessage(MsgResult::OK).withTitle(QStringLiteral("Filter Parameters")).whileShown = [&] {
        stats.fireTimer("Timer1");
        test::WindowDriver::flush();
    };
    filter.click("cmdApply");
    j.platform.verify();
    ASSERT_TRUE(filter.isOpen());
    // The typed year still being there shows the handler returned to a whole window.
    EXPECT_EQ(filter.text("txtyear"), "1990");
}

TEST(ManagerWindow, EmptyTraitsLeaveTheSharedCodesAlone) {
    Shell s;
    // Set before manager() because the factory copies the traits at load; an empty view and email
    // target must leave the values set below untouched, and with the data flag false the html menu
    // stays shown.
    s.traits = {HelpTopic::LineupManager, std::nullopt, std::nullopt, false, ctl::LineupItem};
    s.state().ManagerState = ManagerView::Team;
    s.state().EmailMode = EmailTarget::Stats;
    s.manager();
    EXPECT_EQ(s.state().HelpContextId, HelpTopic::LineupManager);
    EXPECT_EQ(s.state().ManagerState, ManagerView::Team);
    EXPECT_EQ(s.state().EmailMode, EmailTarget::Stats);
    EXPECT_TRUE(s.main().htmlMenuShown());
}

TEST(ManagerWindow, UnloadAsksOnlyWithChangesRunsTheVisibleSaveOnYesAndClearsTheFlagAndItsCheckMark) {
    struct Case {
        qint16 changed;
        std::optional<MsgResult> answer;
        bool saveFails;
        QStringList calls;
    };
    // With no changes the user is never asked and no save runs; "No" skips the save, and "Yes"
    // runs it with closing set, whether it fails or not.
    const Case cases[] = {
        {0, std::nullopt, false, {"load", "notice", "unload"}},
        {1, MsgResult::No, false, {"load", "notice", "unload"}},
        {1, MsgResult::Yes, false, {"load", "notice", "save closing", "unload"}},
        {1, MsgResult::Yes, true, {"load", "notice", "save closing", "unload"}},
    };
    for (const Case& c : cases) {
        Shell s;
        TestManager& m = s.manager();
        m.saveFails = c.saveFails;
        s.state().DataChanged = c.changed;
        // The question is scripted only for the cases that ask, so verify() fails if a question
        // appears unexpectedly.
        if (c.answer) s.f.expect(kv::test::kSaveQuestion, *c.answer);
        m.unloadSelf();  // the window itself goes later
        EXPECT_EQ(m.calls, c.calls);
        EXPECT_EQ(s.state().DataChanged, 0);  // even after a failed save
        // Only the manager's own item loses its check; Team keeps its check.
        EXPECT_FALSE(s.main().item(ctl::ScheduleItem)->isChecked());
        EXPECT_TRUE(s.main().item(ctl::TeamItem)->isChecked());
        s.f.platform.verify();
    }
}

TEST(ManagerWindow, AWindowThatHoldsNoDataNeitherAsksNorTouchesTheFlag) {
    Shell s;
    // Changed before the first reach, so the manager is built as a window that holds no data.
    s.traits.holdsData = false;
    TestManager& m = s.manager();
    s.state().DataChanged = 1;
    m.unloadSelf();  // no question expected
    // The flag stays as it was, while the check mark below is still cleared.
    EXPECT_EQ(s.state().DataChanged, 1);
    EXPECT_FALSE(s.main().item(ctl::ScheduleItem)->isChecked());
    s.f.platform.verify();
}

namespace {

struct RuleCase {
    CloseRule rule;
    bool closesForOurWindow;
};

}  // namespace

// Stay never closes; the other two rules close when another window of the program becomes active.
TEST(CloseRule, EachRuleClosesOnlyWhenItSays) {
    const RuleCase cases[] = {
        {CloseRule::Stay, false},
        {CloseRule::CloseForOtherWindow, true},
        {CloseRule::CloseOnDeactivate, true},
    };
    for (const RuleCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.rule));
        AppFixture f;
        f.app->windows.add(QStringLiteral("dlg"), WindowKind::TopLevel, [&c](App& a) {
            auto* w = new Window(a, QStringLiteral("dlg"));
            w->setCloseRule(c.rule);
            return w;
        });
        Window& d = f.app->windows.reach(QStringLiteral("dlg"));
        d.show();

        // One of our own dialogs is up: never a reason to close.
        {
            // While the scope lives, one of the program's own dialogs counts as up; the handler is
            // called directly under it and no rule may close the window.
            const DialogState::Scope dialog(f.platform.dialogs());
            d.Form_Deactivate();
        }
        EXPECT_TRUE(f.app->windows.isLoaded("dlg"));

        Window other(*f.app, QStringLiteral("other"));
        other.show();
        other.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&other));  // the real deactivation runs the rule
        // Activating another window of the same program makes a real deactivation, which closes
        // the window exactly for the rules marked true.
        EXPECT_EQ(!f.app->windows.isLoaded("dlg"), c.closesForOurWindow);
    }
}

TEST(CloseRule, LeavingTheProgramClosesOnlyTheWindowsThatCloseOnAnyDeactivation) {
    // Each rule checked: CloseForOtherWindow must stay loaded and CloseOnDeactivate must close.
    for (CloseRule rule : {CloseRule::CloseForOtherWindow, CloseRule::CloseOnDeactivate}) {
        AppFixture f;
        f.app->windows.add(QStringLiteral("dlg"), WindowKind::TopLevel, [rule](App& a) {
            auto* w = new Window(a, QStringLiteral("dlg"));
            w->setCloseRule(rule);
            return w;
        });
        Window& d = f.app->windows.reach(QStringLiteral("dlg"));
        d.show();
        QApplication::setActiveWindow(nullptr);  // another program is active now
        // Called directly, with no window of the program active, as when the user moves to another
        // program.
        d.Form_Deactivate();
        // Only the rule that closes for any deactivation unloads here.
        EXPECT_EQ(f.app->windows.isLoaded("dlg"), rule == CloseRule::CloseForOtherWindow);
    }
}

TEST(WindowAccessibility, AWindowOfItsOwnReadsAsAWindowNamedByItsTitle) {
    AppFixture f;
    f.app->windows.add(QStringLiteral("dlg"), WindowKind::TopLevel, [](App& a) {
        auto* w = new Window(a, QStringLiteral("dlg"));
        w->setWindowTitle(QStringLiteral("Backup Data"));
        return w;
    });
    Window& d = f.app->windows.reach(QStringLiteral("dlg"));
    // The window is checked without being shown; a window of its own reads as a window named by
    // its title.
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&d);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->role(), QAccessible::Window);
    EXPECT_EQ(face->text(QAccessible::Name), "Backup Data");

    // Inside another window it is a part of that window, not a window.
    Window inner(*f.app, QStringLiteral("inner"), &d);
    EXPECT_NE(QAccessible::queryAccessibleInterface(&inner)->role(), QAccessible::Window);
}
