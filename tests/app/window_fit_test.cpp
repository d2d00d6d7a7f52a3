// The main window at the size it opens at: every manager and the Lineup Summary whole in its work
// area on a 1280x1024 screen, and on a smaller screen the window as large as the screen allows,
// with a manager's buttons reached by scrolling.
#include <gtest/gtest.h>

#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include "lineup/lineup_fixture.h"
#include "shell/app.h"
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

}  // namespace
}  // namespace kv::test
