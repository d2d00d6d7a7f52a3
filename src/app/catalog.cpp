/*
 * Registers each of the program's windows in the App's window registry under its name, with a kind
 * (top-level or child) and a function that makes a new window of it from the App. It then gives
 * the Stats Manager and the main window the callbacks they run for the stats page command and for
 * printing the stat definitions. Callers run this before showing or reaching any window by name,
 * as runProgram does before showing the splash and the benchmark session does before reaching the
 * main window.
 */
#include "app/catalog.h"

#include "graphs/player_graph.h"
#include "graphs/print_graph_dialog.h"
#include "graphs/team_graph.h"
#include "lineup/lineup_manager.h"
#include "lineup/lineup_summary_window.h"
#include "reports/print_stats_dialog.h"
#include "reports/stats_reports.h"
#include "roster/team_manager.h"
#include "roster/team_print_dialog.h"
#include "schedule/calendar.h"
#include "schedule/schedule_manager.h"
#include "shell/about_box.h"
#include "shell/app.h"
#include "shell/backup_dialog.h"
#include "shell/email_dialog.h"
#include "shell/image_viewer.h"
#include "shell/main_window.h"
#include "shell/restore_dialog.h"
#include "shell/startup.h"
#include "shell/teams_dialog.h"
#include "stats/game_filter_window.h"
#include "stats/stats_manager.h"

namespace kv {

void registerWindows(App& app) {
    WindowRegistry& r = app.windows;
    // The factories receive the App they are given, not the one captured here, so each window is
    // built on the registry's own App.
    r.add(win::Main, WindowKind::TopLevel, [](App& a) { return new MainWindow(a); });
    r.add(win::Splash, WindowKind::TopLevel, [](App& a) { return new StartupSplash(a); });
    r.add(win::About, WindowKind::TopLevel, [](App& a) { return new AboutBox(a); });
    r.add(win::Calendar, WindowKind::TopLevel, [](App& a) { return new CalendarWindow(a); });
    r.add(win::TeamManager, WindowKind::Child, [](App& a) { return new TeamManager(a); });
    r.add(win::Print, WindowKind::TopLevel, [](App& a) { return new TeamPrintDialog(a); });
    r.add(win::ScheduleManager, WindowKind::Child, [](App& a) { return new ScheduleManager(a); });
    r.add(win::Teams, WindowKind::TopLevel, [](App& a) { return new TeamsDialog(a); });
    r.add(win::Email, WindowKind::TopLevel, [](App& a) { return new EmailDialog(a); });
    r.add(win::ImageViewer, WindowKind::TopLevel, [](App& a) { return new ImageViewer(a); });
    r.add(win::Backup, WindowKind::TopLevel, [](App& a) { return new BackupDialog(a); });
    r.add(win::Restore, WindowKind::TopLevel, [](App& a) { return new RestoreDialog(a); });
    r.add(win::TeamGraph, WindowKind::TopLevel, [](App& a) { return new TeamStatGraph(a); });
    r.add(win::LineupManager, WindowKind::Child, [](App& a) { return new LineupManager(a); });
    r.add(win::LineupSummary, WindowKind::Child, [](App& a) { return new LineupSummaryWindow(a); });
    r.add(win::StatsManager, WindowKind::Child, [](App& a) { return new StatsManager(a); });
    r.add(win::GameFilter, WindowKind::TopLevel, [](App& a) { return new GameFilterWindow(a); });
    r.add(win::StatsPrint, WindowKind::TopLevel, [](App& a) { return new PrintStatsDialog(a); });
    r.add(win::SaveGraph, WindowKind::TopLevel, [](App& a) { return new PrintGraphDialog(a); });
    r.add(win::PlayerGraph, WindowKind::TopLevel, [](App& a) { return new PlayerGraphs(a); });
    // Both lambdas capture app by reference, so they stay usable only while this App lives. The
    // page command forwards the email flag unchanged to StatsPageCommand.
    StatsManager::setPageCommand(app, [&app](bool email) { StatsPageCommand(app, email); });
    // The printer passes DefinitionsOwner::MainWindow, so StatPrintDefinitions runs as owned by
    // the main window, with the widget it is handed as owner.
    MainWindow::setStatDefinitionsPrinter(
        app, [&app](QWidget* owner) { PrintStatDefinitions(app, owner, DefinitionsOwner::MainWindow); });
}

}  // namespace kv
