// Loading a large team and saving a large schedule; where the time of a save that cannot tear
// goes, step by step.
#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "teamdata/atomic_write.h"
#include "teamdata/teamfiles.h"
#include "tear_proof_write.h"

#include <fcntl.h>
#include <unistd.h>

using namespace kv;
using kv::bench::tearProofSeconds;
using kv::bench::WriteSteps;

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

// The save of a schedule whose 32767 entries are not in date order (ties of about nine a day):
// the sort and the write, each repetition from the shuffled file and table, against the write
// alone of the same entries sorted, timed in turn ("vs_write_alone", goal 3 or less).
void BM_SortAndRewriteSchedule(benchmark::State& st) {
    LargeTeam& t = team();
    TeamState shuffled;
    shuffled.TeamFolder = t.folder;
    for (int i = 0; i < kLarge; ++i) {
        ScheduleEntry e;
        e.set(ScheduleEntry::GameId, static_cast<qint16>(i + 1));
        e.set(ScheduleEntry::GameDate, static_cast<double>(40000 + (i * 7919) % 3650));
        shuffled.ScheduleEntries.push_back(e);
    }
    shuffled.ScheduleCount = kLarge;
    const QString file = t.folder + TeamFile::Schedule;
    using Clock = std::chrono::steady_clock;
    Clock::duration save{}, write{};
    TeamState s;
    s.TeamFolder = t.folder;
    for (auto _ : st) {
        st.PauseTiming();
        writeRecordsExact(file, shuffled.scheduleRecords());  // the file as the save finds it
        s.ScheduleEntries = shuffled.ScheduleEntries;
        s.ScheduleCount = shuffled.ScheduleCount;
        st.ResumeTiming();
        const auto t0 = Clock::now();
        if (!RewriteSchedule(s)) st.SkipWithError("the save failed");
        const auto t1 = Clock::now();
        st.PauseTiming();
        writeRecordsExact(file, shuffled.scheduleRecords());
        const auto t2 = Clock::now();
        writeRecordsInPlace(file, s.scheduleRecords());  // the same write of the sorted entries
        const auto t3 = Clock::now();
        st.ResumeTiming();
        save += t1 - t0;
        write += t3 - t2;
    }
    st.SetItemsProcessed(st.iterations() * kLarge);
    st.counters["write_alone_ms"] = 1000 * std::chrono::duration<double>(write).count() / double(st.iterations());
    st.counters["vs_write_alone"] =
        std::chrono::duration<double>(save).count() / std::chrono::duration<double>(write).count();
    // The fixture's file as it was, for what runs after.
    writeRecordsExact(file, shuffled.scheduleRecords());
}

void BM_WriteScheduleOnly(benchmark::State& st) {
    LargeTeam& t = team();
    TeamState s;
    s.TeamFolder = t.folder;
    LoadTeamData(s, QDateTime::currentDateTime());
    for (auto _ : st) writeRecordsInPlace(s.teamFile(TeamFile::Schedule), s.scheduleRecords());
    st.SetItemsProcessed(st.iterations() * kLarge);
}

// Each round every variant once, over a file of the schedule's size (32767 entries), each after a
// sync of what the one before left: the mean milliseconds of each, and each against the floor.
void BM_TearProofWriteSteps(benchmark::State& st) {
    QTemporaryDir dir;
    const QByteArray bytes(static_cast<qsizetype>(kLarge) * ScheduleEntry::Length, 'x');
    struct Variant {
        const char* name;
        WriteSteps steps;
        bool program = false;
    };
    const Variant variants[] = {
        {"floor", {}},
        {"drop_pages", {true, false, false}},
        {"set_mode", {false, true, false}},
        {"keep_old", {false, false, true}},
        {"all_three", {true, true, true}},
        {"writeRecordFile", {}, true},
    };
    std::vector<double> total(std::size(variants), 0.0);
    for (std::size_t v = 0; v < std::size(variants); ++v) {
        const QString path = dir.filePath(QStringLiteral("%1.dax").arg(variants[v].name));
        if (!writeRecordFile(path, bytes)) st.SkipWithError("the set-up write failed");
    }
    int round = 0;
    for (auto _ : st) {
        ++round;
        for (std::size_t k = 0; k < std::size(variants); ++k) {
            const std::size_t v = (k + static_cast<std::size_t>(round)) % std::size(variants);  // in turn first
            const QString path = dir.filePath(QStringLiteral("%1.dax").arg(variants[v].name));
            ::sync();
            double took = 0;
            if (variants[v].program) {
                const auto start = std::chrono::steady_clock::now();
                if (!writeRecordFile(path, bytes)) st.SkipWithError("the program's write failed");
                took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            } else {
                took = tearProofSeconds(path, bytes, variants[v].steps);
                if (took < 0) st.SkipWithError("a write failed");
            }
            total[v] += took;
        }
    }
    const double n = static_cast<double>(st.iterations());
    for (std::size_t v = 0; v < std::size(variants); ++v) {
        st.counters[std::string(variants[v].name) + "_ms"] = 1000 * total[v] / n;
        if (v > 0 && total[0] > 0) st.counters[std::string("vs_floor_") + variants[v].name] = total[v] / total[0];
    }
}

}  // namespace

BENCHMARK(BM_LoadTeamData)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadSameBytesPlainly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadAgainstPlainRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortAndRewriteSchedule)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_WriteScheduleOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TearProofWriteSteps)->Unit(benchmark::kMillisecond)->Iterations(15);
BENCHMARK_MAIN();
