#pragma once
// Team Manager rules that need no window: roster order, player ids, list rows, innings text.
#include <QChar>
#include <QString>
#include <span>
#include <vector>

#include "teamdata/records.h"
#include "teamdata/state.h"

namespace kv {

inline constexpr int kMaxPlayers = 25;

// The sort key of a player: the whole stored last-name field (blanks and NULs included),
// upper-cased character by character so that no letter changes the field's length.
QString rosterSortKey(const PlayerRecord& p);

// The roster's exchange sort: for i = 1..n, for j = 1..i, exchange i and j when key(i) < key(j),
// keys compared by character code. Returns the new order as 0-based indices into the unsorted one.
// Equal keys may trade places: the sort is not stable, and stored rosters are in its order.
std::vector<int> RosterSortOrder(std::span<const PlayerRecord> players);
// Puts Roster(1..PlayerCount) in that order; spare elements past the count stay where they are.
void SortRoster(TeamState& s);

// 1-based roster row of the player with this id; 0 when there is none.
int rosterRowOfId(const TeamState& s, qint16 playerId);

// Issues the next player id: LastPlayerId + 1, copied into PlayerIdCounter(1) (its reserved
// field kept). False, with nothing changed, when the 16-bit counter is used up.
bool IssuePlayerId(TeamState& s);

// A list row: first name, two blanks, last name, each without surrounding blanks.
QString playerListRow(const PlayerRecord& p);

// The innings box after any character key: codes below '5' give '5', above '9' give '9'.
QChar inningsKeyDigit(QChar typed);

// The stored innings as the box shows it at opening: 0 (not set) shows "9"; values outside
// 5..9 show the nearest of them, since the box holds one digit and the lineups need 5 to 9.
QString inningsOpeningText(qint16 stored);
// The same after a removal, where a stored 0 shows as "0".
QString inningsStoredText(qint16 stored);

}  // namespace kv
