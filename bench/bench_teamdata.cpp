// Loading a large team and saving a large schedule.
#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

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
    for (auto _ : st) {
        qint64 n = 0;
        for (const QString& f : {TeamFile::Schedule, TeamFile::Stats, TeamFile::Roster}) {
            QFile file(t.folder + f);
            file.open(QIODevice::ReadOnly);
            n += file.readAll().size();
        }
        benchmark::DoNotOptimize(n);
    }
    st.SetBytesProcessed(st.iterations() * t.bytes);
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
BENCHMARK(BM_SortAndRewriteSchedule)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_WriteScheduleOnly)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
