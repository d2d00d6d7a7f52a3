// Backing up and restoring the largest team the files can hold (32767 schedule entries and stats
// records, about 143 MB), against one `cp -r` of the same folder. The backup's counter vs_cp_r is
// its time as a multiple of the copy's.
#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <chrono>

#include "shell/backup_logic.h"

using namespace kv;

namespace {

constexpr qint64 kLarge = 32767;

struct MaximalTeam {
    QTemporaryDir dir;
    QString team = dir.path() + "/program/Tigers";
    QString out = dir.path() + "/stick";
    qint64 bytes = 0;

    MaximalTeam() {
        QDir().mkpath(team);
        // Record sizes: admin.dax 810, teammem.dax 708, playercnt.dax 4, schedule.dax 393,
        // stats.dax 3962.
        const std::pair<const char*, qint64> files[] = {{"admin.dax", 810},
                                                        {"teammem.dax", 25 * 708},
                                                        {"playercnt.dax", 4},
                                                        {"schedule.dax", kLarge * 393},
                                                        {"stats.dax", kLarge * 3962}};
        for (const auto& [name, size] : files) {
            QByteArray content(size, '\0');
            for (qint64 i = 0; i < size; ++i) content[i] = static_cast<char>((i * 7919) % 251);
            QFile f(team + "/" + name);
            f.open(QIODevice::WriteOnly);
            f.write(content);
            bytes += size;
        }
    }
    void clearOut() const { QDir(out).removeRecursively(); }
};

MaximalTeam& team() {
    static MaximalTeam t;
    return t;
}

double seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

// One `cp -r` of the team folder, in seconds.
double copyOnce(const MaximalTeam& t) {
    t.clearOut();
    QDir().mkpath(t.out);
    const auto start = std::chrono::steady_clock::now();
    QProcess::execute("cp", {"-r", t.team, t.out + "/Tigers"});
    return seconds(std::chrono::steady_clock::now() - start);
}

void BM_CpRecursive(benchmark::State& st) {
    MaximalTeam& t = team();
    for (auto _ : st) st.SetIterationTime(copyOnce(t));
    st.SetBytesProcessed(st.iterations() * t.bytes);
}

void BM_BackupMaximalTeam(benchmark::State& st) {
    MaximalTeam& t = team();
    double ours = 0, theirs = 0;
    for (auto _ : st) {
        theirs += copyOnce(t);
        t.clearOut();
        const auto start = std::chrono::steady_clock::now();
        if (backupTeamFiles(t.team, t.out + "/Tigers") != TeamCopy::Done) st.SkipWithError("the backup failed");
        const double took = seconds(std::chrono::steady_clock::now() - start);
        ours += took;
        st.SetIterationTime(took);
    }
    st.SetBytesProcessed(st.iterations() * t.bytes);
    st.counters["vs_cp_r"] = ours / theirs;
}

void BM_RestoreMaximalTeam(benchmark::State& st) {
    MaximalTeam& t = team();
    t.clearOut();
    backupTeamFiles(t.team, t.out + "/Tigers");
    const QString program = t.dir.path() + "/restored";
    for (auto _ : st) {
        st.PauseTiming();
        QDir(program).removeRecursively();
        QDir().mkpath(program);
        st.ResumeTiming();
        if (restoreTeamFiles(t.out + "/Tigers", program + "/Tigers") != TeamCopy::Done) st.SkipWithError("the restore failed");
    }
    st.SetBytesProcessed(st.iterations() * t.bytes);
}

}  // namespace

BENCHMARK(BM_CpRecursive)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_BackupMaximalTeam)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_RestoreMaximalTeam)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_MAIN();
