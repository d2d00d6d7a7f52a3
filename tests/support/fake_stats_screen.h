#pragma once
// A Stats Manager for the windows that read it: a plain child window implementing StatsScreen
// whose texts the test sets. Register it in place of the real one:
//   FakeStatsScreen::install(app);
//   auto& screen = FakeStatsScreen::of(app);
//   screen.cells[{"T2", 1}] = "3";
#include <QHash>
#include <QString>
#include <array>
#include <map>
#include <utility>

#include "shell/app.h"
#include "shell/window.h"
#include "stats/stats_screen.h"

namespace kv::test {

class FakeStatsScreen : public Window, public StatsScreen {
public:
    explicit FakeStatsScreen(App& a) : Window(a, win::StatsManager) {}

    static void install(App& app) {
        app.windows.add(win::StatsManager, WindowKind::Child, [](App& a) { return new FakeStatsScreen(a); });
    }
    static FakeStatsScreen& of(App& app) { return dynamic_cast<FakeStatsScreen&>(statsScreen(app)); }

    std::map<std::pair<QString, int>, QString> cells;  // (column, row)
    std::map<int, QString> rowNames;
    int index = -1;
    QString game, date, time, home, away, filter, gameNotes;
    std::array<QString, 14> homeCells, awayCells;  // 1..13
    bool prompt = false;
    QString caption = QStringLiteral("Fielding Stats");
    qint16 won = 0, lost = 0, tied = 0;
    int selects = 0, switches = 0;

    QString cellText(const QString& column, int row) const override {
        const auto it = cells.find({column, row});
        return it == cells.end() ? QString() : it->second;
    }
    QString rowName(int row) const override {
        const auto it = rowNames.find(row);
        return it == rowNames.end() ? QString() : it->second;
    }
    int gameIndex() const override { return index; }
    QString gameText() const override { return game; }
    void selectGame(int i) override {
        index = i;
        ++selects;
    }
    QString gameDate() const override { return date; }
    QString gameTime() const override { return time; }
    QString homeName() const override { return home; }
    QString awayName() const override { return away; }
    QString lineScoreCell(bool ours, int cell) const override {
        return (ours ? homeCells : awayCells)[static_cast<std::size_t>(cell)];
    }
    QString filterDescription() const override { return filter; }
    QString notes() const override { return gameNotes; }
    bool promptShown() const override { return prompt; }
    QString viewCaption() const override { return caption; }
    void switchView() override { ++switches; }
    qint16 wins() const override { return won; }
    qint16 losses() const override { return lost; }
    qint16 ties() const override { return tied; }
};

}  // namespace kv::test
