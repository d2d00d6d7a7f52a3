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

#include "support/alt_keys.h"
#include "support/journey.h"
#include "support/main_stand_in.h"

using namespace kv;
using kv::test::AppFixture;
using kv::test::MainStandIn;
using kv::test::ShortcutCatcher;

namespace {

struct Shell {
    AppFixture f;
    MainStandIn* main = nullptr;
    Shell() { main = &MainStandIn::install(*f.app); }
    WindowRegistry& windows() { return f.app->windows; }
    TeamState& state() { return f.app->state; }
};

// The real main window, shown, with a team of one player and one game: every manager opens.
Window* showMainWithATeam(AppFixture& f) {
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

// The managers as the Window menu opens them.
const struct {
    const char* item;
    QString window;
} kManagers[] = {{"mnuteam", win::TeamManager},
                 {"mnuSchedule", win::ScheduleManager},
                 {"mnuLineup", win::LineupManager},
                 {"mnuStats", win::StatsManager}};

// Opens a manager by its Window menu item and lets it settle: its close-others timer has fired.
Window* openManager(AppFixture& f, const char* item, const QString& name) {
    f.ui().menu(item);
    Window* manager = f.app->windows.loaded(name);
    if (!manager) return nullptr;
    auto* timer = manager->findChild<QTimer*>("Timer1");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !timer->isActive(); }));
    QCoreApplication::processEvents();
    return manager;
}

// Notes every window shown on its own (not inside another).
struct WindowShowCatcher : QObject {
    QStringList shown;
    WindowShowCatcher() { qApp->installEventFilter(this); }
    ~WindowShowCatcher() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Show && o->isWidgetType() && static_cast<QWidget*>(o)->isWindow())
            shown << QStringLiteral("%1 %2").arg(QLatin1String(o->metaObject()->className()), o->objectName());
        return false;
    }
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

// A manager opens inside the main window with the keyboard in it: nothing of it opens as a window
// of its own on the way, which would take the keys from the main window and leave them nowhere.
TEST(Managers, OpenWithTheKeyboardInThem) {
    AppFixture f;
    Window* main = showMainWithATeam(f);
    for (const auto& m : kManagers) {
        SCOPED_TRACE(m.item);
        main->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(main));
        WindowShowCatcher windows;
        Window* manager = openManager(f, m.item, m.window);
        ASSERT_NE(manager, nullptr);
        EXPECT_TRUE(windows.shown.isEmpty()) << windows.shown.join(", ").toStdString();
        EXPECT_EQ(QApplication::activeWindow(), main);
        EXPECT_TRUE(manager->isAncestorOf(QApplication::focusWidget())) << QApplication::focusWidget();
    }
}

// Every Alt key of a manager is its own: no two controls share a letter, nor does one share a
// menu's letter of the main window (both would take turns, neither running), and every button
// has one. From every control that takes the focus, each letter goes to its control alone.
TEST(Managers, EachAltKeyReachesItsOwnControlFromEveryControl) {
    AppFixture f;
    Window* main = showMainWithATeam(f);
    const QMap<QChar, QStringList> menus = test::menuBarLetters(main->findChild<QMenuBar*>());
    ASSERT_EQ(menus.keys(), (QList<QChar>{u'f', u'h', u'r', u't', u'w'}));
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    ShortcutCatcher catcher;
    for (const auto& m : kManagers) {
        SCOPED_TRACE(m.item);
        Window* manager = openManager(f, m.item, m.window);
        ASSERT_NE(manager, nullptr);
        const QMap<QChar, QList<QWidget*>> keys = test::altControls(manager);
        EXPECT_EQ(test::sharedAltLetters(manager, menus).join("; ").toStdString(), "");
        EXPECT_EQ(test::buttonsWithoutALetter(manager).join("; ").toStdString(), "");

        for (QWidget* at : manager->findChildren<QWidget*>()) {
            // A box's own edit line hands the focus to its box, which has its turn.
            if (!at->isVisible() || !at->isEnabled() || !(at->focusPolicy() & Qt::TabFocus) || at->focusProxy())
                continue;
            SCOPED_TRACE(at->objectName().toStdString());
            for (auto k = keys.cbegin(); k != keys.cend(); ++k) {
                QWidget* control = k.value().front();
                if (!control->isEnabled()) continue;  // a key that is off goes nowhere
                at->setFocus();
                ASSERT_EQ(QApplication::focusWidget(), at);
                catcher.caught.clear();
                QTest::keyClick(at, Qt::Key(k.key().toUpper().unicode()), Qt::AltModifier);
                ASSERT_EQ(catcher.caught.size(), 1u) << "Alt+" << QString(k.key()).toStdString();
                EXPECT_EQ(catcher.caught[0].to, control) << "Alt+" << QString(k.key()).toStdString();
                EXPECT_FALSE(catcher.caught[0].ambiguous) << "Alt+" << QString(k.key()).toStdString();
            }
        }
    }
}

// From the game list, where the Schedule Manager opens, each Alt key does what its button does.
TEST(Managers, TheScheduleListsAltKeysRunTheButtons) {
    AppFixture f;
    WindowRegistry& r = f.app->windows;
    Window* main = showMainWithATeam(f);
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    Window* manager = openManager(f, "mnuSchedule", win::ScheduleManager);
    ASSERT_NE(manager, nullptr);
    QWidget* list = manager->findChild<QWidget*>(ctl::ScheduleList);
    ASSERT_EQ(QApplication::focusWidget(), list);

    const struct {
        Qt::Key key;
        std::function<void()> expect;  // the answer the button's dialog is given
        std::function<bool()> done;
    } cases[] = {
        {Qt::Key_V, [] {}, [&] { return r.isLoaded(win::Calendar) && r.loaded(win::Calendar)->isVisible(); }},
        {Qt::Key_P, [&] { f.platform.expectPrintDialog().cancel(); }, [&] { return f.platform.printDialogs() == 1; }},
        {Qt::Key_D,
         [&] {
             f.platform.expectMessage(MsgResult::Cancel)
                 .withText("Are you sure you want to Delete this Game/Practice?");
         },
         [&] { return f.platform.shownMessages().size() == 1; }},
        {Qt::Key_L, [] {}, [&] { return f.platform.helpContexts() == std::vector<int>{HelpTopic::ScheduleManager}; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        c.expect();
        list->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), list);
        QTest::keyClick(list, c.key, Qt::AltModifier);
        EXPECT_TRUE(QTest::qWaitFor(c.done));
        f.platform.verify();
        // Back to the manager, as the user comes back to it.
        if (r.isLoaded(win::Calendar)) r.unload(win::Calendar);
        main->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    }
    EXPECT_EQ(f.app->state.ScheduleCount, 1);  // the delete was cancelled
}
