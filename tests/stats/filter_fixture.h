#pragma once
// Games with statistics as the Game Filter and the filtered totals read them.
#include <QDate>

#include "teamdata/oledate.h"
#include "teamdata/state.h"

namespace kv::test {

// The opponent as the schedule stores it: 40 characters, blanks after the name.
inline QString stored40(const QString& name) { return name.leftJustified(40, u' '); }

inline void addStatsGame(TeamState& s, qint16 id, const QDate& date, const QString& opponent,
                         qint16 type = GameType::Game) {
    s.StatsGames.push_back(StatsGameEntry{id, stored40(opponent), type, toOleDate(date)});
    s.StatsGameCount = static_cast<qint16>(s.StatsGames.size());
}

}  // namespace kv::test
