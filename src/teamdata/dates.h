#pragma once
// Dates shown and read back as text. Month names come from the default QLocale.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>

namespace kv {

enum class DatePattern {
    MonthDayYear,         // "mmm. dd, yyyy"  Jan. 05, 2026   (editors, filter range)
    MonthDayYearTight,    // "mmm. dd,yyyy"   Jan. 05,2026    (filter year range)
    DayMonthYear2,        // "dd-mmm-yy"      05-Jan-26       (schedule list and page)
    LongMonthDayYear,     // "mmmm dd, yyyy"  January 05, 2026 (birth dates)
    LongMonthYear,        // "mmmm yyyy"      January 2026    (calendar caption)
    NumericMonthDayYear,  // "mm-dd-yyyy"     01-05-2026
    MonthDayYear2Slash,   // "mmmdd/yy"       Jan05/26        (graph point labels)
};

// Empty text for an invalid date.
QString formatDate(const QDate& date, DatePattern pattern);

// The general date-and-time form of the locale: short date with a four-digit year, a blank,
// the long time without a time zone ("1/5/2026 3:04:05 PM"); only the date at midnight.
QString generalDateTime(const QDateTime& when);

// Reads a date text back: every pattern above, full or abbreviated month names (the locale's
// or English, any case, "." optional), numeric "m/d/yyyy" in the locale's day-month order
// (the other order when that one is no date), "yyyy-mm-dd"; two-digit years 00-29 are
// 2000-2029, 30-99 are 1930-1999. A month and year without a day is the 1st. Anything
// else, an impossible day or a year outside 100..9999 gives nullopt.
std::optional<QDate> parseDateText(const QString& text);

// Whole years from birth to today, a birthday today counted. Invalid dates give 0.
int ageOn(const QDate& birth, const QDate& today);

}  // namespace kv
