#include "stats/game_lists.h"

#include <vector>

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

}  // namespace

void BuildStatsGames(TeamState& s) {
    const auto records = s.gameStatsRecords();
    const auto schedule = s.scheduleRecords();
    if (!records.empty()) {
        s.StatsGames.clear();
        s.StatsGames.resize(static_cast<int>(records.size()));
    }

    const EntriesById byId(schedule);
    std::vector<StatsGameEntry> found;
    found.reserve(records.size());
    for (const GameStatsRecord& r : records) {
        for (int k = byId.first(r.get(GameStatsRecord::GameId)); k >= 0; k = byId.next(k)) {
            // The count is 16-bit; only a schedule holding one id many times could pass it.
            if (found.size() >= static_cast<std::size_t>(kMaxRecords)) break;
            const ScheduleEntry& e = schedule[static_cast<std::size_t>(k)];
            found.push_back({e.get(ScheduleEntry::GameId), e.get(ScheduleEntry::Opponent),
                             e.get(ScheduleEntry::GameType), e.get(ScheduleEntry::GameDate)});
        }
    }

    std::vector<double> dates;
    dates.reserve(found.size());
    for (const StatsGameEntry& e : found) dates.push_back(e.GameDate);
    const std::vector<int> order = ScheduleSortOrder(dates);  // the same exchange, step for step

    if (s.StatsGames.size() < static_cast<int>(found.size())) s.StatsGames.resize(static_cast<int>(found.size()));
    for (std::size_t i = 0; i < order.size(); ++i)
        s.StatsGames(static_cast<int>(i) + 1) = found[static_cast<std::size_t>(order[i])];
    s.StatsGameCount = static_cast<qint16>(found.size());
}

void FillGameList(TeamState& s, GameListSink& list, GameListKeys& keys) {
    list.clear();
    s.GameListNames.clear();
    s.GameListNames.resize(3);
    for (int i = 0; i < 3; ++i) s.GameListNames(i) = QString(kGameListNameWidth, u' ');

    const auto schedule = s.scheduleRecords();
    keys = GameListKeys{};
    if (schedule.empty()) return;

    list.addItem(kGameFilterItem);
    const int size = static_cast<int>(schedule.size()) + 1;
    keys.GameListIds.resize(size);
    keys.GameListDates.resize(size);
    keys.GameListTimes.resize(size);
    int n = 1;
    for (const ScheduleEntry& e : schedule) {
        if (e.get(ScheduleEntry::GameType) == GameType::Practice) continue;
        // The team name is the one stored with the entry, not the team's current name.
        const QString ours = e.shown(ScheduleEntry::TeamName);
        const QString theirs = e.shown(ScheduleEntry::Opponent);
        const bool home = e.get(ScheduleEntry::HomeGame) == 1;
        ++n;
        keys.GameListDates(n) = e.get(ScheduleEntry::GameDate);
        keys.GameListIds(n) = e.get(ScheduleEntry::GameId);
        keys.GameListTimes(n) = e.get(ScheduleEntry::GameTime);
        const QString text = (home ? theirs : ours) + QStringLiteral(" at ") + (home ? ours : theirs);
        list.addItem(text);
        s.GameListNames.resize(n);  // elements 0 to n - 1
        s.GameListNames(n - 1) = padded(text, kGameListNameWidth);
    }
}

}  // namespace kv
