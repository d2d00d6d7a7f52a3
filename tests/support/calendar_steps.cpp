/*
 * Picks a day on the calendar window the way a user does: it reads the month caption, moves the
 * date scroll bar until the caption shows the wanted month, then clicks the day's cell. Months are
 * compared as plain counts, so the distance between two months is a subtraction. Each step that
 * cannot be completed ends in the driver's fail with a message.
 */
#include "support/calendar_steps.h"

#include <QLocale>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <cstdlib>

#include "schedule/calendar_grid.h"
#include "shell/window.h"

namespace kv::test {

namespace {

// The months counted from year 0, for the caption the calendar shows ("March 1990").
int monthNumber(const QDate& d) { return d.year() * 12 + d.month(); }

// The style option copies the bar's range, value and steps, so the style places the arrow where it
// is drawn on screen; its centre is the point the click lands on.
QPoint arrow(QScrollBar* bar, QStyle::SubControl which) {
    QStyleOptionSlider opt;
    opt.initFrom(bar);
    opt.orientation = bar->orientation();
    opt.minimum = bar->minimum();
    opt.maximum = bar->maximum();
    opt.sliderPosition = opt.sliderValue = bar->value();
    opt.singleStep = bar->singleStep();
    opt.pageStep = bar->pageStep();
    opt.subControls = QStyle::SC_All;
    return bar->style()->subControlRect(QStyle::CC_ScrollBar, &opt, which, bar).center();
}

}  // namespace

void pickOnCalendar(const WindowDriver& calendar, const QDate& day, WindowDriver::Where where) {
    if (!calendar.window(where).isVisible()) calendar.fail(QStringLiteral("the calendar is not shown"), where);
    const QLocale english(QLocale::English);
    // The caption is read with English month names whatever the system locale, so "March 1990"
    // parses on any machine.
    auto shown = [&] { return english.toDate(calendar.text(QStringLiteral("panel3d2"), where), "MMMM yyyy"); };
    auto* bar = calendar.find<QScrollBar>(QStringLiteral("hscrDate"), where);
    const int wanted = monthNumber(day);
    // Example: for a day in March 1990 (1990*12+3 = 23883) while January 1988 (23857) is shown,
    // the gap is 26 > 12, so the thumb is set straight to that month's position; within twelve
    // months only the arrows are used.
    if (std::abs(wanted - monthNumber(shown())) > 12) bar->setValue(CalendarGrid::positionOf(day.year(), day.month()));
    // The arrow toward the wanted month is clicked until the caption matches, at most 24 times, so
    // a bar that does not move ends in the failure below instead of looping forever.
    for (int guard = 0; guard < 24 && monthNumber(shown()) != wanted; ++guard) {
        const bool ahead = monthNumber(shown()) < wanted;
        QTest::mouseClick(bar, Qt::LeftButton, {},
                          arrow(bar, ahead ? QStyle::SC_ScrollBarAddLine : QStyle::SC_ScrollBarSubLine));
    }
    if (monthNumber(shown()) != wanted)
        calendar.fail(QStringLiteral("the calendar shows %1, not %2")
                          .arg(calendar.text(QStringLiteral("panel3d2"), where), english.toString(day, "MMMM yyyy")),
                      where);
    // Only enabled cells count, so a cell that shows the same number but is disabled is never
    // clicked; the first enabled match is taken.
    for (int k = 0; k < CalendarGrid::kCells; ++k) {
        const QString cell = QStringLiteral("pnlday_%1").arg(k);
        auto* c = calendar.find<QWidget>(cell, where);
        if (c->isEnabled() && calendar.text(cell, where) == QString::number(day.day())) {
            calendar.click(cell, where);
            return;
        }
    }
    calendar.fail(QStringLiteral("no cell for day %1").arg(day.day()), where);
}

}  // namespace kv::test
