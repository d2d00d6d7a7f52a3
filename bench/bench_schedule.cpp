// The schedule at the largest size a file can hold (32767 entries, each with its own opponent,
// time and place). Opening the Schedule Manager is timed shown and painted against the same
// window on a one-game team in the same round ("frames_over"); saving one edited entry (its score,
// or its date moved across the season), until painted, against the least a save that cannot tear
// does with the same bytes: a new file, its fsync, a rename, the folder's fsync
// ("vs_tear_proof_floor"). A delete of a game with stats has a budget of a frame and the
// synced writes of both files ("budget": the mean time over it, 1 or less is within). The first
// use of a list box, the listing and the date sort are measured alone too.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "platform/qt_platform.h"
#include "schedule/schedule_list.h"
#include "schedule/schedule_manager.h"
#include "schedule/schedule_ops.h"
#include "schedule/schedule_page.h"
#include "schedule/season_record.h"
#include "shell/app.h"
#include "shell/names.h"
#include "shell/trigger_label.h"
#include "shown_window.h"
#include "teamdata/atomic_write.h"
#include "teamdata/dates.h"
#include "teamdata/oledate.h"
#include "teamdata/recordfile.h"
#include "teamdata/teamfiles.h"
#include "tear_proof_write.h"

using namespace kv;

namespace {

constexpr int kLarge = 32767;
constexpr double kFrameSeconds = 0.016;

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

ScheduleEntry largeEntry(int i) {
    ScheduleEntry e;
    e.set(ScheduleEntry::GameId, static_cast<qint16>(i + 1));
    e.set(ScheduleEntry::TeamName, QStringLiteral("Tigers"));
    e.set(ScheduleEntry::Opponent, QStringLiteral("Opponent %1").arg(i));
    e.set(ScheduleEntry::GameDate, static_cast<double>(40000 + i / 3));
    e.set(ScheduleEntry::GameTime, QStringLiteral("%1:%2").arg(i % 12 + 1).arg(i % 60, 2, 10, QLatin1Char('0')));
    e.set(ScheduleEntry::Location, QStringLiteral("Field %1").arg(i));
    e.set(ScheduleEntry::HomeGame, static_cast<qint16>(i % 2));
    e.set(ScheduleEntry::GameType, static_cast<qint16>(i % 5 == 0 ? GameType::Practice : GameType::Game));
    const bool played = i % 4 != 0;
    e.set(ScheduleEntry::TeamScore, static_cast<qint16>(played ? i % 9 : ScheduleEntry::NoScore));
    e.set(ScheduleEntry::OpponentScore, static_cast<qint16>(played ? (i * 7) % 8 : ScheduleEntry::NoScore));
    e.set(ScheduleEntry::DefaultWin, static_cast<qint16>(i % 97 == 0 ? 1 : 0));
    return e;
}

std::vector<ScheduleEntry> largeSchedule(int entries = kLarge) {
    std::vector<ScheduleEntry> out;
    out.reserve(static_cast<std::size_t>(entries));
    for (int i = 0; i < entries; ++i) out.push_back(largeEntry(i));
    return out;
}

// The program on a team folder holding the large schedule (or the one game of the reference
// team), its Schedule Manager registered.
struct LargeTeam {
    QTemporaryDir dir;
    std::unique_ptr<Platform> platform = makeQtPlatform();
    std::unique_ptr<App> app;

    int entries;

    explicit LargeTeam(int count = kLarge) : entries(count) {
        const QString folder = dir.path() + QStringLiteral("/Tigers/");
        QDir().mkpath(folder);
        const QString top = dir.path() + QLatin1Char('/');
        app = std::make_unique<App>(*platform, AppFolders{top, top, top});
        app->windows.add(win::ScheduleManager, WindowKind::Child, [](App& a) { return new ScheduleManager(a); });
        TeamState& s = app->state;
        s.TeamFolder = folder;
        TeamInfoRecord team;
        team.set(TeamInfoRecord::TeamName, QStringLiteral("Tigers"));
        writeRecordsExact(s.teamFile(TeamFile::TeamInfo), std::span<const TeamInfoRecord>(&team, 1));
        restoreSchedule();
    }

    ScheduleManager& open() { return app->windows.reach<ScheduleManager>(win::ScheduleManager); }
    // The schedule as made, written and loaded (again after a benchmark changed it).
    void restoreSchedule() {
        const std::vector<ScheduleEntry> schedule = largeSchedule(entries);
        writeRecordsExact(app->state.teamFile(TeamFile::Schedule), std::span<const ScheduleEntry>(schedule));
        LoadTeamData(app->state, QDateTime::currentDateTime());
    }
    void close() {
        app->state.DataChanged = 0;
        app->windows.unload(win::ScheduleManager);
        // What the event loop does between a user's steps: a queue left to grow would be
        // searched by every later widget made or deleted.
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

// The floor of a save: the same bytes written and synced in the same way, each file replacing one
// of its own size as the team's files are replaced. Timed between the saves, so that both meet the
// same load of the machine.
double syncedWriteSeconds(const LargeTeam& t, std::initializer_list<QByteArrayView> files) {
    const auto start = Clock::now();
    int k = 0;
    for (QByteArrayView bytes : files)
        writeFileAtomic(t.app->state.TeamFolder + QStringLiteral("probe%1.dax").arg(k++), bytes);
    return secondsSince(start);
}

// A read of the files and their checksums, as a change reads an old file it does not know.
double readPrintsSeconds(std::initializer_list<QString> paths) {
    const auto start = Clock::now();
    for (const QString& path : paths) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) return -1;
        benchmark::DoNotOptimize(kv::io::checksumOf(f.readAll()));
    }
    return secondsSince(start);
}

// One plain write of the bytes over a file of the same size: truncated, written, fsynced.
double plainSyncedWriteSeconds(const QString& path, QByteArrayView bytes) {
    const auto start = Clock::now();
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes.data(), bytes.size()) != bytes.size() ||
        !f.flush() || ::fsync(f.handle()) != 0)
        return -1;
    return secondsSince(start);
}

// What a save that cannot tear must do at the least: nothing but the new file, its sync, the
// rename and the folder's sync.
double tearProofFloorSeconds(const QString& folder, QByteArrayView bytes) {
    return kv::bench::tearProofSeconds(folder + QStringLiteral("floor.dax"), bytes, {});
}

LargeTeam& team() {
    static LargeTeam t;
    return t;
}

LargeTeam& oneGameTeam() {
    static LargeTeam t(1);
    return t;
}

void reportBudget(benchmark::State& st, double totalSeconds, double budgetSeconds) {
    st.counters["budget"] = totalSeconds / static_cast<double>(st.iterations()) / budgetSeconds;
    st.counters["budget_ms"] = budgetSeconds * 1000;
}

void BM_OpenScheduleManager(benchmark::State& st) {
    LargeTeam& t = team();
    LargeTeam& one = oneGameTeam();
    bench::PaintWatch watch;
    bench::FramesOver frames;
    auto openShown = [&](LargeTeam& team) {
        const double took = watch.secondsToPaint([&] { return &team.open(); });
        team.close();
        if (took < 0) st.SkipWithError("the window did not paint");
        return took;
    };
    for (auto _ : st) {
        const double took = openShown(t);
        frames.add(took, openShown(one));
        st.SetIterationTime(took);
    }
    frames.report(st);
}
BENCHMARK(BM_OpenScheduleManager)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(21);

// What a user edits before the save: the score, which leaves the entry in its row, or the date,
// which moves it across the season (to the last row, then back to the first), so that the save's
// sort shifts every entry between and the list scrolls to the entry's new row.
enum class Edit { Score, DateAcrossSeason };

// Save of the entry shown after an edit, from the click until the window has painted, against
// what a save that cannot tear must do at least with the same bytes (tearProofFloorSeconds:
// "vs_tear_proof_floor", goal 1.3 or less); a plain write and fsync over the file
// ("vs_plain_write") and the program's own atomic write of the bytes ("atomic_write_ms") are
// reported beside it. Each side starts with the other's writeback done. Every round edits the
// entry anew, so that every save of a date meets an entry out of date order.
void BM_SaveOneEditedEntry(benchmark::State& st, Edit what) {
    LargeTeam& t = team();
    ScheduleManager& w = t.open();
    auto* score = w.findChild<QLineEdit*>(QStringLiteral("txtAScore"));
    auto* date = w.findChild<TriggerLabel*>(ctl::GameDate);
    const QString probe = t.app->state.TeamFolder + QStringLiteral("plain.dax");
    bench::PaintWatch watch;
    double total = 0, plain = 0, atomic = 0, floor = 0;
    // The floor's target is there from the start, as the schedule is.
    if (tearProofFloorSeconds(t.app->state.TeamFolder, recordBytes(t.app->state.scheduleRecords())) < 0)
        st.SkipWithError("the tear-proof write failed");
    int edit = 0;
    for (auto _ : st) {
        ++edit;
        if (what == Edit::Score)
            score->setText(QString::number(edit % 10));
        else
            date->setCaption(formatDate(fromOleDate(edit % 2 ? 50000 : 30000), DatePattern::MonthDayYear));
        ::sync();
        const double took = watch.secondsToPaint([&] {
            w.Command7_Click();
            return &w;
        });
        if (took < 0 || t.app->state.DataChanged != 0) st.SkipWithError("the save failed");
        st.SetIterationTime(took);
        total += took;
        ::sync();
        const double plainWrite = plainSyncedWriteSeconds(probe, recordBytes(t.app->state.scheduleRecords()));
        if (plainWrite < 0) st.SkipWithError("the plain write failed");
        plain += plainWrite;
        ::sync();
        atomic += syncedWriteSeconds(t, {recordBytes(t.app->state.scheduleRecords())});
        ::sync();
        const double tearProof =
            tearProofFloorSeconds(t.app->state.TeamFolder, recordBytes(t.app->state.scheduleRecords()));
        if (tearProof < 0) st.SkipWithError("the tear-proof write failed");
        floor += tearProof;
    }
    const auto n = static_cast<double>(st.iterations());
    st.counters["save_ms"] = 1000 * total / n;
    st.counters["plain_write_ms"] = 1000 * plain / n;
    // Where the time goes: the program's own write of the same bytes (temporary file, sync, rename).
    st.counters["atomic_write_ms"] = 1000 * atomic / n;
    st.counters["tear_proof_floor_ms"] = 1000 * floor / n;
    if (plain > 0) st.counters["vs_plain_write"] = total / plain;
    if (floor > 0) st.counters["vs_tear_proof_floor"] = total / floor;
    t.close();
    QFile::remove(probe);
    QFile::remove(t.app->state.TeamFolder + QStringLiteral("floor.dax"));
    QFile::remove(t.app->state.TeamFolder + QStringLiteral("probe0.dax"));
    t.restoreSchedule();
}
BENCHMARK_CAPTURE(BM_SaveOneEditedEntry, score, Edit::Score)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(25);
BENCHMARK_CAPTURE(BM_SaveOneEditedEntry, date_across_season, Edit::DateAcrossSeason)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(25);

// Deleting a game that has a stats record, with a maximal stats file beside the schedule: both
// files written anew (the old ones kept until both are in place) and the listing made again,
// against the frame plus the synced writes of the same bytes.
void BM_DeleteGameWithStats(benchmark::State& st) {
    LargeTeam& t = team();
    TeamState& s = t.app->state;
    {
        std::vector<GameStatsRecord> records(kLarge);
        for (int i = 0; i < kLarge; ++i)
            records[static_cast<std::size_t>(i)].set(GameStatsRecord::GameId, static_cast<qint16>(i + 1));
        writeRecordsExact(s.teamFile(TeamFile::Stats), std::span<const GameStatsRecord>(records));
        LoadTeamData(s, QDateTime::currentDateTime());
    }
    // Beyond the synced writes of its files, a change that cannot split the team does at the
    // least: the checksums of the new files, a folder sync that puts the new and kept names on
    // the disk before its record, the record written, synced and renamed in, a folder sync once
    // the files are in place (as two tear-proof writes of a small file), and the first time, a
    // read of the old files for the prints an undo tells them by (its later changes know them).
    const double prints = readPrintsSeconds({s.teamFile(TeamFile::Stats), s.teamFile(TeamFile::Schedule)});
    double total = 0, floor = 0;
    for (auto _ : st) {
        floor += 2 * kv::bench::tearProofSeconds(s.TeamFolder + QStringLiteral("record.dax"), "a record", {});
        const auto start = Clock::now();
        const WriteResult deleted = DeleteScheduleEntry(s, s.ScheduleCount / 2);
        benchmark::DoNotOptimize(ScheduleListing::over(s.ScheduleEntries.items(), s.ScheduleCount));
        const double took = secondsSince(start);
        if (!deleted) st.SkipWithError("the delete failed");
        st.SetIterationTime(took);
        total += took;
        floor += syncedWriteSeconds(t, {recordBytes(s.gameStatsRecords()), recordBytes(s.scheduleRecords())});
        // The record holds each new file's checksum, by which a recovery tells it whole.
        const auto summed = Clock::now();
        benchmark::DoNotOptimize(kv::io::checksumOf(recordBytes(s.gameStatsRecords())));
        benchmark::DoNotOptimize(kv::io::checksumOf(recordBytes(s.scheduleRecords())));
        floor += secondsSince(summed);
    }
    reportBudget(st, total, kFrameSeconds + (prints + floor) / static_cast<double>(st.iterations()));
    // The schedule without its stats file again, for what runs after.
    QFile::remove(s.TeamFolder + QStringLiteral("record.dax"));
    QFile::remove(s.teamFile(TeamFile::Stats));
    QFile::remove(s.TeamFolder + QStringLiteral("probe0.dax"));
    t.restoreSchedule();
}
BENCHMARK(BM_DeleteGameWithStats)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(6);

// The opponent box reached for the first time after the open (its 32767 texts made and given
// to it), against one frame.
void BM_FirstKeyInOpponentBox(benchmark::State& st) {
    LargeTeam& t = team();
    double total = 0;
    for (auto _ : st) {
        ScheduleManager& w = t.open();
        QLineEdit* edit = w.findChild<QComboBox*>(QStringLiteral("comteam"))->lineEdit();
        QKeyEvent end(QEvent::KeyPress, Qt::Key_End, Qt::NoModifier);
        const auto start = Clock::now();
        QCoreApplication::sendEvent(edit, &end);
        const double took = secondsSince(start);
        st.SetIterationTime(took);
        total += took;
        t.close();
    }
    reportBudget(st, total, kFrameSeconds);
}
BENCHMARK(BM_FirstKeyInOpponentBox)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(60);

// The sort of a save: a table in date order with one entry moved to either end in turn.
void BM_DateSortOneChangedEntry(benchmark::State& st) {
    std::vector<double> dates(kLarge);
    for (int i = 0; i < kLarge; ++i) dates[static_cast<std::size_t>(i)] = 40000 + i / 3;
    int turn = 0;
    for (auto _ : st) {
        std::vector<double> changed = dates;
        changed[static_cast<std::size_t>(kLarge / 2)] = (++turn % 2) ? 30000 : 50000;
        benchmark::DoNotOptimize(ScheduleSortOrder(changed));
    }
    st.SetItemsProcessed(st.iterations() * kLarge);
}
BENCHMARK(BM_DateSortOneChangedEntry)->Unit(benchmark::kMillisecond);

void BM_ScheduleListingAndRecord(benchmark::State& st) {
    const std::vector<ScheduleEntry> entries = largeSchedule();
    for (auto _ : st) {
        ScheduleListing l = BuildScheduleListing(entries);
        QString percent = WinPercentText(QString::number(l.record.wins), QString::number(l.record.losses),
                                         QString::number(l.record.ties));
        benchmark::DoNotOptimize(l);
        benchmark::DoNotOptimize(percent);
    }
    st.SetItemsProcessed(st.iterations() * kLarge);
}
BENCHMARK(BM_ScheduleListingAndRecord)->Unit(benchmark::kMillisecond);

// The page composed and written whole (temporary file, sync, rename) against one plain write of
// as many bytes; the counter "vs_plain_write" is the ratio of the two times.
void BM_SchedulePageWrite(benchmark::State& state) {
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const std::vector<ScheduleEntry> entries = largeSchedule();
    const ScheduleListing listing = BuildScheduleListing(entries);
    const SchedulePageTexts texts{QStringLiteral("Tigers"), QStringLiteral("Tigers"), QStringLiteral("12"),
                                  QStringLiteral("7"),      QStringLiteral("1"),      QStringLiteral("600")};
    QTemporaryDir dir;
    const QString page = dir.filePath(QStringLiteral("Tigers-Schedule.htm"));
    const QByteArray same(SchedulePage(texts, entries, listing).size(), 'x');
    Clock::duration pageTime{}, plainTime{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        const WriteResult written = writeFileAtomic(page, SchedulePage(texts, entries, listing));
        const auto t1 = Clock::now();
        pageTime += t1 - t0;
        if (!written) state.SkipWithError("the page could not be written");

        state.PauseTiming();
        const auto p0 = Clock::now();
        QFile plain(dir.filePath(QStringLiteral("plain.htm")));
        if (!plain.open(QIODevice::WriteOnly | QIODevice::Truncate) || plain.write(same) != same.size())
            state.SkipWithError("the plain write failed");
        plain.close();
        plainTime += Clock::now() - p0;
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * same.size());
    if (plainTime.count() > 0)
        state.counters["vs_plain_write"] =
            std::chrono::duration<double>(pageTime).count() / std::chrono::duration<double>(plainTime).count();
}
BENCHMARK(BM_SchedulePageWrite)->Unit(benchmark::kMillisecond);

}  // namespace
