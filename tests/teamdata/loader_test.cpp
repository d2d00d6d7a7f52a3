#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <cerrno>

#include "support/file_calls.h"
#include "support/power_cut.h"
#include "support/stopped_change.h"
#include "support/team_folder.h"
#include "teamdata/atomic_write.h"
#include "teamdata/new_folder.h"
#include "teamdata/team_copy.h"
#include "teamdata/teamfiles.h"

using namespace kv;
using kv::test::bytesOf;
using kv::test::TeamFolder;

namespace {

ScheduleEntry entry(qint16 id, const QDate& date) {
    ScheduleEntry e;
    e.set(ScheduleEntry::GameId, id);
    e.set(ScheduleEntry::GameDate, date);
    return e;
}

PlayerRecord player(const QString& last, const QString& birth, const QString& age) {
    PlayerRecord p;
    p.set(PlayerRecord::LastName, last);
    p.set(PlayerRecord::BirthDate, birth);
    p.set(PlayerRecord::Age, age);
    return p;
}

const QDateTime kNow(QDate(2001, 3, 10), QTime(12, 0));

}  // namespace

TEST(LoadTeamData, NewTeamWithOnlyAnEmptyAdminFile) {
    TeamFolder t;
    t.write("admin.dax", {});
    TeamState s;
    s.TeamFolder = t.path();
    LoadTeamData(s, kNow);
    EXPECT_EQ(s.TeamFolder, t.path());
    EXPECT_EQ(s.TeamSelectRequired, 0);
    EXPECT_EQ(s.ScheduleCount + s.GameStatsCount + s.PlayerCount + s.FieldNameCount + s.TeamInfoIndex, 0);
    EXPECT_EQ(s.LastGameId, 0);
    EXPECT_EQ(s.LastPlayerId, 0);
    EXPECT_EQ(s.InningsPerGame, 9);
    EXPECT_TRUE(isBlankName(s.TeamName));
    EXPECT_EQ(s.TeamName, QString(50, QChar(0)));  // the NULs of the zeroed record
    EXPECT_EQ(s.CalendarDate, kNow);
    EXPECT_EQ(t.entries(),
              (QStringList{"admin.dax", "fields.dax", "playercnt.dax", "schedule.dax", "stats.dax", "teammem.dax"}));
    for (const QString& f : t.entries()) EXPECT_EQ(t.read(f).size(), 0) << f.toStdString();
}

TEST(LoadTeamData, ReadsEveryTableWithItsCountingRule) {
    TeamFolder t;
    t.write("schedule.dax", bytesOf(entry(4, {2001, 5, 1})) + bytesOf(entry(9, {2001, 5, 2})) +
                                bytesOf(entry(2, {2001, 5, 3})) + QByteArray(200, 'x'));
    GameStatsRecord g;
    g.set(GameStatsRecord::GameId, 4);
    t.write("stats.dax", bytesOf(g) + bytesOf(g) + QByteArray(1981, '\1'));  // 2.5 records: 2
    TeamInfoRecord info;
    info.set(TeamInfoRecord::TeamName, "  Tigers ");
    info.set(TeamInfoRecord::InningsPerGame, 7);
    t.write("admin.dax", bytesOf(info));
    PlayerIdCounterRecord c;
    c.set(PlayerIdCounterRecord::LastPlayerId, 17);
    t.write("playercnt.dax", bytesOf(c) + bytesOf(c) + bytesOf(c));
    t.write("fields.dax", QByteArray(50 * 3, 'f'));
    t.write("teammem.dax", bytesOf(player("Lee", "", "")) + bytesOf(player("Ng", "", "")));

    TeamState s;
    s.TeamFolder = t.path();
    LoadTeamData(s, kNow);
    EXPECT_EQ(s.ScheduleCount, 3);
    EXPECT_EQ(s.LastGameId, 9);
    EXPECT_EQ(s.ScheduleEntries(2).get(ScheduleEntry::GameId), 9);  // file order kept
    EXPECT_EQ(s.GameStatsCount, 2);
    EXPECT_EQ(s.PlayerCount, 2);
    EXPECT_EQ(s.Roster(2).shown(PlayerRecord::LastName), "Ng");
    EXPECT_EQ(s.FieldNameCount, 3);
    EXPECT_EQ(s.FieldNames(0).get(FieldNameRecord::FieldName), QString(50, 'f'));
    EXPECT_EQ(s.TeamInfoIndex, 1);
    EXPECT_EQ(s.TeamInfo(2), TeamInfoRecord{});
    EXPECT_EQ(s.TeamName, "Tigers");
    EXPECT_EQ(s.InningsPerGame, 7);
    EXPECT_EQ(s.LastPlayerId, 17);

    // A second load starts from empty tables.
    t.write("schedule.dax", {});
    LoadTeamData(s, kNow);
    EXPECT_EQ(s.ScheduleCount, 0);
    EXPECT_EQ(s.LastGameId, 0);
    EXPECT_EQ(s.GameStatsCount, 2);
}

TEST(LoadTeamData, MissingFolderAsksForATeam) {
    TeamState s;
    {
        TeamFolder gone;
        s.TeamFolder = gone.path();
    }
    s.ScheduleCount = 5;
    LoadTeamData(s, kNow);
    EXPECT_EQ(s.TeamSelectRequired, 1);
    EXPECT_TRUE(s.TeamFolder.isEmpty());
    EXPECT_EQ(s.ScheduleCount, 0);

    TeamState none;  // no folder at all: nothing is created in the working folder
    LoadTeamData(none, kNow);
    EXPECT_EQ(none.TeamSelectRequired, 1);
    EXPECT_FALSE(QFile::exists("schedule.dax"));
}

TEST(LoadTeamData, AgesAreRecomputedFromTheBirthDate) {
    struct Case {
        QString birth;
        QString storedAge;
        QDate today;
        QString age;
    };
    const Case cases[] = {
        {"March 10, 1990", "", {2001, 3, 10}, "11"},  // birthday today counts
        {"March 10, 1990", "", {2001, 3, 9}, "10"},
        {"March 10, 1990", "", {2001, 2, 28}, "10"},
        {"March 10, 1990", "", {2001, 4, 1}, "11"},
        {"January 05, 1890", "", {2001, 3, 10}, "11"},  // 111 keeps its first two characters
        {"not a date", "42", {2001, 3, 10}, "42"},      // unreadable: the stored age stays
        {"   ", "7", {2001, 3, 10}, "7 "},              // no birth date: the stored age stays
    };
    for (const Case& c : cases) {
        TeamFolder t;
        t.write("teammem.dax", bytesOf(player("Lee", c.birth, c.storedAge)));
        TeamState s;
        s.TeamFolder = t.path();
        LoadTeamData(s, QDateTime(c.today, QTime(8, 0)));
        EXPECT_EQ(s.Roster(1).get(PlayerRecord::Age), c.age)
            << c.birth.toStdString() << " on " << c.today.toString().toStdString();
        EXPECT_EQ(s.Roster(1).shown(PlayerRecord::BirthDate), c.birth.trimmed());
    }
}

TEST(LoadTeamData, RandomBytesLoadWithoutHarm) {
    QRandomGenerator rng(20261212);
    const QStringList names{"schedule.dax", "stats.dax", "teammem.dax", "fields.dax", "admin.dax", "playercnt.dax"};
    for (int round = 0; round < 40; ++round) {
        TeamFolder t;
        for (const QString& n : names) {
            QByteArray b(static_cast<int>(rng.bounded(9000)), '\0');
            for (char& c : b) c = static_cast<char>(rng.bounded(256));
            t.write(n, b);
        }
        const QByteArray before = t.read("teammem.dax");
        TeamState s;
        s.TeamFolder = t.path();
        LoadTeamData(s, kNow);
        EXPECT_EQ(s.TeamSelectRequired, 0);
        EXPECT_EQ(s.ScheduleCount, t.read("schedule.dax").size() / 393);
        EXPECT_EQ(t.read("teammem.dax"), before);  // loading never writes a file
    }
}

TEST(LoadTeamData, AFolderThatCannotBeOpenedSaysWhy) {
    TeamState s;
    {
        TeamFolder gone;
        s.TeamFolder = gone.path();
    }
    EXPECT_EQ(LoadTeamData(s, kNow).folderProblem, "No such file or directory");
    TeamFolder t;
    t.write("file", "x");
    s.TeamFolder = t.file("file") + "/";
    EXPECT_EQ(LoadTeamData(s, kNow).folderProblem, "Not a directory");
    s.TeamFolder.clear();
    EXPECT_EQ(LoadTeamData(s, kNow).folderProblem, "No team is selected.");
    EXPECT_EQ(s.TeamSelectRequired, 1);
}

// A file that is there but cannot be read (a named pipe, a folder, a read error) leaves its table
// empty, is named, and is never written over: its table does not hold what it holds.
TEST(LoadTeamData, AFileThatCannotBeReadIsNamedAndKeptFromWrites) {
    TeamFolder t;
    ASSERT_EQ(::mkfifo(QFile::encodeName(t.file("schedule.dax")).constData(), 0644), 0);  // would hang a read
    QDir(t.path()).mkdir("teammem.dax");
    t.write("stats.dax", QByteArray(3962, 's'));
    t.write("admin.dax", bytesOf(TeamInfoRecord{}));
    setFileFault([&](FileStep step, const QString& path) {
        return step == FileStep::Open && path == t.file("stats.dax") ? EIO : 0;
    });
    TeamState s;
    s.TeamFolder = t.path();
    const TeamLoadResult r = LoadTeamData(s, kNow);
    setFileFault({});

    EXPECT_TRUE(r.opened());
    EXPECT_EQ(s.TeamFolder, t.path());
    EXPECT_EQ(r.unreadFiles, (QStringList{"schedule.dax: it is not a regular file", "stats.dax: Input/output error",
                                          "teammem.dax: it is not a regular file"}));
    EXPECT_EQ(s.UnreadableFiles, (QStringList{"schedule.dax", "stats.dax", "teammem.dax"}));
    EXPECT_EQ(s.ScheduleCount + s.GameStatsCount + s.PlayerCount, 0);
    EXPECT_EQ(s.TeamInfoIndex, 1);

    s.GameStatsCount = 0;
    const WriteResult w = ShrinkGameStats(s);
    EXPECT_EQ(w.error, "stats.dax could not be read when the team was loaded, so it is left as it is.");
    EXPECT_FALSE(RewriteSchedule(s));
    EXPECT_FALSE(WriteRoster(s));
    EXPECT_TRUE(WriteTeamRecord(s));
    EXPECT_EQ(t.read("stats.dax"), QByteArray(3962, 's'));

    // The next load reads what can be read again.
    QFile::remove(t.file("schedule.dax"));
    LoadTeamData(s, kNow);
    EXPECT_EQ(s.UnreadableFiles, QStringList{"teammem.dax"});
    EXPECT_EQ(s.GameStatsCount, 1);
}

// Only what carries the writer's mark goes (a link of ours as the link: what it leads to stays);
// a user's file of the old temporary shape and a folder stay.
TEST(LoadTeamData, LeftoversOfAnInterruptedSaveGoAndNothingElse) {
    TeamFolder t, outside;
    t.write("admin.dax", {});
    t.write("stats.dax", {});
    t.write("schedule.dax", {});
    t.write("stats.dax.korvane~Ab12Cd.tmp", QByteArray(3962, 'x'));
    t.write("schedule.dax.korvane~zzzzzz.tmp", {});
    t.write(".korvane.change.korvane~a1b2c3.tmp", "a record's own");
    const QStringList users{"notes.tmp", "notes.dax.123456.tmp", "stats.dax.Ab12Cd.tmp", "report.pdf.backup.tmp"};
    for (const QString& name : users) t.write(name, "mine");
    outside.write("real.dax", "outside");
    ASSERT_TRUE(QFile::link(outside.file("real.dax"), t.file("12.dax.korvane~linked.tmp")));
    QDir(t.path()).mkdir("fields.dax.korvane~folder.tmp");
    ::chmod(QFile::encodeName(t.file("stats.dax.Ab12Cd.tmp")).constData(), 0400);
    TeamState s;
    s.TeamFolder = t.path();
    LoadTeamData(s, kNow);
    QStringList expected =
        users + QStringList{"admin.dax", "fields.dax", "playercnt.dax", "schedule.dax", "stats.dax", "teammem.dax"};
    expected.sort();
    EXPECT_EQ(t.entries(), expected);
    EXPECT_EQ(outside.read("real.dax"), "outside");
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(t.file("stats.dax.Ab12Cd.tmp")).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0400u);
}

namespace {

// A file's time of last change, `seconds` after a fixed moment.
void setChanged(const QString& path, qint64 seconds) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(
        f.setFileTime(QDateTime(QDate(2024, 5, 1), QTime(12, 0)).addSecs(seconds), QFileDevice::FileModificationTime));
}

}  // namespace

// A save's rename cut short on a disk where a rename is two writes leaves the file missing and its
// new copy whole beside it: the load puts that copy in place, never makes the file empty and
// takes the copy away. Copies it cannot judge stay, and the load names them and keeps the file
// from writes.
TEST(LoadTeamData, AMissingFileGetsItsSavesWholeCopyOrKeepsItsCopiesAndSaysSo) {
    const QByteArray games = bytesOf(entry(4, {2001, 5, 1})) + bytesOf(entry(9, {2001, 5, 2}));
    const QByteArray older = bytesOf(entry(4, {2001, 5, 1}));
    const QString copyA = "schedule.dax.korvane~Ab12Cd.tmp", copyB = "schedule.dax.korvane~Zz99Yy.tmp";
    struct Copy {
        QString name;
        QByteArray bytes;
        qint64 changed;
    };
    struct Case {
        const char* what;
        std::vector<Copy> copies;
        QByteArray placed;   // what schedule.dax holds after the load; empty: it stays missing
        QStringList kept;    // the copies kept beside it and named
        QStringList stayed;  // the copies left, named or not
    };
    const Case cases[] = {
        {"one whole copy", {{copyA, games, 0}}, games, {}, {}},
        {"an empty copy: a save of no games", {{copyA, {}, 0}}, "", {}, {}},
        {"the newest of two whole copies; the older stays until the next cleanup",
         {{copyA, games, 5}, {copyB, older, 0}},
         games,
         {},
         {copyB}},
        {"the newest whole copy, a newer one cut short staying too",
         {{copyA, games, 0}, {copyB, games.left(500), 5}},
         games,
         {},
         {copyB}},
        {"a copy cut short", {{copyA, games.left(500), 0}}, {}, {copyA}, {copyA}},
        {"two whole copies of one time", {{copyA, games, 0}, {copyB, older, 0}}, {}, {copyA, copyB}, {copyA, copyB}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TeamFolder t;
        for (const Copy& copy : c.copies) {
            t.write(copy.name, copy.bytes);
            setChanged(t.file(copy.name), copy.changed);
        }
        TeamState s;
        s.TeamFolder = t.path();
        const TeamLoadResult r = LoadTeamData(s, kNow);
        EXPECT_TRUE(r.opened());
        for (const QString& name : c.stayed) EXPECT_TRUE(t.exists(name)) << name.toStdString();
        if (c.kept.isEmpty()) {
            EXPECT_TRUE(r.missingFiles.empty());
            EXPECT_EQ(t.read("schedule.dax"), c.placed);
            EXPECT_EQ(s.ScheduleCount, c.placed.size() / 393);
            EXPECT_TRUE(s.UnreadableFiles.isEmpty());
            // The next load takes the spare copies away.
            LoadTeamData(s, kNow);
            EXPECT_FALSE(t.entries().join(' ').contains(".tmp")) << t.entries().join(' ').toStdString();
            continue;
        }
        EXPECT_EQ(r.missingFiles, (std::vector<KeptCopies>{{"schedule.dax", c.kept}}));
        EXPECT_FALSE(t.exists("schedule.dax"));
        EXPECT_EQ(s.UnreadableFiles, QStringList{"schedule.dax"});
        EXPECT_FALSE(RewriteSchedule(s));
        EXPECT_FALSE(t.exists("schedule.dax"));
        // Said again at every load until someone puts a copy in place.
        EXPECT_EQ(LoadTeamData(s, kNow).missingFiles, r.missingFiles);
        for (const QString& name : c.stayed) EXPECT_TRUE(t.exists(name)) << name.toStdString();
    }
}

// Copies the load cannot put in place: of a file a save may have been making anew (a game's
// lineup), where a record that cannot be read may name them, where copies cannot be locked; and
// one held by a live copy of the program, whose write it is.
TEST(LoadTeamData, CopiesOfAMissingFileThatCannotBeJudgedStay) {
    const QByteArray stats(3962, 's');
    {
        SCOPED_TRACE("a lineup file");
        TeamFolder t;
        t.write("7.dax.korvane~Ab12Cd.tmp", QByteArray(3447, 'l'));
        TeamState s;
        s.TeamFolder = t.path();
        EXPECT_EQ(LoadTeamData(s, kNow).missingFiles,
                  (std::vector<KeptCopies>{{"7.dax", {"7.dax.korvane~Ab12Cd.tmp"}}}));
        EXPECT_FALSE(t.exists("7.dax"));
        EXPECT_TRUE(s.UnreadableFiles.isEmpty());
    }
    {
        SCOPED_TRACE("a record that cannot be read");
        TeamFolder t;
        t.write(".korvane.change.aside-Zz99Yy", "garbage");
        t.write("stats.dax.korvane~Ab12Cd.tmp", stats);
        TeamState s;
        s.TeamFolder = t.path();
        EXPECT_EQ(LoadTeamData(s, kNow).missingFiles,
                  (std::vector<KeptCopies>{{"stats.dax", {"stats.dax.korvane~Ab12Cd.tmp"}}}));
        EXPECT_FALSE(t.exists("stats.dax"));
        EXPECT_EQ(s.UnreadableFiles, QStringList{"stats.dax"});
    }
    {
        SCOPED_TRACE("a record set aside that names the copy");
        TeamFolder t;
        t.write(".korvane.change.aside-Zz99Yy",
                "korvane change 3\nWE stats.dax stats.dax.korvane~Ab12Cd.tmp stats.dax.korvane~Cd34Ef.tmp 3962 0\n");
        t.write("stats.dax.korvane~Ab12Cd.tmp", stats);
        TeamState s;
        s.TeamFolder = t.path();
        EXPECT_TRUE(LoadTeamData(s, kNow).missingFiles.empty());
        EXPECT_EQ(t.read("stats.dax.korvane~Ab12Cd.tmp"), stats);
    }
    {
        SCOPED_TRACE("a file system without locks");
        TeamFolder t;
        t.write("stats.dax.korvane~Ab12Cd.tmp", stats);
        setFileFault([](FileStep step, const QString&) { return step == FileStep::Lock ? ENOLCK : 0; });
        TeamState s;
        s.TeamFolder = t.path();
        const TeamLoadResult r = LoadTeamData(s, kNow);
        setFileFault({});
        EXPECT_EQ(r.missingFiles, (std::vector<KeptCopies>{{"stats.dax", {"stats.dax.korvane~Ab12Cd.tmp"}}}));
        EXPECT_FALSE(t.exists("stats.dax"));
    }
    {
        SCOPED_TRACE("a live copy's write");
        TeamFolder t;
        t.write("stats.dax.korvane~Ab12Cd.tmp", stats);
        const int held =
            ::open(QFile::encodeName(t.file("stats.dax.korvane~Ab12Cd.tmp")).constData(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(held, 0);
        ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
        TeamState s;
        s.TeamFolder = t.path();
        EXPECT_TRUE(LoadTeamData(s, kNow).missingFiles.empty());
        ::close(held);
        EXPECT_EQ(t.read("stats.dax.korvane~Ab12Cd.tmp"), stats);
        EXPECT_TRUE(t.exists("stats.dax"));  // made empty as any missing file; the write replaces it
    }
}

namespace {

// A team folder on a FAT disk whose six files stand (none is made at the load).
struct FatTeam {
    TeamFolder t;
    FatTeam() {
        for (const char* name : {"admin.dax", "fields.dax", "playercnt.dax", "schedule.dax", "teammem.dax"})
            t.write(name, {});
        t.write("stats.dax", QByteArray(2 * GameStatsRecord::Length, 's'));
        test::setDiskUnder(t.path(), test::Disk::Fat);
    }
    ~FatTeam() {
        test::setTwins({});
        test::setDiskUnder({}, test::Disk::Ext4);
    }
    TeamLoadResult load() {
        s.TeamFolder = t.path();
        return LoadTeamData(s, kNow);
    }
    TeamState s;
};

}  // namespace

// On FAT a cut inside a save's or a load's rename can leave a team file under a marked name too,
// both names on one storage. That leftover is never removed: the load says so once, naming the
// folder and the leftover, and every save or change there is refused with the same words until
// the user, the disk checked, has it removed. A leftover that only holds the same bytes (a killed
// save of an unchanged file, written at another time) is no second name, and goes unsaid.
TEST(LoadTeamData, OnFatALeftoverThatMayBeASecondNameIsKeptSaidAndStopsWritesUntilRemoved) {
    struct Case {
        const char* leftover;
        const char* of;
        bool twin;  // laid out as a second name (the same storage, so the same times), or a copy
    };
    const Case cases[] = {
        {"stats.dax.korvane~Ab12Cd.old", "stats.dax", true},   // the save's set-aside, cut
        {"stats.dax.korvane~Ab12Cd.tmp", "stats.dax", true},   // the save's rename in, cut
        {".stats.dax.korvane.placing.korvane~Ab12Cd.tmp", "stats.dax", true},  // the load's put-in-place, cut
        {".korvane.placing.korvane~Ab12Cd.tmp", "stats.dax", true},  // the same by an earlier version
        {"stats.dax.korvane~Ab12Cd.tmp", "stats.dax", false},  // a killed save of the same bytes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.leftover);
        SCOPED_TRACE(c.twin);
        FatTeam team;
        TeamFolder& t = team.t;
        const QByteArray stats = t.read(c.of);
        if (c.twin)
            test::setTwins(test::layOutTwin(t.file(c.of), t.file(c.leftover)));
        else
            t.write(c.leftover, stats);
        const TeamLoadResult loaded = team.load();
        EXPECT_TRUE(loaded.opened());
        EXPECT_EQ(loaded.secondName.has_value(), c.twin);
        EXPECT_EQ(QFileInfo::exists(t.file(c.leftover)), c.twin);
        EXPECT_EQ(t.read(c.of), stats);
        EXPECT_EQ(test::takeTwinFaults(), QStringList{});
        const QByteArray next(3 * GameStatsRecord::Length, 'n');
        if (!c.twin) {
            EXPECT_TRUE(writeRecordFile(t.file("stats.dax"), next));
            continue;
        }
        ASSERT_TRUE(loaded.secondName);
        const QString words = loaded.secondName->words();
        EXPECT_EQ(loaded.secondName->leftover, c.leftover);
        EXPECT_EQ(loaded.secondName->standing, c.of);
        for (const QString& part : {QDir::toNativeSeparators(io::plainFolder(t.path())), QString(c.leftover),
                                    QStringLiteral("disk check")})
            EXPECT_TRUE(words.contains(part)) << words.toStdString();
        // Saves, a change and a copy there are refused with the same words, and nothing is written.
        EXPECT_EQ(writeRecordFile(t.file("stats.dax"), next).error, words);
        EXPECT_EQ(WriteRoster(team.s).error, words);
        FileGroupChange change(t.path());
        EXPECT_EQ(change.stage(t.file("7.dax"), "lineup").error, words);
        EXPECT_EQ(NewFolder(t.path() + "Copy").error(), words);
        // The next load tells the same finding again, and leaves it.
        EXPECT_EQ(team.load().secondName, loaded.secondName);
        EXPECT_TRUE(QFileInfo::exists(t.file(c.leftover)));
        EXPECT_EQ(t.read(c.of), stats);
        // The disk checked and mended, the user has it go: saves go on.
        test::setTwins({});
        EXPECT_TRUE(removeSecondName(*loaded.secondName));
        EXPECT_FALSE(QFileInfo::exists(t.file(c.leftover)));
        EXPECT_TRUE(writeRecordFile(t.file("stats.dax"), next));
        EXPECT_EQ(t.read("stats.dax"), next);
    }
}

// A kill or a failure at any step of a save on FAT or FUSE, of the same bytes as a save just
// before it (within one step of the disk's clock), never makes the next load say the disk may be
// damaged: only a cut inside a rename leaves a second name.
TEST(LoadTeamData, OnFatASaveKilledOrFailingAtAnyStepNeverSaysTheDiskMayBeDamaged) {
    for (const test::Disk disk : {test::Disk::Fat, test::Disk::Fuse}) {
    SCOPED_TRACE(test::nameOf(disk));
    FatTeam team;
    test::setDiskUnder(team.t.path(), disk);
    const QByteArray stats = team.t.read("stats.dax");
    // Each run on its own: what an earlier one left, copies of the same bytes within one step of
    // the disk's clock, would tie for the newest. The first save of the two.
    const auto prepare = [&] {
        for (const QString& name : QDir(team.t.path()).entryList(QDir::Files | QDir::Hidden))
            if (isWriteLeftoverName(name)) QFile::remove(team.t.file(name));
        team.t.write("stats.dax", {});
        ASSERT_TRUE(writeRecordFile(team.t.file("stats.dax"), stats));
    };
    const auto save = [&] { (void)writeRecordFile(team.t.file("stats.dax"), stats); };
    const auto check = [&] {
        const TeamLoadResult loaded = team.load();
        EXPECT_FALSE(loaded.secondName) << loaded.secondName->words().toStdString();
        EXPECT_EQ(team.t.read("stats.dax"), stats);
        EXPECT_FALSE(io::damagedFor(team.t.path()));
    };
    EXPECT_GT(test::stopAtEachFileStep(prepare, save, [&](int k, bool) {
                  SCOPED_TRACE(k);
                  check();
              }),
              3);
    for (const test::Failing how : {test::Failing::Once, test::Failing::FromThenOn})
        EXPECT_GT(test::failAtEachFileStep(how, EIO, prepare, save,
                                           [&](int k) {
                                               SCOPED_TRACE(k);
                                               check();
                                           }),
                  3);
    }
}

// The same on a real exFAT disk through exfat-fuse, whose cache of each name keeps a listing of
// its own: scripts/exfat_twins.sh gives a team file and a backup folder a second name on the disk
// itself (a cross-link, which fsck.exfat reports), mounts it and runs this, then writes more onto
// the disk and checks that both still hold their bytes.
TEST(RealExfat, ASecondNameOfATeamFileAndOfABackupFolderIsKeptSaidAndStopsWrites) {
    const QString root = qEnvironmentVariable("KORVANE_EXFAT");
    if (root.isEmpty()) GTEST_SKIP() << "needs an exFAT image mounted by scripts/exfat_twins.sh";
    const QString team = root + "/program/Tigers/", leftover = "stats.dax.korvane~Ab12Cd.old";
    const QByteArray stats = test::readFile(team + "stats.dax");
    TeamState s;
    s.TeamFolder = team;
    const TeamLoadResult loaded = LoadTeamData(s, kNow);
    ASSERT_TRUE(loaded.secondName);
    EXPECT_EQ(loaded.secondName->leftover, leftover);
    EXPECT_EQ(test::readFile(team + leftover), stats);
    EXPECT_EQ(writeRecordFile(team + "stats.dax", "new").error, loaded.secondName->words());
    EXPECT_EQ(test::readFile(team + "stats.dax"), stats);

    std::optional<io::SecondName> second;
    removeNewFolderLeftovers(root + "/stick", &second);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->leftover, ".Tigers.korvane-old-Aa11Bb");
    EXPECT_TRUE(QFileInfo::exists(root + "/stick/.Tigers.korvane-old-Aa11Bb/stats.dax"));
    EXPECT_EQ(backupTeamFiles(team, root + "/stick/Tigers").why, second->words());
}

// A file of ours on the real disk carries a time from before the present two-second step, the
// second of two saves of unchanged bytes too: killed before its move, it never reads as a second
// name of the file it replaces. exfat-fuse must keep the time it is given.
TEST(RealExfat, AFileOfOursCarriesATimeBeforeThePresentStep) {
    const QString root = qEnvironmentVariable("KORVANE_EXFAT");
    if (root.isEmpty()) GTEST_SKIP() << "needs an exFAT image mounted by scripts/exfat_twins.sh";
    const QString folder = root + "/plain/";
    ASSERT_TRUE(QDir().mkpath(folder));
    for (int save = 1; save <= 2; ++save) {
        const time_t before = ::time(nullptr);
        ASSERT_TRUE(writeFileAtomic(folder + "admin.dax", "unchanged"));
        struct stat st {};
        ASSERT_EQ(::stat(qPrintable(folder + "admin.dax"), &st), 0);
        EXPECT_LT(st.st_mtime, before - before % 2) << "save " << save;
    }
}

TEST(EffectiveInnings, AValueBelowOneReadsAsNine) {
    const std::pair<qint16, qint16> cases[] = {{-3, 9}, {0, 9}, {1, 1}, {5, 5}, {9, 9}, {12, 12}};
    for (const auto& [stored, read] : cases) {
        EXPECT_EQ(kv::EffectiveInnings(stored), read) << stored;
        kv::TeamState s;
        s.InningsPerGame = stored;
        EXPECT_EQ(s.effectiveInnings(), read) << stored;
    }
}
