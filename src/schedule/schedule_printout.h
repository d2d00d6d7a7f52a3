#pragma once
// The season schedule on the printer: the team, the season record and the list rows as the
// Schedule Manager shows them, in Courier New and double-spaced.
#include <QString>
#include <QStringList>

#include "shell/print_frame.h"

namespace kv {

struct ScheduleSheet {
    QString teamName;
    QString recordLine;  // SeasonRecordLine of the manager's record labels
    QStringList rows;    // the list rows, entry by entry (an empty one prints as an empty line)
};

// Below the frame's title. Rows are neither cut nor wrapped: the right edge of the page clips a
// row that is too wide, and rows that do not fit the page go on on the next one.
void DrawScheduleBody(PrintSurface& surface, const ScheduleSheet& sheet);

// The whole printout, the Schedule Manager (owner) showing the hourglass.
PrintOutcome PrintSchedule(App& app, QWidget* owner, const ScheduleSheet& sheet);

}  // namespace kv
