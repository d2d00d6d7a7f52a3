// A screen reader user's first session: every window on the way, in every state it shows, has
// a name for each control and a Tab stop for each control a user works; every window the program
// has, and every message box, reads whole through its accessibility tree.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include "app/every_window.h"
#include "app/own_windows.h"
#include "platform/qt_platform.h"
#include "shell/caption_label.h"
#include "shell/main_window.h"
#include "support/accessibility_check.h"
#include "support/alt_keys.h"
#include "support/calendar_steps.h"
#include "support/journey.h"
#include "support/on_the_box.h"
#include "support/test_screens.h"

using namespace kv;
using namespace kv::test;

namespace {

// Fails the test with the window's state and each control that has a problem.
void expectAccessible(const WindowDriver& w, const char* state) {
    ASSERT_TRUE(w.isOpen()) << w.name().toStdString() << " is not open (" << state << ")";
    const QStringList problems = accessibilityProblems(&w.window());
    EXPECT_TRUE(problems.isEmpty()) << w.name().toStdString() << ", " << state << ":\n"
                                    << problems.join(QLatin1Char('\n')).toStdString();
}

}  // namespace

TEST(Accessibility, TheCheckFindsEachKindOfProblem) {
    QWidget window;
    window.setWindowTitle(QStringLiteral("Probe"));
    auto* layout = new QVBoxLayout(&window);
    auto add = [&](QWidget* w, const char* name) {
        w->setObjectName(QLatin1String(name));
        layout->addWidget(w);
        return w;
    };
    add(new QLineEdit, "bare");
    auto* named = add(new QLineEdit, "captioned");
    layout->addWidget(captionFor(named, QStringLiteral("Caption:")));
    add(new QCheckBox, "untitledBox");
    add(new QListWidget, "list");
    add(new QScrollBar(Qt::Horizontal), "bar")->setAccessibleName(QStringLiteral("Month"));
    add(new QLabel, "emptyValue");
    nameValueLabel(static_cast<QLabel*>(add(new QLabel, "value")), QStringLiteral("Wins"));
    auto* frame = static_cast<QGroupBox*>(add(new QGroupBox(QStringLiteral("Details")), "frame"));
    auto* inFrame = new QLineEdit;
    inFrame->setObjectName(QStringLiteral("inFrame"));
    (new QVBoxLayout(frame))->addWidget(inFrame);
    add(new QLineEdit, "hidden")->hide();
    auto* notes = static_cast<QPlainTextEdit*>(add(new QPlainTextEdit, "notes"));
    notes->setAccessibleName(QStringLiteral("Notes"));
    notes->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* box = static_cast<QComboBox*>(add(new QComboBox, "box"));
    box->setEditable(true);
    box->setAccessibleName(QStringLiteral("Versus"));
    auto* named2 = static_cast<QComboBox*>(add(new QComboBox, "namedBox"));
    named2->setEditable(true);
    nameControl(named2, QStringLiteral("Time"));
    auto* line = static_cast<QFrame*>(add(new QFrame, "line"));
    line->setFrameShape(QFrame::HLine);
    auto* hiddenLine = static_cast<QFrame*>(add(new QFrame, "decoration"));
    hiddenLine->setFrameShape(QFrame::HLine);
    hideFromScreenReaders(hiddenLine);
    nameDropDownLists();
    auto* picker = static_cast<QComboBox*>(add(new QComboBox, "picker"));
    picker->addItems({QStringLiteral("Hawks"), QStringLiteral("Owls")});
    picker->setAccessibleName(QStringLiteral("Opponent"));
    static_cast<QComboBox*>(add(new QComboBox, "unnamedPicker"))->addItem(QStringLiteral("Hawks"));
    window.show();  // scroll bars take their places when laid out
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    EXPECT_EQ(accessibilityProblems(&window),
              (QStringList{
                  "bare (QLineEdit): no accessible name",
                  "untitledBox (QCheckBox): no accessible name",
                  "list (QListWidget): no accessible name",
                  "bar (QScrollBar): not reached by Tab",
                  "emptyValue (QLabel): no accessible name",
                  "inFrame (QLineEdit): no accessible name",
                  "notes (QPlainTextEdit): a scroll bar has no accessible name",
                  "box (QComboBox): its edit line has no accessible name",
                  // What a screen reader's walk of the tree meets.
                  "bare (QLineEdit): no name in the accessibility tree",
                  "untitledBox (QCheckBox): no name in the accessibility tree",
                  "list (QListWidget): no name in the accessibility tree",
                  "emptyValue (QLabel): no name in the accessibility tree",
                  "qt_scrollarea_viewport (QWidget): no name in the accessibility tree",
                  "qt_scrollarea_vcontainer (QWidget): no name in the accessibility tree",
                  "(unnamed) (QScrollBar): no name in the accessibility tree",
                  "(unnamed) (QLineEdit): no name in the accessibility tree",
                  "line (QFrame): no name in the accessibility tree",
                  "unnamedPicker (QComboBox), opened: the list has no name",
              }))
        << accessibilityProblems(&window).join(QLatin1Char('\n')).toStdString();

    QWidget untitled;
    EXPECT_EQ(accessibilityProblems(&untitled), QStringList{"(unnamed) (QWidget): the window has no name"});
}

// A window of a work area scrolled wholly out of its view is no window a screen reader shows; one
// partly in view is.
TEST(Accessibility, AWindowOfTheWorkAreaShowsWhileAnyOfItIsInView) {
    AppFixture program;  // its main window's work area reads its windows' frames
    program.app->windows.reach(win::Main);
    QMdiArea area;
    area.setWindowTitle(QStringLiteral("Probe"));
    area.resize(300, 200);
    auto* inside = new QWidget;
    inside->setWindowTitle(QStringLiteral("Roster"));
    QMdiSubWindow* frame = area.addSubWindow(inside);
    frame->resize(400, 300);  // larger than the view, as a manager on a small screen
    area.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
    frame->move(0, 0);
    EXPECT_EQ(accessibilityProblems(inside), QStringList{}) << accessibilityProblems(inside).join('\n').toStdString();
    frame->move(1000, 1000);
    EXPECT_EQ(accessibilityProblems(inside),
              QStringList{"(unnamed) (QWidget): on the screen, but not showing to a screen reader"});
}

TEST(Accessibility, AValueLabelSaysItsCaptionThenItsValue) {
    QLabel wins;
    wins.setText(QStringLiteral("before"));  // its plain interface may exist already
    QAccessible::queryAccessibleInterface(&wins);
    nameValueLabel(&wins, QStringLiteral("Wins:"));
    wins.setText(QString());
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&wins)->text(QAccessible::Name), "Wins");
    wins.setText(QStringLiteral("3"));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&wins)->text(QAccessible::Name), "Wins: 3");
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&wins)->text(QAccessible::Value), "3");
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&wins)->role(), QAccessible::StaticText);
}

TEST(Accessibility, EveryControlOnTheWayHasANameAndATabStop) {
    Journey s;
    WindowDriver main = s.ui(), teams = s.ui("filefrm"), tm = s.ui("frmTeam"), mail = s.ui("email2"),
                 schedule = s.ui("frmSchedule"), calendar = s.ui("frmCal"), about = s.ui("Osmerk"),
                 lineup = s.ui("frmLineup"), summary = s.ui("frmLSummary");
    s.platform.setNow(QDateTime(QDate(2026, 4, 20), QTime(9, 0)));
    s.start();
    expectAccessible(main, "no team yet");

    // A team: the Teams dialog in its add mode.
    main.menu("Window/Team Manager");
    expectAccessible(teams, "adding the first team");
    teams.type("Text1", QStringLiteral("Tigers"));
    teams.click("Command1");

    // The Team Manager, empty, then with a player, then adding another.
    tm.fireTimer("Timer1");
    expectAccessible(tm, "an empty roster");
    tm.type("Textheadcoach", QStringLiteral("Dana Ruiz"));
    tm.type("Textheademail", QStringLiteral("dana@tigers.example"));
    tm.type("Textnamefirst", QStringLiteral("Sam"));
    tm.type("Textnamelast", QStringLiteral("Young"));
    tm.click("cmdcal");
    expectAccessible(calendar, "picking a birthdate");
    pickOnCalendar(calendar, QDate(2014, 3, 10));
    s.expect(kAddAnotherPlayer, MsgResult::No);
    tm.click("cmdsavenew");
    expectAccessible(tm, "a player shown");
    tm.click("Command2");
    expectAccessible(tm, "adding a player");
    tm.click("Command1");
    tm.click("Command8");
    expectAccessible(mail, "mailing the team");
    s.app->windows.unload("email2");

    // The Schedule Manager, empty, then with a game, and its calendar view.
    main.menu("Window/Schedule Manager");
    schedule.fireTimer("Timer1");
    expectAccessible(schedule, "an empty schedule");
    schedule.click("Command5");
    expectAccessible(calendar, "picking a game's date");
    pickOnCalendar(calendar, QDate(2026, 5, 2));
    schedule.type("comteam", QStringLiteral("Hawks"));
    s.expect(kAddAnotherGame, MsgResult::No);
    schedule.click("Command1");
    expectAccessible(schedule, "a game shown");
    schedule.click("Cmdadd");
    expectAccessible(schedule, "adding a game");
    schedule.click("ccancel");
    schedule.click("Command2");
    expectAccessible(calendar, "the schedule's calendar");
    s.app->windows.unload("frmCal");
    expectAccessible(main, "a manager open");

    // The Lineup Manager before and after a game is picked, in both views, and its summary with
    // the inning numbers blinking.
    main.menu("Window/Lineup Manager");
    lineup.fireTimer("Timer1");
    expectAccessible(lineup, "no game picked");
    lineup.pickRow("Combo1", 0);
    expectAccessible(lineup, "a game's board");
    lineup.click("Command5");
    expectAccessible(lineup, "the innings grid");
    lineup.click("Command5");
    lineup.click("Command4");
    expectAccessible(summary, "the lineup summary");
    summary.fireTimer("Timer1");
    expectAccessible(summary, "the lineup summary, its numbers out");
    summary.click("Command2");

    main.menu("Help/About Korvanes");
    expectAccessible(about, "the About box");
}

namespace {

class AccessibleWindows : public ::testing::Test, public Journey {
protected:
    void SetUp() override { startOnTeam(*this); }
};

}  // namespace

// A window the user closed leaves the list of the program's windows, whichever way it closed:
// the Game Filter by Cancel, by Escape, and by Apply (which keeps it loaded, hidden, for the next
// filter).
TEST_F(AccessibleWindows, AClosedWindowLeavesTheProgramsWindows) {
    const struct {
        const char* how;
        std::function<void(WindowDriver&)> close;
    } closings[] = {
        {"Cancel", [](WindowDriver& w) { w.click(QStringLiteral("Command2")); }},
        {"Escape",
         [](WindowDriver& w) {
             w.window().activateWindow();
             ASSERT_TRUE(QTest::qWaitForWindowActive(&w.window()));
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
         }},
        {"Apply", [](WindowDriver& w) { w.click(QStringLiteral("cmdApply")); }},
    };
    WindowDriver stats = openManager(*this, QStringLiteral("Window/Stats Manager"), win::StatsManager);
    // A game with figures, which the filter's totals then take.
    stats.pickRow(QStringLiteral("cboGame"), QStringLiteral("Hawks at Tigers"));
    stats.type(QStringLiteral("T8_1"), QStringLiteral("2"));
    stats.click(QStringLiteral("Command1"));
    ASSERT_EQ(state().DataChanged, 0);
    for (const auto& c : closings) {
        SCOPED_TRACE(c.how);
        stats.pickRow(QStringLiteral("cboGame"), QStringLiteral("Hawks at Tigers"));
        stats.click(QStringLiteral("Command6"));
        WindowDriver filter = ui(win::GameFilter);
        ASSERT_TRUE(filter.isOpen());
        EXPECT_TRUE(listedWindows().contains(QStringLiteral("Game Filter"))) << listedWindows().join(", ").toStdString();
        c.close(filter);
        QCoreApplication::processEvents();
        EXPECT_FALSE(listedWindows().contains(QStringLiteral("Game Filter")))
            << listedWindows().join(", ").toStdString();
    }
}

namespace {

class EveryWindowRead : public ::testing::Test, public Journey {};

// The main window's menus, each opened as a click on the bar opens it.
void expectMenusRead(QWidget* main, const char* state) {
    auto* bar = main->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    for (QAction* item : bar->actions()) {
        QMenu* menu = item->menu();
        if (!menu || !item->isVisible() || QString(item->text()).remove(u'&').trimmed().isEmpty()) continue;
        bar->setActiveAction(item);
        ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); })) << item->text().toStdString();
        const QStringList problems = accessibilityProblems(menu);
        EXPECT_TRUE(problems.isEmpty()) << "the menu " << item->text().toStdString() << ", " << state << ":\n"
                                        << problems.join(QLatin1Char('\n')).toStdString();
        menu->hide();
    }
}

}  // namespace

// Every window the program has, in each state it shows, with its drop-down lists opened, on the
// usual screen and on an 800x600 one: whatever a screen reader reaches in it has a name, the
// items of a list say where they are drawn, and a window on the screen is showing.
TEST_F(EveryWindowRead, EveryItemAScreenReaderReachesHasAName) {
    QImage picture(120, 80, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    ASSERT_TRUE(picture.save(programFolder() + QStringLiteral("Batting.jpg"), "JPG"));
    // The splash, as the program starts.
    load();
    WindowDriver splash = ui(win::Splash);
    app->windows.show(win::Splash);
    expectAccessible(splash, "starting");
    app.reset();
    startOnTwoGames(*this);

    std::vector<Round> rounds = everyWindow();
    const auto nothing = [](Journey&) {};
    rounds.push_back({"MDIForm1", "no window open", nothing});
    rounds.push_back(
        {"MDIForm1", "a manager open", [](Journey& j) { openManager(j, "Window/Stats Manager", win::StatsManager); }});
    rounds.push_back({"frmBatStats", "no game picked",
                      [](Journey& j) { openManager(j, "Window/Stats Manager", win::StatsManager); }});
    rounds.push_back({"frmLineup", "no game picked",
                      [](Journey& j) { openManager(j, "Window/Lineup Manager", win::LineupManager); }});
    rounds.push_back({"frmLineup", "a player placed", [](Journey& j) {
                          WindowDriver w = openManager(j, "Window/Lineup Manager", win::LineupManager);
                          w.pickRow(QStringLiteral("Combo1"), 1);
                          QWidget* bench = w.find(arrayName(QStringLiteral("l1"), 1));
                          bench->setFocus();
                          QTest::keyClick(bench, Qt::Key_Space);
                          QWidget* pitcher = w.find(arrayName(QStringLiteral("lbl1"), 0));
                          pitcher->setFocus();
                          QTest::keyClick(pitcher, Qt::Key_Space);
                          EXPECT_FALSE(QAccessible::queryAccessibleInterface(pitcher)
                                           ->text(QAccessible::Name)
                                           .endsWith(QLatin1String("empty")));
                      }});
    rounds.push_back({"frmCal", "picking a birthdate", [](Journey& j) {
                          openManager(j, "Window/Team Manager", win::TeamManager).click(QStringLiteral("cmdcal"));
                      }});
    rounds.push_back(
        {"frmLSummary", "its numbers out", [](Journey& j) {
             openManager(j, "Window/Lineup Manager", win::LineupManager).pickRow(QStringLiteral("Combo1"), 1);
             j.ui(win::LineupManager).click(QStringLiteral("Command4"));
             j.ui(win::LineupSummary).fireTimer(QStringLiteral("Timer1"));
         }});
    for (const OwnWindow& own : ownWindows())
        if (own.name == win::ImageViewer || own.name == win::SaveGraph)
            rounds.push_back({own.name == win::ImageViewer ? "frmimage" : "frmsavegraph", "", own.open});
    QStringList walked{win::Splash};
    for (const Round& round : rounds) walked << QString::fromLatin1(round.window);
    for (const QString& name : app->windows.names())
        EXPECT_TRUE(walked.contains(name)) << name.toStdString() << " is not walked";

    Window* main = app->windows.loaded(win::Main);
    for (const QRect& screen : {kUsualTestScreen, kTestScreen800x600}) {
        const QRect opening = MainWindowOpening(testScreen(screen)->availableGeometry());
        main->setGeometry(opening);
        main->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(main));
        for (const Round& round : rounds) {
            const std::string where = QStringLiteral("%1x%2, %3")
                                          .arg(screen.width())
                                          .arg(screen.height())
                                          .arg(QLatin1String(round.what))
                                          .toStdString();
            SCOPED_TRACE(std::string(round.window) + ", " + where);
            round.open(*this);
            WindowDriver w = ui(QString::fromLatin1(round.window));
            expectAccessible(w, where.c_str());
            if (w.name() == win::Main) expectMenusRead(main, where.c_str());
            state().DataChanged = 0;  // adding a player counts as a change from the start
            backToTheMainScreen(*this);
        }
    }
}

// Every message box, with each set of buttons and each picture: what a screen reader reaches in
// it has a name, and each button has a letter of its own.
TEST(AccessibleMessages, EveryBoxIsReadWholeAndEachButtonHasItsLetter) {
    auto platform = makeQtPlatform();
    for (const MsgButtons buttons : {MsgButtons::OK, MsgButtons::OKCancel, MsgButtons::AbortRetryIgnore,
                                     MsgButtons::YesNoCancel, MsgButtons::YesNo, MsgButtons::RetryCancel}) {
        for (const MsgIcon icon :
             {MsgIcon::None, MsgIcon::Critical, MsgIcon::Question, MsgIcon::Exclamation, MsgIcon::Information}) {
            SCOPED_TRACE((toString(buttons) + u' ' + toString(icon)).toStdString());
            bool shown = false;
            const OnTheBox onTheBox([&](QMessageBox* box) {
                shown = true;
                EXPECT_EQ(accessibilityProblems(box).join(QLatin1Char('\n')).toStdString(), "");
                EXPECT_EQ(buttonsWithoutALetter(box).join(QStringLiteral("; ")).toStdString(), "");
                EXPECT_EQ(sharedAltLetters(box).join(QStringLiteral("; ")).toStdString(), "");
                box->buttons().constFirst()->click();
            });
            platform->messages().message(QStringLiteral("The team was saved."), QStringLiteral("Save"), buttons, icon);
            EXPECT_TRUE(shown);
        }
    }
}
