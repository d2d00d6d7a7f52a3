#pragma once
// What an applied filter tells the team graph.
namespace kv {

class App;

// While the team graph is loaded (and was loaded in this run): the hand-over flag, its caption
// with the filter's description for the view shown and, when it asked for the filter, a redraw
// through its trigger lck. A graph that is not loaded is left alone and never loaded by this.
void NotifyTeamGraph(App& app);

}  // namespace kv
