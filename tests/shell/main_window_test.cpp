/*
 * Tests the main window: its menus and captions, keyboard and screen-reader access, the Window
 * menu's checks before it opens a manager, the Teams, Backup and Restore commands, File, Exit,
 * Help and the HTML reports menu. SetUp registers Probe windows under each manager's and dialog's
 * name, and each Probe records its loads, unloads, saves and trigger bumps in a ProbeLog. That log
 * is kept in the registry, so it survives the window being unloaded. A test first sets TeamState,
 * often through useTeam, and then chooses entries with ui.menu. It queues the messages it expects
 * on the fake platform and checks them with verify.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <functional>
#include <optional>
#include <vector>

#include "shell/main_window.h"
#include "shell/trigger_label.h"
#include "support/accessibility_check.h"
#include "support/alt_keys.h"
#include "support/journey.h"

using namespace kv;
using kv::test::AppFixture;
using kv::test::kSaveQuestion;
using kv::test::WindowDriver;

namespace {

// What a probe window saw, kept across its unloads.
struct ProbeLog {
    // loads and unloads count Form_Load and Form_Unload calls. saves counts only the unloads where
    // SaveChangesPrompt returned true.
    int loads = 0, unloads = 0, saves = 0;
    std::vector<QString> bumps;  // trigger labels bumped, in order
};

// A stand-in for a window the main window opens. A manager probe behaves as the managers do on
// unload: with unsaved changes it asks the save question (beep first) and clears its check mark.
class Probe : public Window {
public:
    // A null checkItem, as every dialog gets, means the unload neither asks the save question nor
    // clears a check mark. Only the schedule and stats names get child widgets, because only those
    // two managers are read by the HTML report commands.
    Probe(App& a, const QString& name, const char* checkItem = nullptr) : Window(a, name), checkItem_(checkItem) {
        if (name == "frmSchedule") {
            // The HTML tests add rows to this list. An empty list makes the schedule report
            // commands show a message instead of bumping a trigger.
            auto* list = new QListWidget(this);
            list->setObjectName("lstSchedule");
            addTrigger("Label12");
            addTrigger("Label14");
        } else if (name == "frmBatStats") {
            // Created hidden so a test can check that the main window makes it visible when it
            // shows the Stats Manager.
            auto* games = new QComboBox(this);
            games->setObjectName("cboGame");
            games->hide();
            // While this field is visible, e-mailing stats is refused with a message. The HTML
            // test hides it to let the e-mail go through.
            auto* prompt = new QLineEdit(this);
            prompt->setObjectName("tclick");
            addTrigger("Label9");
            addTrigger("Label10");
        }
    }
    void Form_Load() override { ++log().loads; }
    void Form_Unload() override {
        ++log().unloads;
        // The save question is asked only for managers and only when DataChanged is exactly 1. Yes
        // or No both unload the window, but only a true result counts as a save. For example, the
        // Exit test expects one save after Yes and none after No.
        if (checkItem_ && app.state.DataChanged == 1 && SaveChangesPrompt(app, true)) ++log().saves;
        // The check mark is cleared through the main window only while that window is loaded.
        // During Exit, the main window may already be gone, and then the step is skipped.
        if (checkItem_)
            if (Window* main = app.windows.loaded(win::Main))
                if (auto* item = main->findChild<QAction*>(checkItem_)) item->setChecked(false);
    }
    // The log is stored in the registry's per-name variables, not in the window. A test can
    // therefore read log("frmSchedule").saves after the manager has been unloaded and loaded
    // again.
    ProbeLog& log() { return app.windows.vars<ProbeLog>(formName()); }

private:
    // The lambda captures the literal's pointer, which lives for the whole program. Each changed
    // signal appends this label's name, so bumps holds the order in which triggers fired.
    void addTrigger(const char* name) {
        auto* t = new TriggerLabel(name, this);
        connect(t, &TriggerLabel::changed, this, [this, name] { log().bumps.push_back(name); });
    }
    // Null for dialogs and for frmLSummary, which has no Window menu entry.
    const char* checkItem_;
};

class MainWindowTest : public ::testing::Test {
protected:
    // Registers four managers, each with the Window menu item it clears on unload, plus
    // frmLSummary without one. These are child windows of the work area, and the six dialogs are
    // top-level windows. reach then loads the main window, so every test begins with it loaded.
    void SetUp() override {
        WindowRegistry& r = f.app->windows;
        const std::vector<std::pair<const char*, const char*>> managers = {{"frmTeam", "mnuteam"},
                                                                           {"frmSchedule", "mnuSchedule"},
                                                                           {"frmLineup", "mnuLineup"},
                                                                           {"frmBatStats", "mnuStats"},
                                                                           {"frmLSummary", nullptr}};
        // Each factory call builds a fresh Probe, so reloading a name gives a new window while its
        // ProbeLog stays the same.
        for (const auto& [name, item] : managers)
            r.add(name, WindowKind::Child, [name, item](App& a) { return new Probe(a, name, item); });
        for (const char* name : {"filefrm", "copydat", "restore", "frmCal", "frmimage", "email2"})
            r.add(name, WindowKind::TopLevel, [name](App& a) { return new Probe(a, name); });
        // reach loads the named window if needed and returns it. A test that unloads everything,
        // as Exit does, must call reach again before using main.
        main = &r.reach<MainWindow>("MDIForm1");
    }

    App& app() { return *f.app; }
    TeamState& state() { return f.app->state; }
    // findChild returns null for an unknown name. The callers use the result without checking it,
    // so a misspelled name crashes the test rather than failing it.
    QAction* item(const char* name) { return main->findChild<QAction*>(name); }
    // Visibility is read from the menu's action in the bar, which is what hides the whole reports
    // menu, not from the QMenu popup.
    bool htmlMenuShown() { return main->findChild<QMenu*>("mnuhtm")->menuAction()->isVisible(); }
    bool isLoaded(const char* name) { return app().windows.isLoaded(name); }
    ProbeLog& log(const char* name) { return app().windows.vars<ProbeLog>(name); }
    // Items are collected in a fixed order, so a result can be compared directly with an expected
    // vector.
    std::vector<QString> checkedItems() {
        std::vector<QString> on;
        for (const char* n : {"mnumain", "mnuteam", "mnuSchedule", "mnuLineup", "mnuStats"})
            if (item(n)->isChecked()) on.push_back(n);
        return on;
    }

    // A team in memory: its folder, its name (nullopt: a record never written), the number of
    // players and the game types of its schedule.
    void useTeam(std::optional<QString> name, int players, std::vector<qint16> gameTypes) {
        // The folder comes from the fixture, so the team-folder checks in the commands pass.
        // Clearing TeamFolder afterwards is how a test reaches the "no team" path.
        state().TeamFolder = f.makeTeam("Tigers", name.value_or(QString()));
        // The record is reset first so that with nullopt the name field stays unwritten. The
        // blank-name test relies on this to find a NUL as its first character.
        state().TeamInfo(1) = TeamInfoRecord{};
        if (name) state().TeamInfo(1).set(TeamInfoRecord::TeamName, *name);
        state().Roster.resize(players);
        state().PlayerCount = static_cast<qint16>(players);
        // Entries are indexed from 1, so the array is one longer than the list. For example, two
        // types give size 3, with entries 1 and 2 set and ScheduleCount 2.
        state().ScheduleEntries.resize(static_cast<int>(gameTypes.size()) + 1);
        for (int i = 0; i < static_cast<int>(gameTypes.size()); ++i)
            state().ScheduleEntries(i + 1).set(ScheduleEntry::GameType, gameTypes[static_cast<std::size_t>(i)]);
        // The commands trust ScheduleCount, not the array size. One test lowers it to hide a Game
        // entry that is still stored.
        state().ScheduleCount = static_cast<qint16>(gameTypes.size());
    }
    // Nine players and a schedule with a Practice and then a Game pass the name, player and game
    // checks of every manager command.
    void useFullTeam() { useTeam(QStringLiteral("Tigers"), 9, {GameType::Practice, GameType::Game}); }

    // f must be declared before ui, because ui is initialised from f.ui() and members are built in
    // declaration order.
    AppFixture f;
    WindowDriver ui = f.ui();
    MainWindow* main = nullptr;
};

// ---- Layout and load ----

TEST_F(MainWindowTest, MenusCarryTheirNamesAndCaptions) {
    struct Item {
        const char* menu;
        const char* name;
        const char* caption;
    };
    const std::vector<Item> items = {
        {"mnuFile", "mnupsche", "&Print Schedule"},
        {"mnuFile", "mnupstat", "Print &Stat Definitions"},
        {"mnuFile", "mnuExit", "E&xit Korvane "},
        {"mnut", "mnuts", "&Select"},
        {"mnut", "mnuat", "&Add"},
        {"mnut", "mnudt", "&Delete"},
        {"mnut", "mnuit", "&Import/Restore"},
        {"mnut", "mnubt", "&Backup"},
        {"mnuWindow", "mnumain", "&Main Screen"},
        {"mnuWindow", "mnuteam", "&Team Manager"},
        {"mnuWindow", "mnuSchedule", "&Schedule Manager"},
        {"mnuWindow", "mnuLineup", "&Lineup Manager"},
        {"mnuWindow", "mnuStats", "St&ats Manager"},
        {"mnuHelp", "mnuContents", "&Contents"},
        {"mnuHelp", "mnuScreen", "&This Screen"},
        {"mnuHelp", "mnuAbout", "&About Korvanes "},
        {"mnuHelp", "mnuweb", "&Visit our Web site"},
        {"mnuhtm", "mnuviewhtm", "&View Reports/Graphs"},
        {"mnuhtm", "mnusshtm", "&Save Schedule in HTML Format"},
        {"mnuhtm", "mnuemailsch", "&email Schedule"},
    };
    // For each entry: it belongs to its menu and its caption matches exactly, trailing space
    // included. It has no shortcut key. Only Window menu entries are checkable, which is what lets
    // them show which screen is current.
    for (const Item& it : items) {
        auto* menu = main->findChild<QMenu*>(it.menu);
        ASSERT_NE(menu, nullptr) << it.menu;
        QAction* a = item(it.name);
        ASSERT_NE(a, nullptr) << it.name;
        EXPECT_TRUE(menu->actions().contains(a)) << it.name;
        EXPECT_EQ(a->text(), it.caption) << it.name;
        EXPECT_TRUE(a->shortcut().isEmpty()) << it.name;
        EXPECT_EQ(a->isCheckable(), QString(it.menu) == "mnuWindow") << it.name;
    }
    // The bar has seven entries: four menus, two one-space spacers (mnugap and mnugap1, both
    // empty) and the reports menu, which stays last.
    QStringList bar;
    for (QAction* a : main->findChild<QMenuBar*>()->actions()) bar << a->text();
    EXPECT_EQ(bar, (QStringList{"&File", "&Teams", "&Window", "&Help", " ", " ", "HTML &Reports/Graphs"}));
    EXPECT_TRUE(main->findChild<QMenu*>("mnugap")->actions().isEmpty());
    EXPECT_TRUE(main->findChild<QMenu*>("mnugap1")->actions().isEmpty());
}

TEST_F(MainWindowTest, LoadShowsTheStartingState) {
    EXPECT_EQ(main->windowTitle(), "Baseball Korvane Version 5.08");
    EXPECT_FALSE(htmlMenuShown());
    EXPECT_EQ(checkedItems(), std::vector<QString>{"mnumain"});
    EXPECT_EQ(state().EmailMode, EmailTarget::None);
    EXPECT_EQ(state().HelpContextId, HelpTopic::MainScreen);
    // Timer2 is built stopped with a 900 ms interval. Only the Teams commands start it, to open
    // the Teams dialog later.
    auto* timer = main->findChild<QTimer*>("Timer2");
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->interval(), 900);
    EXPECT_FALSE(timer->isActive());
    // The registry places child windows in this area, so managers open inside the main window.
    EXPECT_EQ(app().windows.mdiArea(), main->findChild<QMdiArea*>());
}

TEST_F(MainWindowTest, TheWorkAreaScrollsToAManagerLargerThanTheWindow) {
    // This replaces the SetUp factory for frmTeam. The button's far corner is at (880, 680),
    // inside the 900 by 700 minimum size. That is far larger than the 420 by 320 main window, so
    // both scroll bars have to appear.
    app().windows.add("frmTeam", WindowKind::Child, [](App& a) {
        auto* big = new Probe(a, "frmTeam", "mnuteam");
        big->setMinimumSize(900, 700);
        auto* save = new QPushButton(QStringLiteral("Save"), big);
        save->setObjectName(QStringLiteral("Save"));
        save->setGeometry(800, 650, 80, 30);
        return big;
    });
    main->resize(420, 320);
    main->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main));
    useFullTeam();
    ui.menu("mnuteam");
    auto* area = main->findChild<QMdiArea*>();
    QScrollBar* down = area->verticalScrollBar();
    QScrollBar* across = area->horizontalScrollBar();
    // Polls until both bars are shown, because the area lays out its scroll bars only after the
    // manager is shown in it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return down->isVisible() && across->isVisible(); }));

    // Scrolled to its far corner, the manager's Save lies inside the area.
    down->setValue(down->maximum());
    across->setValue(across->maximum());
    auto* save = app().windows.loaded("frmTeam")->findChild<QPushButton*>("Save");
    // The rectangle is the button's area in viewport coordinates. At the maximum scroll values it
    // has to fit completely inside the visible viewport.
    const QRect shown(save->mapTo(area->viewport(), QPoint(0, 0)), save->size());
    EXPECT_TRUE(area->viewport()->rect().contains(shown));
}

TEST_F(MainWindowTest, EveryMenuIsReachedFromTheKeyboard) {
    useFullTeam();
    main->show();
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    // Alt and the File menu's letter open it; the arrows go from menu to menu, over the gaps.
    QTest::keyClick(main, Qt::Key_F, Qt::AltModifier);
    QStringList visited;
    // Five Right presses from File visit Teams, Window and Help, then wrap back to File. This
    // shows that the two empty spacers and the hidden reports menu are skipped. The last press
    // leaves Teams open.
    for (int i = 0; i < 5; ++i) {
        auto* open = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(open, nullptr) << "no menu open after " << i << " steps";
        visited << open->objectName();
        QTest::keyClick(open, Qt::Key_Right);
    }
    EXPECT_EQ(visited, (QStringList{"mnuFile", "mnut", "mnuWindow", "mnuHelp", "mnuFile"}));

    // Window > Team Manager by the keys alone (the Teams menu is open).
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Right);
    auto* window = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->objectName(), "mnuWindow");
    // At most five Down presses, so the loop ends even if the entry is never highlighted. The
    // ASSERT below then reports the failure.
    for (int guard = 0; guard < 5 && window->activeAction() != item("mnuteam"); ++guard)
        QTest::keyClick(window, Qt::Key_Down);
    ASSERT_EQ(window->activeAction(), item("mnuteam"));
    QTest::keyClick(window, Qt::Key_Return);
    // Processes pending events so the triggered command runs and the popup closes before the
    // checks.
    WindowDriver::flush();
    EXPECT_TRUE(isLoaded("frmTeam"));
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

// Each menu opens by Alt and its underlined letter, the reports menu too while it is shown.
TEST_F(MainWindowTest, EveryMenuOpensByAltAndItsLetter) {
    main->show();
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    // The reports menu is shown by hand, without opening a manager, so that Alt+R has a menu to
    // reach.
    main->findChild<QMenu*>("mnuhtm")->menuAction()->setVisible(true);
    for (const auto& [letter, menu] :
         {std::pair{Qt::Key_F, "mnuFile"}, std::pair{Qt::Key_T, "mnut"}, std::pair{Qt::Key_W, "mnuWindow"},
          std::pair{Qt::Key_H, "mnuHelp"}, std::pair{Qt::Key_R, "mnuhtm"}}) {
        SCOPED_TRACE(menu);
        QTest::keyClick(main, letter, Qt::AltModifier);
        auto* open = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(open, nullptr);
        EXPECT_EQ(open->objectName(), menu);
        QTest::keyClick(open, Qt::Key_Escape);  // the menu closes; the bar keeps the keyboard
        // The second Escape goes to whichever widget has focus and takes the bar out of keyboard
        // mode. Without it, the next Alt+letter would act on a bar that is still active.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : main, Qt::Key_Escape);
        ASSERT_EQ(QApplication::activePopupWidget(), nullptr);
    }
}

// In every state of the menus each entry shown has a letter no other entry of its menu has.
TEST_F(MainWindowTest, EveryMenuEntryHasALetterOfItsOwnInEveryState) {
    useFullTeam();
    // Each Window command puts the menus in a different state, with other captions and the reports
    // menu shown or hidden. The letters are checked in each state, and then only the main window
    // is left open.
    for (const char* command : {"mnumain", "mnuteam", "mnuSchedule", "mnuLineup", "mnuStats"}) {
        SCOPED_TRACE(command);
        ui.menu(command);
        EXPECT_EQ(test::menuEntriesWithoutTheirOwnLetter(main->findChild<QMenuBar*>()), QStringList{});
        UnloadOtherForms(app(), win::Main);
    }
}

// A letter typed in an open menu chooses its entry, as the Return key on it would.
TEST_F(MainWindowTest, ALetterTypedInAnOpenMenuChoosesItsEntry) {
    useFullTeam();
    main->show();
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    // chosen tells whether the entry the letter should pick has run. The test asserts it is false
    // before the key press, so a pass cannot come from an earlier case.
    const struct {
        const char* opened;  // the manager open first, if any
        Qt::Key menu;
        char letter;
        std::function<bool()> chosen;
    } cases[] = {
        {nullptr, Qt::Key_W, 't', [&] { return isLoaded("frmTeam"); }},
        {nullptr, Qt::Key_W, 's', [&] { return isLoaded("frmSchedule"); }},
        {nullptr, Qt::Key_W, 'a', [&] { return isLoaded("frmBatStats"); }},
        {nullptr, Qt::Key_H, 'c', [&] { return f.platform.helpContexts() == std::vector<int>{HelpTopic::MainScreen}; }},
        {"mnuSchedule", Qt::Key_R, 'e', [&] { return log("frmSchedule").bumps == std::vector<QString>{"Label12"}; }},
        {"mnuStats", Qt::Key_R, 's', [&] { return log("frmBatStats").bumps == std::vector<QString>{"Label9"}; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(1, c.letter));
        if (c.opened) {
            ui.menu(c.opened);
            // Only the schedule case finds this window. Its list gets a row so the e-mail entry
            // bumps a trigger instead of showing the empty-schedule message.
            if (auto* list = app().windows.loaded("frmSchedule"))
                list->findChild<QListWidget*>("lstSchedule")->addItem("May 2");
            // Opening a manager can take activation from the main window, and Alt+letter needs the
            // main window active.
            main->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(main));
        }
        ASSERT_FALSE(c.chosen());
        QTest::keyClick(main, c.menu, Qt::AltModifier);
        auto* open = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(open, nullptr);
        QTest::keyClick(open, c.letter);
        WindowDriver::flush();
        EXPECT_TRUE(c.chosen());
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        // Closing every manager between cases makes the next case's isLoaded check start false.
        UnloadOtherForms(app(), win::Main);
    }
}

// A screen reader finds in the menu bar the menus a user sees, each by its caption: not the two
// blank spacers, nor the reports menu while it is hidden. Each menu sits under its own item.
TEST_F(MainWindowTest, TheMenuBarsTreeHoldsTheMenusShownAndNoBlankItem) {
    main->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main));
    auto* bar = main->findChild<QMenuBar*>();
    // Walks the accessible children of the bar. Each one has to be a menu item at its own index,
    // whose parent is the bar and whose first child is the menu, parented back to that item. The
    // names come back without the & marks.
    auto names = [&] {
        QStringList shown;
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(bar);
        for (int i = 0; i < face->childCount(); ++i) {
            QAccessibleInterface* item = face->child(i);
            shown << item->text(QAccessible::Name);
            EXPECT_EQ(item->role(), QAccessible::MenuItem);
            EXPECT_EQ(face->indexOfChild(item), i);
            EXPECT_EQ(item->parent(), face);
            QAccessibleInterface* menu = item->child(0);
            EXPECT_TRUE(menu && menu->parent() == item) << shown.back().toStdString();
        }
        return shown;
    };
    // Before any manager opens, only the four menus are listed: the blank spacers and the hidden
    // reports menu are absent.
    EXPECT_EQ(names(), (QStringList{"File", "Teams", "Window", "Help"}));
    EXPECT_EQ(test::accessibilityProblems(main), QStringList{});
    useFullTeam();
    ui.menu("mnuSchedule");
    EXPECT_EQ(names(), (QStringList{"File", "Teams", "Window", "Help", "HTML Reports/Graphs"}));
    EXPECT_EQ(test::accessibilityProblems(main), QStringList{});
}

// ---- Window menu ----

TEST_F(MainWindowTest, ManagerCommandsOpenTheirWindowWhenTheTeamIsReady) {
    struct Case {
        const char* command;
        const char* window;
        qint16 emailMode;
        bool htmlMenu;
    };
    // Only Schedule and Stats show the reports menu. Each command also sets its own e-mail mode,
    // which the HTML commands use later to decide what to act on.
    for (const Case& c : {Case{"mnuteam", "frmTeam", EmailTarget::Team, false},
                          Case{"mnuSchedule", "frmSchedule", EmailTarget::Schedule, true},
                          Case{"mnuLineup", "frmLineup", EmailTarget::Lineup, false},
                          Case{"mnuStats", "frmBatStats", EmailTarget::Stats, true}}) {
        SCOPED_TRACE(c.command);
        useFullTeam();
        ui.menu(c.command);
        ASSERT_TRUE(isLoaded(c.window));
        EXPECT_FALSE(app().windows.loaded(c.window)->isHidden());
        EXPECT_EQ(checkedItems(), std::vector<QString>{c.command});
        EXPECT_EQ(state().EmailMode, c.emailMode);
        EXPECT_EQ(htmlMenuShown(), c.htmlMenu);
        EXPECT_TRUE(f.platform.shownMessages().empty());
        UnloadOtherForms(app(), win::Main);
    }
    // The Stats Manager's game list is made visible once it is shown.
    ui.menu("mnuStats");
    EXPECT_FALSE(app().windows.loaded("frmBatStats")->findChild<QComboBox*>("cboGame")->isHidden());
    EXPECT_EQ(item("mnusshtm")->text(), "&Save/View Stats  as htm");
    EXPECT_EQ(item("mnuemailsch")->text(), "&email current stat screen data");
    ui.menu("mnuSchedule");
    EXPECT_EQ(item("mnusshtm")->text(), "&Save/View Schedule as htm");
    EXPECT_EQ(item("mnuemailsch")->text(), "&email Schedule");
}

// A refused command leaves the manager that is open as it was: its e-mail mode, its reports menu
// and its check mark.
TEST_F(MainWindowTest, StatsWithOnlyPracticesIsRefusedAndTheOpenManagersMenuStays) {
    const QString refusal =
        "You must enter a team name, at least one player name in the Team Manager and at least one game in the "
        "Schedule Manager before entering Stats...";
    struct Case {
        const char* open;
        qint16 emailMode;
        bool htmlMenu;
        const char* pageCommand;
    };
    for (const Case& c : {Case{"mnuteam", EmailTarget::Team, false, nullptr},
                          Case{"mnuSchedule", EmailTarget::Schedule, true, "&Save/View Schedule as htm"}}) {
        SCOPED_TRACE(c.open);
        // Two Practice entries give no game, so Stats is refused while the first manager stays
        // open.
        useTeam(QStringLiteral("Tigers"), 9, {GameType::Practice, GameType::Practice});
        ui.menu(c.open);
        f.platform.expectMessage(MsgResult::OK)
            .withText(refusal)
            .withTitle("Korvane")
            .withButtons(MsgButtons::OK)
            .withIcon(MsgIcon::Critical);
        ui.menu("mnuStats");
        f.platform.verify();
        // The last two platform events must be a beep and then the refusal message. The mid call
        // takes the two events at the end of the log.
        EXPECT_EQ(f.platform.log().mid(f.platform.log().size() - 2), (QStringList{"beep", "message: " + refusal}));
        EXPECT_FALSE(isLoaded("frmBatStats"));
        EXPECT_EQ(state().EmailMode, c.emailMode);
        EXPECT_EQ(htmlMenuShown(), c.htmlMenu);
        // Only the Schedule case checks the captions. With the Team Manager open the reports menu
        // is hidden and its captions are not checked.
        if (c.pageCommand) {
            EXPECT_EQ(item("mnusshtm")->text(), c.pageCommand);
            EXPECT_EQ(item("mnuemailsch")->text(), "&email Schedule");
        }
        EXPECT_EQ(checkedItems(), std::vector<QString>{c.open});
        UnloadOtherForms(app(), win::Main);
    }
}

TEST_F(MainWindowTest, LineupOpensWithOneGameOfTypeNone) {
    // One player and one game of type None are enough, where a schedule with only Practice entries
    // is refused.
    useTeam(QStringLiteral("Tigers"), 1, {GameType::None});
    ui.menu("mnuLineup");
    EXPECT_TRUE(isLoaded("frmLineup"));
    EXPECT_TRUE(f.platform.shownMessages().empty());
}

TEST_F(MainWindowTest, LineupAndStatsNeedAPlayerAndAGame) {
    const QString lineupText =
        "You must enter a team name, at least one player name in the Team Manager and at least one game in the "
        "Schedule Manager before making a lineup....";
    struct Case {
        int players;
        std::vector<qint16> types;
    };
    // Three refused cases: no players; no schedule entries; only a Practice entry.
    for (const Case& c : {Case{0, {GameType::Game}}, Case{3, {}}, Case{3, {GameType::Practice}}}) {
        useTeam(QStringLiteral("Tigers"), c.players, c.types);
        f.platform.expectMessage(MsgResult::OK).withText(lineupText).withTitle("Korvane").withIcon(MsgIcon::Critical);
        ui.menu("mnuLineup");
        EXPECT_FALSE(isLoaded("frmLineup"));
        f.platform.verify();
    }
    // The count is trusted: entries past it are not looked at.
    useTeam(QStringLiteral("Tigers"), 3, {GameType::Practice, GameType::Game});
    // With ScheduleCount 1, only the Practice entry is counted, so the Game in entry 2 does not
    // let the lineup open.
    state().ScheduleCount = 1;
    f.platform.expectMessage(MsgResult::OK).withText(lineupText);
    ui.menu("mnuLineup");
    EXPECT_FALSE(isLoaded("frmLineup"));
}

TEST_F(MainWindowTest, WithoutATeamFolderTheCommandsOpenTheTeamsDialog) {
    // Team Manager: the switch and its check mark come first, then the Teams dialog instead.
    state().TeamFolder.clear();
    // Stats is checked first so the test can show that the Team Manager command switches the check
    // marks before it falls back to the dialog.
    item("mnuStats")->setChecked(true);
    ui.menu("mnuteam");
    EXPECT_EQ(checkedItems(), std::vector<QString>{"mnuteam"});
    EXPECT_TRUE(isLoaded("filefrm"));
    EXPECT_TRUE(app().windows.reach("filefrm").isVisible());
    EXPECT_FALSE(isLoaded("frmTeam"));
    EXPECT_EQ(state().TeamsDialogMode, TeamsDialogAction::Select);
    EXPECT_EQ(state().TeamSelectRequired, 0);
    EXPECT_EQ(state().EmailMode, EmailTarget::None);
    app().windows.unload("filefrm");

    // The other commands stop before touching the menu.
    for (const char* command : {"mnuSchedule", "mnuLineup", "mnuStats"}) {
        SCOPED_TRACE(command);
        // Delete is set first so the test can see the dialog path reset the mode to Select.
        state().TeamsDialogMode = TeamsDialogAction::Delete;
        ui.menu(command);
        EXPECT_TRUE(isLoaded("filefrm"));
        EXPECT_EQ(state().TeamsDialogMode, TeamsDialogAction::Select);
        EXPECT_EQ(state().TeamSelectRequired, 0);
        EXPECT_EQ(state().EmailMode, EmailTarget::None);
        EXPECT_FALSE(htmlMenuShown());
        app().windows.unload("filefrm");
    }
    EXPECT_TRUE(f.platform.shownMessages().empty());

    // A team that is loaded but must be chosen again (after a restore): the dialog, once.
    useFullTeam();
    // After the first command, TeamSelectRequired reads 0 and the dialog is open. The second
    // command therefore opens the manager.
    state().TeamSelectRequired = 1;
    ui.menu("mnuSchedule");
    EXPECT_TRUE(isLoaded("filefrm"));
    EXPECT_FALSE(isLoaded("frmSchedule"));
    ui.menu("mnuSchedule");
    EXPECT_TRUE(isLoaded("frmSchedule"));
}

TEST_F(MainWindowTest, ATeamWithoutANameOpensOnlyTheTeamManager) {
    const QString scheduleText =
        "You must enter a team name before making a schedule...Select Team Manager from the main menu..";
    // Two names: one never written and one made only of spaces. Both count as no name, so only the
    // Team Manager opens.
    for (const std::optional<QString>& name : {std::optional<QString>{}, std::optional<QString>{"     "}}) {
        SCOPED_TRACE(name ? "blank name" : "never written");
        useTeam(name, 9, {GameType::Game});
        if (!name) {
            // An unwritten field reads back with a NUL as its first character. This is the case
            // the command must treat as having no name.
            EXPECT_EQ(state().TeamInfo(1).get(TeamInfoRecord::TeamName).front(), QChar(0));
        }
        f.platform.expectMessage(MsgResult::OK).withText(scheduleText).withTitle("Korvane").withIcon(MsgIcon::Critical);
        ui.menu("mnuSchedule");
        f.platform.expectMessage(MsgResult::OK).withTitle("Korvane").withIcon(MsgIcon::Critical);
        ui.menu("mnuLineup");
        f.platform.expectMessage(MsgResult::OK).withTitle("Korvane").withIcon(MsgIcon::Critical);
        ui.menu("mnuStats");
        f.platform.verify();
        EXPECT_FALSE(isLoaded("frmSchedule"));
        EXPECT_FALSE(isLoaded("frmLineup"));
        EXPECT_FALSE(isLoaded("frmBatStats"));
        ui.menu("mnuteam");
        EXPECT_TRUE(isLoaded("frmTeam"));
        app().windows.unload("frmTeam");
    }
    // Six beeps: three refusals (Schedule, Lineup, Stats) in each of the two name cases.
    EXPECT_EQ(f.platform.beeps(), 6);
}

TEST_F(MainWindowTest, SwitchingManagersAsksAboutUnsavedChangesFirst) {
    useFullTeam();
    ui.menu("mnuSchedule");
    state().DataChanged = 1;
    // Yes to the save question saves and unloads the schedule, and then the Stats Manager opens.
    f.expect(kSaveQuestion, MsgResult::Yes);
    ui.menu("mnuStats");
    EXPECT_FALSE(isLoaded("frmSchedule"));
    EXPECT_EQ(log("frmSchedule").saves, 1);
    EXPECT_TRUE(isLoaded("frmBatStats"));
    EXPECT_EQ(checkedItems(), std::vector<QString>{"mnuStats"});

    // A refused command switches nothing: the open manager keeps its changes.
    state().DataChanged = 1;
    // No players makes Lineup refuse. DataChanged stays 1, which shows the open manager was never
    // unloaded or asked about saving.
    state().PlayerCount = 0;
    f.platform.expectMessage(MsgResult::OK).withIcon(MsgIcon::Critical);
    ui.menu("mnuLineup");
    EXPECT_TRUE(isLoaded("frmBatStats"));
    EXPECT_EQ(state().DataChanged, 1);
}

TEST_F(MainWindowTest, MainScreenClosesEveryOtherWindow) {
    useFullTeam();
    ui.menu("mnuStats");
    app().windows.show("frmCal");
    state().DataChanged = 1;
    state().HelpContextId = HelpTopic::StatsManager;
    // With No, the manager unloads without a save. The dialog opened with show is closed as well,
    // leaving only the main window.
    f.expect(kSaveQuestion, MsgResult::No);
    ui.menu("mnumain");
    EXPECT_EQ(app().windows.loadedNames(), QStringList{"MDIForm1"});
    EXPECT_EQ(log("frmBatStats").saves, 0);
    EXPECT_FALSE(htmlMenuShown());
    EXPECT_FALSE(item("mnuemailsch")->isVisible());
    EXPECT_EQ(state().HelpContextId, HelpTopic::MainScreen);
    EXPECT_EQ(checkedItems(), std::vector<QString>{"mnumain"});
    // Choosing it again while it is checked keeps it checked.
    ui.menu("mnumain");
    EXPECT_EQ(checkedItems(), std::vector<QString>{"mnumain"});
}

// The window helpers the commands rely on.
TEST_F(MainWindowTest, SwitchHelpersCloseWindowsOnlyAsTheyShould) {
    // Nothing unsaved: the switch closes nothing but still clears every check mark.
    app().windows.reach("frmSchedule");
    app().windows.show("frmCal");
    for (const char* n : {"mnumain", "mnuteam", "mnuSchedule", "mnuLineup", "mnuStats"}) item(n)->setChecked(true);
    // With nothing unsaved, the switch helper unloads nothing. It only clears all five check
    // marks, so the caller can check its own item afterwards.
    PrepareManagerSwitch(app());
    EXPECT_EQ(app().windows.loadedNames(), (QStringList{"MDIForm1", "frmSchedule", "frmCal"}));
    EXPECT_TRUE(checkedItems().empty());

    // Closing all but a dialog: the manager with changes asks (after a beep) and goes; the
    // main window and the named dialog stay.
    app().windows.show("copydat");
    state().DataChanged = 1;
    f.expect(kSaveQuestion, MsgResult::No);
    // Unloads every window except the main window and the named dialog. The schedule has changes,
    // so it beeps and asks, and after No the test expects DataChanged back at 0.
    UnloadOtherForms(app(), "copydat");
    f.platform.verify();
    EXPECT_EQ(f.platform.beeps(), 1);
    EXPECT_EQ(app().windows.loadedNames(), (QStringList{"MDIForm1", "copydat"}));
    EXPECT_EQ(state().DataChanged, 0);
}

// ---- Teams menu ----

TEST_F(MainWindowTest, TeamsAddWithUnsavedChangesClosesTheManagerThenOpensTheDialog) {
    useFullTeam();
    ui.menu("mnuSchedule");
    ASSERT_TRUE(htmlMenuShown());
    state().DataChanged = 1;
    f.expect(kSaveQuestion, MsgResult::Yes);
    // Adding a team first closes the schedule, asking about its changes, and hides the reports
    // menu. It then starts Timer2 instead of opening the dialog at once.
    ui.menu("mnuat");
    f.platform.verify();
    EXPECT_EQ(f.platform.beeps(), 1);
    EXPECT_FALSE(isLoaded("frmSchedule"));
    EXPECT_EQ(log("frmSchedule").saves, 1);
    EXPECT_EQ(state().TeamsDialogMode, TeamsDialogAction::Add);
    EXPECT_FALSE(htmlMenuShown());
    EXPECT_TRUE(main->isVisible());
    // The dialog waits for the timer.
    auto* timer = main->findChild<QTimer*>("Timer2");
    EXPECT_TRUE(timer->isActive());
    EXPECT_FALSE(isLoaded("filefrm"));
    // Firing the timer opens the Teams dialog and stops the timer, so it fires only once.
    ui.fireTimer("Timer2");
    EXPECT_TRUE(app().windows.reach("filefrm").isVisible());
    EXPECT_FALSE(timer->isActive());
}

TEST_F(MainWindowTest, TeamsCommandsCloseEveryManagerAndSetTheMode) {
    struct Case {
        const char* command;
        qint16 mode;
    };
    for (const Case& c : {Case{"mnuts", TeamsDialogAction::Select}, Case{"mnuat", TeamsDialogAction::Add},
                          Case{"mnudt", TeamsDialogAction::Delete}}) {
        SCOPED_TRACE(c.command);
        // All five managers are loaded, including frmLSummary, which has no Window menu item. Each
        // Teams command has to unload all of them but leave frmCal open.
        for (const char* w : {"frmSchedule", "frmTeam", "frmLSummary", "frmLineup", "frmBatStats"})
            app().windows.reach(w);
        app().windows.reach("frmCal");
        ui.menu(c.command);
        // The managers go; other windows stay.
        EXPECT_EQ(app().windows.loadedNames(), (QStringList{"MDIForm1", "frmCal"}));
        EXPECT_EQ(state().TeamsDialogMode, c.mode);
        // The dialog opens only when the timer fires. It and frmCal are unloaded so the next case
        // starts from the same windows.
        ui.fireTimer("Timer2");
        EXPECT_TRUE(isLoaded("filefrm"));
        app().windows.unload("filefrm");
        app().windows.unload("frmCal");
    }
    EXPECT_TRUE(f.platform.shownMessages().empty());
}

TEST_F(MainWindowTest, TheTeamsDialogReallyOpensAfterTheDelay) {
    ui.menu("mnuts");
    EXPECT_FALSE(isLoaded("filefrm"));
    // A real wait of up to 5000 ms covers the 900 ms interval. A single load shows the timer did
    // not open the dialog twice.
    EXPECT_TRUE(QTest::qWaitFor([this] { return isLoaded("filefrm"); }, 5000));
    EXPECT_TRUE(app().windows.reach("filefrm").isVisible());
    EXPECT_FALSE(main->findChild<QTimer*>("Timer2")->isActive());  // it does not fire again
    EXPECT_EQ(log("filefrm").loads, 1);
}

TEST_F(MainWindowTest, BackupAndRestoreShowTheirDialogFromTheMainScreen) {
    // Backup and Import/Restore close the open manager (the answer here is No, so nothing is
    // saved), check Main Screen, hide the reports menu and show their dialog at once.
    for (const auto& [command, dialog] : {std::pair{"mnubt", "copydat"}, std::pair{"mnuit", "restore"}}) {
        SCOPED_TRACE(command);
        useFullTeam();
        ui.menu("mnuSchedule");
        state().DataChanged = 1;
        f.expect(kSaveQuestion, MsgResult::No);
        ui.menu(command);
        f.platform.verify();
        EXPECT_FALSE(isLoaded("frmSchedule"));
        EXPECT_TRUE(app().windows.reach(dialog).isVisible());
        EXPECT_EQ(checkedItems(), std::vector<QString>{"mnumain"});
        EXPECT_FALSE(htmlMenuShown());
        app().windows.unload(dialog);
    }
}

// The Teams, Backup and Import/Restore commands close the managers, so no manager is left for the
// reports menu to serve: they hide it, whatever showed it.
TEST_F(MainWindowTest, TeamsBackupAndRestoreHideTheReportsMenu) {
    useFullTeam();
    for (const char* command : {"mnuts", "mnuat", "mnudt", "mnubt", "mnuit"}) {
        SCOPED_TRACE(command);
        ui.menu("mnuStats");
        ASSERT_TRUE(htmlMenuShown());
        ui.menu(command);
        EXPECT_FALSE(htmlMenuShown());
        // Stopping the timer keeps a Teams dialog that is still pending from opening during a
        // later case.
        main->findChild<QTimer*>("Timer2")->stop();
        UnloadOtherForms(app(), win::Main);
    }
    EXPECT_TRUE(f.platform.shownMessages().empty());
}

// ---- File menu ----

TEST_F(MainWindowTest, PrintScheduleOpensTheCalendarInPrintMode) {
    // Print Schedule saves the current manager view so it can be restored later. It then puts
    // PrintSchedule in its place before showing the calendar.
    state().ManagerState = ManagerView::Fielding;
    ui.menu("mnupsche");
    EXPECT_EQ(state().SavedManagerState, ManagerView::Fielding);
    EXPECT_EQ(state().ManagerState, ManagerView::PrintSchedule);
    EXPECT_TRUE(app().windows.reach("frmCal").isVisible());
}

TEST_F(MainWindowTest, PrintStatDefinitionsAsksForThePrinterAndACancelPrintsNothing) {
    // When the print dialog is cancelled, the dialog has been shown once and nothing is printed.
    f.platform.expectPrintDialog().cancel();
    ui.menu("mnupstat");
    EXPECT_EQ(f.platform.printDialogs(), 1);
    EXPECT_TRUE(f.platform.printouts().empty());
}

// ---- Exit ----

TEST_F(MainWindowTest, ExitAsksOnceForUnsavedChangesAndEndsWhateverTheAnswer) {
    for (MsgResult answer : {MsgResult::Yes, MsgResult::No}) {
        SCOPED_TRACE(toString(answer).toStdString());
        // The previous Exit unloaded every window, the main window included. It is reached again
        // so that main and its menu items are valid.
        main = &app().windows.reach<MainWindow>("MDIForm1");
        const int saved = log("frmSchedule").saves;
        const int endsBefore = f.quits;
        useFullTeam();
        ui.menu("mnuSchedule");
        app().windows.show("frmCal");
        state().DataChanged = 1;
        f.expect(kSaveQuestion, answer);
        ui.menu("mnuExit");
        f.platform.verify();
        EXPECT_EQ(f.quits, endsBefore + 1);
        EXPECT_TRUE(app().windows.loadedNames().isEmpty());
        // The save count is compared with its value before this pass: Yes adds one save and No
        // adds none. In both cases the program ends once and no window is left.
        EXPECT_EQ(log("frmSchedule").saves - saved, answer == MsgResult::Yes ? 1 : 0);
    }
    // Two messages: one save question for each of the two exits. Exit asks no further question of
    // its own.
    EXPECT_EQ(f.platform.shownMessages().size(), 2u);
}

TEST_F(MainWindowTest, ClosingTheMainWindowEndsTheProgram) {
    app().windows.reach("frmTeam");
    main->show();
    // Closing the main window unloads the loaded manager as well, and ends the program once.
    main->close();
    EXPECT_EQ(f.quits, 1);
    EXPECT_TRUE(app().windows.loadedNames().isEmpty());
}

// ---- Help menu ----

TEST_F(MainWindowTest, HelpCommandsOpenTheirContexts) {
    state().HelpContextId = HelpTopic::ScheduleManager;
    ui.menu("mnuContents");
    ui.menu("mnuScreen");
    // Each command records one help context, in the order the commands were chosen.
    EXPECT_EQ(f.platform.helpContexts(), (std::vector<int>{405, 415}));

    ui.menu("mnuweb");  // a failure is said (report_viewer_test.cpp)
    // The web entry opens exactly one address, kHomePageUrl, through the platform. It starts no
    // program and shows no message.
    ASSERT_EQ(f.platform.openedUrls().size(), 1u);
    EXPECT_EQ(f.platform.openedUrls()[0], QUrl(kHomePageUrl));
    EXPECT_TRUE(f.platform.startedPrograms().empty());
    EXPECT_TRUE(f.platform.shownMessages().empty());

    ui.menu("mnuAbout");
    EXPECT_TRUE(app().windows.reach("Osmerk").isVisible());
}

TEST_F(MainWindowTest, F1OnAHighlightedWindowItemOpensItsContext) {
    auto* menu = main->findChild<QMenu*>("mnuWindow");
    for (const auto& [name, context] : {std::pair{"mnuStats", 425}, std::pair{"mnuteam", 410}}) {
        // F1 is sent straight to the Window menu with an entry highlighted. The last recorded help
        // context must be that entry's own context, not the current screen's.
        menu->setActiveAction(item(name));
        QKeyEvent press(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
        QCoreApplication::sendEvent(menu, &press);
        EXPECT_EQ(f.platform.helpContexts().back(), context);
    }
}

// ---- HTML Reports/Graphs menu ----

TEST_F(MainWindowTest, EmailScheduleWithAnEmptyListSaysSoAndSkipsTheView) {
    useFullTeam();
    ui.menu("mnuSchedule");
    // With an empty schedule list, e-mailing shows an untitled message with no icon. It sets
    // EmailSkipView to 1 and bumps no trigger.
    f.platform.expectMessage(MsgResult::OK)
        .withText("No games or practices in the Schedule.")
        .withTitle("")
        .withButtons(MsgButtons::OK)
        .withIcon(MsgIcon::None);
    ui.menu("mnuemailsch");
    EXPECT_EQ(state().EmailSkipView, 1);
    f.platform.expectMessage(MsgResult::OK).withText("No games or practices in the Schedule.");
    ui.menu("mnusshtm");
    EXPECT_TRUE(log("frmSchedule").bumps.empty());
}

TEST_F(MainWindowTest, HtmlCommandsBumpTheOpenManagersTriggers) {
    useFullTeam();
    ui.menu("mnuSchedule");
    // With one row in the list: saving bumps Label14 and leaves EmailSkipView at 0, and e-mailing
    // bumps Label12 and sets it to 1.
    app().windows.loaded("frmSchedule")->findChild<QListWidget*>("lstSchedule")->addItem("15-May-01 Bears");
    ui.menu("mnusshtm");
    EXPECT_EQ(state().EmailSkipView, 0);
    ui.menu("mnuemailsch");
    EXPECT_EQ(state().EmailSkipView, 1);
    EXPECT_EQ(log("frmSchedule").bumps, (std::vector<QString>{"Label14", "Label12"}));

    ui.menu("mnuStats");
    state().EmailSkipView = 0;
    ui.menu("mnusshtm");
    // While the tclick field is visible, e-mailing stats is refused with this message and
    // EmailSkipView is 1. Hiding the field lets the next e-mail bump Label10, after Save's Label9.
    f.platform.expectMessage(MsgResult::OK).withText("No Stats Selected.").withTitle("").withIcon(MsgIcon::None);
    ui.menu("mnuemailsch");  // no game chosen yet
    EXPECT_EQ(state().EmailSkipView, 1);
    app().windows.loaded("frmBatStats")->findChild<QLineEdit*>("tclick")->hide();
    ui.menu("mnuemailsch");
    EXPECT_EQ(log("frmBatStats").bumps, (std::vector<QString>{"Label9", "Label10"}));
}

TEST_F(MainWindowTest, HtmlCommandsNeverOpenAClosedManager) {
    // In Schedule or Stats mode with no manager open, the commands load no window, and
    // EmailSkipView ends at 1.
    for (qint16 mode : {EmailTarget::Schedule, EmailTarget::Stats}) {
        SCOPED_TRACE(mode);
        state().EmailMode = mode;
        ui.menu("mnusshtm");
        ui.menu("mnuemailsch");
        EXPECT_EQ(app().windows.loadedNames(), QStringList{"MDIForm1"});
        EXPECT_EQ(state().EmailSkipView, 1);
    }
    // Team and Lineup modes: nothing at all, even with the manager open.
    useFullTeam();
    ui.menu("mnuSchedule");
    app().windows.loaded("frmSchedule")->findChild<QListWidget*>("lstSchedule")->addItem("x");
    // None, Team and Lineup modes do nothing, even though the schedule is open and has a row. No
    // trigger is bumped and no message is shown.
    for (qint16 mode : {EmailTarget::None, EmailTarget::Team, EmailTarget::Lineup}) {
        state().EmailMode = mode;
        ui.menu("mnusshtm");
        ui.menu("mnuemailsch");
    }
    EXPECT_TRUE(log("frmSchedule").bumps.empty());
    EXPECT_TRUE(f.platform.shownMessages().empty());
}

}  // namespace
