#pragma once
// Steps on the calendar, the program's date picker, as a user takes them.
#include <QDate>

#include "support/window_driver.h"

namespace kv::test {

// On the open calendar: the month brought up (the thumb dragged near a far month, then the
// scroll bar's arrows clicked), then the day's cell clicked.
void pickOnCalendar(const WindowDriver& calendar, const QDate& day,
                    WindowDriver::Where where = WindowDriver::Where::current());

}  // namespace kv::test
