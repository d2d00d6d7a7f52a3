/*
 * Draws one month on a single landscape page. PrintCalendarMonth sets up the job and its title,
 * and DrawMonthBody prints the weekday row, each cell's day caption, the entry lines of marked
 * days and the grid lines. It reads only the MonthSheet's captions and colours and the schedule; a
 * cell's entry is found by reading its date back from those captions.
 */
#include "schedule/month_printout.h"

#include "schedule/printout_text.h"
#include "teamdata/text.h"

namespace kv {

namespace {

// The first entry of the day, in list order: the one whose type gave the cell its colour.
const ScheduleEntry* entryOn(std::span<const ScheduleEntry> schedule, const QDate& day) {
    // A linear scan where the first match wins; on a sorted list this is the same entry that
    // buildMonth coloured the cell from.
    for (const ScheduleEntry& e : schedule)
        if (e.dateOf(ScheduleEntry::GameDate) == day) return &e;
    return nullptr;
}

// A stored field as stored: blanks kept, cut at the NULs of a field never written.
QString asStored(const ScheduleEntry& e, TextField f) { return e.shown(f, NulTail::Cut, OuterBlanks::Keep); }

void printEntryLines(PrintSurface& s, const MonthSheet& sheet, int cell, std::span<const ScheduleEntry> schedule,
                     double x0, double y0) {
    const DayCellColour colour = sheet.colours.at(static_cast<std::size_t>(cell));
    const auto day = CalendarGrid::dateOfCell(sheet.monthCaption, sheet.dayCaptions.at(static_cast<std::size_t>(cell)));
    const ScheduleEntry* e = day ? entryOn(schedule, *day) : nullptr;
    // A marked day without an entry of its date has nothing to say beside its number.
    if (!e) return;

    // x1 is wherever printStay of the day number left the cursor; the label goes 100 twips right
    // of that and 50 below the cell's text top.
    const double x1 = s.currentX();
    s.setCurrentX(x1 + 100);
    s.setCurrentY(y0 + 50);
    s.setFontSize(10);
    s.setBold(false);
    printWrapped(s, colour == DayCellColour::Practice ? PracticeLabel() : GameLabel(*e));
    s.print();
    s.setFontSize(9);
    const QString lines[] = {asStored(*e, ScheduleEntry::GameTime),
                             QStringLiteral("at ") + asStored(*e, ScheduleEntry::Location),
                             QStringLiteral("vs. ") + asStored(*e, ScheduleEntry::Opponent)};
    for (const QString& line : lines) {
        s.setCurrentX(x0);
        printWrapped(s, line);
    }
    // Back to the day number's place and its 15-point bold font, which DrawMonthBody sets only
    // once before its cell loop; without this the next cell's number would print at 9 points, not
    // bold.
    s.setCurrentX(x1);
    s.setCurrentY(y0);
    s.setFontSize(15);
    s.setBold(true);
}

}  // namespace

void DrawMonthBody(PrintSurface& s, const MonthSheet& sheet, std::span<const ScheduleEntry> schedule) {
    // The grid is drawn at fixed coordinates, so no text may start a new page.
    s.setAutoNewPage(false);
    const MonthGeometry g = MonthGeometry::of(s.scaleWidth(), s.scaleHeight());

    s.setFontSize(10);
    s.setCurrentY(MonthGeometry::WeekdayY);
    for (int c = 0; c < 7; ++c) {
        s.setCurrentX(g.textX(c));
        if (c < 6)
            s.printStay(kWeekdayNames[c]);
        else
            s.print(kWeekdayNames[c]);
    }

    s.setFontSize(15);
    s.setBold(true);
    for (int k = 0; k < CalendarGrid::kCells; ++k) {
        const double x0 = g.textX(k);
        const double y0 = g.textY(k);
        s.setCurrentX(x0);
        s.setCurrentY(y0);
        s.printStay(sheet.dayCaptions.at(static_cast<std::size_t>(k)));
        const DayCellColour colour = sheet.colours.at(static_cast<std::size_t>(k));
        // Only Game and Practice cells get entry lines; a cell coloured Today or Plain shows just
        // its number, even when the schedule has something on that day.
        if (colour == DayCellColour::Game || colour == DayCellColour::Practice)
            printEntryLines(s, sheet, k, schedule, x0, y0);
    }

    // Seven horizontal and eight vertical lines make six rows of seven boxes, enough for the 37
    // cells.
    for (int m = 0; m <= 6; ++m) {
        const double y = MonthGeometry::GridTop + m * g.cellHeight;
        s.line(MonthGeometry::GridLeft, y, g.gridRight, y);
    }
    for (int m = 0; m <= 7; ++m) {
        const double x = MonthGeometry::GridLeft + m * g.cellWidth;
        s.line(x, MonthGeometry::GridTop, x, g.gridBottom());
    }
}

PrintOutcome PrintCalendarMonth(App& app, QWidget* owner, const MonthSheet& sheet,
                                std::span<const ScheduleEntry> schedule) {
    PrintJob job;
    job.owner = owner;
    job.title = MonthTitle(sheet.teamName, sheet.monthCaption);
    job.orientation = PrintSurface::Landscape;
    return RunPrintout(app, job, [&](PrintSurface& s) { DrawMonthBody(s, sheet, schedule); });
}

}  // namespace kv
