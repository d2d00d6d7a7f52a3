// Filling the schedule list rows and the season record, and writing the schedule page, for the
// largest schedule a file can hold.
#include <benchmark/benchmark.h>

#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <chrono>
#include <vector>

#include "schedule/schedule_list.h"
#include "schedule/schedule_page.h"
#include "schedule/season_record.h"
#include "teamdata/recordfile.h"

using namespace kv;

namespace {

constexpr int kLarge = 32767;

std::vector<ScheduleEntry> largeSchedule() {
    std::vector<ScheduleEntry> out;
    out.reserve(kLarge);
    for (int i = 0; i < kLarge; ++i) {
        ScheduleEntry e;
        e.set(ScheduleEntry::GameId, static_cast<qint16>(i + 1));
        e.set(ScheduleEntry::TeamName, QStringLiteral("Tigers"));
        e.set(ScheduleEntry::Opponent, QStringLiteral("Opponent %1").arg(i % 40));
        e.set(ScheduleEntry::GameDate, static_cast<double>(40000 + i / 3));
        e.set(ScheduleEntry::GameTime, QStringLiteral("6:30 pm"));
        e.set(ScheduleEntry::Location, QStringLiteral("Field %1").arg(i % 7));
        e.set(ScheduleEntry::HomeGame, static_cast<qint16>(i % 2));
        e.set(ScheduleEntry::GameType, static_cast<qint16>(i % 5 == 0 ? GameType::Practice : GameType::Game));
        const bool played = i % 4 != 0;
        e.set(ScheduleEntry::TeamScore, static_cast<qint16>(played ? i % 9 : ScheduleEntry::NoScore));
        e.set(ScheduleEntry::OpponentScore, static_cast<qint16>(played ? (i * 7) % 8 : ScheduleEntry::NoScore));
        e.set(ScheduleEntry::DefaultWin, static_cast<qint16>(i % 97 == 0 ? 1 : 0));
        out.push_back(e);
    }
    return out;
}

void BM_ScheduleListingAndRecord(benchmark::State& state) {
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const std::vector<ScheduleEntry> entries = largeSchedule();
    for (auto _ : state) {
        ScheduleListing l = BuildScheduleListing(entries);
        QString percent = WinPercentText(QString::number(l.record.wins), QString::number(l.record.losses),
                                         QString::number(l.record.ties));
        benchmark::DoNotOptimize(l);
        benchmark::DoNotOptimize(percent);
    }
    state.SetItemsProcessed(state.iterations() * kLarge);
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
    using Clock = std::chrono::steady_clock;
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

BENCHMARK_MAIN();
