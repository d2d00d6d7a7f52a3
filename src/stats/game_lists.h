#pragma once
// The two game lists the game stats windows derive from the schedule when they load: the games
// that have statistics, in date order (StatsGames), and the Stats Manager's game list with its
// keys.
#include <QString>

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

// The list the game list fills: the game picker in the window, a recording list in a test.
class GameListSink {
public:
    virtual ~GameListSink() = default;
    virtual void clear() = 0;
    virtual void addItem(const QString& text) = 0;
};

// The keys of the game list's items, indexed 1 to ScheduleCount + 1: element k + 1 belongs to
// item k (element 1 and those past the last item are unused).
struct GameListKeys {
    Table<qint16> GameListIds;
    Table<double> GameListDates;   // days since 30 Dec 1899
    Table<QString> GameListTimes;  // as stored, 10 characters
};

// "Game Filter" as item 0 (only when the schedule has entries), then every entry that is not a
// practice in schedule order, as "visitor at home team" with both names trimmed; fills
// GameListNames (element k: item k's text cut or padded to 50) and the keys.
void FillGameList(TeamState& s, GameListSink& list, GameListKeys& keys);

}  // namespace kv
