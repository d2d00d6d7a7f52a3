#include "stats/stats_table.h"

#include <functional>

#include "teamdata/rollback.h"
#include "teamdata/teamfiles.h"

namespace kv {

namespace {

WriteResult noRecord(int index) { return {false, QStringLiteral("The game statistics have no record %1.").arg(index)}; }

bool isRecord(const TeamState& s, int index) {
    return index >= 1 && index <= s.GameStatsCount && index <= s.GameStats.size();
}

// The table holds exactly its counted records, then the file is made to hold them and nothing
// else (never a write over the old file that would keep a tail of records past the count).
WriteResult changeTable(TeamState& s, const std::function<void()>& change) {
    if (WriteResult team = requireTeam(s); !team) return team;
    return GameStatsRollback::attempt(s, [&] {
        change();
        s.GameStats.resize(s.GameStatsCount);
        return ShrinkGameStats(s);
    });
}

}  // namespace

int FindGameStats(const TeamState& s, qint16 gameId) {
    const auto records = s.gameStatsRecords();
    for (std::size_t j = 0; j < records.size(); ++j)
        if (records[j].get(GameStatsRecord::GameId) == gameId) return static_cast<int>(j) + 1;
    return 0;
}

GameStatsRecord NewGameStatsRecord(qint16 gameId) {
    GameStatsRecord r;
    r.set(GameStatsRecord::GameId, gameId);
    r.set(GameStatsRecord::Notes, QString());
    return r;
}

WriteResult AppendGameStats(TeamState& s, const GameStatsRecord& record) {
    if (s.GameStatsCount >= kMaxRecords)
        return {false, QStringLiteral("The game statistics hold %1 games, as many as they can.").arg(kMaxRecords)};
    return changeTable(s, [&] {
        s.GameStats.resize(s.GameStatsCount);
        s.GameStats.push_back(record);
        s.GameStatsCount = static_cast<qint16>(s.GameStatsCount + 1);
    });
}

WriteResult RewriteGameStats(TeamState& s, int index, const GameStatsRecord& record) {
    if (!isRecord(s, index)) return noRecord(index);
    if (s.GameStats.size() != s.GameStatsCount) return changeTable(s, [&] { s.GameStats(index) = record; });
    if (WriteResult team = requireTeam(s); !team) return team;
    // One record changes, so keeping that one is enough to undo a failed write: a whole table of
    // up to 32767 records is not copied for every save.
    const GameStatsRecord before = s.GameStats(index);
    s.GameStats(index) = record;
    const WriteResult written = ShrinkGameStats(s);
    if (!written) s.GameStats(index) = before;
    return written;
}

WriteResult RemoveGameStats(TeamState& s, int index) {
    if (!isRecord(s, index)) return noRecord(index);
    return changeTable(s, [&] {
        s.GameStats(index) = s.GameStats(s.GameStatsCount);
        s.GameStatsCount = static_cast<qint16>(s.GameStatsCount - 1);
    });
}

}  // namespace kv
