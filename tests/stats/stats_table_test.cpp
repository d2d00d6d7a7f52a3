/*
 * Tests the game-stats table functions against both the in-memory table and the stats file. Each
 * test builds a Team, which is a temporary folder plus a TeamState whose table matches the file on
 * disk. The on-disk copy carries one extra record past the table. After each change, the table's
 * ids and count are compared with the expected ones, and the file must hold exactly the table's
 * bytes. A write that cannot replace the file must leave the table, the count and the folder as
 * they were.
 */
#include "stats/stats_table.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <functional>
#include <vector>

#include "support/team_folder.h"

namespace kv {
namespace {

using test::bytesOf;
using test::TeamFolder;

// A record as another program may have left it: reserved fields and the never-written array hold
// bytes of their own, which every rewrite must keep.
GameStatsRecord stored(qint16 gameId) {
    GameStatsRecord r;
    r.set(GameStatsRecord::GameId, gameId);
    r.set(GameStatsRecord::Hits, 1, gameId);
    // Each id gives a distinct reserved value to check later: id 5 stores 35, the value asserted
    // after a rewrite.
    r.set(GameStatsRecord::Reserved1262, 1, static_cast<qint16>(gameId * 7));
    r.set(GameStatsRecord::FieldingHidden2, 30, -5);
    r.set(GameStatsRecord::Reserved2642, QStringLiteral("kept"));
    return r;
}

struct Team {
    TeamFolder folder;
    TeamState s;
    explicit Team(std::initializer_list<qint16> ids) {
        s.TeamFolder = folder.path();
        for (qint16 id : ids) s.GameStats.push_back(stored(id));
        // The count is kept in step with the records pushed, so FindGameStats sees every stored
        // record.
        s.GameStatsCount = static_cast<qint16>(ids.size());
        // The file as loaded, with a stale tail past the table: it must not survive a write.
        QByteArray onDisk;
        for (qint16 id : ids) onDisk += bytesOf(stored(id));
        // Record 99 is written only to the file. It is a stale tail that any successful write must
        // drop.
        folder.write(TeamFile::Stats, onDisk + bytesOf(stored(99)));
    }
    std::vector<qint16> ids() const {
        std::vector<qint16> out;
        for (const GameStatsRecord& r : s.gameStatsRecords()) out.push_back(r.get(GameStatsRecord::GameId));
        return out;
    }
};

TEST(GameStatsTable, FindsAGameByIdWithinTheCount) {
    Team t{4, 8, 15};
    // Positions are 1-based and 0 means not found: id 8 is the second record, so the result is 2.
    EXPECT_EQ(FindGameStats(t.s, 8), 2);
    EXPECT_EQ(FindGameStats(t.s, 16), 0);
    t.s.GameStatsCount = 2;  // records past the count are not in the table
    // With the count lowered to 2, id 15 at position 3 falls outside the table and yields 0, even
    // though the record is still held.
    EXPECT_EQ(FindGameStats(t.s, 15), 0);
}

TEST(GameStatsTable, ANewRecordIsZeroWithBlankNotes) {
    const GameStatsRecord r = NewGameStatsRecord(12);
    // A new record is all zero bytes except byte 0, the game id (12), and the 600 bytes from
    // offset 3242, which are spaces.
    QByteArray expected(GameStatsRecord::Length, '\0');
    expected[0] = 12;
    expected.replace(3242, 600, QByteArray(600, ' '));
    EXPECT_EQ(bytesOf(r), expected);
}

TEST(GameStatsTable, EachChangeLeavesExactlyTheTableInTheFile) {
    struct Case {
        const char* what;
        std::initializer_list<qint16> before;
        std::function<WriteResult(TeamState&)> change;
        std::vector<qint16> after;
    };
    const Case cases[] = {
        {"append to an empty table", {}, [](TeamState& s) { return AppendGameStats(s, NewGameStatsRecord(3)); }, {3}},
        {"append after the last",
         {1, 2},
         [](TeamState& s) { return AppendGameStats(s, NewGameStatsRecord(3)); },
         {1, 2, 3}},
        {"rewrite in place",
         {1, 2, 3},
         [](TeamState& s) {
             // GameStats(n) is 1-based, so this reads the record with id 2.
             GameStatsRecord r = s.GameStats(2);
             r.set(GameStatsRecord::Hits, 1, 40);
             return RewriteGameStats(s, 2, r);
         },
         {1, 2, 3}},
        {"remove the first: the last takes its place",
         {1, 2, 3},
         [](TeamState& s) { return RemoveGameStats(s, 1); },
         {3, 2}},
        {"remove the last", {1, 2, 3}, [](TeamState& s) { return RemoveGameStats(s, 3); }, {1, 2}},
        {"remove the only", {7}, [](TeamState& s) { return RemoveGameStats(s, 1); }, {}},
    };
    for (const Case& c : cases) {
        Team t(c.before);
        const WriteResult w = c.change(t.s);
        ASSERT_TRUE(w.ok) << c.what << ": " << w.error.toStdString();
        EXPECT_EQ(t.ids(), c.after) << c.what;
        // Every change must keep the record list and GameStatsCount equal in size.
        EXPECT_EQ(t.s.GameStats.size(), t.s.GameStatsCount) << c.what;
        QByteArray expected;
        for (const GameStatsRecord& r : t.s.gameStatsRecords()) expected += bytesOf(r);
        // The file must be exactly the table's records, which also proves that the stale record 99
        // is gone.
        EXPECT_EQ(t.folder.read(TeamFile::Stats), expected) << c.what;
        EXPECT_EQ(t.folder.entries(), QStringList{TeamFile::Stats}) << c.what;  // no temporary file left
    }
}

TEST(GameStatsTable, ARewriteKeepsWhatNoColumnMapsTo) {
    Team t{5};
    GameStatsRecord r = t.s.GameStats(1);
    r.set(GameStatsRecord::Notes, QStringLiteral("rain delay"));
    ASSERT_TRUE(RewriteGameStats(t.s, 1, r).ok);
    const GameStatsRecord& kept = t.s.GameStats(1);
    EXPECT_EQ(kept.get(GameStatsRecord::Reserved1262, 1), 35);
    EXPECT_EQ(kept.get(GameStatsRecord::FieldingHidden2, 30), -5);
    EXPECT_EQ(kept.shown(GameStatsRecord::Reserved2642), "kept");
    EXPECT_EQ(t.folder.read(TeamFile::Stats), bytesOf(kept));
}

TEST(GameStatsTable, AFailedWriteLeavesTableAndFileAsTheyWere) {
    const std::function<WriteResult(TeamState&)> changes[] = {
        [](TeamState& s) { return AppendGameStats(s, NewGameStatsRecord(9)); },
        [](TeamState& s) { return RewriteGameStats(s, 1, NewGameStatsRecord(9)); },
        [](TeamState& s) { return RemoveGameStats(s, 1); },
    };
    for (const auto& change : changes) {
        // A folder in the way of stats.dax: the new file cannot take its name.
        Team t{1, 2};
        // A directory named like the stats file, holding a child, sits where the rewritten file
        // must go, so every write fails.
        QFile::remove(t.folder.file(TeamFile::Stats));
        QDir(t.folder.path()).mkpath(TeamFile::Stats + QStringLiteral("/inner"));
        const std::vector<GameStatsRecord> before = t.s.GameStats.items();

        const WriteResult w = change(t.s);
        EXPECT_FALSE(w.ok);
        EXPECT_TRUE(w.error.contains(TeamFile::Stats)) << w.error.toStdString();
        // On failure, the records must equal the snapshot taken before the call, not a partly
        // changed list.
        EXPECT_EQ(t.s.GameStats.items(), before);
        EXPECT_EQ(t.s.GameStatsCount, 2);
        EXPECT_TRUE(QFileInfo(t.folder.file(TeamFile::Stats + QStringLiteral("/inner"))).isDir());
        EXPECT_EQ(t.folder.entries(), QStringList{});  // no temporary file left
    }
}

TEST(GameStatsTable, RefusesWithoutATeamOrARecord) {
    Team t{1};
    const QByteArray onDisk = t.folder.read(TeamFile::Stats);
    // Position 2 is past a count of 1, and position 0 is below the 1-based range; both are
    // refused.
    EXPECT_FALSE(RemoveGameStats(t.s, 2).ok);
    EXPECT_FALSE(RewriteGameStats(t.s, 0, NewGameStatsRecord(1)).ok);
    // Without a team folder there is nowhere to write, so even an append must fail.
    t.s.TeamFolder.clear();
    EXPECT_FALSE(AppendGameStats(t.s, NewGameStatsRecord(2)).ok);
    EXPECT_EQ(t.s.GameStatsCount, 1);
    EXPECT_EQ(t.s.GameStats.size(), 1);
    // Nothing is written, so the file still holds its stale tail record.
    EXPECT_EQ(t.folder.read(TeamFile::Stats), onDisk);
}

}  // namespace
}  // namespace kv
