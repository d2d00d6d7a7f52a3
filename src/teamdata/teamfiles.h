#pragma once
// Loading the current team's files into the shared state, and writing them back.
#include <QDateTime>
#include <QStringList>
#include <vector>

#include "teamdata/recordfile.h"
#include "teamdata/state.h"

namespace kv {

// What a load found, for the message the caller shows.
struct TeamLoadResult {
    QString folderProblem;    // why the folder could not be opened; then nothing was loaded
    QStringList unreadFiles;  // "stats.dax: Permission denied": files there but not read
    bool opened() const { return folderProblem.isEmpty(); }
};

// Reads every data file of s.TeamFolder into the shared tables (creating missing files empty),
// after removing what interrupted saves left there. When the folder cannot be opened:
// TeamSelectRequired = 1, TeamFolder empty, tables empty. A file that is there but cannot be
// read (no regular file, no permission, a read error) leaves its table empty and is listed in
// UnreadableFiles, which keeps every write off it.
TeamLoadResult LoadTeamData(TeamState& s, const QDateTime& now);

// Age text as stored: decimal, cut to the field's two characters.
QString ageFieldText(int age);

// Team files are written and removed only while a team is selected: with no team folder the
// file would land in the working folder. Every write below refuses then, with this result.
WriteResult requireTeam(const TeamState& s);
// requireTeam, and the file (a TeamFile name) was read at the load: a file that could not be
// read is not written over, since its table does not hold what it holds.
WriteResult requireTeamFile(const TeamState& s, const QString& name);

// admin.dax: TeamInfo(1) as record 1; the rest of the file stays.
WriteResult WriteTeamRecord(const TeamState& s);
// teammem.dax: Roster(1..PlayerCount) in place (for a roster that kept its size or grew).
WriteResult WriteRoster(const TeamState& s);
// teammem.dax holds exactly Roster(1..PlayerCount) afterwards (a player was removed).
WriteResult ShrinkRoster(const TeamState& s);
// playercnt.dax: PlayerIdCounter(1) as record 1.
WriteResult WritePlayerIdCounter(const TeamState& s);

// The schedule's date sort, exchange for exchange: entries of one date end in the order it
// leaves them, and stored schedule files are in that order.
// Returns the new order as 0-based indices into the unsorted table.
std::vector<int> ScheduleSortOrder(std::span<const double> gameDates);
void SortScheduleByDate(TeamState& s);
// Sort, then write schedule.dax in place (an add or an edit).
WriteResult RewriteSchedule(TeamState& s);
// Sort, then make schedule.dax hold exactly the entries (a delete).
WriteResult ShrinkSchedule(TeamState& s);

// stats.dax: GameStats(1..GameStatsCount) in place, or exactly those records after a removal.
WriteResult WriteGameStats(const TeamState& s);
WriteResult ShrinkGameStats(const TeamState& s);

}  // namespace kv
