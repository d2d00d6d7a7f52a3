#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QDir>
#include <cerrno>
#include <cstring>
#include <functional>

#include "support/file_calls.h"
#include "support/team_folder.h"
#include "teamdata/atomic_write.h"
#include "teamdata/file_group_change.h"
#include "teamdata/team_copy.h"

using namespace kv;

namespace {

// The disk a test's folder behaves as, until the test ends.
class DiskUnder {
public:
    DiskUnder(const QString& folder, test::Disk disk) { test::setDiskUnder(folder, disk); }
    ~DiskUnder() { test::setDiskUnder({}, test::Disk::Ext4); }
    DiskUnder(const DiskUnder&) = delete;
    DiskUnder& operator=(const DiskUnder&) = delete;
};

class Fault {
public:
    explicit Fault(FileFault fault) { setFileFault(std::move(fault)); }
    ~Fault() { setFileFault({}); }
    Fault(const Fault&) = delete;
    Fault& operator=(const Fault&) = delete;
};

// Fails `step` with `error` once the old file of `file` is being kept (FileStep::KeepOld asked for
// it): the steps of its copy, not those of staging the new file.
FileFault whileKeeping(const QString& file, FileStep step, int error) {
    auto keeping = std::make_shared<bool>(false);
    return [=](FileStep at, const QString& path) {
        if (at == FileStep::KeepOld && path == file) *keeping = true;
        return *keeping && at == step && path == file ? error : 0;
    };
}

}  // namespace

// A step that fails says the system's reason for it: a status that cannot be read is never taken
// for a name in use or a folder that is not there, and a copy that cannot be made says why (a
// full stick, a refused write), not the link it stands in for or a reason of its own. What was
// there stays as it was.
TEST(FailureReasons, EachFailedStepSaysItsOwnReason) {
    const QByteArray old(300, 'o'), next(400, 'n');
    struct Case {
        const char* what;
        test::Disk disk;
        std::function<FileFault(const QString& folder, const QString& file)> fault;
        std::function<QString(const QString& file)> act;  // the failure's words
        const char* reason;
        QString verb;
    };
    const auto save = [&](const QString& file) { return writeRecordFile(file, next).error; };
    const auto gameDelete = [&](const QString& file) {
        FileGroupChange change(io::folderOf(file));
        if (WriteResult staged = change.stage(file, next); !staged) return staged.error;
        return change.apply().error;
    };
    const Case cases[] = {
        {"the status read of a save's set-aside name, where renames cannot refuse to replace", test::Disk::Fuse,
         [](const QString&, const QString&) {
             return [](FileStep at, const QString& path) {
                 return at == FileStep::Status && io::isSetAsideName(io::nameOf(path)) ? EIO : 0;
             };
         },
         save, "Input/output error", "Cannot replace"},
        {"the status read of the team folder", test::Disk::Ext4,
         [](const QString& folder, const QString&) {
             return
                 [=](FileStep at, const QString& path) { return at == FileStep::Status && path == folder ? EIO : 0; };
         },
         save, "Input/output error", "Cannot write"},
        {"the opening of the old file for its copy, without links", test::Disk::Fat,
         [](const QString&, const QString& file) { return whileKeeping(file, FileStep::Open, EIO); }, gameDelete,
         "Input/output error", "Cannot replace"},
        {"the copy of the old file on a full stick", test::Disk::Fat,
         [](const QString&, const QString& file) { return whileKeeping(file, FileStep::WriteTemp, ENOSPC); },
         gameDelete, "No space left on device", "Cannot replace"},
        {"the copy of the old file, refused", test::Disk::Fat,
         [](const QString&, const QString& file) { return whileKeeping(file, FileStep::WriteTemp, EACCES); },
         gameDelete, "Permission denied", "Cannot replace"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TeamFolder t;
        const QString folder = io::plainFolder(t.path()), file = t.file("stats.dax");
        t.write("stats.dax", old);
        QString error;
        {
            const DiskUnder disk(t.path(), c.disk);
            const Fault fault(c.fault(folder, file));
            error = c.act(file);
        }
        EXPECT_EQ(error.toStdString(), (c.verb + " " + file + ": " + c.reason).toStdString());
        EXPECT_EQ(t.read("stats.dax"), old);
        EXPECT_EQ(test::entriesOf(t.path()), "stats.dax");
    }
}

// A backup or a restore whose source folder's status cannot be read says so, never that the
// folder is not there; nothing is written at the destination.
TEST(FailureReasons, ACopyWhoseSourceCannotBeSeenSaysWhy) {
    for (const bool backup : {true, false}) {
        SCOPED_TRACE(backup ? "a backup" : "a restore");
        test::Folders f;
        f.write("program/Tigers/stats.dax", "s");
        f.write("stick/Tigers/stats.dax", "b");
        const QString source = backup ? f.path("program/Tigers") : f.path("stick/Tigers");
        const QString destination = backup ? f.path("stick/Tigers") : f.path("program/Tigers");
        const QByteArray before = test::readFile(destination + "/stats.dax");
        TeamCopyResult r;
        {
            const Fault fault(
                [&](FileStep at, const QString& path) { return at == FileStep::Status && path == source ? EIO : 0; });
            r = backup ? backupTeamFiles(source, destination) : restoreTeamFiles(source, destination);
        }
        EXPECT_EQ(r.outcome, TeamCopy::Failed);
        EXPECT_EQ(r.why.toStdString(), ("Cannot read " + source + ": Input/output error").toStdString());
        EXPECT_EQ(test::readFile(destination + "/stats.dax"), before);
        EXPECT_EQ(test::entriesOf(destination), "stats.dax");
    }
}

// A stick that goes away in the middle of a backup or a restore (pulled out, its FUSE server
// ended, unmounted) is said as gone, naming the folder that held the team, before the failed step's
// own words; a step that fails while the stick still answers says only its own. The step's error
// number goes with it (a full stick is told by it). Whatever stood stays.
TEST(FailureReasons, AStickGoneInTheMiddleOfACopyIsSaidAsGone) {
    struct Case {
        const char* what;
        int statusError;   // of the stick's folder, once the copy's step failed; 0: read as it stands
        bool unmounted;    // the stick's folder taken away when the step fails
        const char* said;  // the reason said; empty: the step's own
        int stepError = EIO;
    };
    const Case cases[] = {
        {"pulled out (vfat)", EIO, false, "Input/output error"},
        {"its device gone", ENODEV, false, "No such device"},
        {"no such device or address", ENXIO, false, "No such device or address"},
        {"its FUSE server ended", ENOTCONN, false, "Transport endpoint is not connected"},
        {"unmounted", 0, true, "No such file or directory"},
        {"still there", 0, false, ""},
        {"full", 0, false, "", ENOSPC},
    };
    for (const bool backup : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(backup ? "a backup, " : "a restore, ") + c.what);
            test::Folders f;
            f.write("program/Tigers/stats.dax", "team");
            f.write("stick/Tigers/stats.dax", "backup");
            const QString stick = f.path("stick"), program = f.path("program");
            const QString source = (backup ? program : stick) + "/Tigers";
            const QString destination = (backup ? stick : program) + "/Tigers";
            bool failed = false;
            TeamCopyResult r;
            {
                // The stick's side fails: the copy's write there, or its read from there.
                const FileStep step = backup ? FileStep::WriteTemp : FileStep::ReadSource;
                const Fault fault([&](FileStep at, const QString& path) {
                    if (at == step && path.startsWith(stick + "/") && !failed) {
                        failed = true;
                        if (c.unmounted) {
                            EXPECT_TRUE(QDir().rename(stick, f.path("elsewhere")));
                        }
                        return c.stepError;
                    }
                    return failed && at == FileStep::Status && io::plainFolder(path) == stick ? c.statusError : 0;
                });
                r = backup ? backupTeamFiles(source, destination) : restoreTeamFiles(source, destination);
            }
            EXPECT_TRUE(failed);
            EXPECT_EQ(r.outcome, TeamCopy::Failed);
            EXPECT_EQ(r.volumeGone, *c.said != 0);
            const QString said =
                *c.said ? "Cannot reach " + stick + ": the disk that holds it is gone (" + c.said + ")" : QString();
            // Then the step's own words, naming what it was doing.
            EXPECT_TRUE(r.why.startsWith(said.isEmpty() ? "Cannot " : said + "; Cannot ")) << r.why.toStdString();
            EXPECT_TRUE(r.why.endsWith(QString::fromLocal8Bit(std::strerror(c.stepError)))) << r.why.toStdString();
            EXPECT_EQ(r.error, c.stepError);
            const QString standing = c.unmounted ? f.path("elsewhere") : stick;
            EXPECT_EQ(test::readFile(standing + "/Tigers/stats.dax"), "backup");
            EXPECT_EQ(test::readFile(program + "/Tigers/stats.dax"), "team");
        }
    }
}

// A backup over an earlier one whose new folder's status cannot be read just before it takes the
// earlier one's place says the read's reason, never that a folder is not empty; the earlier backup
// stays whole.
TEST(FailureReasons, ANewFolderThatCannotBeSeenBeforeItsPlacingSaysWhy) {
    test::Folders f;
    f.write("program/Tigers/stats.dax", "new");
    f.write("stick/Tigers/stats.dax", "old");
    TeamCopyResult r;
    {
        const Fault fault([](FileStep at, const QString& path) {
            return at == FileStep::Status && io::nameOf(path).startsWith(".Tigers.korvane-new-") ? EIO : 0;
        });
        r = backupTeamFiles(f.path("program/Tigers"), f.path("stick/Tigers"));
    }
    EXPECT_EQ(r.outcome, TeamCopy::Failed);
    EXPECT_EQ(r.why.toStdString(), ("Cannot replace " + f.path("stick/Tigers") + ": Input/output error").toStdString());
    EXPECT_EQ(test::readFile(f.path("stick/Tigers/stats.dax")), "old");
    EXPECT_EQ(test::entriesOf(f.path("stick")), "Tigers");
}

// A file system that keeps no permissions cannot be given any: fusefat answers ENOSYS, a server
// without them EOPNOTSUPP, vfat EPERM. A save and a backup go through there; the same refusals
// where permissions are kept (EPERM on ext4, or on a FUSE server that may keep them) and any other
// failure still fail the write, which leaves what was there.
TEST(KeptPermissions, AFileSystemThatKeepsNoneTakesTheWriteAndOnlyIt) {
    struct Case {
        const char* what;
        test::Disk disk;
        int error;
        bool goesThrough;
    };
    const Case cases[] = {
        {"fusefat", test::Disk::Fuse, ENOSYS, true},
        {"a FUSE server without permissions", test::Disk::Fuse, EOPNOTSUPP, true},
        {"vfat", test::Disk::Fat, EPERM, true},
        {"ext4, refused", test::Disk::Ext4, EPERM, false},
        {"a FUSE server that may keep them, refused", test::Disk::Fuse, EPERM, false},
        {"a full FAT stick", test::Disk::Fat, ENOSPC, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::Folders f;
        f.write("program/Tigers/stats.dax", "old");
        f.write("stick/Tigers/stats.dax", "old backup");
        ::chmod(QFile::encodeName(f.path("program/Tigers/stats.dax")).constData(), 0644);
        WriteResult saved;
        TeamCopyResult backup;
        {
            const DiskUnder disk(f.root.path(), c.disk);
            const Fault fault([&](FileStep at, const QString&) { return at == FileStep::SetMode ? c.error : 0; });
            saved = writeRecordFile(f.path("program/Tigers/stats.dax"), "new");
            backup = backupTeamFiles(f.path("program/Tigers"), f.path("stick/Tigers"));
        }
        EXPECT_EQ(saved.ok, c.goesThrough) << saved.error.toStdString();
        EXPECT_EQ(backup.outcome, c.goesThrough ? TeamCopy::Done : TeamCopy::Failed) << backup.why.toStdString();
        if (!c.goesThrough) {
            const QString said = QString::fromLocal8Bit(std::strerror(c.error));
            EXPECT_TRUE(saved.error.endsWith(said)) << saved.error.toStdString();
            EXPECT_TRUE(backup.why.endsWith(said)) << backup.why.toStdString();
        }
        EXPECT_EQ(test::readFile(f.path("program/Tigers/stats.dax")), c.goesThrough ? "new" : "old");
        EXPECT_EQ(test::readFile(f.path("stick/Tigers/stats.dax")), c.goesThrough ? "new" : "old backup");
        EXPECT_EQ(test::entriesOf(f.path("program/Tigers")), "stats.dax");
        EXPECT_EQ(test::entriesOf(f.path("stick")), "Tigers");
    }
}

// Permissions already right are not set again: a save over a file only its owner reads, whose new
// copy is made so, never asks for them, and a disk refusing them takes it.
TEST(KeptPermissions, PermissionsAlreadyRightAreNotSetAgain) {
    test::TeamFolder t;
    t.write("stats.dax", "old");
    ::chmod(QFile::encodeName(t.file("stats.dax")).constData(), 0600);
    const Fault fault([](FileStep at, const QString&) { return at == FileStep::SetMode ? EIO : 0; });
    const WriteResult saved = writeRecordFile(t.file("stats.dax"), "new");
    EXPECT_TRUE(saved.ok) << saved.error.toStdString();
    EXPECT_EQ(t.read("stats.dax"), "new");
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(t.file("stats.dax")).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
}
