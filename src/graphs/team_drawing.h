#pragma once
// The team stat graph's drawing: one stat of the Stats Manager's grid as a point per player,
// with its title and a footer of the team total and average. Which stat an index names depends
// on the view the Stats Manager shows.
#include <QString>
#include <functional>

#include "graphs/chart_model.h"

namespace kv {

// A grid cell's text: column ("t13", "T1" to "T18") and row (1 to players + 1, the totals).
using GridCellReader = std::function<QString(const QString& column, int row)>;

// Sets the chart for stat `index` of the family `managerState` selects (496 fielding and
// pitching, any other batting) over `players` grid rows: the preparation, the points and the
// footer. An index that names no stat there only prepares the chart. The point count, labels
// and order are the window's; the caller redraws.
void DrawTeamStat(qint16 index, qint16 managerState, int players, const GridCellReader& cell, ChartModel& chart);

// The chart title of a stat, empty for an index that draws nothing.
QString TeamStatTitle(qint16 index, qint16 managerState);

}  // namespace kv
