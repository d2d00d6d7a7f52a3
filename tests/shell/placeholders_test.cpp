#include <gtest/gtest.h>

#include <QAction>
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

#include "shell/placeholder_window.h"
#include "shell/placeholders.h"
#include "support/journey.h"
#include "support/main_stand_in.h"

using namespace kv;
using kv::test::AppFixture;
using kv::test::MainStandIn;

namespace {

struct Shell {
    AppFixture f;
    MainStandIn* main = nullptr;
    Shell() {
        registerPlaceholderWindows(*f.app);  // the stand-ins themselves, whatever the catalogue holds
        main = &MainStandIn::install(*f.app);
    }
    WindowRegistry& windows() { return f.app->windows; }
    TeamState& state() { return f.app->state; }
};

struct WindowCase {
    const char* name;
    const char* caption;
    WindowKind kind;
};

// Windows whose screens are not built yet; none at present.
const std::vector<WindowCase> kWindows;

}  // namespace

TEST(PlaceholderWindows, EachLoadsWhereItBelongsSaysItIsNotBuiltAndItsOkButtonUnloadsIt) {
    for (const WindowCase& c : kWindows) {
        SCOPED_TRACE(c.name);
        Shell s;
        ASSERT_TRUE(s.windows().knows(c.name));
        Window& w = s.windows().reach(c.name);
        EXPECT_EQ(w.objectName(), c.name);
        EXPECT_EQ(w.windowTitle(), c.caption);

        auto* notice = w.findChild<QLabel*>("lblNotBuilt");
        ASSERT_NE(notice, nullptr);
        EXPECT_EQ(notice->text(), "This screen is not built yet.");
        EXPECT_FALSE(notice->isHidden());
        auto* purpose = w.findChild<QLabel*>("lblPurpose");
        ASSERT_NE(purpose, nullptr);
        EXPECT_FALSE(purpose->text().trimmed().isEmpty());

        if (c.kind == WindowKind::Child) {
            // Inside the main window, shown as soon as it is loaded.
            ASSERT_NE(s.windows().subWindowOf(c.name), nullptr);
            EXPECT_EQ(s.windows().subWindowOf(c.name)->mdiArea(), s.windows().mdiArea());
            EXPECT_TRUE(w.isVisible());
        } else {
            EXPECT_EQ(s.windows().subWindowOf(c.name), nullptr);
            EXPECT_TRUE(w.isWindow());
            EXPECT_FALSE(w.isVisible());  // loading alone does not show a window of its own
            s.windows().show(c.name);
            EXPECT_TRUE(w.isVisible());
        }

        ASSERT_NE(w.findChild<QPushButton*>("cmdPlaceholderOk"), nullptr);
        s.f.ui(c.name).click("cmdPlaceholderOk");
        EXPECT_FALSE(s.windows().isLoaded(c.name));
        EXPECT_EQ(s.windows().loadedNames(), QStringList{win::Main});

        // Closed is not gone for good: the next reference loads it again.
        s.windows().reach(c.name);
        EXPECT_TRUE(s.windows().isLoaded(c.name));
        s.windows().unload(c.name);
        EXPECT_FALSE(s.windows().isLoaded(c.name));
    }
}

TEST(PlaceholderWindows, LoadsSetTheSharedCodesOfTheirScreenAndLeaveTheRestAlone) {
    constexpr qint16 kUntouched = 7;
    struct Case {
        const char* name;
        qint16 help, managerState, emailMode;
        bool htmlMenuHidden;
    };
    const Case cases[] = {
        {"statprint", kUntouched, kUntouched, kUntouched, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Shell s;
        TeamState& st = s.state();
        st.HelpContextId = st.ManagerState = st.EmailMode = kUntouched;
        st.DataChanged = 1;  // whatever is pending belongs to someone else
        s.main->findChild<QMenu*>("mnuhtm")->menuAction()->setVisible(true);

        s.windows().reach(c.name);
        EXPECT_EQ(st.HelpContextId, c.help);
        EXPECT_EQ(st.ManagerState, c.managerState);
        EXPECT_EQ(st.EmailMode, c.emailMode);
        EXPECT_EQ(s.main->htmlMenuShown(), !c.htmlMenuHidden);

        // They hold nothing, so closing never asks to save (the scripted platform fails on any box).
        s.windows().unload(c.name);
        EXPECT_EQ(st.DataChanged, 1);
        EXPECT_TRUE(s.f.platform.shownMessages().empty());
    }
}

TEST(PlaceholderManagers, CloseEveryOtherWindowButTheMainOneOnceTheirTimerFires) {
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

TEST(PlaceholderManagers, TheCloseOthersTimerReallyFiresAndDiesWithItsWindow) {
    Shell s;
    s.windows().reach("statprint");
    s.windows().reach("frmBatStats");
    s.windows().reach("frmLineup");
    QPointer<QTimer> lineupTimer = s.f.ui("frmLineup").find<QTimer>("Timer1");
    // The Stats Manager's timer is due first and closes the Lineup Manager, whose own timer, due a
    // moment later, must not then close the Stats Manager from a window that is already gone.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !s.windows().isLoaded("statprint"); }, 5000));
    // Then until the Lineup Manager's timer can fire no more: stopped, or gone with its window.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !lineupTimer || !lineupTimer->isActive(); }, 5000));
    EXPECT_EQ(s.windows().loadedNames(), (QStringList{win::Main, "frmBatStats"}));
}

TEST(PlaceholderManagers, UnloadingClearsOnlyTheirOwnCheckMark) {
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

TEST(PlaceholderManagers, WithoutAMainWindowTheyStillLoadAndUnload) {
    // The main window may be gone while the program shuts down.
    AppFixture f;
    f.app->windows.reach("frmLineup");
    f.app->windows.reach("statprint");
    f.ui("frmLineup").fireTimer("Timer1");
    EXPECT_EQ(f.app->windows.loadedNames(), QStringList{"frmLineup"});
    f.app->windows.unload("frmLineup");
    EXPECT_TRUE(f.app->windows.loadedNames().isEmpty());
}

TEST(PlaceholderManagers, WorkWithTheRealMainWindow) {
    AppFixture f;
    WindowRegistry& r = f.app->windows;
    r.show(win::Main);
    Window* main = r.loaded(win::Main);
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
