#include "teamdata/teamfiles.h"

#include <sys/stat.h>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <tuple>
#include <utility>

#include "teamdata/dates.h"
#include "teamdata/file_group_change.h"

namespace kv {
namespace {

void clearTables(TeamState& s) {
    s.ScheduleEntries.clear();
    s.GameStats.clear();
    s.Roster.clear();
    s.FieldNames.clear();
    s.TeamInfo.clear();
    s.TeamInfo.resize(2);
    s.PlayerIdCounter.clear();
    s.PlayerIdCounter.resize(2);
    s.ScheduleCount = s.GameStatsCount = s.PlayerCount = s.FieldNameCount = 0;
    s.TeamInfoIndex = s.LastGameId = s.LastPlayerId = 0;
    s.TeamName.clear();
    s.InningsPerGame = 9;
    s.UnreadableFiles.clear();
}

enum class Extent {
    InPlace,  // records 1..n over the file, a longer old tail kept
    Exact,    // the file holds these records and nothing else (a removal)
};

template <class R>
WriteResult writeTeamFile(const TeamState& s, const QString& name, std::span<const R> records, Extent extent) {
    if (WriteResult team = requireTeamFile(s, name); !team) return team;
    return extent == Extent::InPlace ? writeRecordsInPlace(s.teamFile(name), records)
                                     : writeRecordsExact(s.teamFile(name), records);
}

void recomputeAges(TeamState& s, const QDate& today) {
    for (int i = 1; i <= s.PlayerCount; ++i) {
        PlayerRecord& p = s.Roster(i);
        const QString birth = p.shown(PlayerRecord::BirthDate);
        if (birth.isEmpty()) continue;
        const std::optional<QDate> d = parseDateText(birth);
        if (!d) continue;  // an unreadable birth date keeps the stored age
        p.set(PlayerRecord::Age, ageFieldText(ageOn(*d, today)));
    }
}

// The folder test: the folder is there (through a link too).
ReadResult openTeamFolder(const QString& folder) {
    if (folder.isEmpty()) return {false, QStringLiteral("No team is selected.")};
    int error = 0;
    const io::Kind kind = io::kindOf(folder, error, io::Follow::Yes);
    if (error || kind == io::Kind::Missing) return {false, io::reason(error ? error : ENOENT)};
    if (kind != io::Kind::Folder) return {false, io::reason(ENOTDIR)};
    return {};
}

// And schedule.dax in it opens (created empty when missing). A schedule.dax that is no regular
// file is not opened: the folder still counts as opened, and the load finds the file unreadable.
ReadResult openSchedule(const QString& folder) {
    const QString schedule = folder + TeamFile::Schedule;
    int error = 0;
    const io::Kind file = io::kindOf(schedule, error, io::Follow::Yes);
    if (error) return {false, io::reason(error)};
    if (file != io::Kind::File && file != io::Kind::Missing) return {};
    return touchFile(schedule);
}

// The record length of each file the load makes (missing ones are made empty), which every save
// of it therefore replaces; 0 for any other file.
int madeFileRecordLength(const QString& name) {
    const std::pair<const QString&, std::size_t> files[] = {
        {TeamFile::Schedule, ScheduleEntry::Length},  {TeamFile::Stats, GameStatsRecord::Length},
        {TeamFile::Roster, PlayerRecord::Length},     {TeamFile::FieldNames, FieldNameRecord::Length},
        {TeamFile::TeamInfo, TeamInfoRecord::Length}, {TeamFile::PlayerIdCounter, PlayerIdCounterRecord::Length},
    };
    for (const auto& [file, length] : files)
        if (name == file) return static_cast<int>(length);
    return 0;
}

}  // namespace

QString ageFieldText(int age) { return QString::number(age).left(2); }

WriteResult requireTeam(const TeamState& s) {
    if (s.TeamFolder.isEmpty()) return {false, QStringLiteral("No team is selected.")};
    // An undo that failed left its record: a save over it would be undone by the next load.
    return requireNoUnfinishedChange(s.TeamFolder);
}

WriteResult requireTeamFile(const TeamState& s, const QString& name) {
    if (WriteResult team = requireTeam(s); !team) return team;
    if (s.UnreadableFiles.contains(name))
        return {false,
                QStringLiteral("%1 could not be read when the team was loaded, so it is left as it is.").arg(name)};
    return {};
}

TeamLoadResult LoadTeamData(TeamState& s, const QDateTime& now) {
    TeamLoadResult result;
    clearTables(s);
    s.CalendarDate = now;

    const auto refuse = [&](const QString& why) {
        result.folderProblem = why;
        s.TeamSelectRequired = 1;
        s.TeamFolder.clear();
        return result;
    };
    // Folder test; an empty folder name would point at the working folder, never a team.
    if (const ReadResult opened = openTeamFolder(s.TeamFolder); !opened) return refuse(opened.error);
    // A change of several files that a stop cut short is finished before anything is read; until
    // it can be (a step or a status read failed), the team is not opened: its files may be half
    // old, half new. A record that cannot be acted on is set aside and said once; it and every
    // file it names stay as they were left, and the team opens.
    // Opened once: the recovery and the cleanup work in the folder the load began with.
    const io::Folder team(io::plainFolder(s.TeamFolder));
    const ChangeRecovery finished = finishInterruptedChange(team);
    result.secondName = finished.secondName;
    if (finished.failed()) return refuse(finished.why);
    if (finished.outcome == ChangeRecovery::Outcome::SetAside) result.unfinishedChange = finished.why;
    // A missing file whose stopped save left copies that cannot be put in place is neither made
    // anew nor written (it counts as unread): a file made empty would let the next cleanup take
    // the copies away.
    const TeamLeftovers leftovers = removeTeamLeftovers(team, madeFileRecordLength);
    for (const KeptCopies& missing : leftovers.missing) {
        result.missingFiles.push_back(missing);
        if (madeFileRecordLength(missing.name) > 0) s.UnreadableFiles << missing.name;
    }
    // A leftover that may share its storage with a team file, found now or before (by this load,
    // another, the start's cleanup of the program folder): said, and nothing is written there,
    // a missing file not made either (it reads as empty).
    if (leftovers.secondName) result.secondName = leftovers.secondName;
    if (!result.secondName) result.secondName = io::damagedFor(team.path());
    if (!s.UnreadableFiles.contains(TeamFile::Schedule) && !result.secondName)
        if (const ReadResult opened = openSchedule(s.TeamFolder); !opened) return refuse(opened.error);

    // Each file straight into its table; a file that cannot be read leaves the table empty.
    const auto read = [&](const QString& name, auto& records, CountRule rule, int maxRecords = kMaxRecords) {
        if (s.UnreadableFiles.contains(name)) return static_cast<qint16>(0);
        if (const ReadResult r = readRecordsInto(s.teamFile(name), rule, records, maxRecords); !r) {
            s.UnreadableFiles << name;
            result.unreadFiles << name + QStringLiteral(": ") + r.error;
        }
        return static_cast<qint16>(records.size());
    };
    s.ScheduleCount = read(TeamFile::Schedule, s.ScheduleEntries.items(), CountRule::Whole);
    for (const ScheduleEntry& e : s.scheduleRecords())
        s.LastGameId = std::max(s.LastGameId, e.get(ScheduleEntry::GameId));
    s.GameStatsCount = read(TeamFile::Stats, s.GameStats.items(), CountRule::Rounded);
    s.PlayerCount = read(TeamFile::Roster, s.Roster.items(), CountRule::Rounded);
    recomputeAges(s, now.date());
    s.FieldNameCount = read(TeamFile::FieldNames, s.FieldNames.items(), CountRule::Rounded);

    // The two-slot tables keep both slots whatever the file holds.
    std::vector<TeamInfoRecord> info;
    s.TeamInfoIndex = read(TeamFile::TeamInfo, info, CountRule::Whole, 2);
    std::copy(info.begin(), info.end(), s.TeamInfo.items().begin());
    s.TeamName = s.storedTeamName();
    std::vector<PlayerIdCounterRecord> counter;
    read(TeamFile::PlayerIdCounter, counter, CountRule::Whole, 2);
    std::copy(counter.begin(), counter.end(), s.PlayerIdCounter.items().begin());
    s.LastPlayerId = s.PlayerIdCounter(1).get(PlayerIdCounterRecord::LastPlayerId);
    const qint16 innings = s.TeamInfo(1).get(TeamInfoRecord::InningsPerGame);
    s.InningsPerGame = EffectiveInnings(innings);
    return result;
}

WriteResult WriteTeamRecord(const TeamState& s) {
    return writeTeamFile(s, TeamFile::TeamInfo, std::span(&s.TeamInfo(1), 1), Extent::InPlace);
}

WriteResult WriteRoster(const TeamState& s) {
    return writeTeamFile(s, TeamFile::Roster, s.rosterRecords(), Extent::InPlace);
}

WriteResult ShrinkRoster(const TeamState& s) {
    return writeTeamFile(s, TeamFile::Roster, s.rosterRecords(), Extent::Exact);
}

WriteResult WritePlayerIdCounter(const TeamState& s) {
    return writeTeamFile(s, TeamFile::PlayerIdCounter, std::span(&s.PlayerIdCounter(1), 1), Extent::InPlace);
}

namespace {

// Counts at places 0..n-1 (a Fenwick tree): a count before a place and the place of the k-th
// counted one, each in log n steps.
class PlaceCounts {
public:
    PlaceCounts(std::size_t n, int each) : tree_(n + 1, 0) {
        if (each == 0) return;
        for (std::size_t i = 1; i <= n; ++i) {
            tree_[i] += each;
            if (const std::size_t up = i + (i & (~i + 1)); up <= n) tree_[up] += tree_[i];
        }
    }
    void add(std::size_t place, int count) {
        for (std::size_t i = place + 1; i < tree_.size(); i += i & (~i + 1)) tree_[i] += count;
    }
    // The sum of the counts at places 0..place-1.
    int before(std::size_t place) const {
        int sum = 0;
        for (std::size_t i = place; i > 0; i -= i & (~i + 1)) sum += tree_[i];
        return sum;
    }
    // The place of the counted one with k before it (counts of 0 and 1).
    std::size_t nth(int k) const {
        std::size_t at = 0;
        for (std::size_t step = std::bit_floor(tree_.size() - 1); step > 0; step >>= 1) {
            if (at + step < tree_.size() && tree_[at + step] <= k) {
                at += step;
                k -= tree_[at];
            }
        }
        return at;
    }

private:
    std::vector<int> tree_;
};

// The procedure's steps followed one by one, for a table in order but for a few entries (the
// usual save of one entry): entries 1..i-1 are in order before step i, so the step exchanges
// nothing before the first greater date (a binary search) and nothing at all when date(i) is not
// less than date(i-1). Gives up (false) past about three passes over the table; the caller then
// works the order out for any table.
bool followSteps(std::span<const double> dates, std::span<const std::size_t> places, std::vector<int>& order) {
    std::vector<double> key;
    std::vector<int> entry;
    key.reserve(places.size());
    entry.reserve(places.size());
    for (std::size_t p : places) {
        key.push_back(dates[p]);
        entry.push_back(static_cast<int>(p));
    }
    std::size_t budget = 3 * places.size() + 64;
    for (std::size_t i = 1; i < key.size(); ++i) {
        if (!(key[i] < key[i - 1])) continue;
        double carried = key[i];
        int carriedEntry = entry[i];
        const auto first = std::upper_bound(key.begin(), key.begin() + static_cast<std::ptrdiff_t>(i), carried);
        const auto from = static_cast<std::size_t>(first - key.begin());
        if (i - from > budget) return false;
        budget -= i - from;
        for (std::size_t j = from; j < i; ++j) {
            if (carried < key[j]) {
                std::swap(carried, key[j]);
                std::swap(carriedEntry, entry[j]);
            }
        }
        key[i] = carried;
        entry[i] = carriedEntry;
    }
    for (std::size_t k = 0; k < places.size(); ++k) order[places[k]] = entry[k];
    return true;
}

}  // namespace

std::vector<int> ScheduleSortOrder(std::span<const double> dates) {
    // Stored files are in the order of this exchange procedure, which is kept exactly:
    //   for i = 1..n: for j = 1..i: if date(i) < date(j): exchange entries i and j.
    // A table in order but for a few entries is sorted step by step (followSteps). Any other
    // table is worked out in O(n log n) from what the procedure does:
    // - A date that is no number (NaN) is never less than another, nor another less than it, so
    //   its entry is never exchanged and keeps its place; the procedure runs over the other
    //   places as if it were not there. The rest compare by <, a strict weak order.
    // - Before step i, entries 1..i-1 are in date order. Step i puts entry i behind the last
    //   entry of its date and, in each run of one greater date, exchanges the carried entry
    //   with the run's first only (equal dates are not exchanged): the run's first moves to
    //   its end. So each entry goes to the end of its date's run, and every run of a greater
    //   date turns by one.
    // - A run's turns between two of its entries' arrivals are the entries of smaller dates
    //   that arrive between them, counted for all at once; each run is then played as a ring
    //   with a head that moves by those counts, new entries going in just before the head.
    const std::size_t n = dates.size();
    std::vector<int> order(n);
    std::vector<std::size_t> places;  // the places of the dates that are numbers, in step order
    places.reserve(n);
    bool sorted = true;
    for (std::size_t i = 0; i < n; ++i) {
        order[i] = static_cast<int>(i);
        if (std::isnan(dates[i])) continue;
        if (!places.empty() && dates[i] < dates[places.back()]) sorted = false;
        places.push_back(i);
    }
    if (sorted) return order;  // nothing is exchanged
    if (followSteps(dates, places, order)) return order;

    const std::size_t m = places.size();
    auto date = [&](int step) { return dates[places[static_cast<std::size_t>(step)]]; };
    // The steps by date; within a date, in step order.
    std::vector<int> byDate(m);
    std::vector<double> dateAt(m);  // of byDate[k]
    {
        std::vector<std::pair<double, int>> keyed(m);
        for (std::size_t k = 0; k < m; ++k) keyed[k] = {date(static_cast<int>(k)), static_cast<int>(k)};
        std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
            return a.first < b.first || (!(b.first < a.first) && a.second < b.second);
        });
        for (std::size_t k = 0; k < m; ++k) std::tie(dateAt[k], byDate[k]) = keyed[k];
    }
    std::vector<int> runOf(m);           // by step: the rank of its date
    std::vector<std::size_t> runStarts;  // by rank: its first place in byDate, then m
    for (std::size_t k = 0; k < m; ++k) {
        if (k == 0 || dateAt[k - 1] < dateAt[k]) runStarts.push_back(k);
        runOf[static_cast<std::size_t>(byDate[k])] = static_cast<int>(runStarts.size() - 1);
    }
    runStarts.push_back(m);

    // By step: how many earlier steps have a smaller date.
    std::vector<int> smallerBefore(m);
    {
        PlaceCounts arrived(runStarts.size() - 1, 0);
        for (std::size_t k = 0; k < m; ++k) {
            smallerBefore[k] = arrived.before(static_cast<std::size_t>(runOf[k]));
            arrived.add(static_cast<std::size_t>(runOf[k]), 1);
        }
    }

    std::vector<int> result(m);  // the step whose entry ends at each sorted place
    std::vector<std::size_t> slotAt;
    std::vector<int> ring;
    for (std::size_t r = 0; r + 1 < runStarts.size(); ++r) {
        const std::size_t first = runStarts[r], size = runStarts[r + 1] - first;
        if (size == 1) {
            result[first] = byDate[first];
            continue;
        }
        // The ring as an array with a head: entry j goes in at index slotAt[j] (before the
        // head), and the head moves past it and by the turns until the next arrival. Every
        // entry of a smaller date turns it, up to `first` of them in all.
        slotAt.assign(size, 0);
        std::size_t head = 0;
        for (std::size_t j = 0; j < size; ++j) {
            const int step = byDate[first + j];
            slotAt[j] = head;
            const int nextCount =
                j + 1 < size ? smallerBefore[static_cast<std::size_t>(byDate[first + j + 1])] : static_cast<int>(first);
            const auto turns = static_cast<std::size_t>(nextCount - smallerBefore[static_cast<std::size_t>(step)]);
            head = (head + 1 + turns) % (j + 1);
        }
        auto place = [&](std::size_t index, int step) { result[first + (index + size - head) % size] = step; };
        if (size <= 32) {
            // A short run (a day's games): the entries put in at their indices directly.
            ring.clear();
            for (std::size_t j = 0; j < size; ++j)
                ring.insert(ring.begin() + static_cast<std::ptrdiff_t>(slotAt[j]), byDate[first + j]);
            for (std::size_t index = 0; index < size; ++index) place(index, ring[index]);
            continue;
        }
        // A long one: the last to go in keeps its index; each earlier one takes the free index
        // of its count among those left.
        PlaceCounts open(size, 1);
        for (std::size_t j = size; j-- > 0;) {
            const std::size_t index = open.nth(static_cast<int>(slotAt[j]));
            open.add(index, -1);
            place(index, byDate[first + j]);
        }
    }
    for (std::size_t k = 0; k < m; ++k)
        order[places[k]] = static_cast<int>(places[static_cast<std::size_t>(result[k])]);
    return order;
}

namespace {

// The places [first, last) from the first to the last entry an order moves; first == last when
// it moves none.
std::pair<std::size_t, std::size_t> movedPlaces(const std::vector<int>& order) {
    std::size_t first = 0, last = order.size();
    while (first < last && order[first] == static_cast<int>(first)) ++first;
    while (last > first && order[last - 1] == static_cast<int>(last - 1)) --last;
    return {first, last};
}

}  // namespace

std::vector<int> SortScheduleByDate(TeamState& s) {
    const auto entries = s.scheduleRecords();
    std::vector<double> dates;
    dates.reserve(entries.size());
    // One date from each 393-byte entry: the entries ahead are asked for early, or every read
    // waits for memory.
    constexpr std::size_t kAhead = 16;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (i + kAhead < entries.size())
            __builtin_prefetch(entries[i + kAhead].bytes.data() + ScheduleEntry::GameDate.off);
        dates.push_back(entries[i].get(ScheduleEntry::GameDate));
    }
    std::vector<int> order = ScheduleSortOrder(dates);
    // The entries that move go round their cycles in place, each copied once: an entry moved
    // across the season shifts every entry between by one, and a copy of them all would double
    // that and take as much memory again.
    const auto [first, last] = movedPlaces(order);
    if (first == last) return {};
    ScheduleEntry* items = s.ScheduleEntries.items().data();
    const auto at = [&](std::size_t k) { return static_cast<std::size_t>(order[k]); };
    // Entries [from, from + n) over [to, to + n). A block of any length, so that it goes as
    // one wide copy, not as a fixed-size copy per entry at several times the cost.
    const auto move = [&](std::size_t to, std::size_t from, std::size_t n) {
        std::memmove(static_cast<void*>(items + to), items + from, n * sizeof(ScheduleEntry));
    };
    std::vector<bool> placed(last - first, false);
    for (std::size_t start = first; start < last; ++start) {
        if (placed[start - first] || at(start) == start) continue;
        const ScheduleEntry carried = items[start];
        std::size_t k = start;
        for (std::size_t from = at(k); from != start; from = at(k)) {
            // Entry k takes entry `from`; a stretch of neighbours that each take the next one
            // (or each the one before) is one shift of a block.
            std::size_t n = 1;
            if (from == k + 1) {
                while (k + n + 1 < order.size() && at(k + n) == k + n + 1 && k + n + 1 != start) ++n;
                move(k, k + 1, n);
                std::fill_n(placed.begin() + static_cast<std::ptrdiff_t>(k - first), n, true);
                k += n;
            } else if (from + 1 == k) {
                while (k >= n + 1 && at(k - n) == k - n - 1 && k - n - 1 != start) ++n;
                move(k + 1 - n, k - n, n);
                std::fill_n(placed.begin() + static_cast<std::ptrdiff_t>(k + 1 - n - first), n, true);
                k -= n;
            } else {
                move(k, from, 1);
                placed[k - first] = true;
                k = from;
            }
        }
        items[k] = carried;
        placed[k - first] = true;
    }
    return order;
}

ScheduleChange::ScheduleChange(TeamState& s)
    : s_(s), count_(s.ScheduleCount), lastGameId_(s.LastGameId), size_(s.ScheduleEntries.size()) {}

ScheduleChange::~ScheduleChange() {
    if (kept_) return;
    // Back through the steps, last first. After a sort, entry k is entry order[k] of before.
    auto& items = s_.ScheduleEntries.items();
    for (auto it = steps_.rbegin(); it != steps_.rend(); ++it) {
        if (it->row > 0) {
            items[static_cast<std::size_t>(it->row - 1)] = it->old;
            continue;
        }
        const std::vector<ScheduleEntry> now(items.begin(),
                                             items.begin() + static_cast<std::ptrdiff_t>(it->order.size()));
        for (std::size_t k = 0; k < it->order.size(); ++k) items[static_cast<std::size_t>(it->order[k])] = now[k];
    }
    s_.ScheduleEntries.resize(size_);
    s_.ScheduleCount = count_;
    s_.LastGameId = lastGameId_;
}

void ScheduleChange::set(int row, const ScheduleEntry& entry) {
    if (row > s_.ScheduleEntries.size()) s_.ScheduleEntries.resize(row);
    steps_.push_back({row, s_.ScheduleEntries(row), {}});
    s_.ScheduleEntries(row) = entry;
}

void ScheduleChange::sort() {
    if (std::vector<int> order = SortScheduleByDate(s_); !order.empty()) steps_.push_back({0, {}, std::move(order)});
}

WriteResult ScheduleChange::rewrite() {
    if (WriteResult team = requireTeamFile(s_, TeamFile::Schedule); !team) return team;
    sort();
    return writeTeamFile(s_, TeamFile::Schedule, s_.scheduleRecords(), Extent::InPlace);
}

ScheduleChange::Rows ScheduleChange::changedRows() const {
    Rows rows;
    const auto add = [&](int first, int last) {
        rows.first = rows.empty() ? first : std::min(rows.first, first);
        rows.last = rows.empty() ? last : std::max(rows.last, last);
    };
    for (const Step& step : steps_) {
        if (step.row > 0) {
            add(step.row, step.row);
            continue;
        }
        if (const auto [first, last] = movedPlaces(step.order); first < last)
            add(static_cast<int>(first) + 1, static_cast<int>(last));
    }
    return rows;
}

int ScheduleChange::rowNow(int row) const {
    for (const Step& step : steps_) {
        if (step.row > 0) continue;
        const auto at = std::find(step.order.begin(), step.order.end(), row - 1);
        if (at != step.order.end()) row = static_cast<int>(at - step.order.begin()) + 1;
    }
    return row;
}

WriteResult RewriteSchedule(TeamState& s) {
    if (WriteResult team = requireTeamFile(s, TeamFile::Schedule); !team) return team;
    SortScheduleByDate(s);
    return writeTeamFile(s, TeamFile::Schedule, s.scheduleRecords(), Extent::InPlace);
}

WriteResult ShrinkSchedule(TeamState& s) {
    if (WriteResult team = requireTeamFile(s, TeamFile::Schedule); !team) return team;
    SortScheduleByDate(s);
    return writeTeamFile(s, TeamFile::Schedule, s.scheduleRecords(), Extent::Exact);
}

WriteResult WriteGameStats(const TeamState& s) {
    return writeTeamFile(s, TeamFile::Stats, s.gameStatsRecords(), Extent::InPlace);
}

WriteResult ShrinkGameStats(const TeamState& s) {
    return writeTeamFile(s, TeamFile::Stats, s.gameStatsRecords(), Extent::Exact);
}

}  // namespace kv
