#include "teamdata/teamfiles.h"

#include <algorithm>
#include <cmath>

#include "teamdata/dates.h"

namespace kv {
namespace {

template <class R, int First>
qint16 fill(Table<R, First>& table, std::vector<R>&& records) {
    table.items() = std::move(records);
    return static_cast<qint16>(table.size());
}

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
}

enum class Extent {
    InPlace,  // records 1..n over the file, a longer old tail kept
    Exact,    // the file holds these records and nothing else (a removal)
};

template <class R>
WriteResult writeTeamFile(const TeamState& s, const QString& name, std::span<const R> records, Extent extent) {
    if (WriteResult team = requireTeam(s); !team) return team;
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

}  // namespace

QString ageFieldText(int age) { return QString::number(age).left(2); }

WriteResult requireTeam(const TeamState& s) {
    if (s.TeamFolder.isEmpty()) return {false, QStringLiteral("No team is selected.")};
    return {};
}

void LoadTeamData(TeamState& s, const QDateTime& now) {
    clearTables(s);
    s.CalendarDate = now;

    // Folder test; an empty folder name would point at the working folder, never a team.
    if (s.TeamFolder.isEmpty() || !touchFile(s.teamFile(TeamFile::Schedule))) {
        s.TeamSelectRequired = 1;
        s.TeamFolder.clear();
        return;
    }

    if (auto recs = readRecords<ScheduleEntry>(s.teamFile(TeamFile::Schedule), CountRule::Whole)) {
        s.ScheduleCount = fill(s.ScheduleEntries, std::move(*recs));
        for (const ScheduleEntry& e : s.scheduleRecords())
            s.LastGameId = std::max(s.LastGameId, e.get(ScheduleEntry::GameId));
    }
    if (auto recs = readRecords<GameStatsRecord>(s.teamFile(TeamFile::Stats), CountRule::Rounded)) {
        s.GameStatsCount = fill(s.GameStats, std::move(*recs));
    }
    if (auto recs = readRecords<PlayerRecord>(s.teamFile(TeamFile::Roster), CountRule::Rounded)) {
        s.PlayerCount = fill(s.Roster, std::move(*recs));
    }
    recomputeAges(s, now.date());
    if (auto recs = readRecords<FieldNameRecord>(s.teamFile(TeamFile::FieldNames), CountRule::Rounded)) {
        s.FieldNameCount = fill(s.FieldNames, std::move(*recs));
    }
    if (auto recs = readRecords<TeamInfoRecord>(s.teamFile(TeamFile::TeamInfo), CountRule::Whole, 2)) {
        for (std::size_t i = 0; i < recs->size(); ++i) s.TeamInfo(static_cast<int>(i) + 1) = (*recs)[i];
        s.TeamInfoIndex = static_cast<qint16>(recs->size());
    }
    s.TeamName = s.storedTeamName();
    if (auto recs = readRecords<PlayerIdCounterRecord>(s.teamFile(TeamFile::PlayerIdCounter), CountRule::Whole, 2)) {
        for (std::size_t i = 0; i < recs->size(); ++i) s.PlayerIdCounter(static_cast<int>(i) + 1) = (*recs)[i];
    }
    s.LastPlayerId = s.PlayerIdCounter(1).get(PlayerIdCounterRecord::LastPlayerId);
    const qint16 innings = s.TeamInfo(1).get(TeamInfoRecord::InningsPerGame);
    s.InningsPerGame = EffectiveInnings(innings);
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
    if (WriteResult team = requireTeam(s); !team) return team;
    SortScheduleByDate(s);
    return writeTeamFile(s, TeamFile::Schedule, s.scheduleRecords(), Extent::InPlace);
}

WriteResult ShrinkSchedule(TeamState& s) {
    if (WriteResult team = requireTeam(s); !team) return team;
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
