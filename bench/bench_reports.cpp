// The stats page of 25 players with the filtered totals, built and written; each view within one
// 16 ms frame.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "reports/stats_page.h"
#include "teamdata/recordfile.h"

namespace {

// Builds a stats page input with every field filled: 25 player rows and a TOTALS row, each with
// every fourth cell left empty, plus the win, loss and tie counts. The flag picks the offensive
// page or the other view.
kv::StatsPageInput fullPage(bool offensive) {
    kv::StatsPageInput in;
    in.offensive = offensive;
    in.filteredTotals = true;
    in.teamName = "Saints";
    in.filterDescription = "All regular games from Apr. 01, 2001 to Aug. 31, 2001";
    in.wins = 12;
    in.losses = 7;
    in.ties = 1;
    for (std::size_t k = 0; k < 13; ++k) {
        in.homeCells[k] = QString::number(k);
        in.awayCells[k] = QString::number(k + 1);
    }
    for (int i = 1; i <= 26; ++i) {
        kv::StatsPageInput::Row row;
        row.name = i == 26 ? QStringLiteral("TOTALS") : QStringLiteral("First%1  Last%1").arg(i);
        for (std::size_t c = 0; c < row.cells.size(); ++c)
            row.cells[c] = c % 4 == 0 ? QString() : QString::number(c * 7);
        in.rows.push_back(row);
    }
    in.homePageUrl = "https://korvane.example.org/";
    in.homePageHost = "korvane.example.org";
    in.written = "6/5/2001 9:15:00 PM";
    return in;
}

void BM_StatsPageWritten(benchmark::State& state) {
    // Argument 1 gives the offensive page and 0 the other, so each registered Arg times one view.
    const kv::StatsPageInput in = fullPage(state.range(0) == 1);
    QTemporaryDir dir;
    const QString path = dir.filePath("page.htm");
    for (auto _ : state) {
        // Each round composes the page anew and writes it over the same path, so the later rounds
        // replace the file that the first one made.
        const kv::WriteResult r = kv::writeFileAtomic(path, kv::StatsPage(in));
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_StatsPageWritten)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
