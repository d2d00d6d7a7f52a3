#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdio.h>
#include <sys/statfs.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <cerrno>
#include <vector>

#include "support/file_calls.h"
#include "support/team_folder.h"
#include "teamdata/atomic_write.h"
#include "teamdata/file_io.h"
#include "teamdata/recordfile.h"

using namespace kv;
using kv::test::TeamFolder;

namespace {

struct Seen {
    FileCall call;
    QString path, to;
    QByteArray bytes;
};

// The calls a write makes under the folder, as the recorder tells them.
std::vector<Seen> callsOf(const QString& folder, const std::function<void()>& run) {
    const QString root = QDir(folder).canonicalPath();
    std::vector<Seen> seen;
    watchFileCalls([&](FileCall call, const QString& path, const QString& to, QByteArrayView bytes) {
        if (path.startsWith(root)) seen.push_back({call, path.mid(root.size() + 1), to.mid(root.size() + 1),
                                                   bytes.toByteArray()});
    });
    run();
    watchFileCalls({});
    return seen;
}

QByteArray native(const QString& path) { return QFile::encodeName(path); }

}  // namespace

// What the kernel was asked is what a test sees: the calls of a save in their order, each
// naming the file by its path then, with the bytes written.
TEST(FileCallRecorder, TellsTheCallsOfASaveAsTheyWereMade) {
    TeamFolder t;
    t.write("notes.txt", "old");
    const std::vector<Seen> seen = callsOf(t.path(), [&] { ASSERT_TRUE(writeFileAtomic(t.file("notes.txt"), "new")); });
    std::vector<FileCall> calls;
    for (const Seen& s : seen) calls.push_back(s.call);
    // The temporary file, its bytes and sync, the old file's second name, the rename, the
    // folder's sync and the second name's removal.
    const std::vector<FileCall> expected{FileCall::Create, FileCall::Write,  FileCall::SyncFile,  FileCall::Link,
                                         FileCall::Rename, FileCall::SyncFolder, FileCall::Unlink};
    ASSERT_EQ(calls, expected);
    EXPECT_TRUE(io::isTempOf(seen[0].path, "notes.txt")) << seen[0].path.toStdString();
    EXPECT_EQ(seen[1].bytes, "new");
    EXPECT_EQ(seen[2].path, seen[0].path);
    EXPECT_EQ(seen[4].path, seen[0].path);
    EXPECT_EQ(seen[4].to, "notes.txt");
    EXPECT_EQ(seen[5].path, "");
    EXPECT_EQ(seen[6].path, seen[3].to);
}

// Where a rename may land as separate writes (FAT, exFAT, FUSE), a save puts the name of its
// whole copy on the disk, then the old file's set-aside name, before the rename: a cut that takes
// names away alone leaves a whole copy for the load to put in place. Elsewhere the rename carries it.
TEST(FileCallRecorder, ASaveOnFatSyncsTheCopysNameBeforeTheRename) {
    for (const test::Disk disk : {test::Disk::Ext4, test::Disk::Fat, test::Disk::Fuse}) {
        SCOPED_TRACE(test::nameOf(disk));
        TeamFolder t;
        t.write("stats.dax", "old");
        test::setDiskUnder(t.path(), disk);
        const std::vector<Seen> seen =
            callsOf(t.path(), [&] { ASSERT_TRUE(writeRecordFile(t.file("stats.dax"), QByteArray("new"))); });
        test::setDiskUnder(t.path(), test::Disk::Ext4);
        std::vector<FileCall> calls;
        for (const Seen& s : seen)
            if (s.call == FileCall::SyncFile || s.call == FileCall::SyncFolder || s.call == FileCall::Rename)
                calls.push_back(s.call);
        // There the old file is also set aside under a name of its own, synced, before the rename.
        std::vector<FileCall> expected{FileCall::SyncFile, FileCall::Rename, FileCall::SyncFolder};
        if (disk != test::Disk::Ext4)
            expected.insert(expected.begin() + 1, {FileCall::SyncFolder, FileCall::Rename, FileCall::SyncFolder});
        EXPECT_EQ(calls, expected);
    }
}

// A disk kind holds for its folder alone: FAT refuses links and the exchange of two names, and a
// FUSE disk says so to statfs and fstatfs.
TEST(FileCallRecorder, ADiskKindHoldsForItsFolderAlone) {
    TeamFolder disk, other;
    for (TeamFolder* f : {&disk, &other}) {
        f->write("a", "a");
        ASSERT_TRUE(QDir().mkdir(f->file("one")));
        ASSERT_TRUE(QDir().mkdir(f->file("two")));
    }
    test::setDiskUnder(disk.path(), test::Disk::Fat);
    // Each call's result and its errno: 0 where it went.
    const auto results = [](const TeamFolder& f) {
        const auto result = [](int r) { return r == 0 ? 0 : errno; };
        return std::vector<int>{
            result(::link(native(f.file("a")).constData(), native(f.file("b")).constData())),
            result(::symlink("a", native(f.file("c")).constData())),
            result(::renameat2(AT_FDCWD, native(f.file("one")).constData(), AT_FDCWD, native(f.file("two")).constData(),
                               RENAME_EXCHANGE))};
    };
    EXPECT_EQ(results(disk), (std::vector<int>{EPERM, EPERM, EINVAL}));
    EXPECT_EQ(results(other), (std::vector<int>{0, 0, 0}));

    test::setDiskUnder(disk.path(), test::Disk::Fuse);
    const auto fuse = [](const TeamFolder& f) {
        struct statfs byPath {}, byFile {};
        EXPECT_EQ(::statfs(native(f.file("one")).constData(), &byPath), 0);
        const int fd = ::open(native(f.file("a")).constData(), O_RDONLY | O_CLOEXEC);
        EXPECT_EQ(::fstatfs(fd, &byFile), 0);
        ::close(fd);
        return byPath.f_type == test::kFuseMagic && byFile.f_type == test::kFuseMagic;
    };
    EXPECT_TRUE(fuse(disk));
    EXPECT_FALSE(fuse(other));
    test::setDiskUnder({}, test::Disk::Ext4);
    EXPECT_FALSE(fuse(disk));
}
