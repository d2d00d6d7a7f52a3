/*
 * Tests that team data reaches disk as expected. The schedule is sorted into the same order an
 * exchange of whole records gives, and is then rewritten or cut to its record count with stored
 * bytes kept. A ScheduleChange whose write fails leaves the table, counts and file as they were,
 * and one that is kept reports where each row went. Roster, counter, team record and stats files
 * are written in place and then shortened. Each test works in its own TeamFolder, and setFileFault
 * or StepFailure makes a chosen file step fail with a given errno.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>

#include "support/step_failure.h"
#include "support/team_folder.h"
#include "teamdata/file_group_change.h"
#include "teamdata/teamfiles.h"

using namespace kv;
using kv::test::bytesOf;
using kv::test::TeamFolder;

namespace {

// Builds an entry that has only an opponent and a date set; every other field keeps its default,
// so GameId reads 0 later on.
ScheduleEntry entry(const QString& name, const QDate& date) {
    ScheduleEntry e;
    e.set(ScheduleEntry::Opponent, name);
    e.set(ScheduleEntry::GameDate, date);
    return e;
}

// Lists the shown opponent names in the order scheduleRecords gives, so a test can check the sort
// order as a list of strings.
QStringList opponents(const TeamState& s) {
    QStringList out;
    for (const ScheduleEntry& e : s.scheduleRecords()) out << e.shown(ScheduleEntry::Opponent);
    return out;
}

// ScheduleCount is kept apart from the list, so it is set to the new size each time; the size is
// cast to qint16.
void setSchedule(TeamState& s, const std::vector<ScheduleEntry>& entries) {
    s.ScheduleEntries.clear();
    for (const auto& e : entries) s.ScheduleEntries.push_back(e);
    s.ScheduleCount = static_cast<qint16>(entries.size());
}

}  // namespace

TEST(ScheduleSort, KeepsTheExchangeOrderOfTheScheduleFile) {
    TeamState s;
    // A, B, C then D appended: the exchange sort gives A, D, C, B (B and C change places).
    setSchedule(
        s, {entry("A", {2026, 5, 1}), entry("B", {2026, 5, 3}), entry("C", {2026, 5, 3}), entry("D", {2026, 5, 2})});
    SortScheduleByDate(s);
    EXPECT_EQ(opponents(s), (QStringList{"A", "D", "C", "B"}));

    setSchedule(
        s, {entry("x", {2026, 6, 9}), entry("y", {2026, 6, 1}), entry("z", {2026, 6, 5}), entry("w", {2026, 6, 1})});
    SortScheduleByDate(s);
    EXPECT_EQ(opponents(s), (QStringList{"y", "w", "z", "x"}));
}

TEST(ScheduleSort, OrderAgreesWithTheRecordExchangeOnRandomDates) {
    // The index sort must give exactly what exchanging whole records gives.
    std::vector<double> dates;
    // Multiplying by 7919 and taking the remainder mod 23 gives only 23 distinct dates over 300
    // records, so many dates are equal and the order among ties is tested too.
    for (int i = 0; i < 300; ++i) dates.push_back(static_cast<double>((i * 7919) % 23));
    std::vector<std::pair<double, int>> recs;
    for (int i = 0; i < 300; ++i) recs.emplace_back(dates[static_cast<std::size_t>(i)], i);
    // This reference sort is the exchange sort itself: for each i it swaps record i with any
    // earlier j whose date is later. With dates 1,3,3,2 it swaps D with B only, because ties never
    // swap, which gives A,D,C,B.
    for (std::size_t i = 0; i < recs.size(); ++i)
        for (std::size_t j = 0; j <= i; ++j)
            if (recs[i].first < recs[j].first) std::swap(recs[i], recs[j]);
    // order[k] is the original index of the record that ends up at position k, so it is compared
    // with the index carried in each pair.
    const std::vector<int> order = ScheduleSortOrder(dates);
    for (std::size_t i = 0; i < recs.size(); ++i) EXPECT_EQ(order[i], recs[i].second) << i;
}

TEST(ScheduleWrite, RewriteSortsAndWritesInPlaceShrinkLeavesExactly) {
    TeamFolder t;
    TeamState s;
    s.TeamFolder = t.path();
    ScheduleEntry a = entry("A", {2026, 5, 4});
    a.bytes[2] = 0x55;    // reserved bytes read from a file go back unchanged
    a.bytes[390] = 0x66;  // filler too
    setSchedule(s, {a, entry("B", {2026, 5, 1})});
    ASSERT_TRUE(RewriteSchedule(s));
    QByteArray file = t.read("schedule.dax");
    ASSERT_EQ(file.size(), 2 * 393);
    // The records are 393 bytes each; B on May 1 comes before A on May 4, so B's opponent field at
    // offset 46 is in the first record.
    EXPECT_EQ(file.mid(46, 1), "B");
    EXPECT_EQ(file.mid(393 + 2, 1), QByteArray(1, 0x55));
    EXPECT_EQ(file.mid(393 + 390, 1), QByteArray(1, 0x66));
    EXPECT_EQ(file.mid(393 + 90, 2), QByteArray::fromHex("0700"));

    // ShrinkSchedule cuts the file to ScheduleCount records; rows are counted from 1, so
    // ScheduleEntries(1) is the one record left.
    s.ScheduleCount = 1;  // a delete: the file holds exactly one record
    ASSERT_TRUE(ShrinkSchedule(s));
    EXPECT_EQ(t.read("schedule.dax"), bytesOf(s.ScheduleEntries(1)));
    // Only the schedule file is left in the folder, so no temporary file stays behind after the
    // write.
    EXPECT_EQ(t.entries(), QStringList{"schedule.dax"});
}

TEST(ScheduleChange, AFailedWritePutsBackTheTableAsItWasAndASavedOneStands) {
    TeamFolder t;
    TeamState s;
    s.TeamFolder = t.path();
    // A stored schedule of 120 entries over 30 days, in the sort's order.
    std::vector<ScheduleEntry> entries;
    for (int i = 0; i < 120; ++i) {
        // Dates cycle over 30 days from April 1, and GameId is row plus one, so each entry can
        // still be found after the sort.
        ScheduleEntry e = entry(QString::number(i), QDate(2026, 4, 1).addDays((i * 7) % 30));
        e.set(ScheduleEntry::GameId, static_cast<qint16>(i + 1));
        entries.push_back(e);
    }
    setSchedule(s, entries);
    s.LastGameId = 120;
    ASSERT_TRUE(RewriteSchedule(s));
    const std::vector<ScheduleEntry> stored = s.ScheduleEntries.items();
    const QByteArray file = t.read("schedule.dax");

    const ScheduleEntry early = entry("early", {2026, 3, 1});
    const ScheduleEntry late = entry("late", {2026, 6, 1});
    const std::vector<std::pair<const char*, std::function<void(ScheduleChange&)>>> changes = {
        {"an edit moved to the front", [&](ScheduleChange& c) { c.set(90, early); }},
        {"an edit moved to the end", [&](ScheduleChange& c) { c.set(3, late); }},
        {"an entry added",
         [&](ScheduleChange& c) {
             s.LastGameId = 121;
             s.ScheduleCount = 121;
             c.set(121, early);
         }},
        {"an entry removed",
         [&](ScheduleChange& c) {
             // The last entry is copied over row 7 and the count drops to 119, and then the table
             // is sorted again.
             c.set(7, s.ScheduleEntries(120));
             s.ScheduleCount = 119;
             c.sort();
         }},
    };
    // Every write of a temporary file fails with ENOSPC, so each change below fails before the
    // stored file is touched.
    setFileFault([](FileStep step, const QString&) { return step == FileStep::WriteTemp ? ENOSPC : 0; });
    for (const auto& [what, change] : changes) {
        {
            // The inner block ends c's life before the checks, so they see the table once the
            // failed change is gone.
            ScheduleChange c(s);
            change(c);
            EXPECT_FALSE(c.rewrite()) << what;
        }
        EXPECT_EQ(s.ScheduleEntries.items(), stored) << what;
        EXPECT_EQ(s.ScheduleCount, 120) << what;
        EXPECT_EQ(s.LastGameId, 120) << what;
    }
    setFileFault(nullptr);
    // The file has the same bytes as before, because no failed change got past writing its
    // temporary file.
    EXPECT_EQ(t.read("schedule.dax"), file);

    {
        ScheduleChange c(s);
        c.set(90, early);
        ASSERT_TRUE(c.rewrite());
        c.keep();
        // The edited entry went to the front; every entry is found where rowNow says.
        EXPECT_EQ(c.rowNow(90), 1);
        for (int row = 1; row <= 120; ++row)
            EXPECT_EQ(s.ScheduleEntries(c.rowNow(row)).get(ScheduleEntry::GameId),
                      row == 90 ? 0 : stored[static_cast<std::size_t>(row - 1)].get(ScheduleEntry::GameId))
                << row;
        const ScheduleChange::Rows rows = c.changedRows();
        EXPECT_EQ(rows.first, 1);
        EXPECT_EQ(rows.last, 90);
    }
    EXPECT_EQ(opponents(s).front(), "early");
    {
        // An edit that keeps its row changes that row only.
        ScheduleChange c(s);
        // Only the score changes and the date stays the same, so the entry keeps row 50 and no
        // other row moves.
        ScheduleEntry same = s.ScheduleEntries(50);
        same.set(ScheduleEntry::TeamScore, qint16{4});
        c.set(50, same);
        ASSERT_TRUE(c.rewrite());
        c.keep();
        EXPECT_EQ(c.rowNow(50), 50);
        const ScheduleChange::Rows rows = c.changedRows();
        EXPECT_EQ(rows.first, 50);
        EXPECT_EQ(rows.last, 50);
    }
    // After both kept changes, the file holds exactly the serialized records in their current
    // order.
    EXPECT_EQ(t.read("schedule.dax"), recordBytes(s.scheduleRecords()).toByteArray());
}

TEST(TeamFileWrites, RosterCounterAndTeamRecord) {
    TeamFolder t;
    TeamState s;
    s.TeamFolder = t.path();
    for (const char* n : {"Ann", "Bo", "Cy"}) {
        PlayerRecord p;
        p.set(PlayerRecord::FirstName, n);
        s.Roster.push_back(p);
    }
    s.PlayerCount = 3;
    ASSERT_TRUE(WriteRoster(s));
    // Roster records are 708 bytes each.
    EXPECT_EQ(t.read("teammem.dax").size(), 3 * 708);
    s.Roster.erase(2);
    s.PlayerCount = 2;
    ASSERT_TRUE(WriteRoster(s));  // the in-place write never shortens
    EXPECT_EQ(t.read("teammem.dax").size(), 3 * 708);
    // ShrinkRoster cuts the file to PlayerCount records; after removing Bo it holds Ann then Cy.
    ASSERT_TRUE(ShrinkRoster(s));
    EXPECT_EQ(t.read("teammem.dax"), bytesOf(s.Roster(1)) + bytesOf(s.Roster(2)));

    t.write("playercnt.dax", QByteArray::fromHex("0300abcd"));
    // The counter file is loaded first, so that its last two bytes are held and written back; only
    // the first two bytes carry the new value, little-endian.
    LoadTeamData(s, QDateTime::currentDateTime());
    s.PlayerIdCounter(1).set(PlayerIdCounterRecord::LastPlayerId, 4);
    ASSERT_TRUE(WritePlayerIdCounter(s));
    EXPECT_EQ(t.read("playercnt.dax"), QByteArray::fromHex("0400abcd"));  // reserved half as read

    t.write("admin.dax", QByteArray(810 * 2, 'q'));  // a second record is never written
    s.TeamInfo(1) = TeamInfoRecord{};
    s.TeamInfo(1).set(TeamInfoRecord::InningsPerGame, 6);
    ASSERT_TRUE(WriteTeamRecord(s));
    const QByteArray admin = t.read("admin.dax");
    EXPECT_EQ(admin.size(), 1620);
    // The team record is a fresh default with 6 innings, so the file starts 06 00 followed by
    // zeros.
    EXPECT_EQ(admin.left(4), QByteArray::fromHex("0600") + QByteArray(2, '\0'));
    EXPECT_EQ(admin.mid(810), QByteArray(810, 'q'));
}

TEST(TeamFileWrites, StatsInPlaceAndAfterRemoval) {
    TeamFolder t;
    TeamState s;
    s.TeamFolder = t.path();
    for (qint16 id : {1, 2, 3}) {
        GameStatsRecord g;
        g.set(GameStatsRecord::GameId, id);
        s.GameStats.push_back(g);
    }
    s.GameStatsCount = 3;
    ASSERT_TRUE(WriteGameStats(s));
    // Removing the first record moves the last into its place.
    s.GameStats(1) = s.GameStats(3);
    s.GameStatsCount = 2;
    ASSERT_TRUE(ShrinkGameStats(s));
    const QByteArray file = t.read("stats.dax");
    ASSERT_EQ(file.size(), 2 * 3962);
    // The first byte of each 3962-byte record is the low byte of GameId, so the records now read 3
    // then 2.
    EXPECT_EQ(file[0], 3);
    EXPECT_EQ(file[3962], 2);
}

// An undo that failed leaves its record while the team is open: no save goes on over it (the
// next load would undo the save with the change), until a load has finished it.
TEST(TeamFileWrites, NoSaveGoesOnOverAChangeLeftUnfinished) {
    TeamFolder t;
    t.write("stats.dax", "old stats");
    TeamState s;
    s.TeamFolder = t.path();
    LoadTeamData(s, QDateTime(QDate(2026, 4, 1), QTime(9, 0)));
    {
        FileGroupChange change(t.path());
        ASSERT_TRUE(change.stage(t.file("stats.dax"), "new stats"));
        ASSERT_TRUE(change.apply());
        // While this object lives, restoring stats.dax fails with EIO, so the undo record stays in
        // the folder.
        const test::StepFailure failing(FileStep::Restore, t.file("stats.dax"), EIO);
        EXPECT_FALSE(change.restore());
    }
    EXPECT_TRUE(t.exists(".korvane.undo"));
    const QByteArray admin = t.read("admin.dax");
    const WriteResult w = WriteTeamRecord(s);
    EXPECT_FALSE(w.ok);
    // The folder path in the message has its last character removed.
    EXPECT_EQ(w.error, "Cannot change the files of " + t.path().chopped(1) +
                           ": an earlier change of them is not finished; open the team again to finish it");
    EXPECT_EQ(t.read("admin.dax"), admin);

    // Loading again finishes the unfinished change: stats.dax gets its old bytes back, and writes
    // are allowed again.
    const TeamLoadResult loaded = LoadTeamData(s, QDateTime(QDate(2026, 4, 1), QTime(9, 0)));
    EXPECT_TRUE(loaded.opened());
    EXPECT_EQ(t.read("stats.dax"), "old stats");
    EXPECT_TRUE(WriteTeamRecord(s));
}
