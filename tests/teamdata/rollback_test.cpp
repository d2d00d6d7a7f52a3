/*
 * Checks that a rollback puts back only its own members of TeamState when the change inside it
 * fails, and keeps them when it succeeds. RosterRollback::attempt runs a change and hands back its
 * WriteResult, while PlayerIdRollback restores LastPlayerId when it goes out of scope unless
 * keep() was called.
 */
#include "teamdata/rollback.h"

#include <gtest/gtest.h>

namespace kv {
namespace {

PlayerRecord named(const QString& last) {
    PlayerRecord p;
    p.set(PlayerRecord::LastName, last);
    return p;
}

TeamState twoPlayers() {
    TeamState s;
    s.Roster.push_back(named(QStringLiteral("Adams")));
    s.Roster.push_back(named(QStringLiteral("Baker")));
    s.PlayerCount = 2;
    s.LastPlayerId = 2;
    return s;
}

TEST(StateRollback, AFailedChangePutsBackItsMembersAndOnlyThose) {
    TeamState s = twoPlayers();
    const std::vector<PlayerRecord> before = s.Roster.items();
    // A failed WriteResult restores Roster and PlayerCount. LastPlayerId stays at 3 because this
    // rollback does not cover it.
    const WriteResult w = RosterRollback::attempt(s, [&] {
        s.Roster.push_back(named(QStringLiteral("Cole")));
        s.Roster(1) = named(QStringLiteral("Young"));
        s.PlayerCount = 3;
        s.LastPlayerId = 3;  // not a member of this rollback
        return WriteResult{false, QStringLiteral("disk full")};
    });
    EXPECT_EQ(w.error, "disk full");
    EXPECT_EQ(s.Roster.items(), before);
    EXPECT_EQ(s.PlayerCount, 2);
    EXPECT_EQ(s.LastPlayerId, 3);
}

TEST(StateRollback, AChangeThatWasWrittenStands) {
    TeamState s = twoPlayers();
    EXPECT_TRUE(RosterRollback::attempt(s, [&] {
        s.PlayerCount = 1;
        return WriteResult{};
    }));
    EXPECT_EQ(s.PlayerCount, 1);

    // Held as an object: put back when it goes, unless kept.
    {
        // No keep() call, so leaving this scope puts LastPlayerId back to 2.
        PlayerIdRollback undo(s);
        s.LastPlayerId = 9;
    }
    EXPECT_EQ(s.LastPlayerId, 2);
    {
        PlayerIdRollback undo(s);
        s.LastPlayerId = 9;
        undo.keep();
    }
    EXPECT_EQ(s.LastPlayerId, 9);
}

}  // namespace
}  // namespace kv
