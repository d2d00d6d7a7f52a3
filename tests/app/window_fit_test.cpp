// The main window at the size it opens at: every manager and the Lineup Summary whole in its work
// area on a 1280x1024 screen, and on a smaller screen the window as large as the screen allows,
// with a manager's buttons reached by scrolling.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleOptionComboBox>
#include <QTest>
#include <map>

#include "lineup/lineup_fixture.h"
#include "shell/app.h"
#include "shell/lazy_items.h"
#include "shell/main_window.h"
#include "support/journey.h"
#include "support/team_folder.h"
#include "teamdata/ini.h"

namespace kv::test {
namespace {

// A 1280x1024 screen with a panel along its bottom.
const QRect kLargeScreen(0, 0, 1280, 1024 - 40);

class WindowFit : public ::testing::Test, public Journey {
protected:
    // A team every manager opens for, then the main window shown at this opening.
    void startAt(const QRect& opening) {
        const QString team = programFolder() + QStringLiteral("Tigers/");
        ASSERT_TRUE(QDir(programFolder()).mkpath("Tigers"));
        TeamInfoRecord admin;
        admin.set(TeamInfoRecord::TeamName, QStringLiteral("Tigers"));
        ASSERT_TRUE(writeFile(team + TeamFile::TeamInfo, bytesOf(admin)));
        ASSERT_TRUE(writeFile(team + TeamFile::Roster, bytesOf(lineupPlayer("Ann", "Lee", 1, "7")) +
                                                           bytesOf(lineupPlayer("Bob", "Roy", 2, "12"))));
        ASSERT_TRUE(writeFile(team + TeamFile::Schedule, bytesOf(lineupGame(1, "Hawks", QDate(2026, 5, 2), 1))));
        WriteIniValue(QStringLiteral("TEAMS"), QStringLiteral("TEAMNAME"), QStringLiteral("\\Tigers\\"),
                      programFolder() + "Teams.ini");
        start();
        main = app->windows.loaded(win::Main);
        ASSERT_NE(main, nullptr);
        main->setGeometry(QRect(opening.topLeft(), opening.size()));
        main->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(main));
        area = main->findChild<QMdiArea*>();
        ASSERT_NE(area, nullptr);
    }

    // Opens a manager from the Window menu as a user does; the others close half a second later.
    WindowDriver open(const char* command, const QString& window) {
        ui().menu(command);
        WindowDriver w = ui(window);
        w.fireTimer("Timer1");
        return w;
    }

    // The window's frame in the work area's visible part, and its inside no smaller than it
    // asks to be.
    void expectWhole(const QString& window) {
        SCOPED_TRACE(window.toStdString());
        QMdiSubWindow* sub = app->windows.subWindowOf(window);
        ASSERT_NE(sub, nullptr);
        ASSERT_TRUE(sub->isVisible());
        const QRect shown(sub->mapTo(area->viewport(), QPoint(0, 0)), sub->size());
        EXPECT_TRUE(area->viewport()->rect().contains(shown))
            << "frame " << shown.x() << "," << shown.y() << " " << shown.width() << "x" << shown.height()
            << " in a work area of " << area->viewport()->width() << "x" << area->viewport()->height();
        const QSize wanted = sub->widget()->sizeHint().expandedTo(sub->widget()->minimumSize());
        EXPECT_GE(sub->widget()->width(), wanted.width());
        EXPECT_GE(sub->widget()->height(), wanted.height());
        EXPECT_FALSE(area->verticalScrollBar()->isVisible());
        EXPECT_FALSE(area->horizontalScrollBar()->isVisible());
    }

    // Goes round the window with Tab from its first control back to it; every control the focus
    // lands on is in the view then (the start of one larger than the view). Returns how many
    // controls it reached.
    int expectEachTabStopInView(const QString& window) {
        return expectEachTabStopInView(app->windows.loaded(window), area->viewport());
    }
    static int expectEachTabStopInView(QWidget* w, QWidget* viewport) {
        SCOPED_TRACE(w->objectName().toStdString());
        QWidget* first = w->nextInFocusChain();
        while (first != w && !(first->isVisible() && first->isEnabled() && (first->focusPolicy() & Qt::TabFocus)))
            first = first->nextInFocusChain();
        if (first == w) {
            ADD_FAILURE() << "no control takes the focus";
            return 0;
        }
        // From elsewhere: a window may open with its first control focused already.
        if (QWidget* focused = QApplication::focusWidget()) focused->clearFocus();
        first->setFocus(Qt::TabFocusReason);
        int reached = 0;
        for (QWidget* at = QApplication::focusWidget(); at && w->isAncestorOf(at) && reached < 500; ++reached) {
            const QRect shown(viewport->mapFromGlobal(at->mapToGlobal(QPoint(0, 0))), at->size());
            const QRect view = viewport->rect();
            const bool inView = shown.width() <= view.width() && shown.height() <= view.height()
                                    ? view.contains(shown)
                                    : view.contains(shown.topLeft());
            EXPECT_TRUE(inView) << at->objectName().toStdString() << " at " << shown.x() << "," << shown.y() << " "
                                << shown.width() << "x" << shown.height() << " in a view of " << view.width() << "x"
                                << view.height();
            QTest::keyPress(at, Qt::Key_Tab);
            QTest::keyRelease(QApplication::focusWidget(), Qt::Key_Tab);
            if (QApplication::focusWidget() == first || QApplication::focusWidget() == at) break;
            at = QApplication::focusWidget();
        }
        return reached;
    }

    Window* main = nullptr;
    QMdiArea* area = nullptr;
};

TEST_F(WindowFit, OnA1280By1024ScreenEveryManagerOpensWhole) {
    const QRect opening = MainWindowOpening(kLargeScreen);
    EXPECT_EQ(opening.size(), kMainWindowSize);
    EXPECT_TRUE(kLargeScreen.contains(QRect(opening.topLeft(), opening.size() + kWindowFrameAllowance)));
    startAt(opening);

    open("Window/Team Manager", win::TeamManager);
    expectWhole(win::TeamManager);
    open("Window/Schedule Manager", win::ScheduleManager);
    expectWhole(win::ScheduleManager);
    open("Window/Stats Manager", win::StatsManager);
    expectWhole(win::StatsManager);
    WindowDriver lineup = open("Window/Lineup Manager", win::LineupManager);
    expectWhole(win::LineupManager);

    lineup.pickRow("Combo1", QStringLiteral("Hawks at Tigers"));
    lineup.click("Command4");
    ASSERT_TRUE(ui(win::LineupSummary).isOpen());
    expectWhole(win::LineupSummary);
}

TEST(MainWindowOpening, ASmallerScreenGivesAllItsRoomFromItsTopLeft) {
    struct Case {
        QRect available;
        QRect opening;
    };
    const QSize frame = kWindowFrameAllowance;
    for (const Case& c : {
             Case{QRect(0, 0, 1024, 768 - 30), QRect(0, 0, 1024 - frame.width(), 738 - frame.height())},
             Case{QRect(0, 0, 800, 600), QRect(0, 0, 800 - frame.width(), 600 - frame.height())},
             // A panel on the left, a screen right of another: the window stays on its own screen.
             Case{QRect(1920 + 60, 0, 1024 - 60, 768), QRect(1980, 0, 964 - frame.width(), 768 - frame.height())},
             // Wide but low: only the height is cut.
             Case{QRect(0, 0, 1920, 700), QRect(0, 0, kMainWindowSize.width(), 700 - frame.height())},
         }) {
        SCOPED_TRACE(c.available.width());
        EXPECT_EQ(MainWindowOpening(c.available), c.opening);
    }
    // With room to spare it sits in the middle.
    const QRect big(100, 0, 1920, 1200);
    const QRect o = MainWindowOpening(big);
    EXPECT_EQ(o.size(), kMainWindowSize);
    EXPECT_EQ(o.left() - big.left(), big.right() - (o.left() + kMainWindowSize.width() + frame.width() - 1));
}

TEST_F(WindowFit, OnASmallScreenTheLineupManagersButtonsAreReachedByScrolling) {
    startAt(MainWindowOpening(QRect(0, 0, 1024, 768 - 30)));
    open("Window/Lineup Manager", win::LineupManager);
    QScrollBar* down = area->verticalScrollBar();
    ASSERT_TRUE(QTest::qWaitFor([&] { return down->isVisible(); }));
    down->setValue(down->maximum());
    area->horizontalScrollBar()->setValue(area->horizontalScrollBar()->maximum());
    for (const char* name : {"Command2", "Command6", "Command4", "cmdPrint"}) {
        SCOPED_TRACE(name);
        auto* button = ui(win::LineupManager).find<QPushButton>(name);
        const QRect shown(button->mapTo(area->viewport(), QPoint(0, 0)), button->size());
        EXPECT_TRUE(area->viewport()->rect().contains(shown));
    }
}

// An 800x600 screen: the work area scrolls, and Tab brings each control it reaches into view,
// in every manager and the Lineup Summary, however far the view was scrolled before.
TEST_F(WindowFit, OnAn800By600ScreenTheWorkAreaFollowsTheFocus) {
    startAt(MainWindowOpening(QRect(0, 0, 800, 600)));
    // Each manager with a game picked, so all its controls are shown.
    const struct {
        const char* command;
        const QString& window;
        const char* gameList;
    } managers[] = {{"Window/Team Manager", win::TeamManager, nullptr},
                    {"Window/Schedule Manager", win::ScheduleManager, nullptr},
                    {"Window/Stats Manager", win::StatsManager, "cboGame"},
                    {"Window/Lineup Manager", win::LineupManager, "Combo1"}};
    for (const auto& m : managers) {
        WindowDriver manager = open(m.command, m.window);
        if (m.gameList) manager.pickRow(m.gameList, QStringLiteral("Hawks at Tigers"));
        main->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(main));
        // Scrolled away to the far corner first, so the first control is out of view too.
        area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
        area->horizontalScrollBar()->setValue(area->horizontalScrollBar()->maximum());
        EXPECT_GT(expectEachTabStopInView(m.window), 5);
    }
    ui(win::LineupManager).click("Command4");
    ASSERT_TRUE(ui(win::LineupSummary).isOpen());
    EXPECT_GT(expectEachTabStopInView(win::LineupSummary), 0);
}

// An 800x600 screen: each manager opens with its left edge on the screen and every box as wide as
// on a large one, where each shows its field; what does not fit is reached by scrolling.
TEST_F(WindowFit, OnAn800By600ScreenEachManagerKeepsItsWidthsAndItsLeftEdgeOnScreen) {
    const QRect small(0, 0, 800, 600);
    startAt(MainWindowOpening(kLargeScreen));
    const struct {
        const char* command;
        const QString& window;
    } managers[] = {{"Window/Team Manager", win::TeamManager},
                    {"Window/Schedule Manager", win::ScheduleManager},
                    {"Window/Stats Manager", win::StatsManager},
                    {"Window/Lineup Manager", win::LineupManager}};
    auto boxWidths = [&](const QString& window) {
        std::map<QString, int> widths;
        for (QLineEdit* box : app->windows.loaded(window)->findChildren<QLineEdit*>())
            if (box->isVisible()) widths[box->objectName() + box->parentWidget()->objectName()] = box->width();
        return widths;
    };
    std::map<QString, std::map<QString, int>> designed;
    for (const auto& m : managers) {
        open(m.command, m.window);
        designed[m.window] = boxWidths(m.window);
    }

    const QRect opening = MainWindowOpening(small);
    main->setGeometry(QRect(opening.topLeft(), opening.size()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return main->size() == opening.size(); }));
    for (const auto& m : managers) {
        SCOPED_TRACE(m.window.toStdString());
        open(m.command, m.window);
        QMdiSubWindow* sub = app->windows.subWindowOf(m.window);
        ASSERT_NE(sub, nullptr);
        const QPoint frame = sub->mapToGlobal(QPoint(0, 0));
        EXPECT_TRUE(small.contains(frame)) << "frame at " << frame.x() << "," << frame.y();
        const std::map<QString, int> shown = boxWidths(m.window);
        EXPECT_FALSE(shown.empty());
        for (const auto& [box, width] : designed[m.window]) {
            ASSERT_EQ(shown.count(box), 1u) << box.toStdString();
            EXPECT_GE(shown.at(box), width) << box.toStdString();
        }
    }
}

// The graphs are wider than an 800x600 screen: each opens inside the screen and scrolls to each
// control Tab reaches.
TEST_F(WindowFit, OnAn800By600ScreenTheGraphsFitAndScrollToTheFocus) {
    startAt(MainWindowOpening(QRect(0, 0, 800, 600)));
    WindowDriver stats = open("Window/Stats Manager", win::StatsManager);
    stats.pickRow("cboGame", QStringLiteral("Hawks at Tigers"));
    stats.click("Command5");
    auto expectFits = [](Window* graph) {
        ASSERT_NE(graph, nullptr);
        SCOPED_TRACE(graph->objectName().toStdString());
        graph->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(graph));
        const QSize screen = graph->screen()->availableGeometry().size();
        ASSERT_LE(screen.width(), 800) << "the test screen is larger than the one this test is about";
        EXPECT_LE(graph->width() + kWindowFrameAllowance.width(), screen.width());
        EXPECT_LE(graph->height() + kWindowFrameAllowance.height(), screen.height());
        auto* scrolled = graph->findChild<QScrollArea*>(QStringLiteral("screenFit"));
        ASSERT_NE(scrolled, nullptr);
        ASSERT_TRUE(graph->rect().contains(
            QRect(scrolled->viewport()->mapTo(graph, QPoint(0, 0)), scrolled->viewport()->size())));
        EXPECT_GT(expectEachTabStopInView(graph, scrolled->viewport()), 20);
    };
    expectFits(app->windows.loaded(win::TeamGraph));
    WindowDriver(*app, win::TeamGraph).click("Command2");
    expectFits(app->windows.loaded(win::PlayerGraph));
}

// The season-long game lists drop a popup wide enough for a game's longest text, both names
// whole, as far as the screen allows.
TEST_F(WindowFit, TheGameListsPopupsHoldTheLongestGameText) {
    startAt(MainWindowOpening(kLargeScreen));
    // The width its style gives the popup, the one the box drops (an empty list drops none).
    auto expectWideEnough = [](QComboBox* box) {
        SCOPED_TRACE(box->objectName().toStdString());
        QStyleOptionComboBox option;
        option.initFrom(box);
        const int popup =
            box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxListBoxPopup, box).width();
        const int wanted = box->fontMetrics().averageCharWidth() * kLongestGameText;
        const int screen = box->screen()->availableGeometry().width();
        EXPECT_GE(popup, std::min(wanted, screen * 9 / 10));
        EXPECT_LE(popup, screen);
    };
    WindowDriver stats = open("Window/Stats Manager", win::StatsManager);
    expectWideEnough(stats.find<QComboBox>("cboGame"));
    WindowDriver lineup = open("Window/Lineup Manager", win::LineupManager);
    lineup.pickRow("Combo1", QStringLiteral("Hawks at Tigers"));
    expectWideEnough(lineup.find<QComboBox>("Combo1"));
    expectWideEnough(lineup.find<QComboBox>("Combo2"));
}

}  // namespace
}  // namespace kv::test
