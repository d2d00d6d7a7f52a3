#include "stats/game_lists.h"

#include <algorithm>
#include <vector>

#include "teamdata/record_walk.h"
#include "teamdata/recordfile.h"
#include "teamdata/teamfiles.h"

namespace kv {

namespace {

QString padded(const QString& text, int width) { return text.left(width).leftJustified(width, u' '); }

// The schedule entries of each game id whose type is above practice, in schedule order, as
// chains through `next`: one pass over the schedule instead of one per record.
class EntriesById {
public:
    explicit EntriesById(std::span<const ScheduleEntry> schedule)
        : first_(kIds, -1), last_(kIds, -1), next_(schedule.size(), -1) {
        for (std::size_t k = 0; k < schedule.size(); ++k) {
            if (schedule[k].get(ScheduleEntry::GameType) <= GameType::Practice) continue;
            const std::size_t id = slot(schedule[k].get(ScheduleEntry::GameId));
            const int at = static_cast<int>(k);
            if (first_[id] < 0)
                first_[id] = at;
            else
                next_[static_cast<std::size_t>(last_[id])] = at;
            last_[id] = at;
        }
    }
    int first(qint16 gameId) const { return first_[slot(gameId)]; }
    int next(int k) const { return next_[static_cast<std::size_t>(k)]; }

private:
    static constexpr std::size_t kIds = 65536;
    static std::size_t slot(qint16 id) { return static_cast<std::size_t>(static_cast<int>(id) + 32768); }
    std::vector<int> first_, last_, next_;
};

// True when the text is what the field reads as, told without making a text of the field: a
// plain loop over every character, which the compiler runs many at a time. Bytes 0x80 to 0x9F
// are the only ones that read as another code; a field holding one is read.
bool holdsText(const QString& text, const ScheduleEntry& e, TextField field) {
    if (text.size() != static_cast<qsizetype>(field.width)) return false;
    const unsigned char* bytes = e.bytes.data() + field.off;
    const auto* chars = text.utf16();
    bool same = true, other = false;
    for (std::size_t i = 0; i < field.width; ++i) {
        other |= bytes[i] >= 0x80 && bytes[i] <= 0x9F;
        same &= chars[i] == bytes[i];
    }
    if (other) return text == e.get(field);
    return same;
}

}  // namespace

void BuildStatsGames(TeamState& s) { BuildStatsGames(s, recordGameIds(s.gameStatsRecords())); }

void BuildStatsGames(TeamState& s, std::span<const qint16> recordIds) {
    const auto records = s.gameStatsRecords();
    const auto schedule = s.scheduleRecords();

    // The joined entries as schedule indices: each game's texts are made once, in its place.
    const EntriesById byId(schedule);
    std::vector<int> found;
    found.reserve(records.size());
    for (const qint16 id : recordIds) {
        for (int k = byId.first(id); k >= 0; k = byId.next(k)) {
            // The count is 16-bit; only a schedule holding one id many times could pass it.
            if (found.size() >= static_cast<std::size_t>(kMaxRecords)) break;
            found.push_back(k);
        }
    }

    std::vector<double> dates;
    dates.reserve(found.size());
    for (int k : found) dates.push_back(schedule[static_cast<std::size_t>(k)].get(ScheduleEntry::GameDate));
    const std::vector<int> order = ScheduleSortOrder(dates);  // the schedule's own sort

    // A fresh list: with records, every entry past the games found is a blank one. The entries
    // are written over in place, and an opponent that reads as the text held already keeps it:
    // each window's load builds the same list, and a new text per game is most of the work.
    if (!records.empty()) {
        const int size = static_cast<int>(std::max(records.size(), found.size()));
        s.StatsGames.resize(size);
        for (int i = static_cast<int>(found.size()) + 1; i <= size; ++i) s.StatsGames(i) = StatsGameEntry{};
    } else if (s.StatsGames.size() < static_cast<int>(found.size())) {
        s.StatsGames.resize(static_cast<int>(found.size()));
    }
    for (std::size_t i = 0; i < order.size(); ++i) {
        const ScheduleEntry& e =
            schedule[static_cast<std::size_t>(found[static_cast<std::size_t>(order[i])])];
        StatsGameEntry& g = s.StatsGames(static_cast<int>(i) + 1);
        g.GameId = e.get(ScheduleEntry::GameId);
        if (!holdsText(g.Opponent, e, ScheduleEntry::Opponent)) g.Opponent = e.get(ScheduleEntry::Opponent);
        g.GameType = e.get(ScheduleEntry::GameType);
        g.GameDate = e.get(ScheduleEntry::GameDate);
    }
    s.StatsGameCount = static_cast<qint16>(found.size());
}

QString GameListText(const ScheduleEntry& e) {
    const QString ours = e.shown(ScheduleEntry::TeamName);
    const QString theirs = e.shown(ScheduleEntry::Opponent);
    const bool home = e.get(ScheduleEntry::HomeGame) == 1;
    return (home ? theirs : ours) + QStringLiteral(" at ") + (home ? ours : theirs);
}

std::vector<int> ListedGames(std::span<const ScheduleEntry> schedule) {
    std::vector<int> out;
    out.reserve(schedule.size());
    for (std::size_t k = 0; k < schedule.size(); ++k)
        if (schedule[k].get(ScheduleEntry::GameType) != GameType::Practice) out.push_back(static_cast<int>(k));
    return out;
}

void FillGameList(TeamState& s, GameListKeys& keys) {
    const auto schedule = s.scheduleRecords();
    keys = GameListKeys{};
    if (schedule.empty()) return;

    keys.Entries = ListedGames(schedule);
    keys.Entries.insert(keys.Entries.begin(), -1);  // "Game Filter"
    const int size = static_cast<int>(schedule.size()) + 1;
    keys.GameListIds.resize(size);
    keys.GameListDates.resize(size);
    keys.GameListTimes.resize(size);
    for (std::size_t item = 1; item < keys.Entries.size(); ++item) {
        const ScheduleEntry& e = schedule[static_cast<std::size_t>(keys.Entries[item])];
        const int n = static_cast<int>(item) + 1;
        keys.GameListDates(n) = e.get(ScheduleEntry::GameDate);
        keys.GameListIds(n) = e.get(ScheduleEntry::GameId);
        keys.GameListTimes(n) = e.get(ScheduleEntry::GameTime);
    }
}

int GameListNameCount(const std::vector<int>& listed) {
    return listed.empty() ? 3 : static_cast<int>(listed.size()) + 1;
}

QString GameListName(std::span<const ScheduleEntry> schedule, const std::vector<int>& listed, int k) {
    QString text;  // element 0, and the blank ones of a list without games
    if (k >= 1 && static_cast<std::size_t>(k) <= listed.size()) {
        const auto entry = static_cast<std::size_t>(listed[static_cast<std::size_t>(k - 1)]);
        if (entry < schedule.size()) text = GameListText(schedule[entry]);
    }
    return padded(text, kGameListNameWidth);
}

QString GameListItemText(const TeamState& s, const GameListKeys& keys, int item) {
    if (item < 0 || static_cast<std::size_t>(item) >= keys.Entries.size()) return QString();
    if (item == 0) return kGameFilterItem;
    const auto schedule = s.scheduleRecords();
    const int k = keys.Entries[static_cast<std::size_t>(item)];
    if (k < 0 || static_cast<std::size_t>(k) >= schedule.size()) return QString();
    return GameListText(schedule[static_cast<std::size_t>(k)]);
}

}  // namespace kv
