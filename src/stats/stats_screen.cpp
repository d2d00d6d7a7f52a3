/*
 * Reaches the Stats Manager window and casts it to StatsScreen.
 */
#include "stats/stats_screen.h"

#include "shell/app.h"

namespace kv {

StatsScreen& statsScreen(App& app) { return dynamic_cast<StatsScreen&>(app.windows.reach(win::StatsManager)); }

}  // namespace kv
