#pragma once
// A stand-in Stats Manager for the windows that read it: the grid, the labels and the game combo
// are plain values the test sets; selectGame and switchView do what the real window's do to the
// shared state, and record that they ran.
//
//   auto& stats = FakeStatsScreen::install(app);   // registered under frmBatStats, loaded
//   stats.cells[{"T1", 1}] = "3";
#include <QHash>
#include <QPair>
#include <QStringList>
#include <array>
#include <functional>
#include <map>
#include <vector>

#include "shell/app.h"
#include "shell/window.h"
#include "stats/stats_screen.h"

namespace kv::test {

class FakeStatsScreen : public Window, public StatsScreen {
public:
    explicit FakeStatsScreen(App& a) : Window(a, win::StatsManager) {}

    // Registers the fake in place of the Stats Manager and loads it.
    static FakeStatsScreen& install(App& app) {
        app.windows.add(win::StatsManager, WindowKind::TopLevel, [](App& a) { return new FakeStatsScreen(a); });
        return app.windows.reach<FakeStatsScreen>(win::StatsManager);
    }
    static FakeStatsScreen& of(App& app) { return dynamic_cast<FakeStatsScreen&>(statsScreen(app)); }

    QHash<QPair<QString, int>, QString> cells;         // (column, row) -> text; missing cells are blank
    QStringList names;                                 // rowName(i) = names[i - 1]
    std::map<int, QString> rowNames;                   // or by row, where a test sets them so
    QStringList games{QStringLiteral("Game Filter")};  // combo items; item 0 the Game Filter
    QString game;                                      // the combo's text when set, whatever the items
    std::array<QString, 14> homeCells, awayCells;      // line score cells 1 to 13
    int index = -1;
    QString date, time, home, away, filter, noteText, viewButton = QStringLiteral("Fielding Stats");
    bool prompt = true;
    qint16 won = 0, lost = 0, tied = 0;
    std::vector<int> selected;          // every selectGame, in order
    int switches = 0;                   // every switchView
    std::function<void(int)> onSelect;  // runs after a selectGame has set the index

    QString cellText(const QString& column, int row) const override { return cells.value({column, row}); }
    QString rowName(int row) const override {
        if (const auto it = rowNames.find(row); it != rowNames.end()) return it->second;
        return row >= 1 && row <= names.size() ? names[row - 1] : QStringLiteral("TOTALS");
    }
    int gameIndex() const override { return index; }
    QString gameText() const override {
        if (!game.isNull()) return game;
        return index >= 0 && index < games.size() ? games[index] : QString();
    }
    void selectGame(int i) override {
        selected.push_back(i);
        index = i;
        prompt = false;
        if (onSelect) onSelect(i);
    }
    QString gameDate() const override { return date; }
    QString gameTime() const override { return time; }
    QString homeName() const override { return home; }
    QString awayName() const override { return away; }
    QString lineScoreCell(bool ours, int cell) const override {
        return cell >= 1 && cell <= 13 ? (ours ? homeCells : awayCells)[static_cast<std::size_t>(cell)] : QString();
    }
    QString filterDescription() const override { return filter; }
    QString notes() const override { return noteText; }
    bool promptShown() const override { return prompt; }
    QString viewCaption() const override { return viewButton; }
    void switchView() override {
        ++switches;
        TeamState& s = app.state;
        if (s.ManagerState == ManagerView::Fielding) {
            s.GraphStatIndex = 0;
            s.ManagerState = ManagerView::Batting;
            viewButton = QStringLiteral("Fielding Stats");
        } else {
            s.GraphStatIndex = 2;
            s.ManagerState = ManagerView::Fielding;
            viewButton = QStringLiteral("Batting Stats");
        }
    }
    qint16 wins() const override { return won; }
    qint16 losses() const override { return lost; }
    qint16 ties() const override { return tied; }
    // The Game Filter's hand-over, recorded.
    QStringList filterCaptions;
    int totalsShown = 0;
    void applyFilter(const QString& from, const QString& to, const QString& opponent,
                     const QString& gameType) override {
        filterCaptions = {from, to, opponent, gameType};
    }
    void showFilteredTotals() override { ++totalsShown; }
    void setFilterDescription(const QString& text) override { filter = text; }
    void filterCancelled() override { ++cancels; }
    int cancels = 0;  // every filterCancelled
};

}  // namespace kv::test
