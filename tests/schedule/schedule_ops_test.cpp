// Deleting a schedule entry with its game's stats and lineup, without a window.
#include "schedule/schedule_ops.h"

#include <gtest/gtest.h>

#include <QDir>
#include <functional>

#include "support/scripted_platform.h"
#include "support/team_folder.h"
#include "teamdata/teamfiles.h"

namespace kv {
namespace {

using test::bytesOf;

ScheduleEntry entry(int id, int day) {
    ScheduleEntry e;
    e.set(ScheduleEntry::GameId, static_cast<qint16>(id));
    e.set(ScheduleEntry::Opponent, QStringLiteral("Team %1").arg(id));
    e.set(ScheduleEntry::GameDate, QDate(2026, 5, day));
    return e;
}

GameStatsRecord stats(int id) {
    GameStatsRecord r;
    r.set(GameStatsRecord::GameId, static_cast<qint16>(id));
    return r;
}

// A loaded team: games 1, 2 and 3 on 1, 2 and 3 May (or game 1 alone), stats of games 1, 3
// and 7, and lineups of games 1 and 3.
class Team {
public:
    explicit Team(bool oneEntry = false) {
        QByteArray schedule = bytesOf(entry(1, 1));
        if (!oneEntry) schedule += bytesOf(entry(2, 2)) + bytesOf(entry(3, 3));
        folder.write(TeamFile::Schedule, schedule);
        folder.write(TeamFile::Stats, bytesOf(stats(1)) + bytesOf(stats(3)) + bytesOf(stats(7)));
        folder.write(QStringLiteral("1.dax"), "lineup 1");
        folder.write(QStringLiteral("3.dax"), "lineup 3");
        s.TeamFolder = folder.path();
        LoadTeamData(s, QDateTime(QDate(2026, 4, 1), QTime(9, 0)));
    }

    EntryDeleteResult deleteRow(int row) { return DeleteScheduleEntry(s, platform.files(), row); }

    // A folder in place of the file: it can no longer be replaced.
    void block(const QString& name) {
        QFile::remove(folder.file(name));
        QDir(folder.path()).mkdir(name);
    }
    std::vector<int> scheduleIds() const { return ids(TeamFile::Schedule, ScheduleEntry::Length); }
    std::vector<int> statsIds() const { return ids(TeamFile::Stats, GameStatsRecord::Length); }
    std::vector<int> tableIds() const {
        std::vector<int> out;
        for (const ScheduleEntry& e : s.scheduleRecords()) out.push_back(e.get(ScheduleEntry::GameId));
        return out;
    }
    QStringList lineups() const {
        return QDir(folder.path()).entryList({QStringLiteral("?.dax")}, QDir::Files, QDir::Name);
    }

    test::TeamFolder folder;
    test::ScriptedPlatform platform;
    TeamState s;

private:
    std::vector<int> ids(const QString& file, std::size_t recordLength) const {
        std::vector<int> out;
        const QByteArray b = folder.read(file);
        for (qsizetype off = 0; off + qsizetype(recordLength) <= b.size(); off += qsizetype(recordLength))
            out.push_back(static_cast<qint16>(static_cast<quint8>(b[off]) | (static_cast<quint8>(b[off + 1]) << 8)));
        return out;
    }
};

TEST(ScheduleDelete, AGameTakesItsStatsRecordAndLineupAlong) {
    Team t;
    const EntryDeleteResult r = t.deleteRow(1);
    ASSERT_TRUE(r) << r.entry.error.toStdString();
    EXPECT_TRUE(r.lineup.ok);
    // The last record fills the gap in both files; the schedule is sorted by date again.
    EXPECT_EQ(t.statsIds(), (std::vector<int>{7, 3}));
    EXPECT_EQ(t.s.GameStatsCount, 2);
    EXPECT_EQ(t.scheduleIds(), (std::vector<int>{2, 3}));
    EXPECT_EQ(t.tableIds(), (std::vector<int>{2, 3}));
    EXPECT_EQ(t.lineups(), QStringList{"3.dax"});

    // A game without stats or lineup (a practice) is no error.
    const EntryDeleteResult practice = t.deleteRow(1);
    EXPECT_TRUE(practice && practice.lineup.ok);
    EXPECT_EQ(t.statsIds(), (std::vector<int>{7, 3}));
    EXPECT_EQ(t.scheduleIds(), std::vector<int>{3});
}

TEST(ScheduleDelete, TheLastEntryTakesTheStatsAndScheduleFilesAlong) {
    Team t(true);
    const EntryDeleteResult r = t.deleteRow(1);
    ASSERT_TRUE(r) << r.entry.error.toStdString();
    EXPECT_FALSE(t.folder.exists(TeamFile::Schedule));
    EXPECT_FALSE(t.folder.exists(TeamFile::Stats));
    EXPECT_EQ(t.lineups(), QStringList{"3.dax"});
    EXPECT_EQ(t.s.ScheduleCount, 0);
    EXPECT_EQ(t.s.GameStatsCount, 0);
    EXPECT_EQ(t.s.GameStats.size(), 0);
}

TEST(ScheduleDelete, AFailedStepPutsBackItsTableAndStopsTheRest) {
    struct Case {
        const char* name;
        bool oneEntry;
        std::function<void(Team&)> fail;
        bool deleted, lineupDeleted;
        const char* cannotDelete;  // the file the message names; nullptr: a failed write says why
        std::vector<int> tableIds, scheduleIds, statsIds;
        int statsCount;
        QStringList lineups;
    };
    const Case cases[] = {
        {"the stats file of the last entry stays",
         true,
         [](Team& t) { t.platform.failRemoveOf(t.folder.file(TeamFile::Stats)); },
         false,
         true,
         "stats.dax",
         {1},
         {1},
         {1, 3, 7},
         3,
         {"1.dax", "3.dax"}},
        {"the stats file cannot be rewritten",
         false,
         [](Team& t) { t.block(TeamFile::Stats); },
         false,
         true,
         nullptr,
         {1, 2, 3},
         {1, 2, 3},
         {},
         3,
         {"1.dax", "3.dax"}},
        {"the lineup file stays: the delete goes on",
         false,
         [](Team& t) { t.platform.failRemoveOf(t.folder.file("1.dax")); },
         true,
         false,
         "1.dax",
         {2, 3},
         {2, 3},
         {7, 3},
         2,
         {"1.dax", "3.dax"}},
        {"the schedule file of the last entry stays; the stats and lineup are gone",
         true,
         [](Team& t) { t.platform.failRemoveOf(t.folder.file(TeamFile::Schedule)); },
         false,
         true,
         "schedule.dax",
         {1},
         {1},
         {},
         0,
         {"3.dax"}},
        {"the schedule file cannot be rewritten; the game's stats and lineup are gone",
         false,
         [](Team& t) { t.block(TeamFile::Schedule); },
         false,
         true,
         nullptr,
         {1, 2, 3},
         {},
         {7, 3},
         2,
         {"3.dax"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Team t(c.oneEntry);
        const std::vector<ScheduleEntry> table = t.s.ScheduleEntries.items();
        c.fail(t);
        const EntryDeleteResult r = t.deleteRow(1);
        EXPECT_EQ(r.entry.ok, c.deleted);
        EXPECT_EQ(r.lineup.ok, c.lineupDeleted);
        const QString& error = c.deleted ? r.lineup.error : r.entry.error;
        EXPECT_FALSE(error.isEmpty());
        if (c.cannotDelete) {
            EXPECT_EQ(error, "Cannot delete " + t.folder.file(c.cannotDelete));
        }
        if (!c.deleted) {
            EXPECT_EQ(t.s.ScheduleEntries.items(), table);  // the entry is back in its place
        }
        EXPECT_EQ(t.tableIds(), c.tableIds);
        EXPECT_EQ(t.scheduleIds(), c.scheduleIds);
        EXPECT_EQ(t.statsIds(), c.statsIds);
        EXPECT_EQ(t.s.GameStatsCount, c.statsCount);
        EXPECT_EQ(t.lineups(), c.lineups);
    }
}

TEST(ScheduleDelete, NothingHappensWithoutATeamOrForARowNotInTheSchedule) {
    Team t;
    const QByteArray schedule = t.folder.read(TeamFile::Schedule);
    EXPECT_FALSE(t.deleteRow(0));
    EXPECT_FALSE(t.deleteRow(4));
    t.s.TeamFolder.clear();
    const EntryDeleteResult r = t.deleteRow(1);
    EXPECT_FALSE(r);
    EXPECT_EQ(r.entry.error, "No team is selected.");
    EXPECT_EQ(t.s.ScheduleCount, 3);
    EXPECT_EQ(t.s.GameStatsCount, 3);
    EXPECT_EQ(t.folder.read(TeamFile::Schedule), schedule);
    EXPECT_EQ(t.lineups(), (QStringList{"1.dax", "3.dax"}));
    EXPECT_TRUE(t.platform.log().filter("remove").isEmpty());
}

}  // namespace
}  // namespace kv
