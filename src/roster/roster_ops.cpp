/*
 * Adds a player through two guarded writes in order: first the player id counter, then the sorted
 * roster.
 */
#include "roster/roster_ops.h"

#include "roster/roster_rules.h"
#include "teamdata/rollback.h"
#include "teamdata/teamfiles.h"

namespace kv {

WriteResult AddPlayer(TeamState& s, const PlayerRecord& player) {
    const WriteResult issued = PlayerIdRollback::attempt(s, [&]() -> WriteResult {
        if (!IssuePlayerId(s)) return {false, QStringLiteral("No more player ids can be issued for this team.")};
        return WritePlayerIdCounter(s);
    });
    // A refused id or a failed counter write stops here, before the roster is touched.
    if (!issued) return issued;

    return RosterRollback::attempt(s, [&] {
        s.PlayerCount = static_cast<qint16>(s.PlayerCount + 1);
        // The roster is used from element 1, so a count of 6 needs 7 elements; the vector only
        // grows here and never shrinks.
        if (s.Roster.size() < s.PlayerCount + 1) s.Roster.resize(s.PlayerCount + 1);
        s.Roster(s.PlayerCount) = player;
        s.Roster(s.PlayerCount).set(PlayerRecord::PlayerId, s.LastPlayerId);
        SortRoster(s);
        return WriteRoster(s);
    });
}

}  // namespace kv
