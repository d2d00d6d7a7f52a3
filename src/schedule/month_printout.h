#pragma once
// One calendar month on a landscape page: the weekday names, each day's number in a grid of
// boxes, and beside every game or practice day what it is, when, where and against whom.
#include <QString>
#include <array>
#include <span>

#include "schedule/calendar_grid.h"
#include "shell/print_frame.h"
#include "teamdata/records.h"

namespace kv {

// The calendar as it shows a month: what the printout reads of it.
struct MonthSheet {
    QString teamName;
    QString monthCaption;  // "mmmm yyyy"
    std::array<QString, CalendarGrid::kCells> dayCaptions;
    std::array<DayCellColour, CalendarGrid::kCells> colours{};
};

// Below the frame's title, on the one page: the grid is a fixed drawing, so its text never
// moves to another page.
void DrawMonthBody(PrintSurface& surface, const MonthSheet& sheet, std::span<const ScheduleEntry> schedule);

// The whole printout, the calendar (owner) showing the hourglass.
PrintOutcome PrintCalendarMonth(App& app, QWidget* owner, const MonthSheet& sheet,
                                std::span<const ScheduleEntry> schedule);

}  // namespace kv
