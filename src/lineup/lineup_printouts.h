#pragma once
// The lineup printouts: the sheet of the inning the Lineup Manager shows (the field with its
// holders and a drawing of it, then the batting order), and the Lineup Summary's table and
// batting order. Each runs in the shared print frame with the stats stamp.
#include <QString>
#include <array>
#include <vector>

#include "lineup/lineup_file.h"
#include "lineup/lineup_summary.h"
#include "shell/print_frame.h"

namespace kv {

// What the sheet reads off the Lineup Manager, as displayed.
struct LineupSheet {
    QString game, date, time, inning;
    std::array<QString, kPositionCount> positions;  // holder, or the position's own caption
    bool useFloat = false;
    std::vector<QString> battingSlots;    // batting battingSlots 1 to PlayerCount (0 unused)
    std::vector<QString> jerseys;  // BatterJerseys of those battingSlots
};

// Below the frame's title. The field drawing is drawn before the batting order, so it always
// lands on the first page with the field; batting rows that do not fit go on on the next page.
void DrawLineupSheetBody(PrintSurface& surface, const LineupSheet& sheet);
PrintOutcome PrintLineupSheet(App& app, QWidget* owner, const LineupSheet& sheet);

void DrawLineupSummaryBody(PrintSurface& surface, const LineupSummary& summary);
// Each row's rule goes with its row: a row that does not fit takes its rule to the next page.
void DrawBattingOrderBody(PrintSurface& surface, const LineupSummary& summary);
PrintOutcome PrintLineupSummary(App& app, QWidget* owner, const LineupSummary& summary);
PrintOutcome PrintBattingOrder(App& app, QWidget* owner, const LineupSummary& summary);

// The field drawing, in points from the top left of the printable area.
struct FieldSegment {
    double x1, y1, x2, y2;
};
extern const std::array<FieldSegment, 26> kFieldSegments;

}  // namespace kv
