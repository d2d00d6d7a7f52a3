// The stats grid against a 16 ms frame (one typed figure with its whole ripple, and every
// formula and total of a full grid), on the model and through the widgets on the window
// system; the list of games with statistics against the schedule's own date sort; and the
// Stats Manager of the largest team (32767 games with statistics) shown and painted, opened,
// picking a game and showing the filtered totals, each against the same on a one-game team in
// the same round ("frames_over", goal 2 or less); the windows it opens (the Game Filter, its type
// buttons and Apply with a year, the game list's popup) the same way, with each game against its
// own opponent and against one of 40; the save of a game against a plain write.
#include <benchmark/benchmark.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QTest>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <memory>
#include <random>
#include <vector>

#include <unistd.h>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "platform/qt_platform.h"
#include "shell/app.h"
#include "shown_window.h"
#include "stats/game_filter_window.h"
#include "stats/game_lists.h"
#include "stats/grid_cell.h"
#include "stats/stats_grid.h"
#include "stats/stats_grid_view.h"
#include "stats/stats_manager.h"
#include "team_session.h"
#include "teamdata/teamfiles.h"

using namespace kv;

namespace {

constexpr double kFrameSeconds = 0.016;
constexpr int kPlayers = 25;

// Times the measured step of each iteration; frame_ratio is its mean against one frame.
class FrameClock {
public:
    template <class Step>
    void time(Step&& step) {
        const auto start = std::chrono::steady_clock::now();
        step();
        seconds_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    void report(benchmark::State& state) const {
        state.counters["frame_ratio"] = seconds_ / static_cast<double>(state.iterations()) / kFrameSeconds;
    }

private:
    double seconds_ = 0;
};

TeamState fullRoster(qint16 view) {
    TeamState s;
    for (int i = 1; i <= kPlayers; ++i) {
        PlayerRecord p;
        p.set(PlayerRecord::FirstName, QStringLiteral("Player"));
        p.set(PlayerRecord::LastName, QString::number(i));
        s.Roster.push_back(p);
    }
    s.PlayerCount = kPlayers;
    s.ManagerState = view;
    s.InningsPerGame = 7;
    return s;
}

// Every formula and total of every row, as a recompute of the whole grid.
void recomputeAll(StatsGrid& g) {
    for (int c = 1; c <= kGridControls; ++c) g.TotalColumn(c);
    for (int r = 1; r <= g.totalsRow(); ++r) {
        g.CalcHits(r);
        g.CalcAtBats(r);
        g.CalcChances(r);
        g.CalcBattingAvg(r);
        g.CalcOnBaseAvg(r);
        g.CalcFieldingAvg(r);
        g.CalcSlugging(r);
        g.CalcEra(r);
    }
}

// The computed cells and the totals row emptied, as before a recompute that writes them all.
void clearComputed(StatsGrid& g) {
    g.state.GridLoading = 1;
    const auto& columns = statsGridColumns(g.fieldingView());
    for (int r = 1; r <= g.totalsRow(); ++r)
        for (int c = 1; c <= kGridControls; ++c)
            if (r == g.totalsRow() || columns[static_cast<std::size_t>(c)].kind == CellKind::Computed)
                g.setText(c, r, QString());
    g.state.GridLoading = 0;
}

// Every entry cell of every player row filled, then every computed cell and total.
void fill(StatsGrid& g) {
    g.state.GridLoading = 1;
    const auto& columns = statsGridColumns(g.fieldingView());
    for (int r = 1; r <= kPlayers; ++r) {
        for (int c = 1; c <= kGridControls; ++c) {
            const CellKind kind = columns[static_cast<std::size_t>(c)].kind;
            if (kind != CellKind::Entry && kind != CellKind::Mark) continue;
            const int figure = kind == CellKind::Mark ? (r + c) % 2 : (r * 7 + c) % 5 + 1;
            g.setText(c, r, QString::number(figure));
            if (keepsCellValue(c))
                g.CellValues[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)] = static_cast<float>(figure);
        }
    }
    g.state.GridLoading = 0;
    recomputeAll(g);
}

// The entry cell with the longest ripple in each view: 1b (hits, at bats, three averages), asi
// (chances, two averages).
int rippleColumn(qint16 view) { return view == ManagerView::Fielding ? 3 : 8; }

void BM_GridTypedFigure(benchmark::State& state) {
    const auto view = static_cast<qint16>(state.range(0));
    TeamState s = fullRoster(view);
    StatsGrid g(s);
    fill(g);
    const int column = rippleColumn(view);
    bool flip = false;
    FrameClock clock;
    for (auto _ : state) {
        clock.time([&] { g.setText(column, 13, (flip = !flip) ? QStringLiteral("4") : QStringLiteral("2")); });
        benchmark::DoNotOptimize(g.text(1, g.totalsRow()));
    }
    clock.report(state);
}
BENCHMARK(BM_GridTypedFigure)->Arg(ManagerView::Batting)->Arg(ManagerView::Fielding)->Unit(benchmark::kMicrosecond);

void BM_GridRecomputeAll(benchmark::State& state) {
    const auto view = static_cast<qint16>(state.range(0));
    TeamState s = fullRoster(view);
    StatsGrid g(s);
    fill(g);
    FrameClock clock;
    for (auto _ : state) {
        state.PauseTiming();
        clearComputed(g);
        state.ResumeTiming();
        clock.time([&] { recomputeAll(g); });
    }
    clock.report(state);
}
BENCHMARK(BM_GridRecomputeAll)->Arg(ManagerView::Batting)->Arg(ManagerView::Fielding)->Unit(benchmark::kMicrosecond);

struct ShownGrid {
    TeamState s;
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    std::unique_ptr<StatsGrid> grid;
    std::unique_ptr<StatsGridView> view;
    explicit ShownGrid(qint16 managerView) : s(fullRoster(managerView)) {
        grid = std::make_unique<StatsGrid>(s);
        view = std::make_unique<StatsGridView>(*grid, window.get());
        view->setCellsEnabled(true);
        window->show();
        fill(*grid);
    }
};

void BM_WidgetsTypedFigure(benchmark::State& state) {
    const auto managerView = static_cast<qint16>(state.range(0));
    ShownGrid shown(managerView);
    GridCell* cell = shown.view->cell(rippleColumn(managerView), 13);
    cell->setFocus();
    bool flip = false;
    FrameClock clock;
    for (auto _ : state) {
        cell->selectAll();
        clock.time([&] { QTest::keyClick(cell, (flip = !flip) ? Qt::Key_4 : Qt::Key_2); });
    }
    clock.report(state);
}
BENCHMARK(BM_WidgetsTypedFigure)->Arg(ManagerView::Batting)->Arg(ManagerView::Fielding)->Unit(benchmark::kMicrosecond);

void BM_WidgetsRecomputeAll(benchmark::State& state) {
    ShownGrid shown(static_cast<qint16>(state.range(0)));
    FrameClock clock;
    for (auto _ : state) {
        state.PauseTiming();
        clearComputed(*shown.grid);
        state.ResumeTiming();
        clock.time([&] { recomputeAll(*shown.grid); });
    }
    clock.report(state);
}
BENCHMARK(BM_WidgetsRecomputeAll)->Arg(ManagerView::Batting)->Arg(ManagerView::Fielding)->Unit(benchmark::kMicrosecond);

constexpr int kLarge = 32767;

// The largest tables the files hold: a schedule in date order (three games a day) and a record
// for every game, saved in an order of their own.
TeamState largeSeason() {
    TeamState s;
    std::vector<qint16> ids(kLarge);
    for (int i = 0; i < kLarge; ++i) ids[static_cast<std::size_t>(i)] = static_cast<qint16>(i + 1);
    std::mt19937 random(12);
    std::shuffle(ids.begin(), ids.end(), random);
    for (int i = 0; i < kLarge; ++i) {
        ScheduleEntry e;
        e.set(ScheduleEntry::GameId, ids[static_cast<std::size_t>(i)]);
        e.set(ScheduleEntry::Opponent, QStringLiteral("Opponent %1").arg(i % 40));
        e.set(ScheduleEntry::GameDate, static_cast<double>(40000 + i / 3));
        e.set(ScheduleEntry::GameType, GameType::Game);
        s.ScheduleEntries.push_back(e);
    }
    s.ScheduleCount = kLarge;
    s.GameStats.resize(kLarge);
    for (int i = 1; i <= kLarge; ++i) s.GameStats(i).set(GameStatsRecord::GameId, static_cast<qint16>(i));
    s.GameStatsCount = kLarge;
    return s;
}

void BM_BuildStatsGamesAgainstScheduleSort(benchmark::State& state) {
    TeamState s = largeSeason();
    // The schedule's sort over the same dates in the same order as the join gives them.
    std::vector<double> dates(kLarge);
    for (const ScheduleEntry& e : s.scheduleRecords())
        dates[static_cast<std::size_t>(e.get(ScheduleEntry::GameId) - 1)] = e.get(ScheduleEntry::GameDate);
    double build = 0, sort = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        BuildStatsGames(s);
        const auto t1 = std::chrono::steady_clock::now();
        std::vector<int> order = ScheduleSortOrder(dates);
        const auto t2 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(order);
        build += std::chrono::duration<double>(t1 - t0).count();
        sort += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    state.counters["build_ms"] = 1000 * build / static_cast<double>(state.iterations());
    state.counters["sort_ms"] = 1000 * sort / static_cast<double>(state.iterations());
    state.counters["vs_sort"] = build / sort;
}
BENCHMARK(BM_BuildStatsGamesAgainstScheduleSort)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);

// A full stats.dax (32767 records) and a full roster in a team folder, with the Stats Manager
// loaded on it as the program loads it.
struct FullTeam {
    QTemporaryDir dir;
    std::unique_ptr<Platform> platform = makeQtPlatform();
    std::unique_ptr<App> app;
    StatsManager* window = nullptr;
    FullTeam() {
        app = std::make_unique<App>(*platform, AppFolders{dir.path() + u'/', dir.path() + u'/', dir.path()});
        TeamState& s = app->state;
        s = fullRoster(ManagerView::Batting);
        s.TeamFolder = dir.path() + u'/';
        for (qint16 g = 1; g <= 40; ++g) {
            ScheduleEntry e;
            e.set(ScheduleEntry::GameId, g);
            e.set(ScheduleEntry::GameType, GameType::Game);
            e.set(ScheduleEntry::GameDate, QDate(2001, 4, 1).addDays(g));
            s.ScheduleEntries.push_back(e);
        }
        s.ScheduleCount = 40;
        s.GameStats.resize(kMaxRecords);
        for (int j = 1; j <= kMaxRecords; ++j) {
            GameStatsRecord& r = s.GameStats(j);
            // The listed games' records lie at the end, where the loader's scan ends.
            r.set(GameStatsRecord::GameId,
                  static_cast<qint16>(j > kMaxRecords - 40 ? j - (kMaxRecords - 40) : 1000 + j));
            for (int k = 1; k <= kPlayers; ++k) {
                r.set(GameStatsRecord::PlayerIds, k, static_cast<qint16>(k));
                r.set(GameStatsRecord::Singles, k, static_cast<qint16>(k % 3));
                r.set(GameStatsRecord::AtBats, k, 4);
                r.set(GameStatsRecord::PutOuts, k, 2);
            }
        }
        s.GameStatsCount = kMaxRecords;
        WriteGameStats(s);
        ::sync();  // the set-up's writeback lands in no measured step
        app->windows.add(win::StatsManager, WindowKind::Child, [](App& a) { return new StatsManager(a); });
        window = &app->windows.reach<StatsManager>(win::StatsManager);
    }
};

// A team folder as the program finds it: a full roster, `games` schedule entries (three a day,
// each with its own opponent and time) and a record for every game with all 25 slots filled,
// saved in date order or in an order of their own; loaded as the program loads a team, with the
// Stats Manager registered. The one-game team is the reference of a frame goal.
struct StatsTeam {
    QTemporaryDir dir;
    std::unique_ptr<Platform> platform = makeQtPlatform();
    std::unique_ptr<App> app;

    StatsTeam(int games, bool inDateOrder) {
        const QString top = dir.path() + u'/';
        const QString folder = top + QStringLiteral("Tigers/");
        QDir().mkpath(folder);
        app = std::make_unique<App>(*platform, AppFolders{top, top, top});
        TeamState& s = app->state;
        s.TeamFolder = folder;
        TeamInfoRecord team;
        team.set(TeamInfoRecord::TeamName, QStringLiteral("Tigers"));
        writeRecordsExact(s.teamFile(TeamFile::TeamInfo), std::span<const TeamInfoRecord>(&team, 1));
        std::vector<PlayerRecord> roster(kPlayers);
        for (int i = 0; i < kPlayers; ++i) {
            PlayerRecord& p = roster[static_cast<std::size_t>(i)];
            p.set(PlayerRecord::PlayerId, static_cast<qint16>(i + 1));
            p.set(PlayerRecord::FirstName, QStringLiteral("Player"));
            p.set(PlayerRecord::LastName, QString::number(i + 1));
        }
        writeRecordsExact(s.teamFile(TeamFile::Roster), std::span<const PlayerRecord>(roster));
        std::vector<ScheduleEntry> schedule(static_cast<std::size_t>(games));
        for (int i = 0; i < games; ++i) {
            ScheduleEntry& e = schedule[static_cast<std::size_t>(i)];
            e.set(ScheduleEntry::GameId, static_cast<qint16>(i + 1));
            e.set(ScheduleEntry::TeamName, QStringLiteral("Tigers"));
            e.set(ScheduleEntry::Opponent, QStringLiteral("Opponent %1").arg(i));
            e.set(ScheduleEntry::GameDate, static_cast<double>(40000 + i / 3));
            e.set(ScheduleEntry::GameTime, QStringLiteral("%1:00 PM").arg(i % 12 + 1));
            e.set(ScheduleEntry::HomeGame, static_cast<qint16>(i % 2));
            e.set(ScheduleEntry::GameType, GameType::Game);
        }
        writeRecordsExact(s.teamFile(TeamFile::Schedule), std::span<const ScheduleEntry>(schedule));
        std::vector<qint16> ids(static_cast<std::size_t>(games));
        for (int i = 0; i < games; ++i) ids[static_cast<std::size_t>(i)] = static_cast<qint16>(i + 1);
        if (!inDateOrder) std::shuffle(ids.begin(), ids.end(), std::mt19937(26));
        std::vector<GameStatsRecord> records(static_cast<std::size_t>(games));
        for (int j = 0; j < games; ++j) {
            GameStatsRecord& r = records[static_cast<std::size_t>(j)];
            r.set(GameStatsRecord::GameId, ids[static_cast<std::size_t>(j)]);
            for (int k = 1; k <= kPlayers; ++k) {
                r.set(GameStatsRecord::PlayerIds, k, static_cast<qint16>(k));
                r.set(GameStatsRecord::Singles, k, static_cast<qint16>(k % 3));
                r.set(GameStatsRecord::AtBats, k, 4);
                r.set(GameStatsRecord::PutOuts, k, 2);
            }
        }
        writeRecordsExact(s.teamFile(TeamFile::Stats), std::span<const GameStatsRecord>(records));
        LoadTeamData(s, QDateTime::currentDateTime());
        app->windows.add(win::StatsManager, WindowKind::Child, [](App& a) { return new StatsManager(a); });
    }

    StatsManager& open() { return app->windows.reach<StatsManager>(win::StatsManager); }
    void close() {
        app->state.DataChanged = 0;
        app->windows.unload(win::StatsManager);
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

// The Stats Manager opened over 32767 games with statistics, shown and painted, against the same
// window on a one-game team in the same round ("frames_over", goal 2 or less). With the records
// out of date order the open also sorts them; "frames_over_date_order" sets that open beside the
// open over the same games saved in date order (goal 2 or less).
void BM_OpenStatsManager(benchmark::State& state) {
    const bool inDateOrder = state.range(0) == 1;
    StatsTeam large(kLarge, inDateOrder), one(1, true);
    std::unique_ptr<StatsTeam> dateOrder;
    if (!inDateOrder) dateOrder = std::make_unique<StatsTeam>(kLarge, true);
    bench::PaintWatch watch;
    bench::FramesOver overOne, overDateOrder;
    auto openShown = [&](StatsTeam& t) {
        const double took = watch.secondsToPaint([&] { return &t.open(); });
        t.close();
        if (took < 0) state.SkipWithError("the window did not paint");
        return took;
    };
    for (auto _ : state) {
        const double l = openShown(large);
        overOne.add(l, openShown(one));
        if (dateOrder) overDateOrder.add(l, openShown(*dateOrder));
        state.SetIterationTime(l);
    }
    overOne.report(state);
    if (dateOrder) overDateOrder.report(state, "_date_order");
}
BENCHMARK(BM_OpenStatsManager)
    ->ArgName("in_date_order")
    ->Arg(1)
    ->Arg(0)
    ->UseManualTime()
    ->Iterations(7)
    ->Unit(benchmark::kMillisecond);

// Picking a game, and the totals over every game (the Game Filter's Apply), on the shown window of
// the largest team, until painted, against the same on a one-game team ("frames_over").
template <class BigStep, class SmallStep>
void timeOnBothTeams(benchmark::State& state, StatsManager& big, StatsManager& small, BigStep bigStep,
                     SmallStep smallStep) {
    bench::PaintWatch watch;
    bench::FramesOver frames;
    for (auto _ : state) {
        const double l = watch.secondsToPaint(
            [&] {
                bigStep();
                return &big;
            },
            bench::PaintWatch::Repaint::Whole);
        const double o = watch.secondsToPaint(
            [&] {
                smallStep();
                return &small;
            },
            bench::PaintWatch::Repaint::Whole);
        if (l < 0 || o < 0) state.SkipWithError("the window did not paint");
        state.SetIterationTime(l);
        frames.add(l, o);
    }
    frames.report(state);
}

void BM_StatsManagerPickGame(benchmark::State& state) {
    StatsTeam large(kLarge, true), one(1, true);
    StatsManager& big = large.open();
    StatsManager& small = one.open();
    int game = 0;
    timeOnBothTeams(
        state, big, small,
        [&] {
            game = game % 40 + 1;
            big.selectGame(game * 800);  // across the whole list
        },
        [&] { small.selectGame(1); });
}
BENCHMARK(BM_StatsManagerPickGame)->UseManualTime()->Iterations(15)->Unit(benchmark::kMillisecond);

void BM_StatsManagerFilteredTotals(benchmark::State& state) {
    StatsTeam large(kLarge, true), one(1, true);
    StatsManager& big = large.open();
    StatsManager& small = one.open();
    for (StatsManager* w : {&big, &small})
        w->applyFilter(QStringLiteral("Jan. 01, 2001"), QStringLiteral("Dec. 31, 2099"), QStringLiteral(" ALL TEAMS"),
                       QStringLiteral("0"));
    timeOnBothTeams(
        state, big, small, [&] { big.showFilteredTotals(); }, [&] { small.showFilteredTotals(); });
}
BENCHMARK(BM_StatsManagerFilteredTotals)->UseManualTime()->Iterations(15)->Unit(benchmark::kMillisecond);

// The windows the Stats Manager opens, on the largest team (bench/team_session.h: 32767 games,
// each against an opponent of its own, or against one of 40) and on the one-game team, each shown
// and painted, from the click until the first paint of the window it opens or changes
// ("frames_over" the one-game team, goal 2 or less).
constexpr int kDistinctOpponents = kLarge;

void BM_FilterButtonShowsTheGameFilter(benchmark::State& state) {
    bench::StatsWindows large(kLarge, static_cast<int>(state.range(0))), one(1, 1);
    bench::onBothTeams(state, large, one, [](bench::StatsWindows& w) {
        const double took = w.openFilter();
        w.cancelFilter();
        return took;
    });
}
BENCHMARK(BM_FilterButtonShowsTheGameFilter)
    ->ArgName("opponents")
    ->Arg(kDistinctOpponents)
    ->Arg(40)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

// A type button of the open Game Filter (0 All Games/Reset, then Regular, Playoff, Tournament),
// each click after another type's, until the dialog has painted.
void BM_GameFilterTypeButton(benchmark::State& state) {
    bench::StatsWindows large(kLarge, static_cast<int>(state.range(1))), one(1, 1);
    for (bench::StatsWindows* w : {&large, &one})
        if (w->openFilter() < 0) state.SkipWithError("the Game Filter did not open");
    const auto type = state.range(0);
    bench::PaintWatch watch;
    bench::onBothTeams(state, large, one, [&](bench::StatsWindows& w) {
        GameFilterWindow* f = w.filter();
        // Another type first, so that each timed click changes the choice.
        if (type == 0)
            f->Command3_Click();
        else
            f->cmdAllrounds_Click();
        bench::Session::settle();
        return watch.secondsToPaint(
            [&] {
                switch (type) {
                    case 0: f->cmdAllrounds_Click(); break;
                    case GameTypeFilter::Regular: f->Command3_Click(); break;
                    case GameTypeFilter::Playoff: f->Command4_Click(); break;
                    default: f->cmdtournamen_Click(); break;
                }
                return f;
            },
            bench::PaintWatch::Repaint::Whole);
    });
}
BENCHMARK(BM_GameFilterTypeButton)
    ->ArgNames({"type", "opponents"})
    ->ArgsProduct({{0, GameTypeFilter::Regular, GameTypeFilter::Playoff, GameTypeFilter::Tournament},
                   {kDistinctOpponents, 40}})
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

// Apply clicked with a year typed in the open Game Filter, as a user clicks it: the press takes
// the focus from the year box first (the year applied and its games counted), then the click
// applies the filter and the Stats Manager shows the totals; until it has painted them.
void BM_GameFilterApplyWithAYear(benchmark::State& state) {
    bench::StatsWindows large(kLarge, static_cast<int>(state.range(0))), one(1, 1);
    bench::PaintWatch watch;
    bench::onBothTeams(state, large, one, [&](bench::StatsWindows& w) {
        if (w.openFilter() < 0) return -1.0;
        GameFilterWindow* f = w.filter();
        if (!f) return -1.0;
        f->activateWindow();
        if (!QTest::qWaitForWindowActive(f)) state.SkipWithError("the Game Filter did not become active");
        f->cmdyear_Click();
        // The year of the middle game: a whole year of games on the largest team.
        const TeamState& t = w.team.app().state;
        const int year = t.ScheduleEntries((t.ScheduleCount + 1) / 2).dateOf(ScheduleEntry::GameDate).year();
        auto* box = f->findChild<QLineEdit*>(QStringLiteral("txtyear"));
        box->setText(QString::number(year));
        // The window system hands the focus on in its own time: wait for it, as a user would.
        if (!QTest::qWaitFor([&] { return box->hasFocus(); }, 5000))
            state.SkipWithError("the year box does not have the focus");
        bench::Session::settle();
        auto* apply = f->findChild<QWidget*>(QStringLiteral("cmdApply"));
        const double took = watch.secondsToPaint(
            [&] {
                QTest::mouseClick(apply, Qt::LeftButton);
                return w.stats;
            },
            bench::PaintWatch::Repaint::Whole);
        w.cancelFilter();
        return took;
    });
}
BENCHMARK(BM_GameFilterApplyWithAYear)
    ->ArgName("opponents")
    ->Arg(kDistinctOpponents)
    ->Arg(40)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

// The game list box's arrow, until its list has painted; the list on a game far down.
void BM_GameListPopup(benchmark::State& state) {
    bench::StatsWindows large(kLarge, static_cast<int>(state.range(0))), one(1, 1);
    large.stats->selectGame(20000);
    bench::Session::settle();
    bench::PaintWatch watch;
    bench::onBothTeams(state, large, one,
                       [&](bench::StatsWindows& w) { return bench::popupSeconds(watch, w.gamePicker()); });
}
BENCHMARK(BM_GameListPopup)
    ->ArgName("opponents")
    ->Arg(kDistinctOpponents)
    ->Arg(40)
    ->UseManualTime()
    ->Iterations(9)
    ->Unit(benchmark::kMillisecond);

// One plain write of the bytes over the file: truncated, written, synced.
bool plainWrite(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size() && f.flush() &&
           ::fsync(f.handle()) == 0;
}

// Saving a shown game (an update of one record) against one plain write of as many bytes, both
// synced; "vs_plain_write" is the ratio of their mean times. Everything else is on the disk
// before either side runs, so neither pays for the writeback of the other or of the set-up.
void BM_StatsManagerSaveGame(benchmark::State& state) {
    FullTeam t;
    t.window->selectGame(5);
    const QByteArray same(QFileInfo(t.app->state.teamFile(TeamFile::Stats)).size(), 'x');
    const QString plainPath = t.dir.filePath(QStringLiteral("plain.dax"));
    if (!plainWrite(plainPath, same)) state.SkipWithError("the plain write failed");
    using Clock = std::chrono::steady_clock;
    double save = 0, plain = 0;
    bool flip = false;
    for (auto _ : state) {
        t.window->grid().setText(8, 3, (flip = !flip) ? QStringLiteral("2") : QStringLiteral("1"));
        ::sync();
        const auto t0 = Clock::now();
        t.window->Command4_Click();
        const auto t1 = Clock::now();
        if (t.app->state.DataChanged != 0) state.SkipWithError("the save failed");
        ::sync();
        const auto p0 = Clock::now();
        if (!plainWrite(plainPath, same)) state.SkipWithError("the plain write failed");
        const auto p1 = Clock::now();
        save += std::chrono::duration<double>(t1 - t0).count();
        plain += std::chrono::duration<double>(p1 - p0).count();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    state.counters["plain_ms"] = 1000 * plain / static_cast<double>(state.iterations());
    if (plain > 0) state.counters["vs_plain_write"] = save / plain;
}
BENCHMARK(BM_StatsManagerSaveGame)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace
