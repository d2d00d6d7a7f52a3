#include "schedule/schedule_ops.h"

#include "platform/file_ops.h"
#include "teamdata/rollback.h"
#include "teamdata/teamfiles.h"

namespace kv {

namespace {

WriteResult removeTeamFile(FileOps& files, const QString& path) {
    if (files.removeFile(path)) return {};
    return {false, QStringLiteral("Cannot delete %1").arg(path)};
}

WriteResult deleteGameStats(TeamState& s, FileOps& files, qint16 gameId, bool lastEntry) {
    if (lastEntry) {
        const WriteResult removed = removeTeamFile(files, s.teamFile(TeamFile::Stats));
        if (removed) {
            s.GameStats.clear();
            s.GameStatsCount = 0;
        }
        return removed;
    }
    for (int i = 1; i <= s.GameStatsCount && i <= s.GameStats.size(); ++i) {
        if (s.GameStats(i).get(GameStatsRecord::GameId) != gameId) continue;
        return GameStatsRollback::attempt(s, [&] {
            s.GameStats(i) = s.GameStats(s.GameStatsCount);
            s.GameStatsCount = static_cast<qint16>(s.GameStatsCount - 1);
            return ShrinkGameStats(s);
        });
    }
    return {};  // a game never played, or a practice: no stats
}

}  // namespace

EntryDeleteResult DeleteScheduleEntry(TeamState& s, FileOps& files, int row) {
    EntryDeleteResult result;
    if (result.entry = requireTeam(s); !result.entry) return result;
    if (row < 1 || row > s.ScheduleCount || row > s.ScheduleEntries.size()) {
        result.entry = {false, QStringLiteral("The schedule has no entry %1.").arg(row)};
        return result;
    }
    const qint16 gameId = s.ScheduleEntries(row).get(ScheduleEntry::GameId);
    const bool lastEntry = s.ScheduleCount == 1;

    if (result.entry = deleteGameStats(s, files, gameId, lastEntry); !result.entry) return result;
    result.lineup = removeTeamFile(files, GameLineupFile(s.TeamFolder, gameId));
    result.entry = ScheduleRollback::attempt(s, [&] {
        s.ScheduleEntries(row) = s.ScheduleEntries(s.ScheduleCount);
        s.ScheduleCount = static_cast<qint16>(s.ScheduleCount - 1);
        return lastEntry ? removeTeamFile(files, s.teamFile(TeamFile::Schedule)) : ShrinkSchedule(s);
    });
    return result;
}

}  // namespace kv
