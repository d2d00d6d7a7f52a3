// The game stats printout of 25 players with 20 lines of notes, on the Qt print surface into a PDF
// file, from the Stats Manager as the program shows it. The goal: under 250 ms.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <memory>

#include "platform/qt_platform.h"
#include "reports/stats_reports.h"
#include "shell/app.h"
#include "stats/stats_manager.h"
#include "teamdata/teamfiles.h"

using namespace kv;

namespace {

constexpr int kPlayers = 25;

// Only PrintGameStats in the loop is timed; the whole team setup runs once beforehand, inside a
// temporary folder that is deleted when the function returns.
void BM_GameStatsPrintoutToPdf(benchmark::State& state) {
    QTemporaryDir dir;
    QtPlatformOptions options;
    options.pdfOutput = dir.filePath(QStringLiteral("stats.pdf"));
    std::unique_ptr<Platform> platform = makeQtPlatform(options);
    App app(*platform, AppFolders{dir.path() + u'/', dir.path() + u'/', dir.path()});
    TeamState& s = app.state;
    s.TeamFolder = dir.path() + u'/';
    s.TeamInfo(1).set(TeamInfoRecord::TeamName, QStringLiteral("Saints"));
    for (int i = 1; i <= kPlayers; ++i) {
        PlayerRecord p;
        p.set(PlayerRecord::FirstName, QStringLiteral("First%1").arg(i));
        p.set(PlayerRecord::LastName, QStringLiteral("Last%1").arg(i));
        p.set(PlayerRecord::PlayerId, static_cast<qint16>(i));
        s.Roster.push_back(p);
    }
    // The counts are kept apart from the containers and must match them, here 25 players, one game
    // and one stats record.
    s.PlayerCount = kPlayers;
    s.ManagerState = ManagerView::Batting;
    ScheduleEntry game;
    game.set(ScheduleEntry::GameId, 1);
    game.set(ScheduleEntry::TeamName, QStringLiteral("Saints"));
    game.set(ScheduleEntry::Opponent, QStringLiteral("Hawks"));
    game.set(ScheduleEntry::GameType, GameType::Game);
    game.set(ScheduleEntry::GameDate, QDate(2001, 5, 15));
    s.ScheduleEntries.push_back(game);
    s.ScheduleCount = 1;
    GameStatsRecord r;
    r.set(GameStatsRecord::GameId, 1);
    for (int k = 1; k <= kPlayers; ++k) {
        // Each slot k pairs player k with 4 at bats, k % 3 singles (player 5 gets 2) and one walk.
        r.set(GameStatsRecord::PlayerIds, k, static_cast<qint16>(k));
        r.set(GameStatsRecord::AtBats, k, 4);
        r.set(GameStatsRecord::Singles, k, static_cast<qint16>(k % 3));
        r.set(GameStatsRecord::Walks, k, 1);
    }
    // Twenty lines of notes: each line closes at a blank past position 75.
    QString notes;
    for (int line = 0; line < 20; ++line) notes += QString(76, u'n') + u' ';
    // Each piece is 77 characters, 76 'n' and a blank, so the 1540 built are cut to the first 600.
    r.set(GameStatsRecord::Notes, notes.left(600));
    s.GameStats.push_back(r);
    s.GameStatsCount = 1;
    app.windows.add(win::StatsManager, WindowKind::Child, [](App& a) { return new StatsManager(a); });
    auto& window = app.windows.reach<StatsManager>(win::StatsManager);
    // GameId 1 ties the selected schedule entry to the stats record set above.
    window.selectGame(1);
    for (auto _ : state) PrintGameStats(app, &window);
    // The budget is stored beside the timing for comparison; pdf_bytes reads the file as the last
    // iteration left it.
    state.counters["budget_ms"] = 250;
    state.counters["pdf_bytes"] = static_cast<double>(QFileInfo(options.pdfOutput).size());
}

}  // namespace

// Milliseconds match the unit of the 250 ms budget.
BENCHMARK(BM_GameStatsPrintoutToPdf)->Unit(benchmark::kMillisecond);
