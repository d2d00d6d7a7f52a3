/*
 * Drives CalendarWindow inside an AppFixture with small team, schedule and filter windows that
 * hold the controls a pick writes to. The tests check which month it opens on and how the scroll
 * bar and keys move months and days. They also check how day colours and accessible text follow
 * the schedule, and what a day pick does in each ManagerState mode. Each opening sets ManagerState
 * before showing the window. Depending on the mode, a pick then unloads the calendar, hides it, or
 * leaves it up, and tests inspect TeamState and controls found by object name.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QKeySequence>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include "schedule/calendar.h"
#include "shell/trigger_label.h"
#include "support/journey.h"

using namespace kv;
using kv::test::AppFixture;
using kv::test::WindowDriver;

namespace {

// The controls the calendar writes into, on small stand-ins for their windows. Their change
// handlers mark unsaved data, as the real ones do.
class TeamProbe : public Window {
public:
    // Each change of the birthdate or age label is logged as name=text and sets DataChanged, so a
    // test can tell whether a pick really altered a caption.
    explicit TeamProbe(App& a) : Window(a, QStringLiteral("frmTeam")) {
        for (auto* l :
             {new TriggerLabel(QStringLiteral("Lblbirth"), this), new TriggerLabel(QStringLiteral("lblage"), this)}) {
            // Labels start blank, so the first pick counts as a change.
            l->setCaption(QString());
            connect(l, &TriggerLabel::changed, this, [this, l] {
                app.state.DataChanged = 1;
                changes << l->objectName() + "=" + l->text();
            });
        }
    }
    QStringList changes;
};

class ScheduleProbe : public Window {
public:
    explicit ScheduleProbe(App& a) : Window(a, QStringLiteral("frmSchedule")) {
        auto* date = new TriggerLabel(QStringLiteral("txtdate"), this);
        date->setCaption(QString());
        connect(date, &TriggerLabel::changed, this, [this] { app.state.DataChanged = 1; });
        auto* hint = new QLabel(QStringLiteral("   <--- Click button"), this);
        hint->setObjectName(QStringLiteral("lclick"));
        list = new QListWidget(this);
        list->setObjectName(QStringLiteral("lstSchedule"));
        // picks logs every row change. With askOnPick set, the save prompt runs inside the pick,
        // which lets a test raise a message box halfway through it.
        connect(list, &QListWidget::currentRowChanged, this, [this](int row) {
            picks << row;
            if (askOnPick) SaveChangesPrompt(app, false);
        });
    }
    QListWidget* list = nullptr;
    QList<int> picks;
    bool askOnPick = false;
};

class FilterProbe : public Window {
public:
    explicit FilterProbe(App& a) : Window(a, QStringLiteral("frmFilter")) {
        // The filter only needs the two date labels the calendar writes into.
        for (const char* n : {"pnlfrom", "pnlto"}) (new QLabel(this))->setObjectName(QLatin1String(n));
    }
};

ScheduleEntry entry(const QDate& date, qint16 type, const QString& opponent = QString()) {
    ScheduleEntry e;
    e.set(ScheduleEntry::GameDate, date);
    e.set(ScheduleEntry::GameType, type);
    e.set(ScheduleEntry::Opponent, opponent);
    return e;
}

class CalendarTest : public ::testing::Test {
protected:
    CalendarTest() {
        // Windows are registered by name with factories, so the calendar can create each one when
        // it first reaches it.
        f.app->windows.add(CalendarWindow::kName, WindowKind::TopLevel, [](App& a) { return new CalendarWindow(a); });
        f.app->windows.add("frmTeam", WindowKind::TopLevel, [](App& a) { return new TeamProbe(a); });
        f.app->windows.add("frmSchedule", WindowKind::TopLevel, [](App& a) { return new ScheduleProbe(a); });
        f.app->windows.add("frmFilter", WindowKind::TopLevel, [](App& a) { return new FilterProbe(a); });
        // A fixed clock of 2001-05-15 14:30 keeps "today", ages and the default month stable
        // across runs.
        f.platform.setNow(QDateTime(QDate(2001, 5, 15), QTime(14, 30)));
        state().CalendarDate = QDateTime(QDate(2001, 5, 15), QTime(0, 0));
    }

    TeamState& state() { return f.app->state; }

    void setSchedule(const std::vector<ScheduleEntry>& entries) {
        state().ScheduleEntries.clear();
        for (const auto& e : entries) state().ScheduleEntries.push_back(e);
        // The count is kept equal to the entries pushed, since both fields describe the schedule.
        state().ScheduleCount = static_cast<qint16>(entries.size());
    }

    // Opens the calendar as an opener does: the mode first, then show.
    CalendarWindow& open(qint16 mode) {
        state().ManagerState = mode;
        f.app->windows.show(CalendarWindow::kName);
        return cal();
    }
    CalendarWindow& cal() { return f.app->windows.reach<CalendarWindow>(CalendarWindow::kName); }
    bool calLoaded() const { return f.app->windows.isLoaded(CalendarWindow::kName); }
    QScrollBar* scroll() { return cal().findChild<QScrollBar*>("hscrDate"); }

    // Converts a day number into its cell name: day 1 sits in cell offset, so in May 2001 (offset
    // 2) day 8 is pnlday_9.
    void clickDay(int day) { ui.click(QStringLiteral("pnlday_%1").arg(cal().grid().offset + day - 1)); }
    QColor background(int day) {
        CalendarWindow& c = cal();
        return c.pnlday(c.grid().offset + day - 1)->palette().color(QPalette::Window);
    }
    template <class T>
    T* control(const char* window, const char* name) {
        return f.app->windows.control<T>(QLatin1String(window), QLatin1String(name));
    }

    AppFixture f;
    // The driver clicks controls by object name inside the calendar window.
    WindowDriver ui = f.ui(CalendarWindow::kName);
};

TEST_F(CalendarTest, OpensOnTheCalendarDateMonth) {
    state().CalendarDate = QDateTime(QDate(1990, 7, 20), QTime(0, 0));
    CalendarWindow& c = open(ManagerView::Team);
    EXPECT_EQ(c.monthCaption(), "July 1990");
    EXPECT_EQ(c.findChild<QLabel*>("panel3d2")->text(), "July 1990");
    // The scroll position follows positionOf: 86 * 12 + 7 = 1039.
    EXPECT_EQ(scroll()->value(), (1990 - 1904) * 12 + 7);
    EXPECT_EQ(c.vars().CalYear, 1990);
    EXPECT_EQ(c.vars().CalMonth, 7);
    // July 1990 starts on a Sunday.
    EXPECT_EQ(c.pnlday(0)->text(), "1");
    EXPECT_TRUE(c.pnlday(0)->isEnabled());
    EXPECT_EQ(c.pnlday(30)->text(), "31");
    EXPECT_EQ(c.pnlday(31)->text(), "");
    EXPECT_FALSE(c.pnlday(31)->isEnabled());
    // Day numbers are drawn in navy.
    EXPECT_EQ(c.pnlday(0)->palette().color(QPalette::WindowText), QColor(0, 0, 128));
    EXPECT_EQ(c.windowTitle(), "");
    // Only the schedule's own view and printing show "Print Schedule".
    EXPECT_FALSE(c.findChild<QPushButton*>("cmdPrint")->isVisible());
}

TEST_F(CalendarTest, ScrollBarRangeAndSteps) {
    CalendarWindow& c = open(ManagerView::Team);
    QScrollBar* s = scroll();
    EXPECT_EQ(s->minimum(), 0);
    // 2352 is December 2099, and a page step of 12 moves a whole year.
    EXPECT_EQ(s->maximum(), 2352);
    EXPECT_EQ(s->singleStep(), 1);
    EXPECT_EQ(s->pageStep(), 12);

    struct Case {
        int position;
        const char* caption;
    };
    for (const Case& k :
         {Case{0, "January 1904"}, Case{1, "January 1904"}, Case{12, "December 1904"}, Case{13, "January 1905"},
          Case{1391, "November 2019"}, Case{1392, "December 2019"}, Case{2352, "December 2099"}}) {
        s->setValue(k.position);
        EXPECT_EQ(c.monthCaption(), k.caption) << k.position;
    }
    // Arrow and track steps.
    s->setValue(1392);
    s->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(c.monthCaption(), "January 2020");
    s->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(c.monthCaption(), "January 2021");
    // A single step past the maximum leaves the bar, and so the month, at December 2099.
    s->setValue(2352);
    s->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(c.monthCaption(), "December 2099");
}

TEST_F(CalendarTest, DatesOutsideTheRangeOpenOnItsEnds) {
    struct Case {
        QDate date;
        const char* caption;
        int position;
    };
    // Out-of-range dates open on the nearest end of 1904-01 to 2099-12. The window is unloaded
    // after each case so every opening builds afresh.
    for (const Case& k : {Case{{1903, 12, 5}, "January 1904", 0}, Case{{1850, 3, 1}, "January 1904", 0},
                          Case{{2099, 12, 31}, "December 2099", 2352}, Case{{2150, 6, 1}, "December 2099", 2352}}) {
        state().CalendarDate = QDateTime(k.date, QTime(0, 0));
        CalendarWindow& c = open(ManagerView::Team);
        EXPECT_EQ(c.monthCaption(), k.caption) << qPrintable(k.date.toString());
        EXPECT_EQ(scroll()->value(), k.position);
        f.app->windows.unload(CalendarWindow::kName);
    }
    // Never set: the current month.
    state().CalendarDate = QDateTime();
    EXPECT_EQ(open(ManagerView::Team).monthCaption(), "May 2001");
}

TEST_F(CalendarTest, GameAndPracticeDaysAndToday) {
    setSchedule({entry({2001, 5, 2}, GameType::Practice), entry({2001, 5, 2}, GameType::Game),
                 entry({2001, 5, 9}, GameType::Game), entry({2001, 5, 9}, GameType::Practice),
                 entry({2001, 5, 15}, GameType::Playoff)});
    // The playoff on the 15th also takes the game colour.
    CalendarWindow& c = open(ManagerView::Schedule);
    const QColor plain(255, 255, 192), game(0, 255, 0), practice(0, 255, 255), today(255, 0, 0);
    EXPECT_EQ(background(2), practice);
    EXPECT_EQ(background(9), game);
    EXPECT_EQ(background(15), game);
    EXPECT_EQ(background(3), plain);
    EXPECT_EQ(c.cellColour(c.grid().offset + 1), DayCellColour::Practice);

    // "Today" paints over the game colour until the next month build.
    scroll()->setValue(scroll()->value() - 1);
    EXPECT_EQ(c.monthCaption(), "April 2001");
    ui.click("cmdtoday");
    EXPECT_EQ(c.monthCaption(), "May 2001");
    EXPECT_EQ(background(15), today);
    EXPECT_EQ(c.cellColour(c.grid().offset + 14), DayCellColour::Today);
    EXPECT_EQ(c.vars().CalDay, 15);
    scroll()->setValue(scroll()->value() + 1);
    scroll()->setValue(scroll()->value() - 1);
    EXPECT_EQ(background(15), game);
}

// The pick is December 10, 1990. On 2026-12-10 the age is 36, one day earlier it is 35, and with a
// clock set before the birth the age is -1.
TEST_F(CalendarTest, TeamPickWritesBirthdateAndAge) {
    struct Case {
        QDate now;
        const char* age;
    };
    // The birthday itself counts the new year; a date after the click gives -1.
    for (const Case& k : {Case{{2026, 12, 10}, "36"}, Case{{2026, 12, 9}, "35"}, Case{{1990, 12, 9}, "-1"}}) {
        f.platform.setNow(QDateTime(k.now, QTime(9, 0)));
        state().CalendarDate = QDateTime(QDate(1990, 12, 1), QTime(0, 0));
        state().DataChanged = 0;
        open(ManagerView::Team);
        clickDay(10);
        EXPECT_EQ(control<QLabel>("frmTeam", "Lblbirth")->text(), "December 10, 1990");
        EXPECT_EQ(control<QLabel>("frmTeam", "lblage")->text(), k.age);
        EXPECT_EQ(state().DataChanged, 1);
        // The stored date is the picked day at midnight, and the mode is left unchanged.
        EXPECT_EQ(state().CalendarDate, QDateTime(QDate(1990, 12, 10), QTime(0, 0)));
        EXPECT_FALSE(calLoaded());
        EXPECT_EQ(state().ManagerState, ManagerView::Team);
    }
    // Picking the same day again changes no caption, so no change handler runs.
    f.app->windows.reach<TeamProbe>("frmTeam").changes.clear();
    state().DataChanged = 0;
    open(ManagerView::Team);
    clickDay(10);
    EXPECT_EQ(state().DataChanged, 0);
    EXPECT_TRUE(f.app->windows.reach<TeamProbe>("frmTeam").changes.isEmpty());

    // The last pick carries over to the next opening, in any mode.
    EXPECT_EQ(open(ManagerView::Schedule).monthCaption(), "December 1990");
}

// Born on February 29, 2000, the age is still 0 on February 28, 2001 and becomes 1 on March 1.
TEST_F(CalendarTest, LeapDayBirthdayCountsOnTheFirstOfMarch) {
    state().CalendarDate = QDateTime(QDate(2000, 2, 1), QTime(0, 0));
    f.platform.setNow(QDateTime(QDate(2001, 2, 28), QTime(9, 0)));
    open(ManagerView::Team);
    clickDay(29);
    EXPECT_EQ(control<QLabel>("frmTeam", "lblage")->text(), "0");
    f.platform.setNow(QDateTime(QDate(2001, 3, 1), QTime(9, 0)));
    state().CalendarDate = QDateTime(QDate(2000, 2, 1), QTime(0, 0));
    // Clearing the birthdate makes the second pick write it afresh rather than leave the first
    // pick's text.
    control<QLabel>("frmTeam", "Lblbirth")->clear();
    open(ManagerView::Team);
    clickDay(29);
    EXPECT_EQ(control<QLabel>("frmTeam", "Lblbirth")->text(), "February 29, 2000");
    EXPECT_EQ(control<QLabel>("frmTeam", "lblage")->text(), "1");
}

TEST_F(CalendarTest, SchedulePickWritesTheGameDate) {
    state().CalendarDate = QDateTime(QDate(1990, 7, 1), QTime(0, 0));
    open(ManagerView::Schedule);
    clickDay(4);
    // Schedule dates use a short month with a dot and a two-digit day. The hint beside the
    // schedule's button is hidden once a date is chosen.
    EXPECT_EQ(control<QLabel>("frmSchedule", "txtdate")->text(), "Jul. 04, 1990");
    EXPECT_TRUE(control<QLabel>("frmSchedule", "lclick")->isHidden());
    EXPECT_EQ(state().DataChanged, 1);
    EXPECT_EQ(state().CalendarDate.date(), QDate(1990, 7, 4));
    EXPECT_FALSE(calLoaded());
}

// Rows are 0-based, one less than firstEntryOnOrAfter. Day 9 selects row 1, the first of the two
// entries on that date, while day 21 falls after every entry and gets the last row, 3.
TEST_F(CalendarTest, ScheduleViewSelectsTheEntryOnOrAfterTheDay) {
    setSchedule({entry({2001, 5, 2}, GameType::Game), entry({2001, 5, 9}, GameType::Practice),
                 entry({2001, 5, 9}, GameType::Game), entry({2001, 5, 20}, GameType::Game)});
    auto& probe = f.app->windows.reach<ScheduleProbe>("frmSchedule");
    for (int i = 1; i <= 4; ++i) probe.list->addItem(QString::number(i));

    struct Case {
        int day;
        int row;
    };
    for (const Case& k : {Case{9, 1}, Case{3, 1}, Case{2, 0}, Case{21, 3}, Case{10, 3}, Case{1, 0}}) {
        state().CalendarDate = QDateTime(QDate(2001, 5, 1), QTime(0, 0));
        CalendarWindow& c = open(ManagerView::ScheduleCalendar);
        EXPECT_TRUE(c.findChild<QPushButton*>("cmdPrint")->isVisible());
        clickDay(k.day);
        EXPECT_EQ(probe.list->currentRow(), k.row) << "day " << k.day;
        // In this mode a pick moves ManagerState to GamePicked and hides the calendar instead of
        // unloading it.
        EXPECT_EQ(state().ManagerState, ManagerView::GamePicked);
        EXPECT_EQ(state().CalendarDate.date(), QDate(2001, 5, k.day));
        // Hidden, not closed.
        EXPECT_TRUE(calLoaded());
        EXPECT_FALSE(cal().isVisible());
    }
    // Days 3 and 10 land on the row already selected, so they add nothing to picks.
    EXPECT_EQ(probe.picks, (QList<int>{1, 0, 3, 0}));  // re-selecting the same row runs nothing

    // Shown again by another opener, it opens afresh on the picked month, for that mode.
    CalendarWindow& again = open(ManagerView::Schedule);
    EXPECT_EQ(again.monthCaption(), "May 2001");
    EXPECT_FALSE(again.findChild<QPushButton*>("cmdPrint")->isVisible());
}

// With no entries nothing can be selected: the date is stored, but the mode stays and the calendar
// stays visible.
TEST_F(CalendarTest, ScheduleViewWithNoEntriesStaysOpen) {
    CalendarWindow& c = open(ManagerView::ScheduleCalendar);
    clickDay(20);
    EXPECT_TRUE(calLoaded());
    EXPECT_TRUE(c.isVisible());
    EXPECT_EQ(state().ManagerState, ManagerView::ScheduleCalendar);
    EXPECT_EQ(state().CalendarDate.date(), QDate(2001, 5, 20));
}

TEST_F(CalendarTest, SaveQuestionDuringASchedulePickDoesNotCloseTheCalendar) {
    setSchedule({entry({2001, 5, 9}, GameType::Game)});
    auto& probe = f.app->windows.reach<ScheduleProbe>("frmSchedule");
    probe.list->addItem("one");
    probe.askOnPick = true;
    state().DataChanged = 1;
    open(ManagerView::ScheduleCalendar);
    // The message box answers No. While it is up, the test calls Form_Deactivate as a real
    // activation loss would, and the calendar must survive both that and the end of the pick.
    f.platform.expectMessage(MsgResult::No).onShow([this] {
        // The box takes the activation away from the calendar.
        cal().Form_Deactivate();
        EXPECT_TRUE(calLoaded());
    });
    clickDay(9);
    EXPECT_EQ(probe.list->currentRow(), 0);
    EXPECT_TRUE(calLoaded());
}

// In the Batting and Fielding modes a pick goes to the filter window. DatePickTarget chooses which
// label receives it, DatePickChange records which one changed, and the target is reset to None
// either way.
TEST_F(CalendarTest, FilterPicksFromAndToDates) {
    struct Case {
        qint16 mode;
        qint16 target;
        const char* from;
        const char* to;
        qint16 change;
    };
    for (const Case& k :
         {Case{ManagerView::Batting, FilterDateField::From, "May. 08, 2001", "", DatePickNotice::FromPicked},
          Case{ManagerView::Fielding, FilterDateField::To, "", "May. 08, 2001", DatePickNotice::ToPicked},
          Case{ManagerView::Batting, FilterDateField::None, "", "", DatePickNotice::None}}) {
        // Unloading the filter first makes both labels start blank for each case.
        f.app->windows.unload("frmFilter");
        state().DatePickTarget = k.target;
        state().DatePickChange = DatePickNotice::None;
        open(k.mode);
        clickDay(8);
        EXPECT_EQ(control<QLabel>("frmFilter", "pnlfrom")->text(), k.from);
        EXPECT_EQ(control<QLabel>("frmFilter", "pnlto")->text(), k.to);
        EXPECT_EQ(state().DatePickChange, k.change);
        EXPECT_EQ(state().DatePickTarget, FilterDateField::None);
        EXPECT_FALSE(calLoaded());
    }
}

TEST_F(CalendarTest, PrintModeIgnoresClicksAndRestoresTheModeOnClose) {
    state().ManagerState = ManagerView::Schedule;
    state().SavedManagerState = state().ManagerState;
    CalendarWindow& c = open(ManagerView::PrintSchedule);
    EXPECT_TRUE(c.findChild<QPushButton*>("cmdPrint")->isVisible());
    // Print mode ignores day clicks, so the stored date keeps the clock's May 15 and the window
    // stays.
    clickDay(20);
    EXPECT_EQ(state().CalendarDate.date(), QDate(2001, 5, 15));
    EXPECT_TRUE(calLoaded());
    // Closing restores ManagerState from SavedManagerState and resets the saved value to 0.
    ui.click("Command3d1");
    EXPECT_FALSE(calLoaded());
    EXPECT_EQ(state().ManagerState, ManagerView::Schedule);
    EXPECT_EQ(state().SavedManagerState, 0);
}

// Modes with no pick handling, even unknown values such as 0 and 77, only store the date and
// unload the calendar.
TEST_F(CalendarTest, OtherModesOnlyStoreTheDate) {
    for (qint16 mode : {qint16(ManagerView::GamePicked), qint16(0), qint16(77)}) {
        open(mode);
        clickDay(3);
        EXPECT_EQ(state().CalendarDate.date(), QDate(2001, 5, 3));
        EXPECT_FALSE(calLoaded());
        EXPECT_EQ(state().ManagerState, mode);
        // The date is reset so the next opening shows May 2001 again.
        state().CalendarDate = QDateTime(QDate(2001, 5, 15), QTime(0, 0));
    }
}

TEST_F(CalendarTest, BlankCellsIgnoreClicks) {
    CalendarWindow& c = open(ManagerView::Team);  // May 2001 starts on a Tuesday
    // Cell 0 lies before May 1 and cell 36 after May 31, which sits in cell 32.
    QTest::mouseClick(c.pnlday(0), Qt::LeftButton);
    QTest::mouseClick(c.pnlday(36), Qt::LeftButton);
    EXPECT_TRUE(calLoaded());
    EXPECT_EQ(control<QLabel>("frmTeam", "Lblbirth")->text(), "");
}

// ---- The keyboard ----

TEST_F(CalendarTest, ScrollBarKeysGoTheWayItsArrowsGo) {
    // Right and Down step one month forward, Left and Up one month back, and the page keys a year.
    CalendarWindow& c = open(ManagerView::Team);  // May 2001
    const std::pair<Qt::Key, const char*> steps[] = {
        {Qt::Key_Right, "June 2001"}, {Qt::Key_Down, "July 2001"}, {Qt::Key_PageDown, "July 2002"},
        {Qt::Key_Left, "June 2002"},  {Qt::Key_Up, "May 2002"},    {Qt::Key_PageUp, "May 2001"},
        {Qt::Key_PageUp, "May 2000"},
    };
    for (auto [key, shown] : steps) {
        QTest::keyClick(scroll(), key);
        EXPECT_EQ(c.monthCaption(), shown) << QKeySequence(key).toString().toStdString();
    }
    // The arrow at the bar's right end goes the way the Right key goes.
    QTest::mouseClick(scroll(), Qt::LeftButton, {}, QPoint(scroll()->width() - 3, scroll()->height() / 2));
    EXPECT_EQ(c.monthCaption(), "June 2000");
}

// Tab skips the blank cells: 33 presses visit cells 2 to 32 and then the two buttons.
TEST_F(CalendarTest, TabGoesFromTheScrollBarThroughTheDaysToTheButtons) {
    CalendarWindow& c = open(ManagerView::Team);  // May 2001: day 1 in cell 2, day 31 in cell 32
    scroll()->setFocus();
    QStringList order;
    for (int i = 0; i < 33; ++i) {
        QTest::keyClick(c.focusWidget(), Qt::Key_Tab);
        order << c.focusWidget()->objectName();
    }
    QStringList expected;
    for (int k = 2; k <= 32; ++k) expected << QStringLiteral("pnlday_%1").arg(k);
    expected << "cmdtoday"
             << "Command3d1";
    EXPECT_EQ(order, expected);
    // Two back-tabs from the close button pass the today button and return to the last day cell,
    // 32.
    QTest::keyClick(c.focusWidget(), Qt::Key_Backtab);
    QTest::keyClick(c.focusWidget(), Qt::Key_Backtab);
    EXPECT_EQ(c.focusWidget(), c.pnlday(32));
}

// Left and Right move one day, and Up and Down move one week. A step across a month edge rebuilds
// the grid for that month and focuses the matching day, as Up from July 1 reaches June 24.
TEST_F(CalendarTest, ArrowKeysStepDaysAcrossMonthsAndAKeyPicksTheDay) {
    state().CalendarDate = QDateTime(QDate(1990, 7, 1), QTime(0, 0));
    CalendarWindow& c = open(ManagerView::Schedule);  // July 1990 starts on a Sunday
    c.pnlday(0)->setFocus();
    auto focusedDay = [&] {
        auto* cell = qobject_cast<DayCell*>(c.focusWidget());
        return cell ? QStringLiteral("%1 %2").arg(c.monthCaption(), cell->text()) : QStringLiteral("no day");
    };
    const std::pair<Qt::Key, const char*> steps[] = {
        {Qt::Key_Left, "June 1990 30"},  {Qt::Key_Right, "July 1990 1"}, {Qt::Key_Up, "June 1990 24"},
        {Qt::Key_Down, "July 1990 1"},   {Qt::Key_Down, "July 1990 8"},  {Qt::Key_Right, "July 1990 9"},
        {Qt::Key_Down, "July 1990 16"},  {Qt::Key_Down, "July 1990 23"}, {Qt::Key_Down, "July 1990 30"},
        {Qt::Key_Down, "August 1990 6"}, {Qt::Key_Up, "July 1990 30"},   {Qt::Key_Left, "July 1990 29"},
    };
    for (auto [key, day] : steps) {
        QTest::keyClick(c.focusWidget(), key);
        EXPECT_EQ(focusedDay(), day) << QKeySequence(key).toString().toStdString();
    }
    EXPECT_TRUE(calLoaded());  // stepping picks nothing
    EXPECT_EQ(state().DataChanged, 0);

    // Space picks the focused day just as a click does; in Schedule mode that unloads the
    // calendar.
    QTest::keyClick(c.focusWidget(), Qt::Key_Space);
    EXPECT_EQ(control<QLabel>("frmSchedule", "txtdate")->text(), "Jul. 29, 1990");
    EXPECT_FALSE(calLoaded());

    // Enter picks too.
    CalendarWindow& again = open(ManagerView::Schedule);
    again.pnlday(again.grid().offset + 3)->setFocus();
    QTest::keyClick(again.focusWidget(), Qt::Key_Return);
    EXPECT_EQ(control<QLabel>("frmSchedule", "txtdate")->text(), "Jul. 04, 1990");
}

// A step that would leave the 1904-2099 range leaves both the month and the focused cell
// unchanged.
TEST_F(CalendarTest, StepsStopAtTheEndsOfTheRange) {
    state().CalendarDate = QDateTime(QDate(2099, 12, 30), QTime(0, 0));
    CalendarWindow& c = open(ManagerView::Team);
    c.pnlday(c.grid().offset + 29)->setFocus();
    QTest::keyClick(c.focusWidget(), Qt::Key_Down);
    EXPECT_EQ(c.monthCaption(), "December 2099");
    EXPECT_EQ(c.focusWidget(), c.pnlday(c.grid().offset + 29));
    f.app->windows.unload(CalendarWindow::kName);

    state().CalendarDate = QDateTime(QDate(1904, 1, 2), QTime(0, 0));
    CalendarWindow& first = open(ManagerView::Team);
    first.pnlday(first.grid().offset + 1)->setFocus();
    QTest::keyClick(first.focusWidget(), Qt::Key_Up);
    EXPECT_EQ(first.monthCaption(), "January 1904");
    EXPECT_EQ(first.focusWidget(), first.pnlday(first.grid().offset + 1));
}

// The colours say to the eye which days hold a game; a screen reader hears it in each day's name,
// with the opponent, every entry of the day, and the mark in its description.
TEST_F(CalendarTest, DayCellsSayTheirDateAndWhatFallsOnIt) {
    // The opponent is trimmed, as with " Hawks ". Every entry of a day is listed in schedule
    // order, tournament and playoff entries get their own wording, and June's game must not appear
    // on May 31.
    setSchedule({entry({2001, 5, 2}, GameType::Practice, QStringLiteral("Hawks")),
                 entry({2001, 5, 9}, GameType::Game, QStringLiteral(" Hawks ")),
                 entry({2001, 5, 12}, GameType::Game, QStringLiteral("Owls")),
                 entry({2001, 5, 12}, GameType::Practice), entry({2001, 5, 15}, GameType::Tournament),
                 entry({2001, 5, 16}, GameType::Playoff, QStringLiteral("Bears")),
                 entry({2001, 6, 1}, GameType::Game, QStringLiteral("Lions"))});
    CalendarWindow& c = open(ManagerView::Schedule);
    auto said = [&](int day) {
        QAccessibleInterface* cell = QAccessible::queryAccessibleInterface(c.pnlday(c.grid().offset + day - 1));
        return cell->text(QAccessible::Name) + " / " + cell->text(QAccessible::Description);
    };
    EXPECT_EQ(said(2), "Wednesday, May 2, 2001: practice / Practice day");
    EXPECT_EQ(said(9), "Wednesday, May 9, 2001: game against Hawks / Game day");
    EXPECT_EQ(said(12), "Saturday, May 12, 2001: game against Owls, practice / Game day");
    EXPECT_EQ(said(15), "Tuesday, May 15, 2001: tournament game / Game day");
    EXPECT_EQ(said(16), "Wednesday, May 16, 2001: playoff game against Bears / Game day");
    EXPECT_EQ(said(10), "Thursday, May 10, 2001 / ");
    EXPECT_EQ(said(31), "Thursday, May 31, 2001 / ") << "the next month's game is not this month's";
    ui.click("cmdtoday");  // May 15 is today: the mark changes, the game stays said
    EXPECT_EQ(said(15), "Tuesday, May 15, 2001: tournament game / Today");
    // Day cells present themselves as buttons, and the window is named "Calendar".
    EXPECT_EQ(QAccessible::queryAccessibleInterface(c.pnlday(0))->role(), QAccessible::Button);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&c)->text(QAccessible::Name), "Calendar");

    // Another month says its own games.
    c.findChild<QScrollBar*>("hscrDate")->setValue(c.findChild<QScrollBar*>("hscrDate")->value() + 1);
    ASSERT_EQ(c.monthCaption(), "June 2001");
    EXPECT_EQ(said(1), "Friday, June 1, 2001: game against Lions / Game day");
}

TEST_F(CalendarTest, ClosesWhenAnotherWindowIsActivated) {
    QWidget other;
    other.resize(200, 100);
    other.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));

    CalendarWindow& c = open(ManagerView::Team);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&c));

    // One of our own dialogs being up does not count as leaving.
    {
        // While the scope is held a dialog counts as open, so activating another window leaves the
        // calendar loaded.
        DialogState::Scope box(f.platform.dialogs());
        other.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
        EXPECT_TRUE(calLoaded());
    }
    c.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&c));
    other.activateWindow();
    // Once no dialog is up, activating the other window unloads the calendar; the check polls
    // until that happens.
    QTRY_VERIFY(!calLoaded());
}

}  // namespace

namespace {

TEST_F(CalendarTest, FileMenuPrintScheduleOpensInPrintModeAndRestores) {
    // Reaching the main window first creates the menu that the File item lives in.
    f.app->windows.reach(win::Main);
    state().ManagerState = ManagerView::Schedule;
    f.ui().menu("File/Print Schedule");
    ASSERT_TRUE(calLoaded());
    EXPECT_EQ(state().ManagerState, ManagerView::PrintSchedule);
    f.app->windows.unload(CalendarWindow::kName);
    // Unloading the print-mode calendar puts back the earlier Schedule mode and clears the saved
    // value.
    EXPECT_EQ(state().ManagerState, ManagerView::Schedule);
    EXPECT_EQ(state().SavedManagerState, 0);
}

}  // namespace
