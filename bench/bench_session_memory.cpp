// A whole session's peak memory on the largest team (about 143 MB of team files): the program
// started, the team loaded, and the Schedule, Stats and Lineup Managers opened from the Window
// menu one after the other as a user opens them (each closing the one before). The peak is the
// process's largest resident size (getrusage), so this program runs this one benchmark alone.
// "vs_data" is the whole process's peak against the data; "over_one_game_vs_data" is what the
// largest team's session adds over the same session on a one-game team, against the data. The
// goal is 1.1 or less. The counters ending in "_MB" after the load say where the peak grew.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include "team_session.h"

using namespace kv;

namespace {

double peakMegabytes() {
    rusage use{};
    getrusage(RUSAGE_SELF, &use);
    return static_cast<double>(use.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

// Each manager opened from its menu item, then the one before it closed as the opened one's
// timer closes it; grown[k] is what the peak grew by while manager k was opened.
bool openManagersInTurn(bench::Session& session, double (&grown)[3]) {
    const std::pair<QString, QString> managers[] = {{ctl::ScheduleItem, win::ScheduleManager},
                                                    {ctl::StatsItem, win::StatsManager},
                                                    {ctl::LineupItem, win::LineupManager}};
    int k = 0;
    for (const auto& [item, window] : managers) {
        const double before = peakMegabytes();
        if (session.open(item, window) < 0) return false;
        grown[k++] = peakMegabytes() - before;
        UnloadOtherForms(session.app(), window);
        bench::Session::settle();
    }
    session.closeManagers();
    return true;
}

void BM_SessionPeakMemoryOnTheLargestTeam(benchmark::State& st) {
    bench::Session session;
    const bench::TwoTeams teams = bench::writeLargestAndOneGame(session);
    const QString& largest = teams.largest;
    const QString& oneGame = teams.oneGame;
    const double dataMegabytes = static_cast<double>(bench::teamDataBytes(largest)) / (1024.0 * 1024.0);
    const double started = peakMegabytes();
    double oneGamePeak = 0, loaded = 0, peak = 0;
    double oneGameGrown[3] = {}, grown[3] = {};
    for (auto _ : st) {
        session.load(oneGame);
        if (!openManagersInTurn(session, oneGameGrown)) st.SkipWithError("a manager did not open");
        oneGamePeak = peakMegabytes();
        session.load(largest);
        loaded = peakMegabytes();
        if (!openManagersInTurn(session, grown)) st.SkipWithError("a manager did not open");
        peak = peakMegabytes();
    }
    // Where the peak grew on the largest team: the load, then each manager's open.
    st.counters["load_MB"] = loaded - oneGamePeak;
    st.counters["schedule_MB"] = grown[0];
    st.counters["stats_MB"] = grown[1];
    st.counters["lineup_MB"] = grown[2];
    st.counters["data_MB"] = dataMegabytes;
    st.counters["started_MB"] = started;
    st.counters["one_game_peak_MB"] = oneGamePeak;
    st.counters["peak_MB"] = peak;
    st.counters["vs_data"] = peak / dataMegabytes;
    st.counters["over_one_game_vs_data"] = (peak - oneGamePeak) / dataMegabytes;
    st.counters["goal"] = 1.1;
}

}  // namespace

BENCHMARK(BM_SessionPeakMemoryOnTheLargestTeam)->Unit(benchmark::kMillisecond)->Iterations(1);
