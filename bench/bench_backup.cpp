// Backing up and restoring the largest team (32767 games, each with its stats record and its
// lineup file: about 256 MB in 32772 files), against what a copy that cannot tear must do at
// least: `cp -a` of the same folder and one sync of the file system it went to. Each benchmark's
// counter vs_copy_sync is its time as a multiple of that copy's, timed in the same rounds. A copy
// over a folder is done once the new folder is in place and the old one removed: both are timed.
// A backup through the Backup dialog of the running program copies off the window thread: the
// main window's event loop keeps answering throughout, and the copy is no slower for it.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <functional>

#include "shell/backup_dialog.h"
#include "shell/backup_logic.h"
#include "team_session.h"
#include "teamdata/team_copy.h"

using namespace kv;

namespace {

struct LargestTeam {
    QTemporaryDir dir;
    QString team = dir.path() + "/program/Tigers";
    QString out = dir.path() + "/stick";
    QString program = dir.path() + "/restored";
    qint64 bytes = 0;
    int files = 0;

    LargestTeam() {
        bench::writeTeam(team + "/", bench::kLargestSchedule);
        for (const QFileInfo& file : QDir(team).entryInfoList(QDir::Files)) {
            bytes += file.size();
            ++files;
        }
    }
};

LargestTeam& team() {
    static LargestTeam t;
    return t;
}

double seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

double timed(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return seconds(std::chrono::steady_clock::now() - start);
}

void removeFolder(const QString& folder) { QDir(folder).removeRecursively(); }

// The sync of the file system a folder is on, after its files were written.
void syncFileSystemOf(const QString& folder) {
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::syncfs(fd);
    ::close(fd);
}

// `cp -a` of the team folder to `to` and a sync of what it wrote, in seconds; `to` is emptied
// first, untimed.
double copyAndSync(const LargestTeam& t, const QString& to) {
    removeFolder(to);
    QDir().mkpath(QFileInfo(to).path());
    syncFileSystemOf(t.dir.path());
    return timed([&] {
        QProcess::execute("cp", {"-a", t.team, to});
        syncFileSystemOf(to);
    });
}

// `cp -a` of the team folder over an earlier copy of it at `to` (made first, untimed) and a sync.
double copyOverAndSync(const LargestTeam& t, const QString& to) {
    if (!QFileInfo::exists(to)) copyAndSync(t, to);
    syncFileSystemOf(t.dir.path());
    return timed([&] {
        QProcess::execute("cp", {"-aT", t.team, to});
        syncFileSystemOf(to);
    });
}

enum class Against { EmptyFolder, EarlierCopy };

// Runs `run` per round after `prepare` (untimed), each round beside a copy and sync of the same
// folder into an empty folder or over an earlier copy.
void compare(benchmark::State& st, const QString& copyTo, const std::function<void()>& prepare,
             const std::function<TeamCopyResult()>& run, Against against = Against::EmptyFolder) {
    LargestTeam& t = team();
    double ours = 0, theirs = 0;
    for (auto _ : st) {
        theirs += against == Against::EarlierCopy ? copyOverAndSync(t, copyTo) : copyAndSync(t, copyTo);
        removeFolder(copyTo);
        prepare();
        syncFileSystemOf(t.dir.path());
        TeamCopyResult result;
        const double took = timed([&] { result = run(); });
        if (result.outcome != TeamCopy::Done)
            st.SkipWithError(("the copy failed: " + result.why).toStdString().c_str());
        ours += took;
        st.SetIterationTime(took);
    }
    st.SetBytesProcessed(st.iterations() * t.bytes);
    st.counters["files"] = t.files;
    st.counters["vs_copy_sync"] = ours / theirs;
}

void BM_CopyAndSync(benchmark::State& st) {
    LargestTeam& t = team();
    for (auto _ : st) st.SetIterationTime(copyAndSync(t, t.out + "/Plain"));
    removeFolder(t.out + "/Plain");
    st.SetBytesProcessed(st.iterations() * t.bytes);
}

// A first backup into a folder.
void BM_BackupLargestTeam(benchmark::State& st) {
    LargestTeam& t = team();
    compare(
        st, t.out + "/Plain", [&] { removeFolder(t.out + "/Tigers"); },
        [&] { return backupTeamFiles(t.team, t.out + "/Tigers"); });
}

// A backup over the earlier one, whose removal is part of the backup: against `cp -a` over an
// earlier copy and a sync, what the user waits for before the stick can be pulled.
void BM_BackupOverTheEarlierBackup(benchmark::State& st) {
    LargestTeam& t = team();
    compare(
        st, t.out + "/Plain",
        [&] {
            if (!QFileInfo::exists(t.out + "/Tigers")) backupTeamFiles(t.team, t.out + "/Tigers");
        },
        [&] { return backupTeamFiles(t.team, t.out + "/Tigers"); }, Against::EarlierCopy);
}

// The team imported from its backup into a program folder that does not have it.
void BM_ImportLargestTeam(benchmark::State& st) {
    LargestTeam& t = team();
    compare(
        st, t.program + "/Plain",
        [&] {
            if (!QFileInfo::exists(t.out + "/Tigers")) backupTeamFiles(t.team, t.out + "/Tigers");
            removeFolder(t.program + "/Tigers");
            QDir().mkpath(t.program);
        },
        [&] { return restoreTeamFiles(t.out + "/Tigers", t.program + "/Tigers"); });
}

// The team restored from its backup over itself: the team folder built anew beside it and
// exchanged with it, the old one removed within the restore. Like a backup over an earlier one,
// against `cp -a` over an earlier copy and a sync: both take the old files away.
void BM_RestoreOverTheTeam(benchmark::State& st) {
    LargestTeam& t = team();
    compare(
        st, t.program + "/Plain",
        [&] {
            if (!QFileInfo::exists(t.out + "/Tigers")) backupTeamFiles(t.team, t.out + "/Tigers");
            if (!QFileInfo::exists(t.program + "/Tigers")) {
                QDir().mkpath(t.program);
                restoreTeamFiles(t.out + "/Tigers", t.program + "/Tigers");
            }
        },
        [&] { return restoreTeamFiles(t.out + "/Tigers", t.program + "/Tigers"); }, Against::EarlierCopy);
}

// The longest the main window's event loop may leave a timer waiting during a backup.
constexpr double kWorstGapSeconds = 0.1;

// The largest team backed up through the Backup dialog of the program with its main window
// shown, onto a folder of its own (emptied first, untimed), from the click on Backup until the
// dialog has closed. A timer on the window thread pinged every 10 ms all along gives the worst
// gap the event loop left (worst_gap_ms); over 100 ms fails. Each round the same backup also runs
// on this thread, as the dialog ran it before (vs_on_thread), and `cp -a` with a sync
// (vs_copy_sync).
void BM_BackupThroughTheDialog(benchmark::State& st) {
    bench::Session session;
    App& app = session.app();
    const QString source = session.folder(QStringLiteral("Tigers"));
    bench::writeTeam(source, bench::kLargestSchedule);
    LargestTeam& t = team();
    const QString stick = t.out + "/Dialog";
    QDir().mkpath(stick);
    storeLastCopyFolder(app.teamsIni(), stick);
    double worstGap = 0, ours = 0, onThread = 0, theirs = 0;
    for (auto _ : st) {
        removeFolder(stick + "/Tigers");
        syncFileSystemOf(t.dir.path());
        app.windows.show(win::Backup);
        bench::Session::settle();
        auto& dialog = app.windows.reach<BackupDialog>(win::Backup);
        dialog.Command4_Click();

        QElapsedTimer sincePing;
        double worst = 0;
        QTimer ping;
        ping.setInterval(10);
        QObject::connect(&ping, &QTimer::timeout, [&] {
            worst = std::max(worst, sincePing.nsecsElapsed() / 1e9);
            sincePing.restart();
        });
        QEventLoop untilClosed;
        QObject::connect(&dialog, &TeamCopyDialog::runEnded, &untilClosed, &QEventLoop::quit);
        ping.start();
        sincePing.start();
        const double took = timed([&] {
            dialog.Command1_Click();
            untilClosed.exec();
        });
        ping.stop();
        worst = std::max(worst, sincePing.nsecsElapsed() / 1e9);
        bench::Session::settle();
        if (!QFileInfo::exists(stick + "/Tigers/" + TeamFile::TeamInfo)) st.SkipWithError("the backup failed");
        worstGap = std::max(worstGap, worst);
        ours += took;
        st.SetIterationTime(took);

        removeFolder(stick + "/Tigers");
        syncFileSystemOf(t.dir.path());
        onThread += timed([&] { backupTeamFiles(QDir::cleanPath(source), stick + "/Tigers"); });
        theirs += copyAndSync(t, t.out + "/Plain");
        removeFolder(t.out + "/Plain");
    }
    removeFolder(stick);
    st.counters["worst_gap_ms"] = 1000 * worstGap;
    st.counters["vs_on_thread"] = ours / onThread;
    st.counters["vs_copy_sync"] = ours / theirs;
    if (worstGap > kWorstGapSeconds) st.SkipWithError("the event loop waited over 100 ms during the backup");
}

}  // namespace

BENCHMARK(BM_CopyAndSync)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_BackupLargestTeam)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_BackupOverTheEarlierBackup)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ImportLargestTeam)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_RestoreOverTheTeam)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_BackupThroughTheDialog)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
