#pragma once
// The two game lists the game stats windows derive from the schedule when they load: the games
// that have statistics, in date order (StatsGames), and the Stats Manager's game list with its
// keys.
#include <QString>
#include <span>
#include <vector>

#include "teamdata/state.h"
#include "teamdata/table.h"

namespace kv {

// Item 0 of the game list: the totals over the games the Game Filter chooses.
inline const QString kGameFilterItem = QStringLiteral("Game Filter");
// Width of a GameListNames text.
inline constexpr int kGameListNameWidth = 50;

// StatsGames and StatsGameCount from GameStats and the schedule: every record joined with every
// schedule entry of its id whose type is above practice, then the date sort by exchange (for k,
// for m = 1..k, exchange when k is earlier than m). Entries of one date end in the order that
// procedure leaves them, which is neither the schedule's order nor a stable sort's.
void BuildStatsGames(TeamState& s);
// The same with each record's game id read already (recordGameIds, src/teamdata/record_walk.h),
// for a caller that needs them too: a long season's records are read once.
void BuildStatsGames(TeamState& s, std::span<const qint16> recordIds);

// The keys of the game list's items, indexed 1 to ScheduleCount + 1: element k + 1 belongs to
// item k (element 1 and those past the last item are unused).
struct GameListKeys {
    Table<qint16> GameListIds;
    Table<double> GameListDates;   // days since 30 Dec 1899
    Table<QString> GameListTimes;  // as stored, 10 characters
    std::vector<int> Entries;      // by item: the 0-based schedule index of item k's entry (item 0: -1)
};

// A listed game's text: "visitor at home team", both names trimmed. The team name is the one
// stored with the entry, not the team's current name.
QString GameListText(const ScheduleEntry& e);

// The items of the game list: "Game Filter" as item 0 (only when the schedule has entries), then
// every entry that is not a practice in schedule order. Fills the keys; the list shows the items
// through GameListItemText.
void FillGameList(TeamState& s, GameListKeys& keys);

// The schedule indices of the listed games: every entry that is not a practice, in schedule order.
std::vector<int> ListedGames(std::span<const ScheduleEntry> schedule);

// GameListNames for the same items, made an element at a time (its one reader, the team graph's
// game list, asks for the rows it draws): element k is item k's text cut or padded to 50
// (elements 0 to m with m listed games; three blank elements when none is listed). The number
// of elements over these listed games (ListedGames), and element k.
int GameListNameCount(const std::vector<int>& listed);
QString GameListName(std::span<const ScheduleEntry> schedule, const std::vector<int>& listed, int k);

// Item k's text of the game list over these keys, made when the list asks for it (as it draws or
// reads the current item), so that a list of 32767 games opens at once. The text of an entry no
// longer in the table reads as empty.
QString GameListItemText(const TeamState& s, const GameListKeys& keys, int item);

}  // namespace kv
