// The team graph against a 16 ms frame: one stat drawn from a 25-player grid and the 25-bar
// chart painted at 1280 x 800; and each picture file of that chart, against 100 ms.
// The player graph over the longest season a schedule can hold, 32767 games each with a stats
// record of 25 players: one drawing against 100 ms, its chart painted as bars and as a line
// against a 16 ms frame. The player graph and the team graph opened from the Stats Manager of the
// largest team, a stat button of the player graph and the team graph's game list popup, shown and
// painted against the same on a one-game team.
#include <benchmark/benchmark.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPair>
#include <QPushButton>
#include <QTemporaryDir>
#include <memory>
#include <vector>

#include "graphs/chart_export.h"
#include "graphs/chart_painter.h"
#include "graphs/chart_widget.h"
#include "graphs/player_drawing.h"
#include "graphs/player_graph.h"
#include "graphs/team_drawing.h"
#include "graphs/team_graph.h"
#include "platform/qt_platform.h"
#include "shell/app.h"
#include "shell/screen_fit.h"
#include "stats/game_filter_window.h"
#include "stats/stats_manager.h"
#include "team_session.h"
#include "teamdata/state.h"

namespace {

using namespace kv;

constexpr int kPlayers = 25;

QHash<QPair<QString, int>, QString> grid() {
    QHash<QPair<QString, int>, QString> cells;
    const QStringList columns{"t13", "T1",  "T2",  "T3",  "T4",  "T5",  "T6",  "T7",  "T8",
                              "T9",  "T10", "T11", "T12", "T14", "T15", "T16", "T17", "T18"};
    for (const QString& c : columns)
        for (int r = 1; r <= kPlayers + 1; ++r) cells[{c, r}] = QString::number((r * 37 + c.size() * 11) % 400);
    return cells;
}

ChartModel chart(const QHash<QPair<QString, int>, QString>& cells, qint16 index) {
    ChartModel m;
    m.setPointCount(kPlayers);
    for (int i = 1; i <= kPlayers; ++i) m.setPointLabels(i, QStringLiteral("Player  Number%1").arg(i));
    DrawTeamStat(
        index, ManagerView::Batting, kPlayers,
        [&](const QString& c, int r) {
            return cells.value({c, r});
        },
        m);
    return m;
}

void BM_DrawAndPaint(benchmark::State& state) {
    const auto cells = grid();
    QImage frame(1280, 800, QImage::Format_RGB32);
    for (auto _ : state) {
        ChartModel m = chart(cells, 1);
        QPainter p(&frame);
        paintChart(m, p, frame.size());
        p.end();
        benchmark::DoNotOptimize(frame.bits());
    }
}
BENCHMARK(BM_DrawAndPaint)->Unit(benchmark::kMillisecond);

void BM_Export(benchmark::State& state, const char* extension) {
    const ChartModel m = chart(grid(), 1);
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("chart.") + QLatin1String(extension));
    for (auto _ : state) {
        if (!exportChart(m, {1280, 800}, path).ok) state.SkipWithError("export failed");
    }
}
BENCHMARK_CAPTURE(BM_Export, bmp, "bmp")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Export, jpg, "jpg")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Export, gif, "gif")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Export, wmf, "wmf")->Unit(benchmark::kMillisecond);

struct Season {
    std::vector<ScheduleEntry> schedule;
    std::vector<GameStatsRecord> stats;
};

const Season& longSeason() {
    static const Season season = [] {
        constexpr int kGames = 32767;
        Season s;
        s.schedule.resize(kGames);
        s.stats.resize(kGames);
        const QDate first(2000, 1, 1);
        for (int g = 0; g < kGames; ++g) {
            const auto id = static_cast<qint16>(g + 1);
            s.schedule[static_cast<std::size_t>(g)].set(ScheduleEntry::GameId, id);
            s.schedule[static_cast<std::size_t>(g)].set(ScheduleEntry::GameType, GameType::Game);
            s.schedule[static_cast<std::size_t>(g)].set(ScheduleEntry::GameDate, first.addDays(g));
            // Records in the reverse order of the games, as saves in any order leave them.
            GameStatsRecord& r = s.stats[static_cast<std::size_t>(kGames - 1 - g)];
            r.set(GameStatsRecord::GameId, id);
            for (int slot = 1; slot <= kPlayers; ++slot) {
                r.set(GameStatsRecord::PlayerIds, slot, static_cast<qint16>(slot));
                r.set(GameStatsRecord::Hits, slot, static_cast<qint16>((g + slot) % 5));
                r.set(GameStatsRecord::AtBats, slot, 4);
            }
        }
        return s;
    }();
    return season;
}

ChartModel playerChart(qint16 index) {
    const Season& s = longSeason();
    ChartModel m;
    DrawPlayerStat(index, {s.schedule, s.stats, 9, ManagerView::Batting, 7, QStringLiteral("Player  Seven")}, m);
    return m;
}

void BM_PlayerDrawing(benchmark::State& state) {
    longSeason();
    for (auto _ : state) {
        ChartModel m = playerChart(static_cast<qint16>(state.range(0)));
        benchmark::DoNotOptimize(m.pointCount());
    }
}
BENCHMARK(BM_PlayerDrawing)->Arg(2)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_PlayerPaint(benchmark::State& state) {
    ChartModel m = playerChart(2);
    m.ChartKind = static_cast<qint16>(state.range(0));
    QImage frame(1280, 800, QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter p(&frame);
        paintChart(m, p, frame.size());
        p.end();
        benchmark::DoNotOptimize(frame.bits());
    }
}
BENCHMARK(BM_PlayerPaint)->Arg(ChartKindCode::Bar)->Arg(ChartKindCode::Line)->Unit(benchmark::kMillisecond);

// The Stats Manager's Player Graphs button on the largest team (bench/team_session.h), until the
// player graph has painted, against the same on the one-game team ("frames_over", goal 2 or less).
void registerGraphs(WindowRegistry& r) {
    r.add(win::TeamGraph, WindowKind::TopLevel, [](App& a) { return new TeamStatGraph(a); });
    r.add(win::PlayerGraph, WindowKind::TopLevel, [](App& a) { return new PlayerGraphs(a); });
}

// The figures are those of a graph at its whole size, as it opens on a screen that holds it: one
// opened smaller (a smaller screen, or a fault in its opening) stops the benchmark with its size.
bool openedWhole(benchmark::State& state, const QWidget* graph) {
    if (graph && graph->size() == screenFitSize(graph)) return true;
    if (!state.error_occurred()) {
        const QSize at = graph ? graph->size() : QSize();
        const QSize whole = graph ? screenFitSize(graph) : QSize();
        state.SkipWithError(QStringLiteral("the graph opened at %1x%2, not at its whole %3x%4")
                                .arg(at.width())
                                .arg(at.height())
                                .arg(whole.width())
                                .arg(whole.height())
                                .toStdString()
                                .c_str());
    }
    return false;
}

void closePlayerGraph(bench::StatsWindows& w) {
    if (w.team.app().windows.isLoaded(win::PlayerGraph)) w.team.app().windows.unload(win::PlayerGraph);
    bench::Session::settle();
}

void BM_PlayerGraphsButton(benchmark::State& state) {
    bench::StatsWindows large(bench::kLargestSchedule, bench::kLargestSchedule, registerGraphs),
        one(1, 1, registerGraphs);
    bench::onBothTeams(state, large, one, [&](bench::StatsWindows& w) {
        auto* button = w.stats->findChild<QPushButton*>(QStringLiteral("cpgraph"));
        const double took = bench::secondsUntilPainted(win::PlayerGraph, [&] { button->click(); });
        const bool whole = openedWhole(state, w.team.app().windows.loaded(win::PlayerGraph));
        closePlayerGraph(w);
        return whole ? took : -1.0;
    });
}
BENCHMARK(BM_PlayerGraphsButton)->UseManualTime()->Iterations(7)->Unit(benchmark::kMillisecond);

// A stat button of the open player graph, until the chart has painted, against the same on the
// one-game team: a count (hits) and a Single (the slugging average), each clicked after another.
void BM_PlayerGraphStatButton(benchmark::State& state) {
    bench::StatsWindows large(bench::kLargestSchedule, bench::kLargestSchedule, registerGraphs),
        one(1, 1, registerGraphs);
    const int stat = static_cast<int>(state.range(0));
    bench::PaintWatch watch;
    bench::onBothTeams(state, large, one, [&](bench::StatsWindows& w) {
        // The graph closes when another window becomes active: each team's is opened for its click.
        w.stats->findChild<QPushButton*>(QStringLiteral("cpgraph"))->click();
        bench::Session::settle();
        auto* graph = dynamic_cast<PlayerGraphs*>(w.team.app().windows.loaded(win::PlayerGraph));
        if (!openedWhole(state, graph)) return -1.0;
        auto button = [&](int index) { return graph->findChild<QPushButton*>(QStringLiteral("c1_%1").arg(index)); };
        if (graph->currentStat() == stat) {
            button(stat == 1 ? 2 : 1)->click();
            bench::Session::settle();
        }
        const double took = watch.secondsToPaint([&] {
            button(stat)->click();
            return &graph->chart();
        });
        closePlayerGraph(w);
        return took;
    });
}
BENCHMARK(BM_PlayerGraphStatButton)
    ->ArgName("stat")
    ->Arg(2)
    ->Arg(16)
    ->UseManualTime()
    ->Iterations(7)
    ->Unit(benchmark::kMillisecond);

// The Stats Manager's Team Graphs button on the largest team (bench/team_session.h: 32767 games,
// each against an opponent of its own, or against one of 40), until the team graph has painted,
// against the same on the one-game team ("frames_over", goal 2 or less); on a game and on the
// totals over every game (the list's "Game Filter" item).
void BM_TeamGraphsButton(benchmark::State& state) {
    bench::StatsWindows large(bench::kLargestSchedule, static_cast<int>(state.range(0)), registerGraphs),
        one(1, 1, registerGraphs);
    const bool onTotals = state.range(1) == 1;
    for (bench::StatsWindows* w : {&large, &one}) {
        if (!onTotals) continue;
        w->openFilter();
        if (GameFilterWindow* f = w->filter()) f->cmdApply_Click();
        bench::Session::settle();
    }
    bench::onBothTeams(state, large, one, [&](bench::StatsWindows& w) {
        const double took = bench::secondsUntilPainted(win::TeamGraph, [&] { w.stats->Command5_Click(); });
        const bool whole = openedWhole(state, w.team.app().windows.loaded(win::TeamGraph));
        if (w.team.app().windows.isLoaded(win::TeamGraph)) w.team.app().windows.unload(win::TeamGraph);
        bench::Session::settle();
        return whole ? took : -1.0;
    });
}
BENCHMARK(BM_TeamGraphsButton)
    ->ArgNames({"opponents", "totals"})
    ->ArgsProduct({{bench::kLargestSchedule, 40}, {0, 1}})
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

// The team graph's game list box's arrow, until its list has painted, against the one-game team.
void BM_TeamGraphGameListPopup(benchmark::State& state) {
    const auto more = [](WindowRegistry& r) {
        r.add(win::TeamGraph, WindowKind::TopLevel, [](App& a) { return new TeamStatGraph(a); });
    };
    bench::StatsWindows large(bench::kLargestSchedule, bench::kLargestSchedule, more), one(1, 1, more);
    for (bench::StatsWindows* w : {&large, &one}) w->stats->Command5_Click();
    bench::Session::settle();
    for (bench::StatsWindows* w : {&large, &one}) openedWhole(state, w->team.app().windows.loaded(win::TeamGraph));
    bench::PaintWatch watch;
    bench::onBothTeams(state, large, one, [&](bench::StatsWindows& w) {
        return bench::popupSeconds(
            watch, w.team.app().windows.loaded(win::TeamGraph)->findChild<QComboBox*>(QStringLiteral("cb1")));
    });
}
BENCHMARK(BM_TeamGraphGameListPopup)->UseManualTime()->Iterations(9)->Unit(benchmark::kMillisecond);

}  // namespace
