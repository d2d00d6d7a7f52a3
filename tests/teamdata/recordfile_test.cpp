#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <functional>
#include <optional>
#include <set>

#include "support/file_calls.h"
#include "support/power_cut.h"
#include "support/step_failure.h"
#include "support/stopped_change.h"
#include "support/team_folder.h"
#include "teamdata/file_group_change.h"
#include "teamdata/recordfile.h"
#include "teamdata/records.h"

using namespace kv;
using kv::test::StepFailure;
using kv::test::TeamFolder;

namespace {
QByteArray pattern(int n, char seed) {
    QByteArray b(n, '\0');
    for (int i = 0; i < n; ++i) b[i] = static_cast<char>(seed + i % 13);
    return b;
}
}  // namespace

TEST(RecordFileRead, CountingRules) {
    struct Case {
        int bytes;
        CountRule rule;
        std::size_t records;
    };
    const Case cases[] = {
        {0, CountRule::Whole, 0},
        {392, CountRule::Whole, 0},
        {393 * 3, CountRule::Whole, 3},
        {393 * 3 + 392, CountRule::Whole, 3},
        {3962 * 2, CountRule::Rounded, 2},
        {3962 * 2 + 1981, CountRule::Rounded, 2},  // half: to even
        {3962 * 3 + 1981, CountRule::Rounded, 4},  // half: to even
        {3962 * 2 + 1982, CountRule::Rounded, 3},
        {3962 * 3, CountRule::Rounded, 3},
        {1981, CountRule::Rounded, 0},
        {1982, CountRule::Rounded, 1},
    };
    for (const Case& c : cases) {
        TeamFolder t;
        const int len = (c.rule == CountRule::Whole) ? 393 : 3962;
        t.write("f.dax", pattern(c.bytes, 'a'));
        auto block = readRecordBlock(t.file("f.dax"), len, c.rule);
        ASSERT_TRUE(block) << c.bytes;
        EXPECT_EQ(static_cast<std::size_t>(block->size()), c.records * len) << c.bytes;
    }
}

TEST(RecordFileRead, PartRecordIsZeroFilledAndLimitsHold) {
    TeamFolder t;
    t.write("f.dax", pattern(50 + 30, 'a'));
    auto block = readRecordBlock(t.file("f.dax"), 50, CountRule::Rounded);
    ASSERT_EQ(block->size(), 2 * 50);
    EXPECT_EQ(block->left(80), pattern(80, 'a'));
    EXPECT_EQ(block->mid(80), QByteArray(20, '\0'));

    t.write("g.dax", pattern(810 * 3, 'b'));
    EXPECT_EQ(readRecordBlock(t.file("g.dax"), 810, CountRule::Whole, 2)->size(), 2 * 810);
}

TEST(RecordFileRead, MissingFileIsCreatedEmptyButNotInAMissingFolder) {
    TeamFolder t;
    auto block = readRecordBlock(t.file("new.dax"), 4, CountRule::Whole);
    ASSERT_TRUE(block);
    EXPECT_TRUE(block->isEmpty());
    EXPECT_TRUE(t.exists("new.dax"));
    // Nothing to read where nothing can be created: empty, and no folder is made.
    EXPECT_EQ(readRecordBlock(t.file("gone/x.dax"), 4, CountRule::Whole), QByteArray());
    EXPECT_FALSE(QFileInfo::exists(t.file("gone")));
    EXPECT_FALSE(readRecordBlock("", 4, CountRule::Whole));
}

TEST(RecordFileWrite, InPlaceKeepsTheOldTailAndExactDoesNot) {
    TeamFolder t;
    const QByteArray old = pattern(4 * 5, 'a');  // five 4-byte records
    t.write("c.dax", old);
    PlayerIdCounterRecord r;
    r.set(PlayerIdCounterRecord::LastPlayerId, 9);
    std::vector<PlayerIdCounterRecord> two(2, r);
    ASSERT_TRUE(writeRecordsInPlace<PlayerIdCounterRecord>(t.file("c.dax"), two));
    const QByteArray after = t.read("c.dax");
    ASSERT_EQ(after.size(), 20);
    EXPECT_EQ(after.left(8), QByteArray::fromHex("0900000009000000"));
    EXPECT_EQ(after.mid(8), old.mid(8));

    ASSERT_TRUE(writeRecordsExact<PlayerIdCounterRecord>(t.file("c.dax"), two));
    EXPECT_EQ(t.read("c.dax"), QByteArray::fromHex("0900000009000000"));
    ASSERT_TRUE(writeRecordsExact<PlayerIdCounterRecord>(t.file("c.dax"), {}));
    EXPECT_EQ(t.read("c.dax").size(), 0);
    EXPECT_EQ(t.entries(), QStringList{"c.dax"});  // no temporary file left behind

    // A tail of several buffers is copied through the temporary file as it stands; a failure
    // while it is copied keeps the old file.
    const QByteArray large = pattern((3 << 20) + 7, 'k');
    t.write("s.dax", large);
    {
        const StepFailure failing(FileStep::WriteTemp, t.file("s.dax"), ENOSPC);
        EXPECT_FALSE(writeOverHead(t.file("s.dax"), "HEAD"));
    }
    EXPECT_EQ(t.read("s.dax"), large);
    ASSERT_TRUE(writeOverHead(t.file("s.dax"), "HEAD"));
    EXPECT_EQ(t.read("s.dax"), "HEAD" + large.mid(4));
    EXPECT_EQ(t.entries(), (QStringList{"c.dax", "s.dax"}));
}

TEST(RecordFileWrite, FailedWriteKeepsTheOldFileAndSaysSo) {
    TeamFolder t;
    // A rename that cannot replace its target (a folder in the way) fails after the data was
    // written: the temporary file must go and the target stay.
    QDir(t.path()).mkpath("stats.dax/inner");
    WriteResult r = writeFileAtomic(t.file("stats.dax"), "new bytes");
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.contains("stats.dax"));
    EXPECT_TRUE(QFileInfo(t.file("stats.dax")).isDir());
    EXPECT_EQ(t.entries(), QStringList{});

    EXPECT_FALSE(writeFileAtomic("/nonexistent-folder/x.dax", "abc").ok);
    EXPECT_FALSE(writeOverHead(t.file("missing/x.dax"), "abc").ok);

    if (::geteuid() != 0) {  // root ignores folder permissions
        t.write("s.dax", "old bytes");
        ::chmod(QFile::encodeName(t.path()).constData(), 0500);
        r = writeFileAtomic(t.file("s.dax"), "new bytes");
        ::chmod(QFile::encodeName(t.path()).constData(), 0700);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(t.read("s.dax"), "old bytes");
    }
}

TEST(RecordFileWrite, KeepsPermissionsAndLeavesStaleTemporaryNamesAlone) {
    TeamFolder t;
    t.write("teammem.dax", pattern(708 * 3, 'a'));
    // A temporary file of an interrupted removal, longer than the new roster.
    t.write("teammem0.dax", pattern(708 * 5, 'z'));
    QFile::setPermissions(t.file("teammem.dax"), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    std::vector<PlayerRecord> one(1);
    ASSERT_TRUE(writeRecordsExact<PlayerRecord>(t.file("teammem.dax"), one));
    EXPECT_EQ(t.read("teammem.dax").size(), 708);
    const auto perms = QFile::permissions(t.file("teammem.dax"));
    EXPECT_TRUE(perms & QFileDevice::WriteOwner);
    EXPECT_FALSE(perms & (QFileDevice::ReadGroup | QFileDevice::ReadOther));
    EXPECT_EQ(t.read("teammem0.dax").size(), 708 * 5);  // never read, never reused
}

namespace {

bool makeFifo(const QString& path) { return ::mkfifo(QFile::encodeName(path).constData(), 0644) == 0; }

}  // namespace

TEST(RecordFileWrite, AFailedStepNamesTheSystemsReason) {
    const std::pair<FileStep, int> cases[] = {
        {FileStep::CreateTemp, EACCES}, {FileStep::WriteTemp, ENOSPC},
        {FileStep::SyncTemp, EIO},      {FileStep::SetMode, EPERM},
        {FileStep::Replace, EROFS},     {FileStep::SyncFolder, EIO},  // the rename is taken back
    };
    for (const auto& [step, error] : cases) {
        SCOPED_TRACE(std::strerror(error));
        TeamFolder t;
        t.write("stats.dax", "old bytes");
        const StepFailure failing(step, t.file("stats.dax"), error);
        const WriteResult r = writeFileAtomic(t.file("stats.dax"), "new bytes");
        EXPECT_FALSE(r.ok);
        const QString verb =
            step == FileStep::Replace || step == FileStep::SyncFolder ? "Cannot replace " : "Cannot write ";
        EXPECT_EQ(r.error, verb + t.file("stats.dax") + ": " + QString::fromLocal8Bit(std::strerror(error)));
        EXPECT_EQ(t.read("stats.dax"), "old bytes");
        EXPECT_EQ(t.entries(), QStringList{"stats.dax"});
    }
}

// Whichever call fails first, alone or with every call after it (a disk that went away), a write
// said to have failed leaves the old file (or none) and one said to be done the new one, with
// nothing of ours beside it: a rename the folder sync could not record and that cannot be taken
// back stands, and is said to.
TEST(RecordFileWrite, WhatIsSaidOfAWriteIsWhatStands) {
    for (const test::Failing how : {test::Failing::Once, test::Failing::FromThenOn}) {
        for (const bool existed : {true, false}) {
            SCOPED_TRACE(std::string(how == test::Failing::Once ? "one call fails" : "every call from one on fails") +
                         (existed ? "" : ", a new file"));
            std::optional<TeamFolder> t;
            WriteResult r;
            int failed = 0;
            const int runs = test::failAtEachFileStep(
                how, EIO,
                [&] {
                    t.emplace();
                    if (existed) t->write("stats.dax", "old bytes");
                },
                [&] { r = writeFileAtomic(t->file("stats.dax"), "new bytes"); },
                [&](int k) {
                    SCOPED_TRACE(k);
                    failed += !r.ok;
                    if (r.ok || existed) {
                        EXPECT_EQ(t->read("stats.dax"), r.ok ? "new bytes" : "old bytes") << r.error.toStdString();
                        EXPECT_EQ(t->entries(), QStringList{"stats.dax"});
                    } else {
                        EXPECT_EQ(t->entries(), QStringList{});
                    }
                });
            EXPECT_GT(runs, 5);
            EXPECT_GT(failed, 4);
        }
    }
}

TEST(RecordFileWrite, AReadOnlyFileIsNotReplaced) {
    TeamFolder t;
    t.write("schedule.dax", "old bytes");
    QFile::setPermissions(t.file("schedule.dax"), QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    const WriteResult r = writeOverHead(t.file("schedule.dax"), "new");
    EXPECT_EQ(r.error, "Cannot write " + t.file("schedule.dax") + ": Permission denied");
    EXPECT_EQ(t.read("schedule.dax"), "old bytes");
    EXPECT_EQ(t.entries(), QStringList{"schedule.dax"});
}

TEST(RecordFileWrite, ALinkIsWrittenThroughAndStays) {
    TeamFolder team, store;
    store.write("real.dax", "old bytes and a tail");
    // A chain: stats.dax -> hop.dax (relative) -> the file in another folder.
    ASSERT_TRUE(QFile::link(store.file("real.dax"), team.file("hop.dax")));
    ASSERT_EQ(::symlink("hop.dax", QFile::encodeName(team.file("stats.dax")).constData()), 0);

    ASSERT_TRUE(writeOverHead(team.file("stats.dax"), "NEW"));
    EXPECT_TRUE(QFileInfo(team.file("stats.dax")).isSymLink());
    EXPECT_TRUE(QFileInfo(team.file("hop.dax")).isSymLink());
    EXPECT_EQ(store.read("real.dax"), "NEW bytes and a tail");
    ASSERT_TRUE(writeFileAtomic(team.file("stats.dax"), "whole"));
    EXPECT_EQ(store.read("real.dax"), "whole");
    EXPECT_EQ(team.entries(), (QStringList{"hop.dax", "stats.dax"}));
    EXPECT_EQ(store.entries(), QStringList{"real.dax"});
}

// A named pipe in place of a data file would wait for a writer for ever: it is never opened.
TEST(RecordFileRead, WhatIsNoRegularFileIsNeverOpened) {
    TeamFolder t;
    ASSERT_TRUE(makeFifo(t.file("schedule.dax")));
    QDir(t.path()).mkdir("stats.dax");
    for (const char* name : {"schedule.dax", "stats.dax"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(readRecordBlock(t.file(name), 393, CountRule::Whole));
        const ReadResult touched = touchFile(t.file(name));
        EXPECT_FALSE(touched.ok);
        EXPECT_EQ(touched.error, "it is not a regular file");
    }
    const StepFailure failing(FileStep::Open, t.file("admin.dax"), EIO);
    const ReadResult r = touchFile(t.file("admin.dax"));
    EXPECT_EQ(r.error, "Input/output error");
    EXPECT_FALSE(t.exists("admin.dax"));
}

TEST(RecordFileWrite, LeftoversOfInterruptedWritesAreKnownByTheirMarkOnly) {
    TeamFolder t;
    const QStringList ours = {"stats.dax.korvane~a1B2c3.tmp", "12.dax.korvane~ZZZZZZ.tmp",
                              "SCHEDULE.DAX.korvane~abcdef.tmp", ".korvane.change.korvane~abcdef.tmp"};
    // A person's names, the shape of the mark without it among them.
    const QStringList others = {"stats.dax.tmp",         "stats.dax.a1B2c3.tmp",        "notes.dax.123456.tmp",
                                "report.pdf.backup.tmp", "stats.dax.korvane~a1B2c.tmp", "stats.dax.korvane~a1B2c3.bak",
                                "teammem0.dax",          ".korvane~a1B2c3.tmp"};
    for (const QString& n : ours + others) t.write(n, "x");
    QDir(t.path()).mkdir("admin.dax.korvane~abcdef.tmp");  // not a file: not ours
    for (const QString& n : ours) EXPECT_TRUE(isWriteLeftoverName(n)) << n.toStdString();
    for (const QString& n : others) EXPECT_FALSE(isWriteLeftoverName(n)) << n.toStdString();
    EXPECT_EQ(removeWriteLeftovers(t.path()), ours.size());
    QStringList left = others;
    left.sort();
    EXPECT_EQ(t.entries(), left);
    EXPECT_TRUE(QFileInfo(t.file("admin.dax.korvane~abcdef.tmp")).isDir());
}

// A copy is the same checked write: whichever step fails, the target keeps its old bytes whole
// and nothing temporary is left; a source that cannot be read is named.
TEST(RecordFileCopy, AFailedStepLeavesTheTargetWhole) {
    const FileStep steps[] = {FileStep::ReadSource, FileStep::CreateTemp, FileStep::WriteTemp, FileStep::SyncTemp,
                              FileStep::SetMode,    FileStep::Replace,    FileStep::SyncFolder};
    for (const FileStep step : steps) {
        SCOPED_TRACE(static_cast<int>(step));
        TeamFolder from, to;
        from.write("stats.dax", pattern(3 << 20, 'a'));  // more than one buffer
        to.write("stats.dax", "old bytes");
        const StepFailure failing(step, step == FileStep::ReadSource ? from.file("stats.dax") : to.file("stats.dax"),
                                  ENOSPC);
        const WriteResult r = copyFileAtomic(from.file("stats.dax"), to.file("stats.dax"));
        EXPECT_FALSE(r.ok);
        if (step == FileStep::ReadSource) {
            EXPECT_EQ(r.error, "Cannot read " + from.file("stats.dax") + ": No space left on device");
        }
        EXPECT_EQ(to.read("stats.dax"), "old bytes");
        EXPECT_EQ(to.entries(), QStringList{"stats.dax"});
    }
    TeamFolder from, to;
    from.write("stats.dax", pattern(3 << 20, 'a'));
    ASSERT_TRUE(copyFileAtomic(from.file("stats.dax"), to.file("stats.dax")));
    EXPECT_EQ(to.read("stats.dax"), pattern(3 << 20, 'a'));
    const WriteResult missing = copyFileAtomic(from.file("none.dax"), to.file("stats.dax"));
    EXPECT_EQ(missing.error, "Cannot read " + from.file("none.dax") + ": No such file or directory");
    EXPECT_EQ(to.read("stats.dax"), pattern(3 << 20, 'a'));
}

// Copies into a folder the user chose replace a link there; the team's own files keep theirs.
TEST(RecordFileCopy, ALinkAtTheTargetIsReplacedOrWrittenThroughAsAsked) {
    TeamFolder t, outside;
    t.write("new.dax", "new");
    outside.write("real.dax", "outside");
    ASSERT_TRUE(QFile::link(outside.file("real.dax"), t.file("copy.dax")));
    ASSERT_TRUE(copyFileAtomic(t.file("new.dax"), t.file("copy.dax"), LinkRule::ReplaceLink));
    EXPECT_FALSE(QFileInfo(t.file("copy.dax")).isSymLink());
    EXPECT_EQ(t.read("copy.dax"), "new");
    EXPECT_EQ(outside.read("real.dax"), "outside");

    ASSERT_TRUE(QFile::link(outside.file("real.dax"), t.file("through.dax")));
    ASSERT_TRUE(copyFileAtomic(t.file("new.dax"), t.file("through.dax")));
    EXPECT_TRUE(QFileInfo(t.file("through.dax")).isSymLink());
    EXPECT_EQ(outside.read("real.dax"), "new");
}

// A device, a pipe or a socket at the path stays what it is, for every program that uses it.
TEST(RecordFileWrite, OnlyARegularFileIsReplaced) {
    TeamFolder t;
    ASSERT_TRUE(makeFifo(t.file("pipe.pdf")));
    ASSERT_TRUE(QFile::link(t.file("pipe.pdf"), t.file("through.pdf")));
    for (const char* name : {"pipe.pdf", "through.pdf"}) {
        SCOPED_TRACE(name);
        const WriteResult w = writeFileAtomic(t.file(name), "%PDF");
        EXPECT_EQ(w.error, "Cannot write " + t.file(name) + ": it is not a regular file");
        const WriteResult c = copyFileAtomic(t.file("none"), t.file(name));
        EXPECT_FALSE(c.ok);
    }
    struct stat st {};
    ASSERT_EQ(::lstat(QFile::encodeName(t.file("pipe.pdf")).constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_TRUE(QFileInfo(t.file("through.pdf")).isSymLink());
    EXPECT_EQ(test::entriesOf(t.path()), "pipe.pdf through.pdf");
    // A link itself, where the rule replaces links, is no device: it goes.
    ASSERT_TRUE(writeFileAtomic(t.file("through.pdf"), "%PDF", LinkRule::ReplaceLink));
    EXPECT_EQ(t.read("through.pdf"), "%PDF");
}

// A page, a picture or a printout killed mid-write leaves a temporary file; the next write of
// the same file takes it away, and nothing a person named so (a link of ours goes as the link:
// what it leads to stays).
TEST(RecordFileWrite, TheNextWriteOfAFileRemovesWhatItsStoppedWritesLeft) {
    TeamFolder t, outside;
    const QStringList theirs = {"page.htm.korvane~abcdef.tmp", "page.htm.korvane~XYZ123.tmp"};
    const QStringList others = {"other.htm.korvane~abcdef.tmp", "page.htm.abcdef.tmp", "page.htm.backup.tmp",
                                "page.htm.korvane~abc.tmp", "page.htm"};
    for (const QString& n : theirs + others) t.write(n, "x");
    QDir(t.path()).mkdir("page.htm.korvane~folder.tmp");
    outside.write("kept.htm", "outside");
    ASSERT_TRUE(QFile::link(outside.file("kept.htm"), t.file("page.htm.korvane~linked.tmp")));
    ASSERT_TRUE(writeFileAtomic(t.file("page.htm"), "<html>"));
    EXPECT_EQ(t.read("page.htm"), "<html>");
    EXPECT_EQ(t.entries(), (QStringList{"other.htm.korvane~abcdef.tmp", "page.htm", "page.htm.abcdef.tmp",
                                        "page.htm.backup.tmp", "page.htm.korvane~abc.tmp"}));
    EXPECT_EQ(outside.read("kept.htm"), "outside");
    // A team's record files leave that to the load, which clears the whole team folder.
    t.write("stats.dax.korvane~abcdef.tmp", "x");
    ASSERT_TRUE(writeRecordFile(t.file("stats.dax"), "records"));
    EXPECT_TRUE(t.exists("stats.dax.korvane~abcdef.tmp"));
}

// A power cut at any moment of a save leaves the old file or the new one, whole; once the save
// has returned, the new one.
namespace {

// On a disk whose rename is separate writes, the load's cleanup puts the whole new file in place
// when the cut left it under its temporary name alone: the check runs it first there. A file
// every save replaces holds whole records of 100 bytes here, the length the cleanup is told. It
// says the disk may be damaged only where the cut left a file under two names: never for a save
// of the same bytes as the one just before it, within one step of the disk's clock.
void cutEachSave(test::Disk disk) {
    TeamFolder t, source;
    const QByteArray next = pattern(10000, 'n');
    source.write("stats.dax", next);
    const QString file = t.file("stats.dax");
    struct Case {
        const char* what;
        bool existed;
        std::function<WriteResult()> write;
    };
    const Case cases[] = {
        {"a record file replaced", true, [&] { return writeRecordFile(file, next); }},
        {"a file replaced", true, [&] { return writeFileAtomic(file, next); }},
        {"a new file", false, [&] { return writeFileAtomic(file, next); }},
        {"a copy over a file", true, [&] { return copyFileAtomic(source.file("stats.dax"), file); }},
        {"a save, then one of the same bytes", true,
         [&] {
             const WriteResult first = writeRecordFile(file, next);
             return first ? writeRecordFile(file, next) : first;
         }},
    };
    const auto now = [&](bool twins) -> std::optional<QByteArray> {
        if (disk != test::Disk::Ext4) {
            const TeamLeftovers left =
                removeTeamLeftovers(t.path(), [](const QString& name) { return name == "stats.dax" ? 100 : 0; });
            if (left.secondName) {
                EXPECT_TRUE(twins) << left.secondName->words().toStdString();
            }
        }
        if (!QFileInfo::exists(file)) return std::nullopt;
        return t.read("stats.dax");
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SCOPED_TRACE(test::nameOf(disk));
        QDir(t.path()).removeRecursively();
        QDir().mkpath(t.path());
        if (disk != test::Disk::Ext4 && !c.existed) continue;  // a data file the load made is replaced, never new
        const std::optional<QByteArray> old = c.existed ? std::optional<QByteArray>(pattern(300, 'o')) : std::nullopt;
        if (old) t.write("stats.dax", *old);
        const int states = test::cutAtEachFileCall(t.path(), [&] { ASSERT_TRUE(c.write()); },
                                                   [&](const test::CutState& cut) {
                                                       SCOPED_TRACE(cut.what.toStdString());
                                                       const std::optional<QByteArray> left = now(cut.twins);
                                                       if (cut.ended())
                                                           EXPECT_EQ(left, next);
                                                       else
                                                           EXPECT_TRUE(left == old || left == next);
                                                   }, disk);
        EXPECT_GT(states, 5);
    }
}

}  // namespace

TEST(RecordFileWrite, APowerCutAtAnyMomentLeavesTheOldFileOrTheNewOneWhole) { cutEachSave(test::Disk::Ext4); }

TEST(RecordFileWrite, APowerCutOnFatLeavesTheOldFileOrTheNewOneWholeOnceLoaded) {
    cutEachSave(test::Disk::Fat);
}

// FUSE (exfat-fuse, ntfs-3g, sshfs) may be such a disk: the save sets the old file aside there too.
TEST(RecordFileWrite, APowerCutOnFuseLeavesTheOldFileOrTheNewOneWholeOnceLoaded) { cutEachSave(test::Disk::Fuse); }

TEST(RecordFileWrite, APowerCutWithoutLinksLeavesTheOldFileOrTheNewOneWhole) { cutEachSave(test::Disk::NoLinks); }

// The load that puts a stopped save's copy in place of its missing file on such a disk (FAT, FUSE)
// may itself be cut: its rename could lose both names, so a copy of the copy goes in and the copy stays.
// Whatever the cut leaves, the next load ends with the file whole, the new bytes before the old.
TEST(RecordFileWrite, APowerCutOnFatWhileTheLoadPutsACopyInPlaceLosesNothing) {
    TeamFolder t;
    const QByteArray next = pattern(1000, 'n'), old = pattern(500, 'o');
    const auto load = [&] {
        return removeTeamLeftovers(t.path(), [](const QString& name) { return name == "stats.dax" ? 100 : 0; });
    };
    struct Case {
        const char* what;
        std::vector<std::pair<QString, QByteArray>> copies;
        QByteArray placed;
    };
    const Case cases[] = {
        {"the new copy", {{"stats.dax.korvane~Ab12Cd.tmp", next}}, next},
        {"the old file set aside", {{"stats.dax.korvane~Ab12Cd.old", old}}, old},
        {"the new copy before the old file",
         {{"stats.dax.korvane~Ab12Cd.tmp", next}, {"stats.dax.korvane~Zz99Yy.old", old}},
         next},
    };
    for (const test::Disk disk : {test::Disk::Fat, test::Disk::Fuse})
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            SCOPED_TRACE(test::nameOf(disk));
            QDir(t.path()).removeRecursively();
            QDir().mkpath(t.path());
            for (const auto& [name, bytes] : c.copies) t.write(name, bytes);
            const int states = test::cutAtEachFileCall(
                t.path(), [&] { EXPECT_EQ(load().putInPlace, QStringList{"stats.dax"}); },
                [&](const test::CutState& cut) {
                    SCOPED_TRACE(cut.what.toStdString());
                    EXPECT_TRUE(load().missing.empty());
                    EXPECT_EQ(t.read("stats.dax"), c.placed);
                },
                disk);
            EXPECT_GT(states, 3);
        }
}

// On FAT a save whose folder sync fails once its copy is renamed in is taken back without
// renaming the kept old file over the new one: such a rename, cut, can take both names away. A
// copy of the old file goes in, and the kept one stays until that is on the disk. Cut at any call,
// the next load finds the old file or the new one, whole; once the save has said it failed, the old.
TEST(RecordFileWrite, OnFatAFailedFolderSyncTakesTheSaveBackWithoutLosingBothToACut) {
    TeamFolder t;
    const QByteArray old = pattern(300, 'o'), next = pattern(1000, 'n');
    const QString file = t.file("stats.dax");
    const auto now = [&]() -> std::optional<QByteArray> {
        removeTeamLeftovers(t.path(), [](const QString& name) { return name == "stats.dax" ? 100 : 0; });
        if (!QFileInfo::exists(file)) return std::nullopt;
        return t.read("stats.dax");
    };
    t.write("stats.dax", old);
    // The one sync after the rename fails; the disk works again after it.
    bool replaced = false, failed = false;
    int states = 0;
    states = test::cutAtEachFileCall(
        t.path(),
        [&] {
            setFileFault([&](FileStep step, const QString&) {
                replaced |= step == FileStep::Replace;
                if (step != FileStep::SyncFolder || !replaced || failed) return 0;
                failed = true;
                return EIO;
            });
            const WriteResult written = writeRecordFile(file, next);
            setFileFault({});
            EXPECT_FALSE(written);
            EXPECT_TRUE(failed);
        },
        [&](const test::CutState& cut) {
            SCOPED_TRACE(cut.what.toStdString());
            if (cut.ended())
                EXPECT_EQ(now(), old);
            else
                EXPECT_TRUE(now() == old || now() == next);
        },
        test::Disk::Fat);
    EXPECT_GT(states, 10);
}

// On FAT a save whose steps fail from the old file's set-aside on says what stands: the old file
// put back is a plain failure; one that cannot be put back is said with where the old file and the
// new one lie, which the next load then finds (the new one put in place); where even that cannot
// be read, that it cannot tell, naming both.
TEST(RecordFileWrite, OnFatASaveFailingFromTheSetAsideOnSaysWhatStands) {
    const QByteArray old = pattern(300, 'o'), next = pattern(1000, 'n');
    struct Case {
        const char* what;
        FileStep first;                // the step that fails first, once the old file is set aside
        std::set<FileStep> then;       // the later steps that fail too (all: every one)
        bool all;
        const char* said;              // what the message adds to the reason; empty: nothing
    };
    const Case cases[] = {
        {"the set-aside's sync alone", FileStep::SyncFolder, {}, false, ""},
        {"the rename in alone", FileStep::Replace, {}, false, ""},
        {"the set-aside's sync and the put-back", FileStep::SyncFolder, {FileStep::Restore}, false,
         ". Neither stands under its name: the old file lies whole as %1, the new one as %2, beside it."},
        {"the rename in and the put-back", FileStep::Replace, {FileStep::Restore}, false,
         ". Neither stands under its name: the old file lies whole as %1, the new one as %2, beside it."},
        {"every step from the set-aside's sync on", FileStep::SyncFolder, {}, true,
         ". What stands there cannot be told: the old file may lie as %1, and the new one as %2, beside it."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TeamFolder t;
        test::setDiskUnder(t.path(), test::Disk::Fat);
        t.write("stats.dax", old);
        bool asideDone = false, failing = false;
        setFileFault([&](FileStep step, const QString&) {
            asideDone |= step == FileStep::KeepOld;
            if (!asideDone) return 0;
            if (!failing && step == c.first) failing = true;
            else if (!failing || !(c.all || c.then.contains(step))) return 0;
            return EIO;
        });
        const WriteResult written = writeRecordFile(t.file("stats.dax"), next);
        setFileFault({});
        ASSERT_FALSE(written);
        const QString reason = "Cannot replace " + t.file("stats.dax") + ": Input/output error";
        QString oldName, newName;
        for (const QString& name : t.entries()) {
            if (name.endsWith(".old")) oldName = name;
            if (name.endsWith(".tmp")) newName = name;
        }
        if (!*c.said) {
            EXPECT_EQ(written.error, reason);
            EXPECT_EQ(t.entries(), QStringList{"stats.dax"});
            EXPECT_EQ(t.read("stats.dax"), old);
        } else {
            EXPECT_EQ(written.error, reason + QString(c.said).arg(oldName, newName));
            EXPECT_FALSE(t.exists("stats.dax"));
            EXPECT_EQ(t.read(oldName), old);
            EXPECT_EQ(t.read(newName), next);
            // The next load puts the new one in place.
            removeTeamLeftovers(t.path(), [](const QString& name) { return name == "stats.dax" ? 100 : 0; });
            EXPECT_EQ(t.read("stats.dax"), next);
        }
        test::setDiskUnder({}, test::Disk::Ext4);
    }
}

// A save never changes a name outside the folder it began in: the folder renamed at any step of
// the save and another put at its path with the same file, that one stays as it was, and the
// renamed folder holds the old file or the new one, whole, once loaded.
TEST(RecordFileWrite, AFolderRenamedInTheMiddleOfASaveLeavesTheOneAtItsPathAlone) {
    const QByteArray old = pattern(300, 'o'), next = pattern(1000, 'n'), other = pattern(400, 'x');
    for (const test::Disk disk : {test::Disk::Ext4, test::Disk::Fat}) {
        SCOPED_TRACE(test::nameOf(disk));
        test::Folders f;
        const QString team = f.path("Tigers"), moved = f.path("Moved");
        test::setDiskUnder(f.path(""), disk);
        int tried = 0;
        for (const FileStep step : {FileStep::KeepOld, FileStep::Replace, FileStep::SyncFolder}) {
            for (int call = 1; call <= 3; ++call) {
                SCOPED_TRACE(testing::Message() << int(step) << " call " << call);
                QDir(team).removeRecursively();
                QDir(moved).removeRecursively();
                f.write("Tigers/stats.dax", old);
                int calls = 0;
                bool swapped = false;
                // The folder at the path is looked at before every later step, not only at the end:
                // a name taken there and put back would not show at the end.
                const auto untouched = [&] { return test::entriesOf(team) == "stats.dax"; };
                bool touched = false;
                setFileFault([&](FileStep at, const QString&) {
                    if (swapped) {
                        touched |= !untouched();
                        return 0;
                    }
                    if (at != step || ++calls != call) return 0;
                    swapped = true;
                    EXPECT_TRUE(QDir().rename(team, moved));
                    f.write("Tigers/stats.dax", other);  // another folder, the same name
                    return 0;
                });
                (void)writeRecordFile(team + "/stats.dax", next);
                EXPECT_FALSE(touched);
                setFileFault({});
                if (!swapped) continue;
                ++tried;
                EXPECT_EQ(test::entriesOf(team), "stats.dax");
                EXPECT_EQ(test::readFile(team + "/stats.dax"), other);
                removeTeamLeftovers(moved, [](const QString& name) { return name == "stats.dax" ? 100 : 0; });
                const QByteArray now = test::readFile(moved + "/stats.dax");
                EXPECT_TRUE(now == old || now == next);
            }
        }
        test::setDiskUnder({}, test::Disk::Ext4);
        EXPECT_GE(tried, 2);
    }
}
