#pragma once
// Dates as the data files store them: days since 30 December 1899 in a double.
#include <QDate>
#include <QDateTime>

namespace kv {

double toOleDate(const QDate& date);
double toOleDate(const QDateTime& when);
// The calendar day of a stored value (the time-of-day fraction dropped).
QDate fromOleDate(double days);

}  // namespace kv
