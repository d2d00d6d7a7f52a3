// Deleting a schedule entry with its game's stats and lineup, without a window.
#include "schedule/schedule_ops.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cerrno>
#include <functional>
#include <map>
#include <optional>

#include "support/power_cut.h"
#include "support/scripted_platform.h"
#include "support/stopped_change.h"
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

    WriteResult deleteRow(int row) { return DeleteScheduleEntry(s, row); }

    // Everything a delete may change: the three files and the two tables.
    struct Snapshot {
        QByteArray schedule, stats, lineup;
        QStringList entries;
        std::vector<ScheduleEntry> scheduleTable;
        std::vector<GameStatsRecord> statsTable;
        int scheduleCount, statsCount;
        bool operator==(const Snapshot&) const = default;
    };
    Snapshot snapshot() const {
        return {folder.read(TeamFile::Schedule),
                folder.read(TeamFile::Stats),
                folder.read("1.dax"),
                folder.entries(),
                s.ScheduleEntries.items(),
                {s.gameStatsRecords().begin(), s.gameStatsRecords().end()},
                s.ScheduleCount,
                s.GameStatsCount};
    }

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
    const WriteResult r = t.deleteRow(1);
    ASSERT_TRUE(r) << r.error.toStdString();
    // The last record fills the gap in both files; the schedule is sorted by date again.
    EXPECT_EQ(t.statsIds(), (std::vector<int>{7, 3}));
    EXPECT_EQ(t.s.GameStatsCount, 2);
    EXPECT_EQ(t.scheduleIds(), (std::vector<int>{2, 3}));
    EXPECT_EQ(t.tableIds(), (std::vector<int>{2, 3}));
    EXPECT_EQ(t.lineups(), QStringList{"3.dax"});
    EXPECT_EQ(t.folder.entries(), (QStringList{"3.dax", "admin.dax", "fields.dax", "playercnt.dax", "schedule.dax",
                                               "stats.dax", "teammem.dax"}));  // nothing left beside them
}

TEST(ScheduleDelete, StatsAreWrittenAnewEvenForAGameWithoutARecord) {
    Team t;
    // A part record too short to count: the file holds more than the table.
    t.folder.write(TeamFile::Stats, t.folder.read(TeamFile::Stats) + QByteArray(100, 'p'));
    LoadTeamData(t.s, QDateTime(QDate(2026, 4, 1), QTime(9, 0)));
    ASSERT_EQ(t.s.GameStatsCount, 3);
    const WriteResult r = t.deleteRow(2);  // game 2 has no stats
    ASSERT_TRUE(r) << r.error.toStdString();
    EXPECT_EQ(t.folder.read(TeamFile::Stats).size(), 3 * qsizetype(GameStatsRecord::Length));
    EXPECT_EQ(t.statsIds(), (std::vector<int>{1, 3, 7}));
    EXPECT_EQ(t.scheduleIds(), (std::vector<int>{1, 3}));
}

TEST(ScheduleDelete, TheLastEntryTakesTheStatsAndScheduleFilesAlong) {
    Team t(true);
    const WriteResult r = t.deleteRow(1);
    ASSERT_TRUE(r) << r.error.toStdString();
    EXPECT_FALSE(t.folder.exists(TeamFile::Schedule));
    EXPECT_FALSE(t.folder.exists(TeamFile::Stats));
    EXPECT_EQ(t.lineups(), QStringList{"3.dax"});
    EXPECT_EQ(t.s.ScheduleCount, 0);
    EXPECT_EQ(t.s.GameStatsCount, 0);
    EXPECT_EQ(t.s.GameStats.size(), 0);
    EXPECT_EQ(t.folder.entries(), (QStringList{"3.dax", "admin.dax", "fields.dax", "playercnt.dax", "teammem.dax"}));
}

// One change: whichever step fails, the three files are as they were, byte for byte, and so are
// the tables; the message says what failed and the system's reason.
TEST(ScheduleDelete, AFailureAtAnyStepLeavesTheFilesAndTablesAsTheyWere) {
    struct Case {
        bool oneEntry;
        FileStep step;
        const char* file;
        const char* message;
    };
    const Case cases[] = {
        {false, FileStep::CreateTemp, "stats.dax", "Cannot write {}stats.dax: No space left on device"},
        {false, FileStep::WriteTemp, "stats.dax", "Cannot write {}stats.dax: No space left on device"},
        {false, FileStep::SyncTemp, "stats.dax", "Cannot write {}stats.dax: No space left on device"},
        {false, FileStep::CreateTemp, "schedule.dax", "Cannot write {}schedule.dax: No space left on device"},
        {false, FileStep::WriteTemp, "schedule.dax", "Cannot write {}schedule.dax: No space left on device"},
        {false, FileStep::SyncTemp, "schedule.dax", "Cannot write {}schedule.dax: No space left on device"},
        {false, FileStep::KeepOld, "stats.dax", "Cannot replace {}stats.dax: No space left on device"},
        {false, FileStep::Replace, "stats.dax", "Cannot replace {}stats.dax: No space left on device"},
        {false, FileStep::KeepOld, "schedule.dax", "Cannot replace {}schedule.dax: No space left on device"},
        {false, FileStep::Replace, "schedule.dax", "Cannot replace {}schedule.dax: No space left on device"},
        {false, FileStep::SetMode, "schedule.dax", "Cannot write {}schedule.dax: No space left on device"},
        {false, FileStep::KeepOld, "1.dax", "Cannot delete {}1.dax: No space left on device"},
        {false, FileStep::Remove, "1.dax", "Cannot delete {}1.dax: No space left on device"},
        {false, FileStep::SyncFolder, "stats.dax", "Cannot replace {}stats.dax: No space left on device"},
        {false, FileStep::CreateTemp, ".korvane.undo", "Cannot write {}.korvane.undo: No space left on device"},
        {false, FileStep::SyncTemp, ".korvane.undo", "Cannot write {}.korvane.undo: No space left on device"},
        {false, FileStep::Replace, ".korvane.change", "Cannot replace {}.korvane.change: No space left on device"},
        {true, FileStep::Remove, "stats.dax", "Cannot delete {}stats.dax: No space left on device"},
        {true, FileStep::Remove, "schedule.dax", "Cannot delete {}schedule.dax: No space left on device"},
        {true, FileStep::Remove, "1.dax", "Cannot delete {}1.dax: No space left on device"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.oneEntry ? "last entry: " : "") + c.message);
        Team t(c.oneEntry);
        t.platform.failFileStep(c.step, t.folder.file(c.file), ENOSPC);
        const Team::Snapshot before = t.snapshot();
        const WriteResult r = t.deleteRow(1);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.error.toStdString(), QString(c.message).replace("{}", t.folder.path()).toStdString());
        EXPECT_TRUE(t.snapshot() == before);
        EXPECT_EQ(t.folder.entries(), before.entries);  // no temporary file left
    }
}

TEST(ScheduleDelete, ARestoreThatFailsIsSaidToo) {
    Team t;
    t.platform.failFileStep(FileStep::Replace, t.folder.file(TeamFile::Schedule), EIO);
    t.platform.failFileStep(FileStep::Restore, t.folder.file(TeamFile::Stats), EROFS);
    const std::vector<ScheduleEntry> table = t.s.ScheduleEntries.items();
    const WriteResult r = t.deleteRow(1);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error.toStdString(),
              ("Cannot replace " + t.folder.file("schedule.dax") + ": Input/output error\nCannot put back " +
               t.folder.file("stats.dax") + ": Read-only file system")
                  .toStdString());
    EXPECT_EQ(t.s.ScheduleEntries.items(), table);
    EXPECT_EQ(t.s.GameStatsCount, 3);
}

// Failures the file system gives on its own.
TEST(ScheduleDelete, AReadOnlyOrBlockedScheduleFileStopsTheWholeDelete) {
    for (const bool readOnly : {true, false}) {
        SCOPED_TRACE(readOnly ? "read-only schedule.dax" : "a folder in its place");
        Team t;
        if (readOnly)
            QFile::setPermissions(t.folder.file(TeamFile::Schedule), QFileDevice::ReadOwner | QFileDevice::ReadGroup);
        else
            t.block(TeamFile::Schedule);
        const Team::Snapshot before = t.snapshot();
        const WriteResult r = t.deleteRow(1);
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.error.endsWith(readOnly ? "Permission denied" : "Is a directory")) << r.error.toStdString();
        EXPECT_TRUE(t.snapshot() == before);
    }
}

// The game's files change as one, recorded in the team folder by their names there: a file that
// is a link out of the folder cannot be part of that, so the delete is refused and says why.
TEST(ScheduleDelete, ALinkedStatsFileIsNamedAndNothingChanges) {
    Team t;
    QTemporaryDir elsewhere;
    const QString target = elsewhere.path() + "/stats-store.dax";
    ASSERT_TRUE(QFile::rename(t.folder.file(TeamFile::Stats), target));
    ASSERT_TRUE(QFile::link(target, t.folder.file(TeamFile::Stats)));
    const QByteArray stored = test::readFile(target);
    const Team::Snapshot before = t.snapshot();
    const WriteResult r = t.deleteRow(1);
    EXPECT_EQ(r.error, "Cannot write " + t.folder.file(TeamFile::Stats) +
                           ": it is a link to a file outside the folder " + QDir::cleanPath(t.folder.path()));
    EXPECT_TRUE(QFileInfo(t.folder.file(TeamFile::Stats)).isSymLink());
    EXPECT_EQ(test::readFile(target), stored);
    EXPECT_EQ(test::entriesOf(elsewhere.path()), "stats-store.dax");
    EXPECT_TRUE(t.snapshot() == before);
}

// Removing a name takes the name away, link or not: the last game's linked stats.dax and a
// game's linked lineup file go as links, and what they lead to stays.
TEST(ScheduleDelete, ALinkThatIsRemovedGoesAndWhatItLeadsToStays) {
    for (const char* linked : {"stats.dax", "1.dax"}) {
        SCOPED_TRACE(linked);
        Team t(true);
        QTemporaryDir elsewhere;
        const QString target = elsewhere.path() + "/store.dax";
        ASSERT_TRUE(QFile::rename(t.folder.file(linked), target));
        ASSERT_TRUE(QFile::link(target, t.folder.file(linked)));
        const QByteArray stored = test::readFile(target);
        const WriteResult r = t.deleteRow(1);
        ASSERT_TRUE(r) << r.error.toStdString();
        EXPECT_FALSE(QFileInfo(t.folder.file(linked)).exists() || QFileInfo(t.folder.file(linked)).isSymLink());
        EXPECT_EQ(test::readFile(target), stored);
    }
}

TEST(ScheduleDelete, NothingHappensWithoutATeamForARowNotInTheScheduleOrWithAnUnreadFile) {
    Team t;
    const Team::Snapshot before = t.snapshot();
    EXPECT_FALSE(t.deleteRow(0));
    EXPECT_FALSE(t.deleteRow(4));
    t.s.UnreadableFiles << TeamFile::Stats;
    WriteResult r = t.deleteRow(1);
    EXPECT_EQ(r.error, "stats.dax could not be read when the team was loaded, so it is left as it is.");
    t.s.UnreadableFiles.clear();
    t.s.TeamFolder.clear();
    r = t.deleteRow(1);
    EXPECT_FALSE(r);
    EXPECT_EQ(r.error, "No team is selected.");
    EXPECT_TRUE(t.snapshot() == before);
    EXPECT_TRUE(t.platform.log().filter("remove").isEmpty());
}

// Every name in the folder, hidden ones too, with its bytes; a link as "-> " and where it leads.
std::map<QString, QByteArray> folderFiles(const QString& folder) {
    std::map<QString, QByteArray> files;
    const QDir dir(folder);
    for (const QFileInfo& f : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System))
        files[f.fileName()] =
            f.isSymLink() ? "-> " + QFile::encodeName(f.symLinkTarget()) : test::readFile(f.filePath());
    return files;
}

// The folder as a load leaves it (a load makes a missing data file, empty).
std::map<QString, QByteArray> loadedFiles(const QString& folder) {
    TeamState s;
    s.TeamFolder = folder;
    const TeamLoadResult r = LoadTeamData(s, QDateTime(QDate(2026, 4, 1), QTime(9, 0)));
    EXPECT_TRUE(r.folderProblem.isEmpty()) << r.folderProblem.toStdString();
    // Only a cut inside a rename leaves a file under two names: nothing else says the disk may be
    // damaged.
    EXPECT_FALSE(r.secondName) << r.secondName->words().toStdString();
    return folderFiles(folder);
}

std::map<QString, QByteArray> loadedFiles(const Team& team) { return loadedFiles(team.folder.path()); }

// Stopped dead before any of its file steps, the delete leaves a folder that the next load makes
// wholly the old game or wholly without it: never the entry without its stats, nor a lineup
// file left for the next game given its id. On FAT and FUSE, every file made within one step of
// the disk's clock, no stop makes the load say the disk may be damaged.
TEST(ScheduleDelete, AStopAtAnyStepLeavesTheGameWhollyThereOrWhollyGone) {
    QTemporaryDir elsewhere;
    const QString store = elsewhere.path() + "/lineup-store.dax";
    for (const test::Disk disk : {test::Disk::Ext4, test::Disk::Fat, test::Disk::Fuse})
    for (const auto& [oneEntry, linkedLineup] : {std::pair{false, false}, {true, false}, {false, true}}) {
        if (disk != test::Disk::Ext4 && linkedLineup) continue;  // no links there
        SCOPED_TRACE(test::nameOf(disk));
        SCOPED_TRACE(std::string(oneEntry ? "the last entry" : "one of three entries") +
                     (linkedLineup ? ", its lineup file a link out of the folder" : ""));
        // The game's lineup file a link: it goes as the link, or comes back as one.
        const auto link = [&](const Team& team) {
            if (!linkedLineup) return;
            test::writeFile(store, "the stored lineup");
            QFile::remove(team.folder.file("1.dax"));
            QFile::link(store, team.folder.file("1.dax"));
        };
        std::map<QString, QByteArray> before, after;
        {
            Team done(oneEntry);
            link(done);
            before = loadedFiles(done);
            ASSERT_TRUE(done.deleteRow(1));
            after = loadedFiles(done);
        }
        std::optional<Team> t;
        int wholeNew = 0;
        const int stops = test::stopAtEachFileStep(
            [&] {
                test::setDiskUnder({}, test::Disk::Ext4);
                t.emplace(oneEntry);
                link(*t);
                test::setDiskUnder(t->folder.path(), disk);
            },
            [&] { (void)t->deleteRow(1); },
            [&](int k, bool) {
                SCOPED_TRACE(k);
                const auto files = loadedFiles(*t);
                EXPECT_TRUE(files == before || files == after);
                wholeNew += files == after;
                if (linkedLineup) {
                    EXPECT_EQ(test::readFile(store), "the stored lineup");
                }
            });
        test::setDiskUnder({}, test::Disk::Ext4);
        EXPECT_GT(stops, 10);
        EXPECT_GT(wholeNew, 1);  // stops after the change was recorded finish it
    }
}

// A delete said to have failed leaves the game there, and one said to be done leaves it gone, at
// the next load too: whichever call fails first, alone or with every call after it (the disk
// went away while the files were being replaced, or while the old ones were being put back). On
// FAT and FUSE no failure makes the load say the disk may be damaged.
TEST(ScheduleDelete, WhatIsSaidOfADeleteIsWhatTheNextLoadFinds) {
    for (const test::Disk disk : {test::Disk::Ext4, test::Disk::Fat, test::Disk::Fuse})
    for (const test::Failing how : {test::Failing::Once, test::Failing::FromThenOn}) {
        SCOPED_TRACE(test::nameOf(disk));
        for (const bool oneEntry : {false, true}) {
            SCOPED_TRACE(std::string(how == test::Failing::Once ? "one call fails" : "every call from one on fails") +
                         (oneEntry ? ", the last entry" : ""));
            std::map<QString, QByteArray> before, after;
            {
                Team done(oneEntry);
                before = loadedFiles(done);
                ASSERT_TRUE(done.deleteRow(1));
                after = loadedFiles(done);
            }
            std::optional<Team> t;
            WriteResult r;
            int failed = 0;
            const int runs = test::failAtEachFileStep(
                how, EIO,
                [&] {
                    test::setDiskUnder({}, test::Disk::Ext4);
                    t.emplace(oneEntry);
                    test::setDiskUnder(t->folder.path(), disk);
                },
                [&] { r = t->deleteRow(1); },
                [&](int k) {
                    SCOPED_TRACE(k);
                    failed += !r.ok;
                    if (!r.ok) {
                        EXPECT_TRUE(r.error.contains("Input/output error")) << r.error.toStdString();
                        EXPECT_EQ(t->s.ScheduleCount, oneEntry ? 1 : 3);
                    }
                    EXPECT_EQ(loadedFiles(*t), r.ok ? after : before) << r.error.toStdString();
                });
            test::setDiskUnder({}, test::Disk::Ext4);
            EXPECT_GT(runs, 10);
            EXPECT_GT(failed, 5);
        }
    }
}

// A power cut at any moment of the delete leaves a folder that the next load makes wholly the old
// game or wholly without it, and once the delete has returned, without it. Unlike a kill, a cut
// keeps only what a sync made durable.
void cutEachDelete(test::Disk disk) {
    for (const bool oneEntry : {false, true}) {
        SCOPED_TRACE(oneEntry ? "the last entry" : "one of three entries");
        SCOPED_TRACE(test::nameOf(disk));
        std::map<QString, QByteArray> before, after;
        {
            Team done(oneEntry);
            before = loadedFiles(done.folder.path());
            ASSERT_TRUE(done.deleteRow(1));
            after = loadedFiles(done.folder.path());
        }
        Team t(oneEntry);
        int gone = 0;
        const int states = test::cutAtEachFileCall(
            t.folder.path(), [&] { ASSERT_TRUE(t.deleteRow(1)); },
            [&](const test::CutState& cut) {
                SCOPED_TRACE(cut.what.toStdString());
                // A file a cut left under two names stops the load, said, with nothing done; only such
                // a cut does.
                const std::map<QString, QByteArray> left = folderFiles(t.folder.path());
                TeamState s;
                s.TeamFolder = t.folder.path();
                if (const TeamLoadResult r = LoadTeamData(s, QDateTime(QDate(2026, 4, 1), QTime(9, 0))); r.secondName) {
                    EXPECT_TRUE(cut.twins) << r.secondName->words().toStdString();
                    EXPECT_EQ(folderFiles(t.folder.path()), left);
                    return;
                }
                const auto files = loadedFiles(t.folder.path());
                EXPECT_TRUE(files == after || (!cut.ended() && files == before));
                gone += files == after;
            }, disk);
        EXPECT_GT(states, 20);
        EXPECT_GT(gone, 3);
    }
}

TEST(ScheduleDelete, APowerCutAtAnyMomentLeavesTheGameWhollyThereOrWhollyGone) { cutEachDelete(test::Disk::Ext4); }

TEST(ScheduleDelete, APowerCutOnFatLeavesTheGameWhollyThereOrWhollyGone) {
    cutEachDelete(test::Disk::Fat);
}

TEST(ScheduleDelete, APowerCutOnFuseLeavesTheGameWhollyThereOrWhollyGone) { cutEachDelete(test::Disk::Fuse); }

TEST(ScheduleDelete, APowerCutWithoutLinksLeavesTheGameWhollyThereOrWhollyGone) {
    cutEachDelete(test::Disk::NoLinks);
}

}  // namespace
}  // namespace kv
