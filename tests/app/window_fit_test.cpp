// The main window at the size it opens at: every manager and the Lineup Summary whole in its work
// area on a 1280x1024 screen, and on a smaller screen the window as large as the screen allows,
// with a manager's buttons reached by scrolling; and every window of its own the program opens,
// whole on a 1280x1024 screen and inside an 800x600 one.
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

#include "app/own_windows.h"
#include "shell/app.h"
#include "shell/lazy_items.h"
#include "shell/main_window.h"
#include "shell/screen_fit.h"
#include "support/journey.h"
#include "support/test_screens.h"

namespace kv::test {
namespace {

// A 1280x1024 screen with a panel along its bottom.
const QRect kLargeScreen(0, 0, 1280, 1024 - 40);

class WindowFit : public ::testing::Test, public Journey {
protected:
    // A team every window opens for, then the main window shown at this opening.
    void startAt(const QRect& opening) {
        startOnTeam(*this);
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
        return openManager(*this, QString::fromLatin1(command), window);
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

    // The window as it opened over the main window on `screen`: on that screen and inside its
    // work area, at the size it asks for or as much of it as the screen holds, and each control
    // inside the control or window it lies on. Only the inside of a scrolled area may run past
    // it, and the area that fills a window (scrolledInsideScreen) only on a screen too small for
    // the window.
    void expectOpensWhole(const QString& name, const QScreen* screen) {
        SCOPED_TRACE(name.toStdString());
        Window* w = app->windows.loaded(name);
        ASSERT_NE(w, nullptr) << "not open";
        ASSERT_TRUE(w->isVisible());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
        EXPECT_EQ(w->screen(), screen);
        const QRect room = screen->availableGeometry();
        EXPECT_TRUE(room.contains(w->frameGeometry())) << "frame " << text(w->frameGeometry()) << " on a screen of "
                                                       << text(room);
        const QSize fitted = screenFitSize(w);
        const QSize asked = fitted.isValid() ? fitted : w->sizeHint().expandedTo(w->minimumSizeHint());
        const QSize holds = room.size() - kWindowFrameAllowance;
        EXPECT_GE(w->width(), std::min(asked.width(), holds.width()));
        EXPECT_GE(w->height(), std::min(asked.height(), holds.height()));
        const bool whole = asked.width() <= holds.width() && asked.height() <= holds.height();
        auto* fit = w->findChild<QScrollArea*>(QStringLiteral("screenFit"), Qt::FindDirectChildrenOnly);
        if (fit && whole) {
            EXPECT_FALSE(fit->horizontalScrollBar()->isVisible());
            EXPECT_FALSE(fit->verticalScrollBar()->isVisible());
        }
        for (QWidget* c : w->findChildren<QWidget*>()) {
            if (c->isWindow() || !c->isVisibleTo(w)) continue;
            QWidget* on = c->parentWidget();
            auto* scrolled = qobject_cast<QAbstractScrollArea*>(on->parentWidget());
            if (scrolled && scrolled->viewport() == on && !(whole && scrolled == fit)) continue;
            EXPECT_TRUE(on->rect().contains(c->geometry()))
                << c->metaObject()->className() << " " << c->objectName().toStdString() << " at "
                << text(c->geometry()) << " on " << on->objectName().toStdString() << " of " << on->width() << "x"
                << on->height();
        }
    }
    static std::string text(const QRect& r) {
        return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
               std::to_string(r.height());
    }

    // Each window of its own opened, as a user opens it, with the main window on this screen.
    void openEachOwnWindowOn(const QRect& screenGeometry) {
        const QScreen* screen = testScreen(screenGeometry);
        startAt(MainWindowOpening(screen->availableGeometry()));
        ASSERT_EQ(main->screen(), screen);
        for (const OwnWindow& own : ownWindows()) {
            own.open(*this);
            expectOpensWhole(own.name, screen);
            closeAllButMain(*this);
        }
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
    startAt(MainWindowOpening(kTestScreen800x600));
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
    startAt(MainWindowOpening(kTestScreen800x600));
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

// Every window of its own the program opens (the graphs from the Stats Manager's buttons, the
// others from their menu items and buttons) opens over the main window, on its screen, whole.
TEST_F(WindowFit, OnA1280By1024ScreenEveryWindowOfItsOwnOpensWhole) { openEachOwnWindowOn(kTestScreen1280x1024); }

// On an 800x600 screen each stays inside the screen; one larger than it (a graph) scrolls.
TEST_F(WindowFit, OnAn800By600ScreenEveryWindowOfItsOwnFitsTheScreen) { openEachOwnWindowOn(kTestScreen800x600); }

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
