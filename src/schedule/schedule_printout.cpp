/*
 * Draws the schedule printout: PrintSchedule gives RunPrintout a job titled for the team and a
 * callback that writes the body through DrawScheduleBody.
 */
#include "schedule/schedule_printout.h"

#include "schedule/printout_text.h"
#include "teamdata/text.h"

namespace kv {

void DrawScheduleBody(PrintSurface& s, const ScheduleSheet& sheet) {
    s.print();
    printCentred(s, trimBlanks(sheet.recordLine));
    s.print();
    s.setBold(false);
    s.print();
    s.setFont({printing::CourierNew, 10, false, false});
    s.print();
    for (const QString& row : sheet.rows) {
        // Each row starts again at the left margin, and the empty print after it gives the double
        // spacing.
        s.setCurrentX(printing::LeftX);
        s.print(row);
        s.print();
    }
}

PrintOutcome PrintSchedule(App& app, QWidget* owner, const ScheduleSheet& sheet) {
    PrintJob job;
    job.owner = owner;
    job.title = ScheduleTitle(sheet.teamName);
    return RunPrintout(app, job, [&](PrintSurface& s) { DrawScheduleBody(s, sheet); });
}

}  // namespace kv
