// The lineup board at its largest, on the window system:
// - the inning switch of a full board (25 players, 9 innings, every batting slot and position
//   code filled): the board filled from memory, the inning grid rebuilt and the widget painted;
//   the goal is one frame, under 16 ms;
// - the Lineup Summary's load for 25 players: under one frame;
// - filling both game lists for a schedule of 32767 games, each with a lineup file: "vs_checks"
//   is the time against the 32767 file checks alone; the goal is 2 or less;
// - the Lineup Manager opened from the Window menu of the whole program, shown and painted, on
//   the largest team against the same window on a one-game team in the same run:
//   "frames_over" is the median difference in 16 ms frames; the goal is 2 or less.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <chrono>
#include <algorithm>
#include <memory>
#include <vector>

#include "lineup/lineup_board.h"
#include "lineup/lineup_board_widget.h"
#include "lineup/lineup_controller.h"
#include "lineup/lineup_summary.h"
#include "platform/qt_platform.h"
#include "teamdata/recordfile.h"
#include "team_session.h"

using namespace kv;

namespace {

constexpr int kPlayers = 25;
constexpr int kInnings = 9;

struct FullBoard {
    FullBoard() : platform(makeQtPlatform()) {
        s.TeamFolder = dir.path() + QStringLiteral("/");
        s.InningsPerGame = kInnings;
        s.UseFloat = 1;
        for (int i = 1; i <= kPlayers; ++i) {
            PlayerRecord p;
            p.set(PlayerRecord::FirstName, QStringLiteral("Player%1").arg(i));
            p.set(PlayerRecord::LastName, QStringLiteral("Surname%1").arg(i));
            p.set(PlayerRecord::PlayerId, static_cast<qint16>(i));
            p.set(PlayerRecord::JerseyNumber, QString::number(i));
            s.Roster.push_back(p);
        }
        s.PlayerCount = kPlayers;
        ScheduleEntry game;
        game.set(ScheduleEntry::GameId, 1);
        game.set(ScheduleEntry::Opponent, QStringLiteral("Hawks"));
        game.set(ScheduleEntry::GameType, GameType::Game);
        s.ScheduleEntries.push_back(game);
        s.ScheduleCount = 1;

        // Each inning shifts the positions and the order by one player.
        std::vector<LineupInningRecord> records(kInnings);
        for (int n = 1; n <= kInnings; ++n) {
            LineupInningRecord& r = records[static_cast<std::size_t>(n - 1)];
            r.set(LineupInningRecord::Inning, static_cast<qint16>(n));
            for (int row = 1; row <= kPlayers; ++row) {
                r.set(LineupInningRecord::BenchPlayerIds, row, static_cast<qint16>(row));
                r.set(LineupInningRecord::PositionCodes, row, positionCode((row + n) % kPositionCount));
                const int batter = (row + n) % kPlayers + 1;
                r.set(LineupInningRecord::BattingOrder, row, QStringLiteral("Player%1  Surname%1").arg(batter));
            }
        }
        writeRecordsExact(GameLineupFile(s.TeamFolder, 1), std::span<const LineupInningRecord>(records));

        controller = std::make_unique<LineupController>(s, *platform, board, [](const WriteResult&, const QString&) {});
        controller->setUp();
        widget = std::make_unique<LineupBoardWidget>(*controller);
        widget->resize(widget->minimumSize());
        widget->show();
        controller->pickGame(0);
    }

    QTemporaryDir dir;
    std::unique_ptr<Platform> platform;
    TeamState s;
    LineupBoard board;
    std::unique_ptr<LineupController> controller;
    std::unique_ptr<LineupBoardWidget> widget;
};

void BM_InningSwitchOfAFullBoard(benchmark::State& st) {
    FullBoard full;
    int inning = 1;
    for (auto _ : st) {
        inning = inning % kInnings + 1;
        full.board.setInning(inning);
        full.widget->repaint();
    }
    st.counters["frame_budget_ms"] = 16;
}

void BM_SummaryLoadOfAFullBoard(benchmark::State& st) {
    FullBoard full;
    for (auto _ : st) benchmark::DoNotOptimize(BuildLineupSummary(full.s, full.board));
    st.counters["frame_budget_ms"] = 16;
}

// A schedule of 32767 games, each with a (one-record) lineup file.
struct LargeSchedule {
    static constexpr int kGames = 32767;
    LargeSchedule() : platform(makeQtPlatform()) {
        s.TeamFolder = dir.path() + QStringLiteral("/");
        s.InningsPerGame = kInnings;
        PlayerRecord p;
        p.set(PlayerRecord::PlayerId, 1);
        s.Roster.push_back(p);
        s.PlayerCount = 1;
        const QByteArray record(static_cast<qsizetype>(LineupInningRecord::Length), '\0');
        for (int i = 1; i <= kGames; ++i) {
            ScheduleEntry game;
            game.set(ScheduleEntry::GameId, static_cast<qint16>(i));
            game.set(ScheduleEntry::TeamName, QStringLiteral("Tigers"));
            game.set(ScheduleEntry::Opponent, QStringLiteral("Opponent %1").arg(i));
            game.set(ScheduleEntry::GameType, GameType::Game);
            s.ScheduleEntries.push_back(game);
            QFile f(GameLineupFile(s.TeamFolder, static_cast<qint16>(i)));
            if (f.open(QIODevice::WriteOnly)) f.write(record);
        }
        s.ScheduleCount = kGames;
        controller = std::make_unique<LineupController>(s, *platform, board, [](const WriteResult&, const QString&) {});
    }
    QTemporaryDir dir;
    std::unique_ptr<Platform> platform;
    TeamState s;
    LineupBoard board;
    std::unique_ptr<LineupController> controller;
};

void BM_GameListsOfTheLargestSchedule(benchmark::State& st) {
    LargeSchedule large;
    using Clock = std::chrono::steady_clock;
    Clock::duration lists{}, checks{};
    for (auto _ : st) {
        const auto t0 = Clock::now();
        large.controller->setUp();
        lists += Clock::now() - t0;

        st.PauseTiming();
        const auto c0 = Clock::now();
        int found = 0;
        for (int i = 1; i <= LargeSchedule::kGames; ++i)
            found += QFileInfo(GameLineupFile(large.s.TeamFolder, static_cast<qint16>(i))).isFile() ? 1 : 0;
        checks += Clock::now() - c0;
        benchmark::DoNotOptimize(found);
        st.ResumeTiming();
    }
    if (checks.count() > 0)
        st.counters["vs_checks"] =
            std::chrono::duration<double>(lists).count() / std::chrono::duration<double>(checks).count();
}

void BM_OpenLineupManagerShownOnTheLargestTeam(benchmark::State& st) {
    bench::Session session;
    const bench::TwoTeams teams = bench::writeLargestAndOneGame(session);
    const auto openOn = [&](const QString& team) {
        session.load(team);
        const double took = session.open(ctl::LineupItem, win::LineupManager);
        session.closeManagers();
        return took;
    };
    // The first window of a kind made in the program pays for its fonts and styles once.
    openOn(teams.oneGame);
    openOn(teams.largest);
    bench::FramesOver frames;
    for (auto _ : st) {
        const double l = openOn(teams.largest);
        st.PauseTiming();
        const double o = openOn(teams.oneGame);
        st.ResumeTiming();
        if (l < 0 || o < 0) {
            st.SkipWithError("the Lineup Manager did not open");
            break;
        }
        st.SetIterationTime(l);
        frames.add(l, o);
    }
    frames.report(st);
}

}  // namespace

BENCHMARK(BM_OpenLineupManagerShownOnTheLargestTeam)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(7);
BENCHMARK(BM_InningSwitchOfAFullBoard)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SummaryLoadOfAFullBoard)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GameListsOfTheLargestSchedule)->Unit(benchmark::kMillisecond)->Iterations(3);
