#pragma once
// The team graph as the stats windows reach it: opening it, and what an applied filter tells it.
namespace kv {

class App;

// While the team graph is loaded (and was loaded in this run): the hand-over flag, its caption
// with the filter's description for the view shown and, when it asked for the filter, a redraw
// through its trigger lck. A graph that is not loaded is left alone and never loaded by this.
void NotifyTeamGraph(App& app);

// The Stats Manager's "Team Graphs": a new team graph on the game the Stats Manager shows (an
// open one closes first).
void OpenTeamGraph(App& app);

}  // namespace kv
