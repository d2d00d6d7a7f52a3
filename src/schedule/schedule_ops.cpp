#include "schedule/schedule_ops.h"

#include "teamdata/file_group_change.h"
#include "teamdata/teamfiles.h"

namespace kv {

namespace {

// The game's stats record leaves the table (the last record takes its place); the object puts it
// back unless kept. Only the record and the count change, so nothing large is copied.
class StatsRecordRemoval {
public:
    StatsRecordRemoval(TeamState& s, qint16 gameId) : s_(s), count_(s.GameStatsCount) {
        for (int i = 1; i <= s.GameStatsCount && i <= s.GameStats.size(); ++i) {
            if (s.GameStats(i).get(GameStatsRecord::GameId) != gameId) continue;
            index_ = i;
            removed_ = s.GameStats(i);
            s.GameStats(i) = s.GameStats(s.GameStatsCount);
            s.GameStatsCount = static_cast<qint16>(s.GameStatsCount - 1);
            return;
        }
        // A game never played, or a practice: no record.
    }
    ~StatsRecordRemoval() {
        if (kept_ || index_ == 0) return;
        s_.GameStats(index_) = removed_;
        s_.GameStatsCount = count_;
    }
    StatsRecordRemoval(const StatsRecordRemoval&) = delete;
    StatsRecordRemoval& operator=(const StatsRecordRemoval&) = delete;
    void keep() { kept_ = true; }

private:
    TeamState& s_;
    qint16 count_;
    int index_ = 0;
    GameStatsRecord removed_;
    bool kept_ = false;
};

}  // namespace

WriteResult DeleteScheduleEntry(TeamState& s, int row) {
    if (WriteResult team = requireTeam(s); !team) return team;
    if (row < 1 || row > s.ScheduleCount || row > s.ScheduleEntries.size())
        return {false, QStringLiteral("The schedule has no entry %1.").arg(row)};
    for (const QString& name : {TeamFile::Stats, TeamFile::Schedule})
        if (WriteResult readable = requireTeamFile(s, name); !readable) return readable;
    const qint16 gameId = s.ScheduleEntries(row).get(ScheduleEntry::GameId);
    const bool lastEntry = s.ScheduleCount == 1;
    const QString statsFile = s.teamFile(TeamFile::Stats);
    const QString scheduleFile = s.teamFile(TeamFile::Schedule);

    // The tables first, each able to go back.
    StatsRecordRemoval stats(s, gameId);
    ScheduleChange schedule(s);
    schedule.set(row, s.ScheduleEntries(s.ScheduleCount));
    s.ScheduleCount = static_cast<qint16>(s.ScheduleCount - 1);
    schedule.sort();

    // The game's three files change as one: a stop at any moment leaves the old game or none.
    FileGroupChange change(s.TeamFolder);
    WriteResult w =
        lastEntry ? change.stageRemoval(statsFile) : change.stage(statsFile, recordBytes(s.gameStatsRecords()));
    if (w)
        w = lastEntry ? change.stageRemoval(scheduleFile)
                      : change.stage(scheduleFile, recordBytes(s.scheduleRecords()));
    if (w) w = change.stageRemoval(GameLineupFile(s.TeamFolder, gameId));
    if (w) w = change.apply();
    if (!w) return w;
    change.finish();
    stats.keep();
    schedule.keep();
    if (lastEntry) {
        s.GameStats.clear();
        s.GameStatsCount = 0;
        s.ScheduleEntries.clear();
    }
    return {};
}

}  // namespace kv
