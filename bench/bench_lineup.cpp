// The inning switch of a full lineup board (25 players, 9 innings, every batting slot and
// position code filled): the board filled from memory, the inning grid rebuilt and the board
// widget painted, on the offscreen platform. The goal is one frame: under 16 ms.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>
#include <memory>

#include "lineup/lineup_board.h"
#include "lineup/lineup_board_widget.h"
#include "lineup/lineup_controller.h"
#include "platform/qt_platform.h"
#include "teamdata/recordfile.h"

using namespace kv;

namespace {

constexpr int kPlayers = 25;
constexpr int kInnings = 9;

struct FullBoard {
    FullBoard() : platform(makeQtPlatform()) {
        s.TeamFolder = dir.path() + QStringLiteral("/");
        s.InningsPerGame = kInnings;
        s.UseFloat = 1;
        for (int i = 1; i <= kPlayers; ++i) {
            PlayerRecord p;
            p.set(PlayerRecord::FirstName, QStringLiteral("Player%1").arg(i));
            p.set(PlayerRecord::LastName, QStringLiteral("Surname%1").arg(i));
            p.set(PlayerRecord::PlayerId, static_cast<qint16>(i));
            p.set(PlayerRecord::JerseyNumber, QString::number(i));
            s.Roster.push_back(p);
        }
        s.PlayerCount = kPlayers;
        ScheduleEntry game;
        game.set(ScheduleEntry::GameId, 1);
        game.set(ScheduleEntry::Opponent, QStringLiteral("Hawks"));
        game.set(ScheduleEntry::GameType, GameType::Game);
        s.ScheduleEntries.push_back(game);
        s.ScheduleCount = 1;

        // Each inning shifts the positions and the order by one player.
        std::vector<LineupInningRecord> records(kInnings);
        for (int n = 1; n <= kInnings; ++n) {
            LineupInningRecord& r = records[static_cast<std::size_t>(n - 1)];
            r.set(LineupInningRecord::Inning, static_cast<qint16>(n));
            for (int row = 1; row <= kPlayers; ++row) {
                r.set(LineupInningRecord::BenchPlayerIds, row, static_cast<qint16>(row));
                r.set(LineupInningRecord::PositionCodes, row, positionCode((row + n) % kPositionCount));
                const int batter = (row + n) % kPlayers + 1;
                r.set(LineupInningRecord::BattingOrder, row, QStringLiteral("Player%1  Surname%1").arg(batter));
            }
        }
        writeRecordsExact(GameLineupFile(s.TeamFolder, 1), std::span<const LineupInningRecord>(records));

        controller = std::make_unique<LineupController>(s, *platform, board, [](const WriteResult&, const QString&) {});
        controller->setUp();
        widget = std::make_unique<LineupBoardWidget>(*controller);
        widget->resize(widget->minimumSize());
        widget->show();
        controller->pickGame(0);
    }

    QTemporaryDir dir;
    std::unique_ptr<Platform> platform;
    TeamState s;
    LineupBoard board;
    std::unique_ptr<LineupController> controller;
    std::unique_ptr<LineupBoardWidget> widget;
};

void BM_InningSwitchOfAFullBoard(benchmark::State& st) {
    FullBoard full;
    int inning = 1;
    for (auto _ : st) {
        inning = inning % kInnings + 1;
        full.board.setInning(inning);
        full.widget->repaint();
    }
    st.counters["frame_budget_ms"] = 16;
}

}  // namespace

BENCHMARK(BM_InningSwitchOfAFullBoard)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
