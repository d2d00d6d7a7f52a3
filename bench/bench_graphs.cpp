// The team graph against a 16 ms frame: one stat drawn from a 25-player grid and the 25-bar
// chart painted at 1280 x 800; and each picture file of that chart, against 100 ms.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPair>
#include <QTemporaryDir>

#include "graphs/chart_export.h"
#include "graphs/chart_painter.h"
#include "graphs/team_drawing.h"
#include "teamdata/state.h"

namespace {

using namespace kv;

constexpr int kPlayers = 25;

QHash<QPair<QString, int>, QString> grid() {
    QHash<QPair<QString, int>, QString> cells;
    const QStringList columns{"t13", "T1",  "T2",  "T3",  "T4",  "T5",  "T6",  "T7",  "T8",
                              "T9",  "T10", "T11", "T12", "T14", "T15", "T16", "T17", "T18"};
    for (const QString& c : columns)
        for (int r = 1; r <= kPlayers + 1; ++r) cells[{c, r}] = QString::number((r * 37 + c.size() * 11) % 400);
    return cells;
}

ChartModel chart(const QHash<QPair<QString, int>, QString>& cells, qint16 index) {
    ChartModel m;
    m.setPointCount(kPlayers);
    for (int i = 1; i <= kPlayers; ++i) m.setPointLabels(i, QStringLiteral("Player  Number%1").arg(i));
    DrawTeamStat(
        index, ManagerView::Batting, kPlayers,
        [&](const QString& c, int r) {
            return cells.value({c, r});
        },
        m);
    return m;
}

void BM_DrawAndPaint(benchmark::State& state) {
    const auto cells = grid();
    QImage frame(1280, 800, QImage::Format_RGB32);
    for (auto _ : state) {
        ChartModel m = chart(cells, 1);
        QPainter p(&frame);
        paintChart(m, p, frame.size());
        p.end();
        benchmark::DoNotOptimize(frame.bits());
    }
}
BENCHMARK(BM_DrawAndPaint)->Unit(benchmark::kMillisecond);

void BM_Export(benchmark::State& state, const char* extension) {
    const ChartModel m = chart(grid(), 1);
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("chart.") + QLatin1String(extension));
    for (auto _ : state) {
        if (!exportChart(m, {1280, 800}, path).ok) state.SkipWithError("export failed");
    }
}
BENCHMARK_CAPTURE(BM_Export, bmp, "bmp")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Export, jpg, "jpg")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Export, gif, "gif")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Export, wmf, "wmf")->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
