#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <QFile>
#include <QFileInfo>

#include "support/team_folder.h"
#include "teamdata/recordfile.h"
#include "teamdata/records.h"

using namespace kv;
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
    EXPECT_FALSE(readRecordBlock(t.file("gone/x.dax"), 4, CountRule::Whole));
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
