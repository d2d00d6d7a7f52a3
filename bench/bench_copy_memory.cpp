// What the program holds after copies of the largest team (32767 games: about 256 MB in 32772
// files, 143 MB of them its data) backed up through the Backup dialog, one after the other as a
// user makes them, against what it held with the team open before the first. The copies run off
// the window thread; whatever they took must be given back. The program must then hold no more
// than the same program on a one-game team plus the largest team's data, 1.1 times over
// ("after_vs_one_game_plus_data", goal 1.1), and no more than before the first copy, within the
// same margin ("after_vs_before"). Resident sizes are read from /proc/self/statm after the event
// loop has settled; the peak (getrusage, "peak_MB", against "peak_before_MB" with the team open)
// is the whole process's, so this program runs this one benchmark alone.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QEventLoop>
#include <QFile>
#include <QListWidget>

#include "shell/backup_dialog.h"
#include "shell/backup_logic.h"
#include "team_session.h"

using namespace kv;

namespace {

constexpr double kGoal = 1.1;

double residentMegabytes() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly)) return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    if (fields.size() < 2) return 0;
    return static_cast<double>(fields[1].toLongLong()) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

double peakMegabytes() {
    rusage use{};
    getrusage(RUSAGE_SELF, &use);
    return static_cast<double>(use.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

// The team of that folder name backed up onto the stick through the Backup dialog, from the click
// on Backup until the dialog has closed. False when it did not end so.
bool backUpThroughTheDialog(App& app, const QString& team, const QString& stick) {
    storeLastCopyFolder(app.teamsIni(), stick);
    app.windows.show(win::Backup);
    bench::Session::settle();
    auto& dialog = app.windows.reach<BackupDialog>(win::Backup);
    auto* teams = dialog.findChild<QListWidget*>(QStringLiteral("filelist"));
    const QList<QListWidgetItem*> found = teams ? teams->findItems(team, Qt::MatchExactly) : QList<QListWidgetItem*>();
    if (found.isEmpty()) return false;
    found.first()->setSelected(true);
    QEventLoop untilEnded;
    QObject::connect(&dialog, &TeamCopyDialog::runEnded, &untilEnded, &QEventLoop::quit);
    dialog.Command1_Click();
    untilEnded.exec();
    bench::Session::settle();
    return !app.windows.isLoaded(win::Backup) && QFileInfo::exists(stick + QLatin1Char('/') + team + QLatin1Char('/') + TeamFile::TeamInfo);
}

void BM_MemoryAfterCopiesOfTheLargestTeam(benchmark::State& st) {
    const int copies = static_cast<int>(st.range(0));
    bench::Session session;
    const bench::TwoTeams teams = bench::writeLargestAndOneGame(session);
    const QString stick = session.folder(QStringLiteral("stick"));
    QDir().mkpath(stick);
    const double dataMegabytes = static_cast<double>(bench::teamDataBytes(teams.largest)) / (1024.0 * 1024.0);
    double oneGame = 0, before = 0, after = 0, afterFirst = 0, peakBefore = 0, peak = 0, heapInUse = 0, heapFree = 0;
    for (auto _ : st) {
        session.load(teams.oneGame);
        bench::Session::settle();
        oneGame = residentMegabytes();
        session.load(teams.largest);
        bench::Session::settle();
        before = residentMegabytes();
        peakBefore = peakMegabytes();
        for (int i = 0; i < copies; ++i) {
            if (!backUpThroughTheDialog(session.app(), QStringLiteral("Largest"), stick)) {
                st.SkipWithError("a backup did not end whole");
                return;
            }
            if (i == 0) afterFirst = residentMegabytes();
        }
        after = residentMegabytes();
        peak = peakMegabytes();
        const struct mallinfo2 heap = mallinfo2();
        heapInUse = static_cast<double>(heap.uordblks + heap.hblkhd) / (1024.0 * 1024.0);
        heapFree = static_cast<double>(heap.fordblks) / (1024.0 * 1024.0);
    }
    // Where what is held lies: the heap's blocks in use (all threads' arenas), and its free
    // blocks, whose whole pages a trim gives back.
    st.counters["heap_in_use_MB"] = heapInUse;
    st.counters["heap_free_MB"] = heapFree;
    st.counters["copies"] = copies;
    st.counters["data_MB"] = dataMegabytes;
    st.counters["one_game_MB"] = oneGame;
    st.counters["before_MB"] = before;
    st.counters["after_first_MB"] = afterFirst;
    st.counters["after_MB"] = after;
    st.counters["peak_before_MB"] = peakBefore;
    st.counters["peak_MB"] = peak;
    const double allowed = oneGame + dataMegabytes;
    st.counters["after_vs_one_game_plus_data"] = after / allowed;
    st.counters["after_vs_before"] = after / before;
    st.counters["goal"] = kGoal;
    if (after > kGoal * allowed) st.SkipWithError("the copies left the program holding over 1.1 times a one-game program plus the data");
    else if (after > kGoal * before) st.SkipWithError("the copies left the program holding over 1.1 times what it held before");
}

}  // namespace

BENCHMARK(BM_MemoryAfterCopiesOfTheLargestTeam)->Arg(16)->Unit(benchmark::kMillisecond)->Iterations(1);
