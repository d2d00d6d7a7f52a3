/*
 * Tests the pure CalendarGrid helpers: laying a month out in kCells cells after a weekday offset,
 * mapping scroll positions to months and clamping them to a fixed range, colouring day cells from
 * a date-ordered schedule, and finding the first schedule entry on or after a date. Most tests
 * build a MonthGrid with buildMonth from a YearMonth and a schedule. They then read its day and
 * colour arrays, where day d of the month sits at cell offset + d - 1.
 */
#include <gtest/gtest.h>

#include <vector>

#include "schedule/calendar_grid.h"

namespace kv {
namespace {

using namespace CalendarGrid;

// Only the date and game type are set; any other field keeps its default-constructed value.
ScheduleEntry entry(const QDate& date, qint16 type) {
    ScheduleEntry e;
    e.set(ScheduleEntry::GameDate, date);
    e.set(ScheduleEntry::GameType, type);
    return e;
}

TEST(CalendarGridMonth, FirstAndLastCells) {
    struct Case {
        int year, month, offset, length;
    };
    // August 2015 starts on a Saturday and fills all 37 cells; February 2015 starts on a Sunday.
    for (const Case& c : {Case{2015, 8, 6, 31}, Case{2015, 2, 0, 28}, Case{2026, 12, 2, 31}, Case{1904, 1, 5, 31}}) {
        SCOPED_TRACE(testing::Message() << c.year << "-" << c.month);
        const MonthGrid g = buildMonth({c.year, c.month}, {});
        EXPECT_EQ(g.offset, c.offset);
        // QDate numbers Monday 1 to Sunday 7, so % 7 turns Sunday into column 0 and leaves
        // Saturday at 6, as in August 2015 with offset 6.
        EXPECT_EQ(g.offset, QDate(c.year, c.month, 1).dayOfWeek() % 7);
        for (int k = 0; k < kCells; ++k) {
            // Cells before the first day and after the last hold 0. For February 2015, offset 0
            // and length 28 put day 28 in cell 27 and 0 in cells 28 to 36.
            const int expected = k >= c.offset && k < c.offset + c.length ? k - c.offset + 1 : 0;
            EXPECT_EQ(g.day[k], expected) << "cell " << k;
            EXPECT_EQ(g.colour[k], DayCellColour::Plain);
        }
    }
    const MonthGrid aug = buildMonth({2015, 8}, {});
    EXPECT_EQ(aug.day[36], 31);  // a Monday in the sixth row
    const MonthGrid feb = buildMonth({2015, 2}, {});
    EXPECT_EQ(feb.day[27], 28);
    // Cell 28 is the first blank after February 2015's last day, so isDayCell must reject it.
    EXPECT_FALSE(feb.isDayCell(28));
}

// The cases cover both century rules: 1900 is a common year and 2000 a leap year, while plain
// multiples of four such as 1904, 1996 and 2096 are leap years.
TEST(CalendarGridMonth, FebruaryInLeapAndCommonYears) {
    for (auto [year, days] :
         std::vector<std::pair<int, int>>{{1904, 29}, {1996, 29}, {2000, 29}, {1999, 28}, {1900, 28}, {2096, 29}}) {
        EXPECT_EQ(monthLength(year, 2), days) << year;
        const MonthGrid g = buildMonth({year, 2}, {});
        EXPECT_EQ(g.day[g.offset + days - 1], days) << year;
        // The guard keeps the index inside the grid when a month's last day lands in the final
        // cell.
        if (g.offset + days < kCells) {
            EXPECT_EQ(g.day[g.offset + days], 0) << year;
        }
    }
}

TEST(CalendarGridPosition, MapsPositionsToMonths) {
    struct Case {
        int position;
        YearMonth month;
    };
    // Position p shows year 1904 + (p - 1) / 12 and month (p - 1) % 12 + 1, with 0 and negatives
    // showing January 1904. For example, 1393 gives 1392 / 12 = 116, which is January 2020.
    for (const Case& c :
         {Case{0, {1904, 1}}, Case{1, {1904, 1}}, Case{12, {1904, 12}}, Case{13, {1905, 1}}, Case{1391, {2019, 11}},
          Case{1392, {2019, 12}}, Case{1393, {2020, 1}}, Case{kLastPosition, {2099, 12}}, Case{-5, {1904, 1}}}) {
        EXPECT_EQ(monthAt(c.position), c.month) << c.position;
    }
    // (1990 - 1904) * 12 + 7 = 1032 + 7 = 1039.
    EXPECT_EQ(positionOf(1990, 7), 1039);
    EXPECT_EQ(monthAt(positionOf(1990, 7)), (YearMonth{1990, 7}));
}

TEST(CalendarGridPosition, RangeEndsAtDecember2099) {
    EXPECT_EQ(kFirstPosition, 0);
    EXPECT_EQ(kLastPosition, 2352);
    // positionOf does no clamping: (1903 - 1904) * 12 + 12 is already 0, while 1850-03 gives -645
    // and clamps up to 0.
    EXPECT_EQ(clampedPosition(positionOf(1903, 12)), 0);
    EXPECT_EQ(clampedPosition(positionOf(1850, 3)), 0);
    // 2150-06 gives 246 * 12 + 6 = 2958, above 2352, so it clamps to kLastPosition.
    EXPECT_EQ(clampedPosition(positionOf(2150, 6)), kLastPosition);
    EXPECT_EQ(clampedPosition(positionOf(2030, 6)), positionOf(2030, 6));
}

TEST(CalendarGridMarks, GameAndPracticeColours) {
    // May 2001 starts on a Tuesday (offset 2).
    const std::vector<ScheduleEntry> schedule = {
        entry({2000, 5, 3}, GameType::Game),      // an earlier year is passed over
        entry({2001, 4, 30}, GameType::Game),     // an earlier month too
        entry({2001, 5, 2}, GameType::Practice),  // practice first, then a game: stays a practice day
        entry({2001, 5, 2}, GameType::Game),
        entry({2001, 5, 9}, GameType::Game),  // game first, then a practice: stays a game day
        entry({2001, 5, 9}, GameType::Practice),
        entry({2001, 5, 12}, GameType::Tournament),
        entry({2001, 5, 31}, GameType::None),
        entry({2001, 6, 1}, GameType::Game),   // ends the marking
        entry({2001, 5, 20}, GameType::Game),  // out of order: never reached
    };
    // Marking walks the schedule in order. It skips entries before the month, keeps the first
    // entry's colour for a day, and stops at the first entry after the month.
    const MonthGrid g = buildMonth({2001, 5}, schedule);
    const auto colourOfDay = [&](int day) { return g.colour[g.offset + day - 1]; };
    EXPECT_EQ(colourOfDay(2), DayCellColour::Practice);
    EXPECT_EQ(colourOfDay(9), DayCellColour::Game);
    EXPECT_EQ(colourOfDay(12), DayCellColour::Game);
    // Only a practice gets the practice colour: Tournament and None entries mark the day as a
    // game.
    EXPECT_EQ(colourOfDay(31), DayCellColour::Game);
    EXPECT_EQ(colourOfDay(20), DayCellColour::Plain);
    int marked = 0;
    for (DayCellColour c : g.colour) marked += c != DayCellColour::Plain;
    // Days 2, 9, 12 and 31 are marked; day 20 lies past the entry that ended the walk.
    EXPECT_EQ(marked, 4);

    EXPECT_EQ(rgbOf(DayCellColour::Plain), (CellRgb{255, 255, 192}));
    EXPECT_EQ(rgbOf(DayCellColour::Game), (CellRgb{0, 255, 0}));
    EXPECT_EQ(rgbOf(DayCellColour::Practice), (CellRgb{0, 255, 255}));
    EXPECT_EQ(rgbOf(DayCellColour::Today), (CellRgb{255, 0, 0}));
    // dayCellColourOf reverses rgbOf, and any triple that is not one of its colours yields
    // nullopt.
    EXPECT_EQ(dayCellColourOf({0, 255, 255}), DayCellColour::Practice);
    EXPECT_EQ(dayCellColourOf({1, 2, 3}), std::nullopt);
}

// An entry dated before a day the walk has already marked is passed over, so a schedule that is
// not in date order loses marks.
TEST(CalendarGridMarks, ADayBeforeTheLastMarkedDayIsNotMarked) {
    const std::vector<ScheduleEntry> schedule = {entry({2001, 5, 10}, GameType::Game),
                                                 entry({2001, 5, 4}, GameType::Practice)};
    const MonthGrid g = buildMonth({2001, 5}, schedule);
    EXPECT_EQ(g.colour[g.offset + 9], DayCellColour::Game);
    EXPECT_EQ(g.colour[g.offset + 3], DayCellColour::Plain);
}

// Entries whose date cannot be read, whether never written or holding an out-of-range number, are
// skipped without ending the walk, so the later day 7 is still marked.
TEST(CalendarGridMarks, DamagedDatesMarkNothing) {
    ScheduleEntry damaged;  // never-written date field
    ScheduleEntry huge;
    huge.set(ScheduleEntry::GameDate, 1e300);
    const std::vector<ScheduleEntry> schedule = {damaged, huge, entry({2001, 5, 7}, GameType::Game)};
    const MonthGrid g = buildMonth({2001, 5}, schedule);
    EXPECT_EQ(g.colour[g.offset + 6], DayCellColour::Game);
}

TEST(CalendarGridMarks, TodayOverpaintsAGameDay) {
    MonthGrid g = buildMonth({2001, 5}, std::vector<ScheduleEntry>{entry({2001, 5, 15}, GameType::Game)});
    // paintToday replaces whatever colour the day cell held.
    paintToday(g, 15);
    EXPECT_EQ(g.colour[g.offset + 14], DayCellColour::Today);
}

// Results are 1-based indexes. Among entries sharing a date, the first one is chosen. A date after
// every entry gives the last entry, and an empty schedule gives 0.
TEST(CalendarGridPick, FirstEntryOnOrAfterTheDay) {
    const std::vector<ScheduleEntry> schedule = {
        entry({2001, 5, 2}, GameType::Game), entry({2001, 5, 9}, GameType::Game),
        entry({2001, 5, 9}, GameType::Practice), entry({2001, 5, 20}, GameType::Game)};
    EXPECT_EQ(firstEntryOnOrAfter(schedule, {2001, 4, 1}), 1);
    EXPECT_EQ(firstEntryOnOrAfter(schedule, {2001, 5, 9}), 2);
    EXPECT_EQ(firstEntryOnOrAfter(schedule, {2001, 5, 10}), 4);
    // No entry falls on or after June 1, so the answer falls back to the last index, 4.
    EXPECT_EQ(firstEntryOnOrAfter(schedule, {2001, 6, 1}), 4);  // after the last: the last
    EXPECT_EQ(firstEntryOnOrAfter({}, {2001, 6, 1}), 0);
}

}  // namespace
}  // namespace kv
