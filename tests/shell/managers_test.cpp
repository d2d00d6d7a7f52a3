// The manager windows as the shell sees them: the close-others timer, the Window menu's check
// marks, loading without a main window, and their place in the real main window.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <vector>

#include "support/journey.h"
#include "support/main_stand_in.h"

using namespace kv;
using kv::test::AppFixture;
using kv::test::MainStandIn;

namespace {

struct Shell {
    AppFixture f;
    MainStandIn* main = nullptr;
    Shell() { main = &MainStandIn::install(*f.app); }
    WindowRegistry& windows() { return f.app->windows; }
    TeamState& state() { return f.app->state; }
};

}  // namespace

TEST(Managers, CloseEveryOtherWindowButTheMainOneOnceTheirTimerFires) {
    for (const char* name : {"frmLineup", "frmBatStats"}) {
        SCOPED_TRACE(name);
        Shell s;
        for (const char* n : {"frmLSummary", "playergraph", "frmCal", "email2"}) s.windows().reach(n);
        Window& m = s.windows().reach(name);

        // Not at once: the manager opens first, the others close half a second later.
        auto* timer = m.findChild<QTimer*>("Timer1");
        ASSERT_NE(timer, nullptr);
        EXPECT_TRUE(timer->isActive());
        EXPECT_TRUE(timer->isSingleShot());
        EXPECT_EQ(timer->interval(), 500);
        EXPECT_EQ(s.windows().loadedNames().size(), 6);

        s.f.ui(name).fireTimer("Timer1");
        EXPECT_EQ(s.windows().loadedNames(), (QStringList{win::Main, name}));
        EXPECT_FALSE(timer->isActive());  // once only
    }
}

TEST(Managers, TheCloseOthersTimerReallyFiresAndDiesWithItsWindow) {
    Shell s;
    s.windows().reach("statprint");
    s.windows().reach("frmBatStats");
    s.windows().reach("frmLineup");
    QPointer<QTimer> statsTimer = s.f.ui("frmBatStats").find<QTimer>("Timer1");
    QPointer<QTimer> lineupTimer = s.f.ui("frmLineup").find<QTimer>("Timer1");
    // The Stats Manager's timer is due first and closes what was open before it, not the Lineup
    // Manager opened after it; the Lineup Manager's own, due a moment later, closes the Stats
    // Manager, whose timer must fire no more from a window that is gone.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !s.windows().isLoaded("statprint"); }, 5000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !lineupTimer || !lineupTimer->isActive(); }, 5000));
    EXPECT_TRUE(!statsTimer || !statsTimer->isActive());
    EXPECT_EQ(s.windows().loadedNames(), (QStringList{win::Main, "frmLineup"}));
}

TEST(Managers, UnloadingClearsOnlyTheirOwnCheckMark) {
    const std::pair<const char*, const char*> cases[] = {{"frmLineup", "mnuLineup"}};
    for (const auto& [name, item] : cases) {
        SCOPED_TRACE(name);
        Shell s;
        s.windows().reach(name);
        for (const char* n : {"mnumain", "mnuteam", "mnuSchedule", "mnuLineup", "mnuStats"})
            s.main->item(n)->setChecked(true);
        s.windows().unload(name);
        for (const char* n : {"mnumain", "mnuteam", "mnuSchedule", "mnuLineup", "mnuStats"})
            EXPECT_EQ(s.main->item(n)->isChecked(), QLatin1String(n) != QLatin1String(item)) << n;
    }
}

TEST(Managers, WithoutAMainWindowTheyStillLoadAndUnload) {
    // The main window may be gone while the program shuts down.
    AppFixture f;
    f.app->windows.reach("statprint");
    f.app->windows.reach("frmLineup");
    f.ui("frmLineup").fireTimer("Timer1");
    EXPECT_EQ(f.app->windows.loadedNames(), QStringList{"frmLineup"});
    f.app->windows.unload("frmLineup");
    EXPECT_TRUE(f.app->windows.loadedNames().isEmpty());
}

// The real main window shown, over a team with one player and one game.
static Window* showMainWithATeam(AppFixture& f) {
    f.app->windows.show(win::Main);
    TeamState& st = f.app->state;
    st.TeamFolder = f.makeTeam("Tigers", "Tigers");
    st.TeamSelectRequired = 0;
    st.TeamInfo(1).set(TeamInfoRecord::TeamName, "Tigers");
    st.Roster.push_back(PlayerRecord{});
    st.PlayerCount = 1;
    ScheduleEntry game;
    game.set(ScheduleEntry::GameType, GameType::Game);
    st.ScheduleEntries.push_back(game);
    st.ScheduleCount = 1;
    return f.app->windows.loaded(win::Main);
}

TEST(Managers, WorkWithTheRealMainWindow) {
    AppFixture f;
    WindowRegistry& r = f.app->windows;
    Window* main = showMainWithATeam(f);
    r.reach("statprint");

    f.ui().menu("mnuLineup");
    ASSERT_TRUE(r.isLoaded("frmLineup"));
    ASSERT_NE(r.subWindowOf("frmLineup"), nullptr);
    EXPECT_EQ(r.subWindowOf("frmLineup")->mdiArea(), main->findChild<QMdiArea*>());
    EXPECT_TRUE(main->findChild<QAction*>("mnuLineup")->isChecked());
    EXPECT_FALSE(main->findChild<QMenu*>("mnuhtm")->menuAction()->isVisible());

    f.ui("frmLineup").fireTimer("Timer1");
    EXPECT_EQ(r.loadedNames(), (QStringList{win::Main, "frmLineup"}));

    f.ui("frmLineup").window().close();
    EXPECT_FALSE(r.isLoaded("frmLineup"));
    EXPECT_FALSE(main->findChild<QAction*>("mnuLineup")->isChecked());
}

// F1 in a manager, wherever the focus is in it, opens the manager's own help; with no manager
// active, the main window's.
TEST(Managers, F1OpensTheHelpOfTheManagerTheFocusIsIn) {
    AppFixture f;
    WindowRegistry& r = f.app->windows;
    Window* main = showMainWithATeam(f);
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main));

    QTest::keyClick(main, Qt::Key_F1);
    ASSERT_EQ(f.platform.helpContexts(), std::vector<int>{HelpTopic::MainScreen});

    const struct {
        const char* item;
        QString window;
        int context;
    } managers[] = {{"mnuteam", win::TeamManager, HelpTopic::TeamManager},
                    {"mnuSchedule", win::ScheduleManager, HelpTopic::ScheduleManager},
                    {"mnuLineup", win::LineupManager, HelpTopic::LineupManager},
                    {"mnuStats", win::StatsManager, HelpTopic::StatsManager}};
    for (const auto& m : managers) {
        SCOPED_TRACE(m.item);
        f.ui().menu(m.item);
        Window* manager = r.loaded(m.window);
        ASSERT_NE(manager, nullptr);
        f.ui(m.window).fireTimer("Timer1");
        // Two places in it: the first control that takes the focus and the last.
        std::vector<QWidget*> controls;
        for (QWidget* w : manager->findChildren<QWidget*>())
            if (w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) controls.push_back(w);
        ASSERT_GE(controls.size(), 2u);
        for (QWidget* at : {controls.front(), controls.back()}) {
            SCOPED_TRACE(at->objectName().toStdString());
            at->setFocus();
            ASSERT_EQ(QApplication::focusWidget(), at);
            const std::size_t before = f.platform.helpContexts().size();
            QTest::keyClick(at, Qt::Key_F1);
            ASSERT_EQ(f.platform.helpContexts().size(), before + 1);
            EXPECT_EQ(f.platform.helpContexts().back(), m.context);
        }
    }
}
