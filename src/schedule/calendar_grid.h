#pragma once
// The month grid of the calendar: which day sits in which of the 37 cells, which days are marked
// as game or practice days, and the scroll position <-> month mapping. No widgets here.
#include <QDate>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "teamdata/records.h"

namespace kv {

// Background of a day cell. The month printout tells game days from practice days by these.
enum class DayCellColour { Plain, Game, Practice, Today };

struct CellRgb {
    std::uint8_t red = 0, green = 0, blue = 0;
    friend bool operator==(const CellRgb&, const CellRgb&) = default;
};

CellRgb rgbOf(DayCellColour colour);
// The colour whose rgb this is, or nothing of ours.
std::optional<DayCellColour> dayCellColourOf(CellRgb rgb);

// Day numbers are navy on every cell.
inline constexpr CellRgb kDayTextRgb{0, 0, 128};

namespace CalendarGrid {

inline constexpr int kCells = 37;
inline constexpr int kColumns = 7;
inline constexpr int kFirstYear = 1904;
// The scroll bar runs from January 1904 (positions 0 and 1) to December 2099.
inline constexpr int kFirstPosition = 0;
inline constexpr int kLastYear = 2099;

struct YearMonth {
    int year = kFirstYear;
    int month = 1;
    friend bool operator==(const YearMonth&, const YearMonth&) = default;
};

// (year - 1904) * 12 + month; may lie outside the scroll range.
constexpr int positionOf(int year, int month) { return (year - kFirstYear) * 12 + month; }
inline constexpr int kLastPosition = positionOf(kLastYear, 12);
// The position kept within the scroll range.
int clampedPosition(int position);
// The month a position shows: month 0 is December of the year before, and anything before 1904
// shows January 1904.
YearMonth monthAt(int position);

bool isLeapYear(int year);
int monthLength(int year, int month);
// Column (0 Sunday .. 6 Saturday) of the 1st of the month, which is also its cell.
int firstDayOffset(int year, int month);

// "mmmm yyyy" of the 1st of the month.
QString monthCaption(int year, int month);

struct MonthGrid {
    YearMonth shown;
    int offset = 0;  // cell of day 1
    int length = 0;
    std::array<int, kCells> day{};  // 0 for a blank cell
    std::array<DayCellColour, kCells> colour{};
    // What falls on each day in words, for those who cannot see the colours: "game against
    // Hawks, practice"; empty for a day with nothing.
    std::array<QString, kCells> events{};

    bool isDayCell(int cell) const { return day.at(static_cast<std::size_t>(cell)) != 0; }
};

// The grid of a month with its game and practice days marked from the schedule, which is read
// in list order and relied on to be sorted by date: a day takes the colour of its first entry,
// and the first entry of a later month ends the marking. Every entry of a day is in its words.
MonthGrid buildMonth(YearMonth shown, std::span<const ScheduleEntry> schedule);

// An entry in the words a day says it with: "practice", "game against Hawks", "playoff game".
QString entryWords(const ScheduleEntry& entry);

// The day a cell stands for, read back from the month caption ("mmmm yyyy") and the cell's
// caption as month name, day, comma and year; nullopt when that is no date.
std::optional<QDate> dateOfCell(const QString& monthCaption, const QString& dayCaption);

// The cells whose day number is this day (the "Today" mark).
void paintToday(MonthGrid& grid, int day);

// The index (from 1) of the first entry dated on or after the day; the last entry when none is;
// 0 for an empty schedule.
int firstEntryOnOrAfter(std::span<const ScheduleEntry> schedule, const QDate& day);

}  // namespace CalendarGrid
}  // namespace kv
