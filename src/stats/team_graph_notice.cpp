/*
 * Tells an already loaded team graph about a filter change, and opens a fresh graph; the notice
 * never loads one, while the opener always closes an open graph first.
 */
#include "stats/team_graph_notice.h"

#include "shell/app.h"
#include "shell/trigger_label.h"
#include "stats/stats_screen.h"

namespace kv {

void NotifyTeamGraph(App& app) {
    TeamState& s = app.state;
    if (s.TeamGraphLoaded != 1) return;
    Window* graph = app.windows.loaded(win::TeamGraph);
    if (!graph) return;
    s.GraphSwitchPending = 1;
    // Any view other than batting gets the Defensive caption.
    const QString view =
        s.ManagerState == ManagerView::Batting ? QStringLiteral("Batting - ") : QStringLiteral("Defensive - ");
    graph->setWindowTitle(view + s.FilterDescription);
    if (s.TeamGraphKeepOpen == 1)
        if (auto* lck = graph->findChild<TriggerLabel*>(QStringLiteral("lck"))) lck->bump();
}

void OpenTeamGraph(App& app) {
    if (app.windows.isLoaded(win::TeamGraph)) app.windows.unload(win::TeamGraph);
    // Without a loaded Stats Manager, the previously saved index stays.
    if (auto* screen = dynamic_cast<StatsScreen*>(app.windows.loaded(win::StatsManager)))
        app.state.SavedGameListIndex = static_cast<qint16>(screen->gameIndex());
    app.windows.show(win::TeamGraph);
}

}  // namespace kv
