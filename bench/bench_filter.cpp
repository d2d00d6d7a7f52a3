// The filtered totals and the Game Filter's counting over the most games a stats file holds
// (32767, each with 25 filled slots, every game passing) against a 16 ms frame; the counting and
// the year's opponents from the schedule with every game against one opponent, one of 40 or an
// opponent of its own.
#include <benchmark/benchmark.h>

#include <chrono>

#include "stats/filter_count.h"
#include "stats/filtered_totals.h"
#include "teamdata/oledate.h"

using namespace kv;

namespace {

constexpr double kFrameSeconds = 0.016;
constexpr int kPlayers = 25;
constexpr int kGames = 32767;

// Game g's opponent among `opponents` (each game its own when there are as many as games).
QString opponentOf(int g, int opponents) {
    return QStringLiteral("Opponent %1").arg(g % opponents).leftJustified(40);
}

const TeamState& season() {
    static const TeamState s = [] {
        TeamState t;
        for (int i = 1; i <= kPlayers; ++i) {
            PlayerRecord p;
            p.set(PlayerRecord::PlayerId, static_cast<qint16>(i));
            t.Roster.push_back(p);
        }
        t.PlayerCount = kPlayers;
        const QDate first(2001, 1, 1);
        for (int g = 1; g <= kGames; ++g) {
            GameStatsRecord r;
            r.set(GameStatsRecord::GameId, static_cast<qint16>(g));
            for (int slot = 1; slot <= kPlayers; ++slot) {
                r.set(GameStatsRecord::PlayerIds, slot, static_cast<qint16>(kPlayers + 1 - slot));
                r.set(GameStatsRecord::AtBats, slot, 4);
                r.set(GameStatsRecord::Hits, slot, static_cast<qint16>(slot % 3));
                r.set(GameStatsRecord::PutOuts, slot, 2);
                r.set(GameStatsRecord::InningsPitched, slot, 0.1f);
            }
            r.set(GameStatsRecord::TeamLine, 11, static_cast<qint16>(g % 7));
            r.set(GameStatsRecord::OpponentLine, 11, 3);
            t.GameStats.push_back(r);
            t.StatsGames.push_back(StatsGameEntry{static_cast<qint16>(g), QStringLiteral("Tigers").leftJustified(40),
                                                  GameType::Game, toOleDate(first.addDays(g / 10))});
        }
        t.GameStatsCount = kGames;
        t.StatsGameCount = kGames;
        return t;
    }();
    return s;
}

template <class Step>
void framed(benchmark::State& state, Step&& step) {
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        step();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["frame_ratio"] = seconds / static_cast<double>(state.iterations()) / kFrameSeconds;
}

void BM_FilteredTotals(benchmark::State& state) {
    const TeamState& s = season();
    const auto ids = RowPlayerIds(s);
    const GameFilterValue filter{QStringLiteral("Jan. 01, 2001"), QStringLiteral("Dec. 31, 2099"),
                                 QStringLiteral(" ALL TEAMS"), QStringLiteral("0"),
                                 static_cast<qint16>(state.range(0))};
    framed(state, [&] { benchmark::DoNotOptimize(ComputeFilteredTotals(s, ids, filter)); });
}
BENCHMARK(BM_FilteredTotals)->Arg(ManagerView::Batting)->Arg(ManagerView::Fielding)->Unit(benchmark::kMillisecond);

// Every type (the count with its opponent list) or one type, as the Game Filter's buttons count.
void BM_FilterCounting(benchmark::State& state) {
    TeamState s = season();
    const int opponents = static_cast<int>(state.range(0));
    for (int g = 1; g <= kGames; ++g) s.StatsGames(g).Opponent = opponentOf(g, opponents);
    FilterFields f;
    f.from = QStringLiteral("Jan. 01, 2001");
    f.to = QStringLiteral("Dec. 31, 2099");
    f.opponent = kAllTeams;
    const bool oneType = state.range(1) == 1;
    framed(state, [&] {
        if (oneType)
            CountFilterGamesOfType(s, f, GameType::Game, false, {});
        else
            CountFilterGames(s, f, false, {});
    });
    if (f.opponents.size() != opponents) state.SkipWithError("the opponents were not listed");
}
BENCHMARK(BM_FilterCounting)
    ->ArgNames({"opponents", "one_type"})
    ->ArgsProduct({{1, 40, kGames}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

// The opponents of a year from the schedule, as Apply lists them with a year typed: every game of
// the season in that year.
void BM_ScheduleOpponents(benchmark::State& state) {
    TeamState s;
    const int opponents = static_cast<int>(state.range(0));
    const QDate first(2001, 1, 1);
    for (int g = 1; g <= kGames; ++g) {
        ScheduleEntry e;
        e.set(ScheduleEntry::GameId, static_cast<qint16>(g));
        e.set(ScheduleEntry::Opponent, opponentOf(g, opponents));
        e.set(ScheduleEntry::GameDate, first.addDays(g % 365));
        e.set(ScheduleEntry::GameType, GameType::Game);
        s.ScheduleEntries.push_back(e);
    }
    s.ScheduleCount = kGames;
    QStringList names;
    framed(state, [&] { names = ScheduleOpponents(s, QStringLiteral("Jan. 01, 2001"), QStringLiteral("Dec. 31, 2001")); });
    if (names.size() != opponents) state.SkipWithError("the opponents were not listed");
}
BENCHMARK(BM_ScheduleOpponents)->ArgName("opponents")->Arg(1)->Arg(40)->Arg(kGames)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
