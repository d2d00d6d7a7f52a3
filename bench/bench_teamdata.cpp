// Loading a large team and saving a large schedule.
#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>

#include "teamdata/teamfiles.h"

using namespace kv;

namespace {

constexpr int kLarge = 32767;

struct LargeTeam {
    QTemporaryDir dir;
    QString folder = dir.path() + "/";
    qint64 bytes = 0;

    LargeTeam() {
        TeamState s;
        s.TeamFolder = folder;
        for (int i = 0; i < kLarge; ++i) {
            ScheduleEntry e;
            e.set(ScheduleEntry::GameId, static_cast<qint16>(i + 1));
            e.set(ScheduleEntry::GameDate, static_cast<double>(40000 + (i * 7919) % 3650));
            s.ScheduleEntries.push_back(e);
            GameStatsRecord g;
            g.set(GameStatsRecord::GameId, static_cast<qint16>(i + 1));
            s.GameStats.push_back(g);
        }
        for (int i = 0; i < 25; ++i) s.Roster.push_back(PlayerRecord{});
        s.ScheduleCount = s.GameStatsCount = kLarge;
        s.PlayerCount = 25;
        writeRecordsExact(s.teamFile(TeamFile::Schedule), s.scheduleRecords());
        WriteGameStats(s);
        WriteRoster(s);
        for (const QString& f : {TeamFile::Schedule, TeamFile::Stats, TeamFile::Roster})
            bytes += QFile(folder + f).size();
    }
};

LargeTeam& team() {
    static LargeTeam t;
    return t;
}

qint64 readPlainly(const LargeTeam& t) {
    qint64 n = 0;
    for (const QString& f : {TeamFile::Schedule, TeamFile::Stats, TeamFile::Roster}) {
        QFile file(t.folder + f);
        file.open(QIODevice::ReadOnly);
        n += file.readAll().size();
    }
    return n;
}

// A value of /proc/self/status in bytes ("VmRSS", "VmHWM"); -1 when it cannot be read.
qint64 statusBytes(const char* key) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(key)) return line.mid(qstrlen(key) + 1).trimmed().split(' ').value(0).toLongLong() * 1024;
    return -1;
}

// Resets the peak resident size to the current one; false where the system does not allow it.
bool resetPeakMemory() {
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
}

void BM_LoadTeamData(benchmark::State& st) {
    LargeTeam& t = team();
    for (auto _ : st) {
        TeamState s;
        s.TeamFolder = t.folder;
        LoadTeamData(s, QDateTime::currentDateTime());
        benchmark::DoNotOptimize(s.GameStatsCount);
    }
    st.SetItemsProcessed(st.iterations() * (2 * kLarge + 25));
    st.SetBytesProcessed(st.iterations() * t.bytes);
}

// The floor: the same bytes read with one plain read per file.
void BM_ReadSameBytesPlainly(benchmark::State& st) {
    LargeTeam& t = team();
    for (auto _ : st) benchmark::DoNotOptimize(readPlainly(t));
    st.SetBytesProcessed(st.iterations() * t.bytes);
}

// The load as a ratio: its time against one plain read of the same bytes, timed in turn, and
// the memory it peaks at against the size of the data (goal: both close to 1).
void BM_LoadAgainstPlainRead(benchmark::State& st) {
    LargeTeam& t = team();
    using Clock = std::chrono::steady_clock;
    Clock::duration load{}, plain{};
    double peakPerData = -1;
    for (auto _ : st) {
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(readPlainly(t));
        const auto t1 = Clock::now();
        {
            const qint64 before = statusBytes("VmRSS:");
            const bool measured = resetPeakMemory();
            TeamState s;
            s.TeamFolder = t.folder;
            LoadTeamData(s, QDateTime::currentDateTime());
            benchmark::DoNotOptimize(s.GameStatsCount);
            if (measured && before >= 0)
                peakPerData = std::max(peakPerData, double(statusBytes("VmHWM:") - before) / double(t.bytes));
        }
        const auto t2 = Clock::now();
        plain += t1 - t0;
        load += t2 - t1;
    }
    st.counters["load_per_plain_read"] =
        std::chrono::duration<double>(load).count() / std::chrono::duration<double>(plain).count();
    if (peakPerData >= 0) st.counters["peak_memory_per_data"] = peakPerData;
}

void BM_SortAndRewriteSchedule(benchmark::State& st) {
    LargeTeam& t = team();
    TeamState loaded;
    loaded.TeamFolder = t.folder;
    LoadTeamData(loaded, QDateTime::currentDateTime());
    for (auto _ : st) {
        st.PauseTiming();
        TeamState s = loaded;
        st.ResumeTiming();
        RewriteSchedule(s);
    }
    st.SetItemsProcessed(st.iterations() * kLarge);
}

void BM_WriteScheduleOnly(benchmark::State& st) {
    LargeTeam& t = team();
    TeamState s;
    s.TeamFolder = t.folder;
    LoadTeamData(s, QDateTime::currentDateTime());
    for (auto _ : st) writeRecordsInPlace(s.teamFile(TeamFile::Schedule), s.scheduleRecords());
    st.SetItemsProcessed(st.iterations() * kLarge);
}

}  // namespace

BENCHMARK(BM_LoadTeamData)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadSameBytesPlainly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadAgainstPlainRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortAndRewriteSchedule)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_WriteScheduleOnly)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
