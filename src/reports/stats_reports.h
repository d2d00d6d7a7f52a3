#pragma once
// The Stats Manager's reports: its current view saved (or mailed) as a web page, and the three
// printouts of the Print Stats dialog. They read the Stats Manager only through StatsScreen.
#include <QString>

#include "reports/stat_definitions.h"
#include "reports/stats_page.h"

class QWidget;

namespace kv {

class App;
class StatsScreen;

// What the page shows, read from the Stats Manager as it is now.
StatsPageInput ReadStatsPage(App& app, const StatsScreen& screen);

// Saves the Stats Manager's view as a page (the trigger Label9). LastHtmlFile holds the written
// path afterwards, "" when nothing was written. False when no page was written because no game
// is chosen or the write failed (either already said so).
bool SaveStatsHtml(App& app);

// The Stats Manager's trigger labels: Label9 (email false) saves the page; Label10 (email true)
// saves it, then opens the e-mail dialog on it, or says "No Stats Selected" after a cancel.
void StatsPageCommand(App& app, bool email);

// The printouts, each in the print frame with the owner's print dialog and pointer.
void PrintGameStats(App& app, QWidget* owner);
void PrintBlankWorksheet(App& app, QWidget* owner);
void PrintStatDefinitions(App& app, QWidget* owner, DefinitionsOwner who);

}  // namespace kv
