#pragma once
// Loading the current team's files into the shared state, and writing them back.
#include <QDateTime>
#include <QStringList>
#include <vector>

#include "teamdata/file_group_change.h"
#include "teamdata/recordfile.h"
#include "teamdata/state.h"

namespace kv {

// What a load found, for the message the caller shows.
struct TeamLoadResult {
    QString folderProblem;    // why the folder could not be opened; then nothing was loaded
    QStringList unreadFiles;  // "stats.dax: Permission denied": files there but not read
    QString unfinishedChange; // why a change a stop left could not be completed (its record set aside)
    // Files missing whose stopped saves left copies, kept beside them (a team file among them is
    // also unread: neither made anew nor written).
    std::vector<KeptCopies> missingFiles;
    // A leftover that may be a second name of a file there or of the folder (a rename on FAT cut
    // short), found by this load or before it: every write into the folder is refused with its
    // words until the disk was checked, and the load made no missing file there.
    std::optional<io::SecondName> secondName;
    bool opened() const { return folderProblem.isEmpty(); }
};

// Reads every data file of s.TeamFolder into the shared tables (creating missing files empty,
// but in a folder a second name holds, where they read as empty),
// after finishing a change a stop left and clearing what interrupted saves left there
// (removeTeamLeftovers: a missing file's whole copy is put in place, other copies of missing
// files are kept and listed). When the folder cannot be opened:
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
// Sorts ScheduleEntries(1..ScheduleCount); returns the order applied (0-based indices into the
// table as it was), empty when nothing moved.
std::vector<int> SortScheduleByDate(TeamState& s);
// Sort, then write schedule.dax in place (an add or an edit).
WriteResult RewriteSchedule(TeamState& s);
// Sort, then make schedule.dax hold exactly the entries (a delete).
WriteResult ShrinkSchedule(TeamState& s);

// A change of the schedule table that a failed write takes back. It keeps only what the change
// touches (the entries it replaced, the count, the last id, the table's size and the order the
// sort applied), not a copy of the table: a save of one entry of 32767 copies one entry.
// The members are put back when the object goes, unless keep() was called.
//
//   ScheduleChange change(s);
//   change.set(row, edited);
//   if (WriteResult w = change.rewrite(); !w) return w;  // the table as it was
//   change.keep();
class ScheduleChange {
public:
    explicit ScheduleChange(TeamState& s);
    ~ScheduleChange();
    ScheduleChange(const ScheduleChange&) = delete;
    ScheduleChange& operator=(const ScheduleChange&) = delete;

    // ScheduleEntries(row) = entry (1-based; a row past the table grows it), the old one kept.
    void set(int row, const ScheduleEntry& entry);
    // The date sort, its order kept.
    void sort();
    // The date sort, then schedule.dax written in place.
    WriteResult rewrite();
    void keep() { kept_ = true; }

    // The rows (1-based, first to last) whose entries the change replaced or moved, so that a
    // list shows them anew and leaves the others; empty when it changed none.
    struct Rows {
        int first = 0, last = -1;
        bool empty() const { return last < first; }
    };
    Rows changedRows() const;
    // The row where the entry that stood at `row` before the change (or the one set there)
    // stands now.
    int rowNow(int row) const;

private:
    TeamState& s_;
    qint16 count_, lastGameId_;
    int size_;
    struct Step {
        int row = 0;             // an entry replaced: its row and the old entry
        ScheduleEntry old;
        std::vector<int> order;  // or a sort (row 0): the order it applied
    };
    std::vector<Step> steps_;
    bool kept_ = false;
};

// stats.dax: GameStats(1..GameStatsCount) in place, or exactly those records after a removal.
WriteResult WriteGameStats(const TeamState& s);
WriteResult ShrinkGameStats(const TeamState& s);

}  // namespace kv
