// The keyboard and the questions through the real windows: a menu command pressed by a screen
// reader, the focus after a game is added, Return on the questions before a delete, Return in
// the Team Manager's boxes and F1 on the calendar. Keys go as key events to the focused control.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <cstring>

#include "schedule/calendar.h"
#include "schedule/schedule_list_view.h"
#include "shell/app.h"
#include "support/calendar_steps.h"
#include "support/journey.h"
#include "support/team_folder.h"
#include "teamdata/ini.h"
#include "teamdata/records.h"

namespace kv {
namespace {

using namespace test;

std::string str(const QString& q) { return q.toStdString(); }

PlayerRecord player(qint16 id, const QString& first, const QString& last) {
    PlayerRecord p;
    p.set(PlayerRecord::FirstName, first);
    p.set(PlayerRecord::LastName, last);
    p.set(PlayerRecord::PlayerId, id);
    return p;
}

class KeysAndQuestions : public ::testing::Test, public Journey {
protected:
    KeysAndQuestions() { platform.setNow(QDateTime(QDate(2026, 4, 1), QTime(9, 0))); }

    QString team() const { return programFolder() + "Tigers/"; }

    // The Tigers with two players, remembered as the current team, and the program started.
    void startWithTeam() {
        ASSERT_TRUE(QDir(programFolder()).mkpath("Tigers"));
        TeamInfoRecord admin;
        admin.set(TeamInfoRecord::TeamName, QStringLiteral("Tigers"));
        admin.set(TeamInfoRecord::InningsPerGame, qint16{9});
        ASSERT_TRUE(writeFile(team() + TeamFile::TeamInfo, bytesOf(admin)));
        ASSERT_TRUE(writeFile(team() + TeamFile::Roster, bytesOf(player(1, "Ann", "Rowe")) + bytesOf(player(2, "Ben", "Carr"))));
        PlayerIdCounterRecord counter;
        counter.set(PlayerIdCounterRecord::LastPlayerId, qint16{2});
        ASSERT_TRUE(writeFile(team() + TeamFile::PlayerIdCounter, bytesOf(counter)));
        WriteIniValue(QStringLiteral("TEAMS"), QStringLiteral("TEAMNAME"), QStringLiteral("\\Tigers\\"),
                      programFolder() + "Teams.ini");
        start();
        ASSERT_EQ(str(state().TeamFolder), str(team()));
    }

    // A manager opened from the Window menu, active, the others closed half a second later.
    void openManager(const QString& item, const WindowDriver& manager) {
        ui().menu(item);
        ASSERT_TRUE(manager.isOpen());
        manager.fireTimer("Timer1");
        activate(manager.window().window());
    }
    static void activate(QWidget* window) {
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    }

    static QWidget* focused() { return QApplication::focusWidget(); }
    static std::string focusName() { return focused() ? str(focused()->objectName()) : std::string("(none)"); }
    // A key as the keyboard sends it: to the control that has the focus.
    static void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        ASSERT_NE(focused(), nullptr) << "no control has the focus";
        QTest::keyClick(focused(), key, modifiers);
        WindowDriver::flush();
    }
    // Tab until the control has the focus.
    static void tabTo(QWidget* control) {
        for (int guard = 0; guard < 60 && focused() != control; ++guard) press(Qt::Key_Tab);
        ASSERT_EQ(focused(), control) << "Tab never reached " << str(control->objectName());
    }

    QByteArray scheduleFile() const { return readFile(team() + TeamFile::Schedule); }

    WindowDriver schedule = ui(win::ScheduleManager);
    WindowDriver teamManager = ui(win::TeamManager);
    WindowDriver calendar = ui(win::Calendar);
};

// A screen reader's or voice control's press on a menu item closes the menu, as a click does:
// the next click on the menu's title opens it again.
TEST_F(KeysAndQuestions, AMenuItemPressedWithoutAClickClosesItsMenu) {
    startWithTeam();
    QWidget& main = ui().window();
    activate(&main);
    auto* bar = main.findChild<QMenuBar*>();
    auto* windowMenu = main.findChild<QMenu*>("mnuWindow");
    ASSERT_TRUE(bar && windowMenu);
    const QPoint title = bar->actionGeometry(windowMenu->menuAction()).center();

    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, title);
    ASSERT_TRUE(QTest::qWaitFor([&] { return windowMenu->isVisible(); }));
    QAccessibleInterface* menu = QAccessible::queryAccessibleInterface(windowMenu);
    ASSERT_NE(menu, nullptr);
    QAccessibleInterface* item = nullptr;
    for (int i = 0; i < menu->childCount(); ++i)
        if (menu->child(i)->text(QAccessible::Name) == QLatin1String("Schedule Manager")) item = menu->child(i);
    ASSERT_NE(item, nullptr);
    ASSERT_NE(item->actionInterface(), nullptr);
    item->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    WindowDriver::flush();

    EXPECT_TRUE(schedule.isOpen());
    EXPECT_FALSE(windowMenu->isVisible());
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    schedule.fireTimer("Timer1");

    // One click opens the menu; it was not left open for the click to close.
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, title);
    EXPECT_TRUE(QTest::qWaitFor([&] { return windowMenu->isVisible(); }));
    QTest::keyClick(windowMenu, Qt::Key_Escape);
    EXPECT_FALSE(windowMenu->isVisible());
}

// After "add another? No" the keyboard stays on the new game's row, where Space changes nothing;
// after Yes it is on the next game's date button. Delete asks with Cancel as Return's answer.
TEST_F(KeysAndQuestions, TheFocusAfterAddingAGameNeverRestsOnDelete) {
    startWithTeam();
    openManager("Window/Schedule Manager", schedule);
    auto* list = schedule.find<ScheduleListView>(ctl::ScheduleList);
    QWidget* save = schedule.find("Command1");
    QWidget* dateButton = schedule.find("Command5");

    auto enterGame = [&](const QDate& day, const QString& opponent) {
        schedule.click("Command5");
        pickOnCalendar(calendar, day);
        activate(&schedule.window());
        schedule.find("comteam")->setFocus();
        schedule.type("comteam", opponent);
    };

    // No: the new game's row, selected. Space twice there deletes nothing and asks nothing.
    enterGame(QDate(2026, 4, 11), QStringLiteral("Hawks"));
    tabTo(save);
    expect(kAddAnotherGame, MsgResult::No);
    press(Qt::Key_Space);
    ASSERT_EQ(state().ScheduleCount, 1);
    EXPECT_EQ(focused(), list) << focusName();
    EXPECT_EQ(list->currentRow(), 0);  // the new game's
    const QByteArray oneGame = scheduleFile();
    ASSERT_EQ(oneGame.size(), qsizetype(ScheduleEntry::Length));
    press(Qt::Key_Space);
    press(Qt::Key_Space);
    EXPECT_EQ(focused(), list) << focusName();
    EXPECT_EQ(state().ScheduleCount, 1);
    EXPECT_EQ(scheduleFile(), oneGame);

    // Yes: the date button of the next game; Cancel Add New leaves the two games stored.
    schedule.click("Cmdadd");
    EXPECT_EQ(focused(), dateButton) << focusName();
    enterGame(QDate(2026, 4, 18), QStringLiteral("Bears"));
    tabTo(save);
    expect(kAddAnotherGame, MsgResult::Yes);
    press(Qt::Key_Space);
    EXPECT_EQ(focused(), dateButton) << focusName();
    EXPECT_EQ(state().ScheduleCount, 2);
    schedule.click("ccancel");
    const QByteArray twoGames = scheduleFile();
    EXPECT_EQ(twoGames.size(), 2 * qsizetype(ScheduleEntry::Length));

    // Delete Selection: the question's default is Cancel (kDeleteGame says so), and Cancel keeps
    // the game.
    tabTo(schedule.find("Command4"));
    expect(kDeleteGame, MsgResult::Cancel);
    press(Qt::Key_Space);
    platform.verify();
    EXPECT_EQ(scheduleFile(), twoGames);
}

// Teams > Delete asks with Cancel as Return's answer; Cancel leaves the team's folder whole.
TEST_F(KeysAndQuestions, DeletingATeamKeepsByDefault) {
    startWithTeam();
    const std::string filesBefore = entriesOf(team());
    ui().menu("Teams/Delete");
    ui().fireTimer("Timer2");  // the dialog comes up a moment after the menu closes
    WindowDriver teams = ui(win::Teams);
    ASSERT_TRUE(teams.isOpen());
    activate(&teams.window());
    teams.pickRow("filelist", "Tigers");
    tabTo(teams.find("Command3"));
    platform.expectMessage(MsgResult::Cancel)
        .withText(QStringLiteral("Are you sure you want to delete  Tigers"))
        .withDefaultAnswer(MsgResult::Cancel);
    press(Qt::Key_Space);
    platform.verify();
    EXPECT_EQ(entriesOf(team()), filesBefore);
    EXPECT_EQ(str(state().TeamFolder), str(team()));
}

// Return in any of the team's boxes saves, as Save (drawn as the default) does: the focus stays
// in the box, nothing is left unsaved, and admin.dax holds what was typed.
TEST_F(KeysAndQuestions, ReturnInATeamBoxSavesTheTeam) {
    startWithTeam();
    openManager("Window/Team Manager", teamManager);
    struct Case {
        const char* box;
        TextField field;
        const char* typed;
    };
    const Case cases[] = {{"Texthometown", TeamInfoRecord::HomeTown, "Lakeside"},
                          {"Textheademail", TeamInfoRecord::HeadCoachEmail, "coach@club.org"},
                          {"Textleague", TeamInfoRecord::League, "North Valley"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        QWidget* box = teamManager.find(QLatin1String(c.box));
        box->setFocus();
        ASSERT_EQ(focused(), box);
        press(Qt::Key_End);
        for (int i = 0; i < 20; ++i) press(Qt::Key_Backspace);
        WindowDriver::typeKeys(focused(), QLatin1String(c.typed));
        ASSERT_EQ(state().DataChanged, 1);
        press(Qt::Key_Return);
        EXPECT_EQ(state().DataChanged, 0);
        EXPECT_EQ(focused(), box) << focusName();
        TeamInfoRecord stored;
        const QByteArray bytes = readFile(team() + TeamFile::TeamInfo);
        ASSERT_GE(bytes.size(), qsizetype(TeamInfoRecord::Length));
        std::memcpy(stored.bytes.data(), bytes.constData(), TeamInfoRecord::Length);
        EXPECT_EQ(str(stored.shown(c.field)), c.typed);
    }
    // Nothing unsaved: the window closes without a question.
    ui().menu("Window/Main Screen");
    EXPECT_FALSE(teamManager.isOpen());
}

// F1 on the calendar opens the help of the screen that opened it.
TEST_F(KeysAndQuestions, F1OnTheCalendarOpensTheHelpOfItsOpener) {
    startWithTeam();
    struct Case {
        const char* item;
        WindowDriver* manager;
        const char* dateButton;
        int context;
    };
    const Case cases[] = {{"Window/Schedule Manager", &schedule, "Command5", HelpTopic::ScheduleManager},
                          {"Window/Team Manager", &teamManager, "cmdcal", HelpTopic::TeamManager}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        openManager(QLatin1String(c.item), *c.manager);
        c.manager->click(QLatin1String(c.dateButton));
        ASSERT_TRUE(calendar.isOpen());
        activate(&calendar.window());
        ASSERT_TRUE(calendar.window().isAncestorOf(focused())) << focusName();
        const auto before = platform.helpContexts().size();
        press(Qt::Key_F1);
        ASSERT_EQ(platform.helpContexts().size(), before + 1);
        EXPECT_EQ(platform.helpContexts().back(), c.context);
        press(Qt::Key_Escape);  // the calendar's Cancel
        EXPECT_FALSE(calendar.isOpen());
    }
}

}  // namespace
}  // namespace kv
