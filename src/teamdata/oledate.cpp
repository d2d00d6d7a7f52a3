/*
 * Converts dates to and from a stored double of days counted from 30 December 1899; an invalid
 * date stores as 0, and a non-finite or out-of-range value reads as an invalid QDate.
 */
#include "teamdata/oledate.h"

#include <cmath>

namespace kv {
namespace {
const QDate kEpoch(1899, 12, 30);
}

double toOleDate(const QDate& date) { return date.isValid() ? static_cast<double>(kEpoch.daysTo(date)) : 0.0; }

double toOleDate(const QDateTime& when) {
    const QTime t = when.time();
    const double frac = t.isValid() ? t.msecsSinceStartOfDay() / 86400000.0 : 0.0;
    const double day = toOleDate(when.date());
    // Before the epoch the fraction counts away from zero.
    return day < 0 ? day - frac : day + frac;
}

QDate fromOleDate(double days) {
    if (!std::isfinite(days) || std::fabs(days) > 3.0e6) return QDate();
    // trunc drops the time of day toward zero, so -1.5 (noon on 29 December 1899, as toOleDate
    // writes it) reads as 29 December 1899.
    return kEpoch.addDays(static_cast<qint64>(std::trunc(days)));
}

}  // namespace kv
