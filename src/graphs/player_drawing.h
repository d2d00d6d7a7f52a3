#pragma once
// The player graph's drawing: one stat of one player as a point per game that has statistics,
// in schedule order, with a footer of the player's total or current average. Which stat an
// index names depends on the view the Stats Manager shows.
#include <QString>
#include <span>

#include "graphs/chart_model.h"
#include "teamdata/records.h"

namespace kv {

struct PlayerDrawingInput {
    std::span<const ScheduleEntry> schedule;  // in date order
    std::span<const GameStatsRecord> stats;
    qint16 inningsPerGame = 9;
    qint16 managerState = 0;  // 496: fielding and pitching, any other: batting
    qint16 playerId = 0;      // whose slots give the values
    QString playerCaption;    // names the player in the title
};

// Sets the chart for stat `index`: the preparation, the point count, the axis (scaled over every
// record and roster slot so a stat keeps its scale whichever player shows), a dated point per
// game and its stats record, the player's values and the footer. An index that names no stat
// only prepares the chart. The caller redraws.
void DrawPlayerStat(qint16 index, const PlayerDrawingInput& in, ChartModel& chart);

// The chart title's stat part ("HITS - "), empty for an index that draws nothing.
QString PlayerStatTitle(qint16 index, qint16 managerState);

}  // namespace kv
