#pragma once
// The player graph's drawing: one stat of one player as a point per game that has statistics,
// in schedule order, with a footer of the player's total or current average. Which stat an
// index names depends on the view the Stats Manager shows.
#include <QString>
#include <memory>
#include <span>
#include <vector>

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

// The points of the graph: each non-practice schedule entry with each stats record of its id, in
// schedule order. It holds where each record is in the stats table and the entry's date, so it
// stays right for edits of the records and is made again when records or entries come or go.
struct PlayerGames {
    std::vector<std::size_t> record;                   // of each point, in the stats table
    std::shared_ptr<const std::vector<double>> dates;  // of each point's entry, as stored
};
PlayerGames ListPlayerGames(std::span<const ScheduleEntry> schedule, std::span<const GameStatsRecord> stats);
// The same from each record's game id in table order (recordGameIds, src/teamdata/record_walk.h).
PlayerGames ListPlayerGames(std::span<const ScheduleEntry> schedule, std::span<const qint16> recordIds);

// Sets the chart for stat `index`: the preparation, the point count, the axis (scaled over every
// record and roster slot so a stat keeps its scale whichever player shows), a point per game
// dated by its entry (the label made only when the chart draws it), the player's values and the
// footer. An index that names no stat only prepares the chart. The caller redraws. `games` is
// ListPlayerGames of the input's tables.
void DrawPlayerStat(qint16 index, const PlayerDrawingInput& in, const PlayerGames& games, ChartModel& chart);
// The same, listing the games first.
void DrawPlayerStat(qint16 index, const PlayerDrawingInput& in, ChartModel& chart);

// The chart title's stat part ("HITS - "), empty for an index that draws nothing.
QString PlayerStatTitle(qint16 index, qint16 managerState);

}  // namespace kv
