#include "teamdata/teamfiles.h"

#include <sys/stat.h>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cmath>

#include "teamdata/dates.h"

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

// The folder test: the folder is there and schedule.dax in it opens (created empty when
// missing). A schedule.dax that is no regular file is not opened: the folder still counts as
// opened, and the load finds the file unreadable.
ReadResult openTeamFolder(const QString& folder) {
    if (folder.isEmpty()) return {false, QStringLiteral("No team is selected.")};
    struct stat st {};
    if (::stat(QFile::encodeName(folder).constData(), &st) != 0)
        return {false, QString::fromLocal8Bit(std::strerror(errno))};
    if (!S_ISDIR(st.st_mode)) return {false, QString::fromLocal8Bit(std::strerror(ENOTDIR))};
    const QFileInfo schedule(folder + TeamFile::Schedule);
    if ((schedule.exists() || schedule.isSymLink()) && !schedule.isFile()) return {};
    return touchFile(schedule.filePath());
}

}  // namespace

QString ageFieldText(int age) { return QString::number(age).left(2); }

WriteResult requireTeam(const TeamState& s) {
    if (s.TeamFolder.isEmpty()) return {false, QStringLiteral("No team is selected.")};
    return {};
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

    // Folder test; an empty folder name would point at the working folder, never a team.
    if (const ReadResult opened = openTeamFolder(s.TeamFolder); !opened) {
        result.folderProblem = opened.error;
        s.TeamSelectRequired = 1;
        s.TeamFolder.clear();
        return result;
    }
    // A change of several files that a stop cut short is finished before anything is read; until
    // it can be, the team is not opened (its files may be half old, half new).
    if (const WriteResult finished = finishInterruptedChange(s.TeamFolder); !finished) {
        result.folderProblem = finished.error;
        s.TeamSelectRequired = 1;
        s.TeamFolder.clear();
        return result;
    }
    removeWriteLeftovers(s.TeamFolder);

    // Each file straight into its table; a file that cannot be read leaves the table empty.
    const auto read = [&](const QString& name, auto& records, CountRule rule, int maxRecords = kMaxRecords) {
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

std::vector<int> ScheduleSortOrder(std::span<const double> dates) {
    // Stored files are in the order of this exchange procedure, which is kept exactly:
    //   for i = 1..n: for j = 1..i: if date(i) < date(j): exchange entries i and j.
    // It is worked out with the same exchanges and fewer comparisons:
    // - A date that is no number (NaN) is never less than another, nor another less than it, so
    //   its entry is never exchanged and keeps its place; the procedure runs over the other
    //   places as if it were not there. The rest compare by <, a strict weak order.
    // - Before step i, entries 1..i-1 are in ascending order (each step leaves them so: it puts
    //   date(i) at the first place whose date is greater, and each later exchange puts the
    //   carried entry where the next greater one was). So step i exchanges nothing before the
    //   first j with date(j) > date(i), found by a binary search, and nothing at all when
    //   date(i) is not less than date(i-1): the usual case, a sorted table with one entry
    //   changed, costs one comparison per entry.
    // - From that j on, the procedure is followed exchange for exchange: the entry carried
    //   from place i swaps with each later entry whose date is greater than its own, which
    //   decides the order of equal dates.
    const std::size_t n = dates.size();
    std::vector<int> order(n);
    std::vector<std::size_t> places;  // the places of the dates that are numbers
    std::vector<double> key;          // their dates, as the steps move them
    std::vector<int> entry;           // the entry at each of those places
    places.reserve(n);
    key.reserve(n);
    entry.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        order[i] = static_cast<int>(i);
        if (std::isnan(dates[i])) continue;
        places.push_back(i);
        key.push_back(dates[i]);
        entry.push_back(static_cast<int>(i));
    }
    for (std::size_t i = 1; i < key.size(); ++i) {
        if (!(key[i] < key[i - 1])) continue;
        double carried = key[i];
        int carriedEntry = entry[i];
        const auto first = std::upper_bound(key.begin(), key.begin() + static_cast<std::ptrdiff_t>(i), carried);
        for (auto j = static_cast<std::size_t>(first - key.begin()); j < i; ++j) {
            if (carried < key[j]) {
                std::swap(carried, key[j]);
                std::swap(carriedEntry, entry[j]);
            }
        }
        key[i] = carried;
        entry[i] = carriedEntry;
    }
    for (std::size_t k = 0; k < places.size(); ++k) order[places[k]] = entry[k];
    return order;
}

void SortScheduleByDate(TeamState& s) {
    const auto entries = s.scheduleRecords();
    std::vector<double> dates;
    dates.reserve(entries.size());
    for (const ScheduleEntry& e : entries) dates.push_back(e.get(ScheduleEntry::GameDate));
    const std::vector<int> order = ScheduleSortOrder(dates);
    // Nothing moved: no copy of the table.
    bool moved = false;
    for (std::size_t k = 0; k < order.size() && !moved; ++k) moved = order[k] != static_cast<int>(k);
    if (!moved) return;
    std::vector<ScheduleEntry> sorted;
    sorted.reserve(order.size());
    for (int k : order) sorted.push_back(entries[static_cast<std::size_t>(k)]);
    std::copy(sorted.begin(), sorted.end(), s.ScheduleEntries.items().begin());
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
