/*
 * Lays out a month as the 37 day cells the calendar shows and prints, and maps scroll positions to
 * months. buildMonth places the days with firstDayOffset and monthLength, then marks colours and
 * words in one pass over the date-sorted schedule; paintToday lays the Today mark over that grid
 * afterwards. dateOfCell and firstEntryOnOrAfter go back the other way, from a cell's captions to
 * a date and from a date to an entry.
 */
#include "schedule/calendar_grid.h"

#include <algorithm>

#include "teamdata/dates.h"
#include "teamdata/oledate.h"

namespace kv {

CellRgb rgbOf(DayCellColour colour) {
    switch (colour) {
        case DayCellColour::Plain: return {255, 255, 192};
        case DayCellColour::Game: return {0, 255, 0};
        case DayCellColour::Practice: return {0, 255, 255};
        case DayCellColour::Today: return {255, 0, 0};
    }
    // Only a value outside the four enumerators gets here, and it falls back to Plain.
    return {255, 255, 192};
}

// Needs an exact match on all three channels; any other rgb gives nullopt.
std::optional<DayCellColour> dayCellColourOf(CellRgb rgb) {
    for (DayCellColour c : {DayCellColour::Plain, DayCellColour::Game, DayCellColour::Practice, DayCellColour::Today})
        if (rgbOf(c) == rgb) return c;
    return std::nullopt;
}

namespace CalendarGrid {

int clampedPosition(int position) { return std::clamp(position, kFirstPosition, kLastPosition); }

YearMonth monthAt(int position) {
    // Integer part of v / 12 + 1904, with month 0 standing for December of the year before.
    const int whole = position >= 0 ? position / 12 : -((-position + 11) / 12);
    // Position 12 gives whole 1 and month 0, so December 1904; position 0 gives December 1903 and
    // -5 gives July 1903, and both are raised to January 1904.
    YearMonth ym{whole + kFirstYear, position - whole * 12};
    if (ym.month == 0) {
        ym.month = 12;
        --ym.year;
    }
    if (ym.year < kFirstYear) ym = {kFirstYear, 1};
    return ym;
}

bool isLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int monthLength(int year, int month) {
    static constexpr int lengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    return month == 2 && isLeapYear(year) ? 29 : lengths[month - 1];
}

int firstDayOffset(int year, int month) {
    // Weekday of 1 January, Monday 1 to Sunday 7, plus the days of the months before.
    int days = QDate(year, 1, 1).dayOfWeek();
    // Sunday's 7 wraps to 0. For March 2024, 1 January is a Monday (1), plus 31 and 29 makes 61,
    // and 61 % 7 = 5 puts day 1 on Friday.
    for (int m = 1; m < month; ++m) days += monthLength(year, m);
    return days % 7;
}

QString monthCaption(int year, int month) { return formatDate(QDate(year, month, 1), DatePattern::LongMonthYear); }

MonthGrid buildMonth(YearMonth shown, std::span<const ScheduleEntry> schedule) {
    MonthGrid g;
    g.shown = shown;
    g.offset = firstDayOffset(shown.year, shown.month);
    g.length = monthLength(shown.year, shown.month);
    // The offset is at most 6 and a month at most 31 days, so day 31 lands no further than cell
    // 36.
    for (int d = 1; d <= g.length; ++d) g.day.at(static_cast<std::size_t>(g.offset + d - 1)) = d;
    g.colour.fill(DayCellColour::Plain);

    int start = g.offset > 0 ? g.offset - 1 : 0;
    for (const ScheduleEntry& e : schedule) {
        const QDate date = e.dateOf(ScheduleEntry::GameDate);
        if (!date.isValid()) continue;  // a damaged date marks nothing
        if (date.year() > shown.year) break;
        if (date.year() < shown.year) continue;
        if (date.month() < shown.month) continue;
        if (date.month() > shown.month) break;
        QString& words = g.events.at(static_cast<std::size_t>(g.offset + date.day() - 1));
        if (!words.isEmpty()) words += QStringLiteral(", ");
        words += entryWords(e);
        // Scan on from the last marked cell; a later day ends the scan, so only the first
        // entry of a day gives it its colour.
        for (int c = start; c < kCells; ++c) {
            // Blank cells hold 0, so they never end the scan.
            const int n = g.day.at(static_cast<std::size_t>(c));
            if (n > date.day()) break;
            if (n == date.day()) {
                g.colour.at(static_cast<std::size_t>(c)) = e.get(ScheduleEntry::GameType) == GameType::Practice
                                                               ? DayCellColour::Practice
                                                               : DayCellColour::Game;
                // A second entry of the same day starts its scan at the next day's cell, whose
                // number is greater, so the scan breaks without recolouring.
                start = c + 1;
                break;
            }
        }
    }
    return g;
}

QString entryWords(const ScheduleEntry& entry) {
    QString words;
    switch (entry.get(ScheduleEntry::GameType)) {
        case GameType::Practice: return QStringLiteral("practice");
        case GameType::Playoff: words = QStringLiteral("playoff game"); break;
        case GameType::Tournament: words = QStringLiteral("tournament game"); break;
        default: words = QStringLiteral("game"); break;
    }
    const QString opponent = entry.shown(ScheduleEntry::Opponent);
    if (!opponent.isEmpty()) words += QStringLiteral(" against ") + opponent;
    return words;
}

// "March 2024" and "15" become "March 15, 2024": all but the last five characters of the month
// caption, then the day, a comma and the caption's last four characters, all handed to
// parseDateText.
std::optional<QDate> dateOfCell(const QString& monthCaption, const QString& dayCaption) {
    return parseDateText(monthCaption.left(monthCaption.size() - 5) + QLatin1Char(' ') + dayCaption +
                         QStringLiteral(", ") + monthCaption.right(4));
}

void paintToday(MonthGrid& grid, int day) {
    for (int c = 0; c < kCells; ++c)
        if (grid.day.at(static_cast<std::size_t>(c)) == day)
            grid.colour.at(static_cast<std::size_t>(c)) = DayCellColour::Today;
}

int firstEntryOnOrAfter(std::span<const ScheduleEntry> schedule, const QDate& day) {
    if (schedule.empty()) return 0;
    const double picked = toOleDate(day);
    for (std::size_t i = 0; i < schedule.size(); ++i)
        if (schedule[i].get(ScheduleEntry::GameDate) >= picked) return static_cast<int>(i) + 1;
    return static_cast<int>(schedule.size());
}

}  // namespace CalendarGrid
}  // namespace kv
