#pragma once
// What other windows read of the Stats Manager, and the few commands they give it. The stats
// pages, the printouts, the graphs and the Game Filter reach the Stats Manager only through this,
// never through its widgets found by name; tests put a fake in its place.
#include <QString>

namespace kv {

class App;

class StatsScreen {
public:
    virtual ~StatsScreen() = default;

    // A grid cell's text: column "t13" or "T1" to "T18", row 1 to PlayerCount + 1 (the totals).
    virtual QString cellText(const QString& column, int row) const = 0;
    // Lplayer(row): the player's name, "TOTALS" for the totals row.
    virtual QString rowName(int row) const = 0;

    // The game combo: its index (-1 while nothing is chosen, 0 the Game Filter) and text.
    virtual int gameIndex() const = 0;
    virtual QString gameText() const = 0;
    // Writes the combo's index: runs the game load at once, also for the index already shown.
    virtual void selectGame(int index) = 0;

    virtual QString gameDate() const = 0;  // Ldate
    virtual QString gameTime() const = 0;  // Ltime
    virtual QString homeName() const = 0;  // Lhome
    virtual QString awayName() const = 0;  // Laway
    // A line score cell, 1 to 13 (innings 1 to 9, X, R, H, E), of our row or theirs.
    virtual QString lineScoreCell(bool ours, int cell) const = 0;
    virtual QString filterDescription() const = 0;  // Label7
    virtual QString notes() const = 0;              // txtGNotes
    virtual bool promptShown() const = 0;           // tclick still shows
    virtual QString viewCaption() const = 0;        // the view button's caption

    // The view switch, as the trigger Lc3 runs it.
    virtual void switchView() = 0;

    // The Game Filter's hand-over: the hidden captions pnlfrom, pnlto, pnlCall and Lgametype the
    // filtered totals read, in that order.
    virtual void applyFilter(const QString& from, const QString& to, const QString& opponent,
                             const QString& gameType) = 0;
    // Bumps Label6: the filtered totals are shown at once, inside the caller.
    virtual void showFilteredTotals() = 0;
    // Label7 shown, with the applied filter's description.
    virtual void setFilterDescription(const QString& text) = 0;
    // The Game Filter closed without Apply: the combo names again what the grid shows.
    virtual void filterCancelled() = 0;

    // The filtered totals, counted when they are shown.
    virtual qint16 wins() const = 0;
    virtual qint16 losses() const = 0;
    virtual qint16 ties() const = 0;
};

// The Stats Manager, loaded (not shown) when it is not loaded yet.
StatsScreen& statsScreen(App& app);

}  // namespace kv
