#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <set>

#include "support/file_calls.h"
#include "support/power_cut.h"
#include "support/scripted_platform.h"
#include "support/step_failure.h"
#include "support/stopped_change.h"
#include "support/team_folder.h"
#include "teamdata/atomic_write.h"
#include "teamdata/file_group_change.h"
#include "teamdata/new_folder.h"
#include "teamdata/recordfile.h"
#include "teamdata/team_copy.h"
#include "teamdata/teamfiles.h"

using namespace kv;
using kv::test::readFile;
using kv::test::snapshot;
using kv::test::ScriptedPlatform;

namespace {

using test::Folders;

}  // namespace

// A file the team reads through a link is in its backup as the bytes the load reads. The backup
// is the team as it is now; the user's own files of the earlier backup stay with it.
TEST(BackupCopy, IsTheTeamAsItIsWithTheUsersOwnFilesOfTheEarlierBackup) {
    Folders f;
    f.write("program/Tigers/admin.dax", "new admin");
    f.write("program/Tigers/stats.dax", "");  // empty: copied as it is
    f.write("program/Tigers/notes.txt", "notes");
    f.write("program/Tigers/.hidden.dax", "hidden");
    f.write("program/Tigers/sub/inner.dax", "inner");
    ASSERT_TRUE(QFile::link(f.path("program/Tigers/admin.dax"), f.path("program/Tigers/link.dax")));
    f.write("program/Tigers/stats.dax.korvane~abcdef.tmp", "a stopped save's");
    f.write("stick/Tigers/admin.dax", "old admin");
    f.write("stick/Tigers/9.dax", "a game deleted since");
    f.write("stick/Tigers/notes.txt", "old notes");
    f.write("stick/Tigers/letter.txt", "the user's");
    f.write("stick/Tigers/Photos/team.jpg", "picture");
    f.write("stick/Tigers/.own", "hidden, the user's");
    f.write("stick/Tigers/admin.dax.korvane~Ab12Cd.tmp", "a stopped save's");
    ASSERT_TRUE(QFile::link("letter.txt", f.path("stick/Tigers/letter link")));

    const std::optional<BackupFiles> files = backupFiles(f.path("program/Tigers"));
    ASSERT_TRUE(files.has_value());
    EXPECT_EQ(files->files, QStringList({"admin.dax", "link.dax", "notes.txt", "stats.dax"}));
    EXPECT_TRUE(files->problems.isEmpty());  // a subfolder is none of the team's files

    // The progress told goes up to its end by bytes: each file's bytes and its making, each entry
    // of the earlier backup removed as a block's write, then the end. The earlier backup is gone
    // before the copy says it is done.
    std::vector<std::pair<qint64, qint64>> told;
    const TeamCopyResult done =
        backupTeamFiles(f.path("program/Tigers"), f.path("stick/Tigers"), [&](qint64 at, qint64 of) {
            told.emplace_back(at, of);
            if (at == of) {
                EXPECT_EQ(test::entriesOf(f.path("stick")), "Tigers");
            }
        });
    EXPECT_EQ(done, TeamCopy::Done) << done.why.toStdString();
    ASSERT_FALSE(told.empty());
    const qint64 work = 9 + 9 + 5 + 0 + 4096 * (4 + 8 + 1);  // 4 files, 8 entries of the earlier backup, the end
    EXPECT_EQ(told.back(), std::make_pair(work, work));
    for (std::size_t i = 1; i < told.size(); ++i) {
        EXPECT_EQ(told[i].second, work);
        EXPECT_GT(told[i].first, told[i - 1].first);
    }
    EXPECT_EQ(told.size(), 3u + 4u + 8u + 1u);  // three files with bytes, four made, eight removed, the end
    EXPECT_EQ(snapshot(f.path("stick")),
              (std::map<std::string, std::string>{
                  {"Tigers", "/"},
                  {"Tigers/.own", "hidden, the user's"},
                  {"Tigers/Photos", "/"},
                  {"Tigers/Photos/team.jpg", "picture"},
                  {"Tigers/admin.dax", "new admin"},
                  {"Tigers/letter link", "-> " + f.path("stick/Tigers/letter.txt").toStdString()},
                  {"Tigers/letter.txt", "the user's"},
                  {"Tigers/link.dax", "new admin"},
                  {"Tigers/notes.txt", "notes"},
                  {"Tigers/stats.dax", ""}}));
    EXPECT_FALSE(QFileInfo(f.path("stick/Tigers/link.dax")).isSymLink());

    // A team folder that is not there to read is a failure, not an empty success.
    EXPECT_EQ(backupTeamFiles(f.path("program/Gone"), f.path("stick/Gone")), TeamCopy::Failed);
}

// A large file moves the progress as it is read, piece by piece, not once when it is done: the
// stats of a long season are most of a team's bytes.
TEST(BackupCopy, TheProgressMovesWithinALargeFile) {
    Folders f;
    f.write("program/Tigers/admin.dax", "admin");
    const QByteArray stats(10 << 20, 'x');
    f.write("program/Tigers/stats.dax", stats);
    std::vector<qint64> told;
    qint64 work = 0;
    ASSERT_EQ(backupTeamFiles(f.path("program/Tigers"), f.path("stick/Tigers"),
                              [&](qint64 at, qint64 of) {
                                  told.push_back(at);
                                  work = of;
                              }),
              TeamCopy::Done);
    EXPECT_EQ(work, 5 + stats.size() + 4096 * 3);
    // Told within the file's bytes at least twice before its end.
    const auto within = std::count_if(told.begin(), told.end(), [&](qint64 at) {
        return at > 5 + 4096 && at < 5 + 4096 + stats.size();
    });
    EXPECT_GE(within, 2);
    EXPECT_EQ(told.back(), work);
}

// The backup there is the earlier one or the new one, whole: a failure at any step leaves the
// earlier one as it was, and nothing of ours beside it. The reason names the file or folder whose
// step failed.
TEST(BackupCopy, AFailureAtAnyStepLeavesTheEarlierBackupAsItWas) {
    struct Case {
        FileStep step;
        const char* on;   // below the folders' root
        const char* why;  // %path: the full path of `on`
    };
    const Case cases[] = {
        {FileStep::Open, "program/Tigers", "Cannot read %path: No space left on device"},
        {FileStep::Status, "program/Tigers/stats.dax",
         "stats.dax: its status cannot be read (No space left on device)"},
        {FileStep::ReadSource, "program/Tigers/stats.dax", "Cannot read %path: No space left on device"},
        {FileStep::MakeFolder, "stick/Tigers", "Cannot write %path: No space left on device"},
        {FileStep::CreateTemp, "stick/Tigers/stats.dax", "Cannot write %path: No space left on device"},
        {FileStep::WriteTemp, "stick/Tigers/stats.dax", "Cannot write %path: No space left on device"},
        {FileStep::CarryIn, "stick/Tigers/letter.txt", "Cannot keep %path: No space left on device"},
        {FileStep::SyncAll, "stick/Tigers", "Cannot write %path: No space left on device"},
        {FileStep::SetMode, "stick/Tigers", "Cannot replace %path: No space left on device"},
        {FileStep::Replace, "stick/Tigers", "Cannot replace %path: No space left on device"},
        {FileStep::SyncFolder, "stick/Tigers", "Cannot replace %path: No space left on device"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        SCOPED_TRACE(c.on);
        Folders f;
        f.write("program/Tigers/admin.dax", "new admin");
        f.write("program/Tigers/stats.dax", "new stats");
        f.write("stick/Tigers/stats.dax", "old stats, longer than the new");
        f.write("stick/Tigers/letter.txt", "the user's");
        const auto before = snapshot(f.path("stick"));
        ScriptedPlatform p;
        p.failFileStep(c.step, f.path(c.on), ENOSPC);
        const TeamCopyResult r = backupTeamFiles(f.path("program/Tigers"), f.path("stick/Tigers"));
        EXPECT_EQ(r, TeamCopy::Failed);
        EXPECT_EQ(r.why, QString(c.why).replace("%path", f.path(c.on)));
        // The system's reason goes with the words of every step of the copy itself, so a full
        // disk is told as one; the team's listing says its reason in words alone.
        EXPECT_EQ(r.error, c.step == FileStep::Open || c.step == FileStep::Status ? 0 : ENOSPC);
        EXPECT_EQ(snapshot(f.path("stick")), before);
    }

    // The earlier backup in place of which the new one went cannot be taken away: the new one is
    // in place whole, the backup is done, and the next backup into the folder takes the old one away.
    Folders f;
    f.write("program/Tigers/admin.dax", "new admin");
    f.write("stick/Tigers/admin.dax", "old admin");
    {
        ScriptedPlatform p;
        p.failFileStep(FileStep::RemoveTree, f.path("stick/Tigers"), EBUSY);
        const TeamCopyResult r = backupTeamFiles(f.path("program/Tigers"), f.path("stick/Tigers"));
        EXPECT_EQ(r, TeamCopy::Done);
    }
    EXPECT_EQ(readFile(f.path("stick/Tigers/admin.dax")), "new admin");
    EXPECT_EQ(QDir(f.path("stick")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(), 2);
    EXPECT_EQ(backupTeamFiles(f.path("program/Tigers"), f.path("stick/Tigers")), TeamCopy::Done);
    EXPECT_EQ(test::entriesOf(f.path("stick")), "Tigers");
}

// The stick pulled out in the middle of a backup: it is said to be gone, the file being written is
// named, and the team stays as it is.
TEST(BackupCopy, ADestinationGoneWhileCopyingNamesTheFileBeingWritten) {
    Folders f;
    ScriptedPlatform p;
    f.write("program/Tigers/admin.dax", "tigers");
    f.write("program/Tigers/schedule.dax", "tigers schedule");
    f.mkdir("stick/Backups");
    p.beforeFileCopy([&f](const QString& from) {
        if (from.endsWith("/schedule.dax")) QDir(f.path("stick")).removeRecursively();
    });
    const auto program = snapshot(f.path("program"));
    const TeamCopyResult r = backupTeamFiles(f.path("program/Tigers"), f.path("stick/Backups/Tigers"));
    EXPECT_EQ(r, TeamCopy::Failed);
    EXPECT_EQ(r.why, "Cannot reach " + f.path("stick/Backups") +
                         ": the disk that holds it is gone (No such file or directory); Cannot write " +
                         f.path("stick/Backups/Tigers/schedule.dax") + ": No such file or directory");
    EXPECT_TRUE(r.volumeGone);
    EXPECT_EQ(snapshot(f.path("program")), program);
}

// Every file the team reads that a backup cannot take is named, and the earlier backup stays.
TEST(BackupCopy, ADataFileThatCannotBeTakenIsNamedAndNothingIsCopied) {
    struct Case {
        const char* what;
        std::function<void(Folders&, ScriptedPlatform&)> make;
        const char* why;
    };
    const Case cases[] = {
        {"a link that leads nowhere",
         [](Folders& f, ScriptedPlatform&) {
             ASSERT_TRUE(QFile::link(f.path("gone/stats.dax"), f.path("program/Tigers/stats.dax")));
         },
         "stats.dax: it is a link that leads nowhere"},
        {"a status that cannot be read",
         [](Folders& f, ScriptedPlatform& p) { p.failFileStep(FileStep::Status, f.path("program/Tigers/7.dax"), EIO); },
         "7.dax: its status cannot be read (Input/output error)"},
        {"a folder named as a data file", [](Folders& f, ScriptedPlatform&) { f.mkdir("program/Tigers/8.dax"); },
         "8.dax: it is a folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Folders f;
        ScriptedPlatform p;
        f.write("program/Tigers/admin.dax", "new admin");
        f.write("program/Tigers/7.dax", "lineup 7");
        f.write("stick/Tigers/admin.dax", "old admin");
        c.make(f, p);
        const auto before = snapshot(f.path("stick"));
        const TeamCopyResult r = backupTeamFiles(f.path("program/Tigers"), f.path("stick/Tigers"));
        EXPECT_EQ(r, TeamCopy::Failed);
        EXPECT_EQ(r.why, c.why);
        EXPECT_EQ(snapshot(f.path("stick")), before);
    }
    // Something not a folder where the team's backup folder goes is named.
    Folders f;
    f.write("program/Tigers/admin.dax", "new admin");
    f.write("stick/Tigers", "a file");
    const TeamCopyResult r = backupTeamFiles(f.path("program/Tigers"), f.path("stick/Tigers"));
    EXPECT_EQ(r, TeamCopy::Failed);
    EXPECT_EQ(r.why, "a file named Tigers is in the way at the destination");
    EXPECT_EQ(readFile(f.path("stick/Tigers")), "a file");
    // A destination nobody may write to, whoever runs the tests.
    EXPECT_EQ(backupTeamFiles(f.path("program/Tigers"), "/proc/Tigers"), TeamCopy::Failed);
}

// A team holding two spellings of one name cannot be backed up whole where letter case is not
// told apart (the usual stick): the cause is said, and the earlier backup stays.
TEST(BackupCopy, TwoSpellingsOfANameWhereLetterCaseIsNotToldApartAreNamed) {
    Folders f;
    ScriptedPlatform p;
    f.write("program/Tigers/stats.dax", "stats");
    f.write("program/Tigers/STATS.DAX", "other stats");
    f.write("stick/Tigers/admin.dax", "old admin");
    const auto before = snapshot(f.path("stick"));
    // What such a file system answers when the second spelling is made.
    p.failFileStep(FileStep::CreateTemp, f.path("stick/Tigers/stats.dax"), EEXIST);
    const TeamCopyResult r = backupTeamFiles(f.path("program/Tigers"), f.path("stick/Tigers"));
    EXPECT_EQ(r, TeamCopy::Failed);
    EXPECT_EQ(r.why, "Cannot write " + f.path("stick/Tigers/stats.dax") +
                         ": the destination does not tell stats.dax from STATS.DAX (its file system ignores letter "
                         "case), and the team has both");
    EXPECT_EQ(snapshot(f.path("stick")), before);
}

namespace {

// A file system that cannot exchange two folders in one step (exFAT, FUSE ones): refused as there.
int noExchange(FileStep step, const QString&) { return step == FileStep::Exchange ? EINVAL : 0; }

const std::map<std::string, std::string> kEarlierBackup{{"Tigers", "/"},
                                                        {"Tigers/1.dax", "old lineup"},
                                                        {"Tigers/admin.dax", "old admin"},
                                                        {"Tigers/letter.txt", "the user's"}};
const std::map<std::string, std::string> kNewBackup{{"Tigers", "/"},
                                                    {"Tigers/admin.dax", "new admin"},
                                                    {"Tigers/letter.txt", "the user's"},
                                                    {"Tigers/stats.dax", "new stats"}};

// A team and its earlier backup on a stick.
struct BackupOver : Folders {
    BackupOver() {
        write("program/Tigers/admin.dax", "new admin");
        write("program/Tigers/stats.dax", "new stats");
        for (const auto& [name, bytes] : kEarlierBackup)
            if (bytes != "/") write("stick/" + QString::fromStdString(name), bytes.c_str());
    }
    TeamCopyResult backup() const { return backupTeamFiles(path("program/Tigers"), path("stick/Tigers")); }
    // The stick as a person sees it: our hidden folders left out.
    std::map<std::string, std::string> shown() const {
        auto stick = snapshot(path("stick"));
        std::erase_if(stick, [](const auto& e) { return e.first[0] == '.'; });
        return stick;
    }
    bool holdsMarked(const char* mark) const { return test::entriesOf(path("stick")).find(mark) != std::string::npos; }
};

struct Disk {
    const char* what;
    FileFault under;
};
const Disk kDisks[] = {{"exchanging", {}}, {"without an exchange", noExchange}};

}  // namespace

// Stopped dead before any of its file steps, a backup leaves the earlier backup or the new one,
// whole, with the user's file, on any disk. Stopped between the two renames of a disk without an
// exchange, the earlier backup lies set aside: a restore from the stick finds it. The next backup
// into the folder takes away what the stop left.
TEST(BackupCopy, AStopAtAnyStepLeavesTheEarlierBackupOrTheNewOneWhole) {
    for (const Disk& disk : kDisks) {
        SCOPED_TRACE(disk.what);
        std::optional<BackupOver> f;
        int old = 0, whole = 0, setAside = 0;
        const int stops = test::stopAtEachFileStep(
            [&] {
                f.emplace();
                f->mkdir("again");
            },
            [&] { (void)f->backup(); },
            [&](int k, bool) {
                SCOPED_TRACE(k);
                const auto lying = f->shown();
                setAside += lying.empty();
                EXPECT_TRUE(lying == kEarlierBackup || lying == kNewBackup || (lying.empty() && disk.under));
                // A restore from the stick finds the team, earlier or new, whole.
                const TeamCopyResult restored = restoreTeamFiles(f->path("stick/Tigers"), f->path("again/Tigers"));
                ASSERT_EQ(restored, TeamCopy::Done) << restored.why.toStdString();
                const auto found = f->shown();
                EXPECT_TRUE(found == kEarlierBackup || found == kNewBackup);
                EXPECT_EQ(readFile(f->path("again/Tigers/admin.dax")), readFile(f->path("stick/Tigers/admin.dax")));
                old += found == kEarlierBackup;
                whole += found == kNewBackup;
                ASSERT_EQ(f->backup(), TeamCopy::Done);
                EXPECT_EQ(snapshot(f->path("stick")), kNewBackup);
            },
            disk.under);
        EXPECT_GT(stops, 8);
        EXPECT_GT(old, 3);
        EXPECT_GT(whole, 3);  // the removal of the earlier backup has steps of its own
        if (disk.under) {
            EXPECT_GT(setAside, 0);
        }
    }
}

// A folder kept whole (the earlier one set aside, the new one synced whole) is put in place only
// whole: one stopped in its removal never comes back, even when its place is free again (the user
// renamed the backup meanwhile).
TEST(BackupCopy, AnEarlierBackupStoppedInItsRemovalNeverComesBack) {
    for (const Disk& disk : kDisks) {
        SCOPED_TRACE(disk.what);
        std::optional<BackupOver> f;
        int inRemoval = 0;
        test::stopAtEachFileStep(
            [&] { f.emplace(); }, [&] { (void)f->backup(); },
            [&](int k, bool) {
                SCOPED_TRACE(k);
                inRemoval +=
                    f->holdsMarked("korvane-gone-") || (f->shown() == kNewBackup && f->holdsMarked("korvane-"));
                if (QFileInfo::exists(f->path("stick/Tigers"))) {
                    ASSERT_TRUE(QDir().rename(f->path("stick/Tigers"), f->path("stick/Renamed")));
                }
                removeNewFolderLeftovers(f->path("stick"));
                EXPECT_FALSE(f->holdsMarked("korvane-"));
                // What comes back under the name is a backup kept whole, or nothing.
                auto tigers = f->shown();
                std::erase_if(tigers, [](const auto& e) { return e.first.rfind("Tigers", 0) != 0; });
                EXPECT_TRUE(tigers.empty() || tigers == kEarlierBackup || tigers == kNewBackup);
            },
            disk.under);
        EXPECT_GT(inRemoval, 2);
    }
}

// What a failing step of the replace leaves is what the copy says: the earlier backup when it
// says Failed, the new one when it says Done. Without an exchange the earlier backup, set aside,
// is put back and checked; where even that fails, the message says where it lies whole, and the
// next copy there puts it back.
TEST(BackupCopy, AFailingStepOfTheReplaceLeavesWhatTheCopySays) {
    struct Case {
        const char* what;
        FileFault under;
        std::vector<std::pair<FileStep, int>> failing;  // a step on the backup folder, and which of its calls
        TeamCopy outcome;
        const char* says;  // part of the reason, when it says Failed
    };
    const Case cases[] = {
        {"the exchange fails", {}, {{FileStep::Exchange, 1}}, TeamCopy::Failed, "Input/output error"},
        {"the exchange is not recorded", {}, {{FileStep::SyncFolder, 1}}, TeamCopy::Failed, "Input/output error"},
        {"nor can it be taken back", {}, {{FileStep::SyncFolder, 1}, {FileStep::Restore, 1}}, TeamCopy::Done, ""},
        {"the earlier backup cannot be set aside",
         noExchange,
         {{FileStep::KeepOld, 1}},
         TeamCopy::Failed,
         "Cannot replace"},
        {"the new one cannot be marked whole",
         noExchange,
         {{FileStep::MarkWhole, 1}},
         TeamCopy::Failed,
         "Input/output"},
        {"its mark is not recorded", noExchange, {{FileStep::SyncFolder, 1}}, TeamCopy::Failed, "Input/output"},
        {"the new one cannot be renamed in", noExchange, {{FileStep::Replace, 2}}, TeamCopy::Failed, "Input/output"},
        {"nor the earlier one put back",
         noExchange,
         {{FileStep::Replace, 2}, {FileStep::Restore, 1}},
         TeamCopy::Failed,
         "the next copy there puts it back"},
        {"the earlier one set aside is not recorded",
         noExchange,
         {{FileStep::SyncFolder, 2}},
         TeamCopy::Failed,
         "Input/output"},
        {"the new one in place is not recorded", noExchange, {{FileStep::SyncFolder, 3}}, TeamCopy::Done, ""},
        {"the earlier one cannot be removed", noExchange, {{FileStep::RemoveTree, 1}}, TeamCopy::Done, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BackupOver f;
        std::map<FileStep, int> calls;
        const QString folder = f.path("stick/Tigers");
        setFileFault([&](FileStep step, const QString& path) {
            if (path == folder)
                for (const auto& [failing, call] : c.failing)
                    if (step == failing && ++calls[step] == call) return EIO;
            return c.under ? c.under(step, path) : 0;
        });
        const TeamCopyResult r = f.backup();
        setFileFault({});
        EXPECT_EQ(r, c.outcome) << r.why.toStdString();
        EXPECT_TRUE(r.why.contains(c.says)) << r.why.toStdString();
        const bool setAside = QString(c.says).contains("puts it back");
        const std::map<std::string, std::string> none;
        EXPECT_EQ(f.shown(), c.outcome == TeamCopy::Done ? kNewBackup : setAside ? none : kEarlierBackup);
        // What is left beside it goes with the next copy there; what was set aside comes back.
        removeNewFolderLeftovers(f.path("stick"));
        EXPECT_EQ(snapshot(f.path("stick")), c.outcome == TeamCopy::Done ? kNewBackup : kEarlierBackup);
    }
}

// A backup over an earlier backup the user made read-only, or a restore over a read-only team
// folder, is refused, naming the folder: it is not replaced behind their back.
TEST(TeamCopyOver, AReadOnlyFolderIsNotReplaced) {
    BackupOver f;
    f.write("backup/Tigers/admin.dax", "restored admin");
    const QFileDevice::Permissions readOnly = QFileDevice::ReadOwner | QFileDevice::ExeOwner;
    for (const char* folder : {"stick/Tigers", "program/Tigers"}) {
        SCOPED_TRACE(folder);
        ASSERT_TRUE(QFile::setPermissions(f.path(folder), readOnly));
        const auto stick = snapshot(f.path("stick"));
        const auto program = snapshot(f.path("program"));
        const TeamCopyResult r = std::string(folder) == "stick/Tigers"
                                     ? f.backup()
                                     : restoreTeamFiles(f.path("backup/Tigers"), f.path("program/Tigers"));
        EXPECT_EQ(r, TeamCopy::Failed);
        EXPECT_EQ(r.why, "Cannot replace " + f.path(folder) + ": Permission denied");
        EXPECT_EQ(snapshot(f.path("stick")), stick);
        EXPECT_EQ(snapshot(f.path("program")), program);
        EXPECT_FALSE(QFileInfo(f.path(folder)).permissions() & QFileDevice::WriteOwner);  // no permission changed
        ASSERT_TRUE(QFile::setPermissions(f.path(folder), readOnly | QFileDevice::WriteOwner));
    }
}

namespace {

// One byte through a pipe, to keep two processes in step; a closed pipe reads as the byte.
void send(int fd) { (void)!::write(fd, "x", 1); }
void await(int fd) {
    char c;
    while (::read(fd, &c, 1) < 0 && errno == EINTR) {}
}

// Runs `work` in a child process, told each file step (`onStep`); true when it says so.
pid_t inChild(const std::function<bool()>& work, const FileFault& onStep) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        setFileFault(onStep);
        ::_exit(work() ? 0 : 1);
    }
    return pid;
}

// A fault that, the first time `at` holds, tells the other process (`tell`) and waits for its word
// (`wait`); it never fails a step.
FileFault pausingAt(std::function<bool(FileStep, const QString&)> at, int tell, int wait) {
    return [at = std::move(at), tell, wait, paused = false](FileStep step, const QString& path) mutable {
        if (!paused && at(step, path)) {
            paused = true;
            send(tell);
            await(wait);
        }
        return 0;
    };
}

bool succeeded(pid_t pid) {
    int status = 0;
    return pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

// Two copies of the program backing up into one folder at once (two users, two computers on one
// stick): the second's clean-up of what stops left takes nothing of the folder the first is
// filling, neither before nor after the first puts it in place.
TEST(SharedFolder, TwoCopiesBackingUpIntoItTakeNothingOfEachOther) {
    BackupOver f;
    for (int i = 1; i <= 40; ++i) f.write(QString("program/Tigers/%1.dax").arg(i), "lineup");
    f.write("program/Lions/admin.dax", "lions");
    f.write("stick/Lions/admin.dax", "old lions");
    int toSecond[2], toFirst[2];
    ASSERT_EQ(::pipe(toSecond), 0);
    ASSERT_EQ(::pipe(toFirst), 0);
    const QString tigers = f.path("stick/Tigers");
    // The first stops just before putting its new backup in place, until the second has cleaned
    // up (or has begun removing the first's folder).
    const pid_t first = inChild(
        [&] {
            const bool done = f.backup() == TeamCopy::Done;
            send(toSecond[1]);
            return done;
        },
        pausingAt([&](FileStep step, const QString& path) { return step == FileStep::Replace && path == tigers; },
                  toSecond[1], toFirst[0]));
    // Inside the first's folder: let the first put it in place, then go on.
    const auto inTheFirstsFolder = [](FileStep step, const QString& path) {
        return step == FileStep::RemoveTree && path.contains(".Tigers.korvane-");
    };
    const pid_t second = inChild(
        [&] {
            await(toSecond[0]);
            const bool done = backupTeamFiles(f.path("program/Lions"), f.path("stick/Lions")) == TeamCopy::Done;
            send(toFirst[1]);
            return done;
        },
        pausingAt(inTheFirstsFolder, toFirst[1], toSecond[0]));
    for (int fd : {toSecond[0], toSecond[1], toFirst[0], toFirst[1]}) ::close(fd);
    EXPECT_TRUE(succeeded(first));
    EXPECT_TRUE(succeeded(second));
    const auto stick = snapshot(f.path("stick"));
    EXPECT_EQ(stick.size(), 44u + 2u);  // Tigers, its 42 data files and the user's letter; Lions and its file
    EXPECT_EQ(stick.at("Tigers/40.dax"), "lineup");
    EXPECT_EQ(stick.at("Lions/admin.dax"), "lions");
}

// A write going on in another copy keeps its temporary file: a write of the same file, which
// clears the leftovers of stopped writes beside it, leaves it, and both writes end whole.
TEST(SharedFolder, AWriteInAnotherCopyKeepsItsTemporaryFile) {
    Folders f;
    f.write("shared/settings.ini", "before");
    const QString file = f.path("shared/settings.ini");
    int toSecond[2], toFirst[2];
    ASSERT_EQ(::pipe(toSecond), 0);
    ASSERT_EQ(::pipe(toFirst), 0);
    const pid_t first = inChild(
        [&] { return bool(writeFileAtomic(file, "first")); },
        pausingAt([](FileStep step, const QString&) { return step == FileStep::SyncTemp; }, toSecond[1], toFirst[0]));
    const pid_t second = inChild(
        [&] {
            await(toSecond[0]);
            const bool done = bool(writeFileAtomic(file, "second"));
            send(toFirst[1]);
            return done;
        },
        {});
    for (int fd : {toSecond[0], toSecond[1], toFirst[0], toFirst[1]}) ::close(fd);
    EXPECT_TRUE(succeeded(first));
    EXPECT_TRUE(succeeded(second));
    EXPECT_EQ(readFile(file), "first");
    EXPECT_EQ(test::entriesOf(f.path("shared")), "settings.ini");
}

// A team folder or a file in the destination that is a link: nothing is written through it.
TEST(BackupCopy, LinksInTheDestinationAreNeverWrittenThrough) {
    Folders f;
    f.write("program/Tigers/admin.dax", "tigers admin");
    f.write("program/Tigers/stats.dax", "tigers stats");
    f.write("program/Lions/admin.dax", "lions admin");
    f.write("outside/secret.txt", "outside");
    f.mkdir("stick");
    // The chosen folder's Tigers leads to another team's folder.
    ASSERT_TRUE(QFile::link(f.path("program/Lions"), f.path("stick/Tigers")));
    const auto lionsBefore = snapshot(f.path("program/Lions"));
    EXPECT_EQ(backupTeamFiles(f.path("program/Tigers"), f.path("stick/Tigers")), TeamCopy::LinkedFolder);
    EXPECT_EQ(snapshot(f.path("program/Lions")), lionsBefore);

    // A file there that leads outside is replaced by a plain file; what it led to stays.
    f.mkdir("stick2/Tigers");
    ASSERT_TRUE(QFile::link(f.path("outside/secret.txt"), f.path("stick2/Tigers/stats.dax")));
    EXPECT_EQ(backupTeamFiles(f.path("program/Tigers"), f.path("stick2/Tigers")), TeamCopy::Done);
    EXPECT_EQ(snapshot(f.path("stick2/Tigers")),
              (std::map<std::string, std::string>{{"admin.dax", "tigers admin"}, {"stats.dax", "tigers stats"}}));
    EXPECT_EQ(readFile(f.path("outside/secret.txt")), "outside");
}

// A team folder that cannot be read (not an empty one) is a failure, for a backup and a restore.
TEST(BackupCopy, AFolderThatCannotBeListedIsAFailure) {
    Folders f;
    f.write("program/Tigers/admin.dax", "tigers admin");
    f.write("backup/Tigers/admin.dax", "backup admin");
    ScriptedPlatform p;
    p.failFileStep(FileStep::Open, f.path("program/Tigers"), EIO);
    p.failFileStep(FileStep::Open, f.path("backup/Tigers"), EIO);
    EXPECT_FALSE(backupFiles(f.path("program/Tigers")).has_value());
    EXPECT_EQ(backupTeamFiles(f.path("program/Tigers"), f.path("stick/Tigers")), TeamCopy::Failed);
    EXPECT_FALSE(QFileInfo::exists(f.path("stick")));
    EXPECT_EQ(restoreTeamFiles(f.path("backup/Tigers"), f.path("program/Tigers")), TeamCopy::Failed);
    EXPECT_EQ(readFile(f.path("program/Tigers/admin.dax")), "tigers admin");
}

namespace {

// A restore's source and program folders: Tigers in both, the program's with older data and a
// file of its own.
struct RestoreFolders : Folders {
    ScriptedPlatform p;
    RestoreFolders() {
        write("backup/Tigers/admin.dax", "admin v2");
        write("backup/Tigers/schedule.dax", "schedule v2");
        write("backup/Tigers/stats.dax", "stats v2");
        write("backup/Tigers/readme.txt", "not data");
        write("program/Tigers/admin.dax", "admin v1");
        write("program/Tigers/stats.dax", "stats v1");
        write("program/Tigers/7.dax", "lineup of game 7");
        write("program/Tigers/notes.txt", "own notes");
    }
    TeamCopyResult restore(const QString& team = "Tigers") {
        return restoreTeamFiles(path("backup/" + team), path("program/" + team));
    }
    std::map<std::string, std::string> program() const { return snapshot(path("program")); }
};

}  // namespace

// The team's other entries come along as they are (the same files, not copies): other .dax
// files, hidden ones, folders, links.
TEST(RestoreCopy, ReplacesTheDaxFilesKeepsTheOthersAndLeavesNoStagingBehind) {
    RestoreFolders f;
    f.write("program/Tigers/.own", "hidden, the user's");
    f.write("program/Tigers/Photos/team.jpg", "picture");
    ASSERT_TRUE(QFile::link("notes.txt", f.path("program/Tigers/notes link")));
    ASSERT_TRUE(QFile::setPermissions(f.path("program/Tigers"), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                                    QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                                                    QFileDevice::ExeGroup));
    const auto permissions = QFileInfo(f.path("program/Tigers")).permissions();
    const auto inode = [&](const char* name) {
        struct stat st {};
        EXPECT_EQ(::lstat(QFile::encodeName(f.path(name)).constData(), &st), 0);
        return st.st_ino;
    };
    const auto lineup = inode("program/Tigers/7.dax");
    ASSERT_EQ(f.restore(), TeamCopy::Done);
    EXPECT_EQ(f.program(), (std::map<std::string, std::string>{
                               {"Tigers", "/"},
                               {"Tigers/.own", "hidden, the user's"},
                               {"Tigers/7.dax", "lineup of game 7"},
                               {"Tigers/Photos", "/"},
                               {"Tigers/Photos/team.jpg", "picture"},
                               {"Tigers/admin.dax", "admin v2"},
                               {"Tigers/notes link", "-> " + f.path("program/Tigers/notes.txt").toStdString()},
                               {"Tigers/notes.txt", "own notes"},
                               {"Tigers/schedule.dax", "schedule v2"},
                               {"Tigers/stats.dax", "stats v2"}}));
    EXPECT_EQ(inode("program/Tigers/7.dax"), lineup);
    EXPECT_EQ(QFileInfo(f.path("program/Tigers")).permissions(), permissions);
    EXPECT_EQ(snapshot(f.path("backup/Tigers")).at("admin.dax"), "admin v2");  // the source stays
}

TEST(RestoreCopy, AnImportMakesTheTeamFolder) {
    RestoreFolders f;
    f.write("backup/Bears/admin.dax", "bears");
    f.write("backup/Bears/sub/x.dax", "not taken");
    ASSERT_EQ(f.restore("Bears"), TeamCopy::Done);
    EXPECT_EQ(snapshot(f.path("program/Bears")), (std::map<std::string, std::string>{{"admin.dax", "bears"}}));
    EXPECT_EQ(QFileInfo(f.path("program/Bears")).permissions(), QFileInfo(f.path("program/Tigers")).permissions());
    EXPECT_EQ(QDir(f.path("program")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList({"Bears", "Tigers"}));
}

TEST(RestoreCopy, AnyFailureLeavesTheTeamFolderAsItWas) {
    struct Case {
        const char* what;
        std::function<void(RestoreFolders&)> fail;
    };
    const auto step = [](FileStep at, const char* on) {
        return [at, on](RestoreFolders& f) { f.p.failFileStep(at, f.path(on), EIO); };
    };
    const Case cases[] = {
        {"a source file cannot be read",
         [](RestoreFolders& f) { f.p.failCopyFrom(f.path("backup/Tigers/stats.dax")); }},
        {"the source is removed while copying",
         [](RestoreFolders& f) {
             f.p.beforeFileCopy([&f](const QString& from) {
                 if (from.endsWith("schedule.dax")) QDir(f.path("backup")).removeRecursively();
             });
         }},
        {"the team folder cannot be listed", step(FileStep::Open, "program/Tigers")},
        {"a team file's status cannot be read", step(FileStep::Status, "program/Tigers/notes.txt")},
        {"the hidden folder cannot be made", step(FileStep::MakeFolder, "program/Tigers")},
        {"the disk fills up", [](RestoreFolders& f) { f.p.failCopyTo(f.path("program/Tigers/stats.dax")); }},
        {"a file cannot be written", step(FileStep::WriteTemp, "program/Tigers/schedule.dax")},
        {"a team file cannot be carried over", step(FileStep::CarryIn, "program/Tigers/7.dax")},
        {"the files cannot be synced", step(FileStep::SyncAll, "program/Tigers")},
        {"the folder's permissions cannot be set", step(FileStep::SetMode, "program/Tigers")},
        {"the folder cannot be put in place", [](RestoreFolders& f) { f.p.failReplaceOf(f.path("program/Tigers")); }},
        {"the program folder cannot be synced", step(FileStep::SyncFolder, "program/Tigers")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RestoreFolders f;
        const auto before = f.program();
        c.fail(f);
        EXPECT_EQ(f.restore(), TeamCopy::Failed);
        EXPECT_EQ(f.program(), before);
    }

    // An import that fails makes no folder.
    RestoreFolders f;
    f.write("backup/Bears/admin.dax", "bears");
    f.write("backup/Bears/stats.dax", "bears stats");
    f.p.failCopyFrom(f.path("backup/Bears/stats.dax"));
    const auto before = f.program();
    EXPECT_EQ(f.restore("Bears"), TeamCopy::Failed);
    EXPECT_EQ(f.program(), before);
    // Nor one whose folder cannot be put in place.
    f.write("backup/Cubs/admin.dax", "cubs");
    f.p.failReplaceOf(f.path("program/Cubs"));
    EXPECT_EQ(f.restore("Cubs"), TeamCopy::Failed);
    EXPECT_EQ(f.program(), before);
    EXPECT_EQ(restoreTeamFiles(f.path("backup/Gone"), f.path("program/Gone")), TeamCopy::Failed);
    EXPECT_EQ(f.program(), before);
    // A program folder nobody may write to, whoever runs the tests.
    EXPECT_EQ(restoreTeamFiles(f.path("backup/Tigers"), "/proc/Tigers"), TeamCopy::Failed);
}

TEST(RestoreCopy, FilesComeInUnderTheNamesTheProgramReads) {
    const struct {
        const char* source;
        const char* placed;
    } cases[] = {
        {"SCHEDULE.DAX", "schedule.dax"},
        {"Admin.Dax", "admin.dax"},
        {"TEAMMEM.DAX", "teammem.dax"},
        {"PlayerCnt.dax", "playercnt.dax"},
        {"STATS.DAX", "stats.dax"},
        {"FIELDS.DAX", "fields.dax"},
        {"12.DAX", "12.dax"},
        {"Notes.DAX", "Notes.DAX"},
        {"stats.dax", "stats.dax"},
    };
    for (const auto& c : cases) EXPECT_EQ(restoredFileName(c.source), c.placed) << c.source;

    RestoreFolders f;
    ASSERT_TRUE(QFile::remove(f.path("backup/Tigers/schedule.dax")));
    f.write("backup/Tigers/SCHEDULE.DAX", "schedule from elsewhere");  // only this spelling
    f.write("backup/Tigers/STATS.DAX", "other stats");                 // beside stats.dax: loses
    f.write("backup/Tigers/7.DAX", "lineup 7 v2");
    ASSERT_EQ(f.restore(), TeamCopy::Done);
    const auto after = f.program();
    EXPECT_EQ(after.at("Tigers/schedule.dax"), "schedule from elsewhere");
    EXPECT_EQ(after.at("Tigers/stats.dax"), "stats v2");
    EXPECT_EQ(after.at("Tigers/7.dax"), "lineup 7 v2");
    EXPECT_EQ(after.count("Tigers/SCHEDULE.DAX") + after.count("Tigers/STATS.DAX") + after.count("Tigers/7.DAX"), 0u);
}

TEST(RestoreCopy, LinksInTheProgramFolderAreNeverWrittenThrough) {
    RestoreFolders f;
    f.write("outside/admin.dax", "outside admin");
    f.write("outside/secret.dax", "outside");
    f.write("backup/Lions/admin.dax", "lions v2");
    ASSERT_TRUE(QFile::link(f.path("outside"), f.path("program/Lions")));
    EXPECT_EQ(f.restore("Lions"), TeamCopy::LinkedFolder);
    EXPECT_EQ(snapshot(f.path("outside")),
              (std::map<std::string, std::string>{{"admin.dax", "outside admin"}, {"secret.dax", "outside"}}));

    // A team file that is a link is replaced by the restored file; what it led to stays.
    ASSERT_TRUE(QFile::remove(f.path("program/Tigers/stats.dax")));
    ASSERT_TRUE(QFile::link(f.path("outside/secret.dax"), f.path("program/Tigers/stats.dax")));
    ASSERT_EQ(f.restore(), TeamCopy::Done);
    EXPECT_EQ(f.program().at("Tigers/stats.dax"), "stats v2");
    EXPECT_EQ(readFile(f.path("outside/secret.dax")), "outside");
}

namespace {

// The team folder as the next load leaves it, with every name in it (hidden ones too).
std::map<std::string, std::string> loadedTeam(const QString& folder) {
    TeamState s;
    s.TeamFolder = folder + "/";
    const TeamLoadResult r = LoadTeamData(s, QDateTime(QDate(2026, 4, 1), QTime(9, 0)));
    EXPECT_TRUE(r.folderProblem.isEmpty()) << r.folderProblem.toStdString();
    return snapshot(folder);
}

}  // namespace

// Stopped dead before any of its file steps, a restore leaves a team that the next load makes
// wholly old or wholly restored: no file missing, emptied, or old beside new.
TEST(RestoreCopy, AStopAtAnyStepLeavesTheTeamWhollyOldOrWhollyNew) {
    // Loaded once first, so the files a load makes are there before and after.
    std::map<std::string, std::string> before, after;
    {
        RestoreFolders done;
        before = loadedTeam(done.path("program/Tigers"));
        ASSERT_EQ(done.restore(), TeamCopy::Done);
        after = loadedTeam(done.path("program/Tigers"));
    }
    for (const Disk& disk : kDisks) {
        SCOPED_TRACE(disk.what);
        std::optional<RestoreFolders> f;
        int wholeNew = 0, oldBeside = 0, setAside = 0;
        const int stops = test::stopAtEachFileStep(
            [&] {
                f.emplace();
                loadedTeam(f->path("program/Tigers"));
            },
            [&] { (void)f->restore(); },
            [&](int k, bool) {
                SCOPED_TRACE(k);
                // The team folder is the old one or the new one as it lies, before any load (or,
                // stopped between the two renames of a disk without an exchange, set aside whole);
                // what a stop left beside it carries our mark, and the next start's clean-up takes
                // it away or puts the set-aside folder back.
                const bool missing = !QFileInfo::exists(f->path("program/Tigers"));
                setAside += missing;
                EXPECT_TRUE(!missing || disk.under);
                if (missing) removeNewFolderLeftovers(f->path("program"));
                const auto lying = snapshot(f->path("program/Tigers"));
                EXPECT_TRUE(lying == before || lying == after);
                wholeNew += lying == after;
                // The old team folder, exchanged but not yet removed.
                for (const QString& name :
                     QDir(f->path("program")).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot))
                    oldBeside += lying == after && snapshot(f->path("program/" + name)).count("stats.dax") &&
                                 snapshot(f->path("program/" + name)).at("stats.dax") == "stats v1";
                removeNewFolderLeftovers(f->path("program"));
                EXPECT_EQ(test::entriesOf(f->path("program")), "Tigers");
                EXPECT_EQ(loadedTeam(f->path("program/Tigers")), lying);
            },
            disk.under);
        EXPECT_GT(stops, 10);
        EXPECT_GT(wholeNew, 1);
        EXPECT_GT(oldBeside, 0);
        EXPECT_EQ(setAside > 0, bool(disk.under));
    }
}

// An import stopped at any step leaves no team, or the whole team.
TEST(RestoreCopy, AnImportStoppedAtAnyStepLeavesNoTeamOrTheWholeTeam) {
    std::optional<RestoreFolders> f;
    const auto prepare = [&] {
        f.emplace();
        f->write("backup/Bears/admin.dax", "bears");
        f->write("backup/Bears/stats.dax", "bears stats");
    };
    const int stops = test::stopAtEachFileStep(
        prepare, [&] { (void)f->restore("Bears"); },
        [&](int k, bool stopped) {
            SCOPED_TRACE(k);
            if (QFileInfo::exists(f->path("program/Bears")))
                EXPECT_EQ(snapshot(f->path("program/Bears")),
                          (std::map<std::string, std::string>{{"admin.dax", "bears"}, {"stats.dax", "bears stats"}}));
            else
                EXPECT_TRUE(stopped);
            // A later import of the team clears what a stopped one left.
            ASSERT_EQ(f->restore("Bears"), TeamCopy::Done);
            EXPECT_EQ(QDir(f->path("program")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                      QStringList({"Bears", "Tigers"}));
        });
    EXPECT_GT(stops, 5);
}

namespace {

// The data files of a team folder as the load reads them: no hidden or temporary files.
std::map<std::string, std::string> dataOf(const QString& folder) {
    std::map<std::string, std::string> files = snapshot(folder);
    std::erase_if(files,
                  [](const auto& f) { return f.first[0] == '.' || QString::fromStdString(f.first).endsWith(".tmp"); });
    return files;
}

const std::map<std::string, std::string> kBearsOld{
    {"1.dax", "lineup 1"}, {"admin.dax", "bears"}, {"stats.dax", "old stats"}};
const std::map<std::string, std::string> kBearsNew{{"admin.dax", "bears"}, {"stats.dax", "new stats"}};

// Bears' game 1 deleted in the backup folder, as a team folder copied mid-delete would hold it.
void deleteGame(const QString& team) {
    FileGroupChange change(team);
    if (!change.stage(team + "/stats.dax", "new stats") || !change.stageRemoval(team + "/1.dax") || !change.apply())
        return;
    change.finish();
}

}  // namespace

// A restore only reads its source: a change a stop left in it is completed in a copy and the
// team comes in whole, or it is refused and the team restored over stays byte for byte.
TEST(RestoreCopy, ASourceHoldingAnUnfinishedChangeComesInWholeAndIsNeverChanged) {
    for (const bool over : {false, true}) {
        SCOPED_TRACE(over ? "restored over a team" : "imported");
        std::optional<RestoreFolders> f;
        int completed = 0;
        test::stopAtEachFileStep(
            [&] {
                f.emplace();
                for (const auto& [name, bytes] : kBearsOld)
                    f->write("backup/Bears/" + QString::fromStdString(name), bytes.c_str());
                // A lineup file the source reads through a link: named, as from any other source.
                f->write("backup/lineup5", "lineup 5");
                ASSERT_TRUE(QFile::link(f->path("backup/lineup5"), f->path("backup/Bears/5.dax")));
                if (over) f->write("program/Bears/admin.dax", "bears here");
            },
            [&] { deleteGame(f->path("backup/Bears")); },
            [&](int k, bool) {
                SCOPED_TRACE(k);
                if (!hasUnfinishedChange(f->path("backup/Bears"))) return;
                const auto source = snapshot(f->path("backup"));
                const auto program = f->program();
                QStringList leftOut;
                const TeamCopyResult copied =
                    restoreTeamFiles(f->path("backup/Bears"), f->path("program/Bears"), &leftOut);
                EXPECT_EQ(snapshot(f->path("backup")), source);
                if (copied == TeamCopy::UnfinishedChange) {
                    EXPECT_EQ(f->program(), program);
                    return;
                }
                ASSERT_EQ(copied, TeamCopy::Done);
                EXPECT_EQ(leftOut, QStringList{"Bears/5.dax: it is a link to another file"});
                ++completed;
                const auto bears = dataOf(f->path("program/Bears"));
                EXPECT_TRUE(bears == kBearsOld || bears == kBearsNew);
                EXPECT_FALSE(hasUnfinishedChange(f->path("program/Bears")));
                EXPECT_EQ(QDir(f->path("program")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                          QStringList({"Bears", "Tigers"}));
            });
        EXPECT_GT(completed, 3);
    }
    // A source whose record the program did not write is refused, and named by the dialog.
    RestoreFolders f;
    f.write("backup/Tigers/.korvane.change", "korvane change 2\nRE ../../program/Tigers/stats.dax - - - -\n");
    const auto program = f.program();
    EXPECT_EQ(f.restore(), TeamCopy::UnfinishedChange);
    EXPECT_EQ(f.program(), program);
    EXPECT_TRUE(QFileInfo::exists(f.path("backup/Tigers/.korvane.change")));
}

// A source file whose status read fails only once its change is being completed in a copy (the
// disk going bad in the middle) fails the copy, named: it is never left out, so the team
// restored over keeps no file of its own beside the new ones and an import is never short of one.
TEST(RestoreCopy, AStatusReadFailingWhileTheSourcesChangeIsCompletedFailsTheCopy) {
    for (const bool over : {false, true}) {
        SCOPED_TRACE(over ? "restored over a team" : "imported");
        RestoreFolders f;
        for (const auto& [name, bytes] : kBearsOld)
            f.write("backup/Bears/" + QString::fromStdString(name), bytes.c_str());
        if (over) f.write("program/Bears/admin.dax", "bears here");
        // Stopped once its record is written: the source holds a pending change.
        ASSERT_TRUE(test::stopAtFileStep([&] { deleteGame(f.path("backup/Bears")); },
                                         [](FileStep step, const QString& path) {
                                             return step == FileStep::Replace && path.endsWith("/stats.dax");
                                         }));
        ASSERT_TRUE(hasUnfinishedChange(f.path("backup/Bears")));
        const auto source = snapshot(f.path("backup"));
        const auto program = f.program();
        const QString admin = f.path("backup/Bears/admin.dax");
        int reads = 0;
        setFileFault([&](FileStep step, const QString& path) {
            return step == FileStep::Status && path == admin && ++reads > 1 ? EIO : 0;
        });
        const TeamCopyResult r = f.restore("Bears");
        setFileFault({});
        EXPECT_GT(reads, 1);
        EXPECT_EQ(r, TeamCopy::Failed);
        EXPECT_EQ(r.why, "admin.dax: its status cannot be read (Input/output error)");
        EXPECT_EQ(f.program(), program);
        EXPECT_EQ(snapshot(f.path("backup")), source);
    }
}

// The team restored over may hold a change's record, pending or set aside: the restore works and
// leaves no record behind.
TEST(RestoreCopy, ARecordInTheTeamRestoredOverIsNoDeadEnd) {
    for (const char* record : {".korvane.change", ".korvane.undo", ".korvane.change.aside-abcdef"}) {
        SCOPED_TRACE(record);
        RestoreFolders f;
        f.write(QString("program/Tigers/") + record, "not a record");
        f.write("program/Tigers/stats.dax.korvane~Ab12Cd.tmp", "a file the record named");
        ASSERT_EQ(f.restore(), TeamCopy::Done);
        EXPECT_EQ(readFile(f.path("program/Tigers/stats.dax")), "stats v2");
        EXPECT_EQ(QDir(f.path("program/Tigers")).entryList(QDir::Hidden | QDir::Files).filter(".korvane"),
                  QStringList{});
        EXPECT_EQ(test::entriesOf(f.path("program")), "Tigers");
    }
}

// Nothing is left out silently: a data file the restore cannot take is named with the reason.
TEST(RestoreCopy, ADataFileLeftOutIsNamed) {
    RestoreFolders f;
    f.write("elsewhere/schedule.dax", "outside");
    QFile::remove(f.path("backup/Tigers/schedule.dax"));
    ASSERT_TRUE(QFile::link(f.path("elsewhere/schedule.dax"), f.path("backup/Tigers/schedule.dax")));
    f.mkdir("backup/Tigers/9.dax");
    QStringList leftOut;
    ASSERT_EQ(restoreTeamFiles(f.path("backup/Tigers"), f.path("program/Tigers"), &leftOut), TeamCopy::Done);
    EXPECT_EQ(leftOut,
              (QStringList{"Tigers/9.dax: it is a folder", "Tigers/schedule.dax: it is a link to another file"}));

    // A data file whose status cannot be read may be whole: the team does not come in without it.
    const auto program = f.program();
    f.p.failFileStep(FileStep::Status, f.path("backup/Tigers/stats.dax"), EIO);
    const TeamCopyResult r = f.restore();
    EXPECT_EQ(r, TeamCopy::Failed);
    EXPECT_EQ(r.why, "stats.dax: its status cannot be read (Input/output error)");
    EXPECT_EQ(f.program(), program);
}

// A backup reads the team as the load would: a pending change is finished first; a record the
// program did not write is left for the team's next opening to tell of, and the files go as they lie.
TEST(BackupCopy, ARecordInTheTeamIsFinishedOrLeftForItsNextOpening) {
    Folders f;
    for (const auto& [name, bytes] : kBearsOld) f.write("program/Bears/" + QString::fromStdString(name), bytes.c_str());
    f.write("program/Bears/.korvane.change", "damaged");
    ASSERT_EQ(backupTeamFiles(f.path("program/Bears"), f.path("stick/Bears")), TeamCopy::Done);
    EXPECT_EQ(snapshot(f.path("stick/Bears")), kBearsOld);
    EXPECT_EQ(readFile(f.path("program/Bears/.korvane.change")), "damaged");
}

// A new folder appears whole under its name or not at all, never over what is there, with the
// permissions of a folder made as usual, and its files and any new file written with those of a
// file made as usual; the mask is read, never changed.
TEST(NewFolderPlace, AppearsWholeOrNotAtAllWithTheUsualPermissions) {
    test::TeamFolder home, source;
    source.write("admin.dax", "bears");
    const QString team = home.path() + "Bears";
    const mode_t mask = ::umask(027);
    EXPECT_EQ(processUmask(), 027u);
    {
        NewFolder folder(team);
        ASSERT_FALSE(folder.path().isEmpty());
        EXPECT_TRUE(QFileInfo(folder.path()).fileName().startsWith(".Bears.korvane-new-"));
        ASSERT_TRUE(folder.copyIn(source.file("admin.dax"), "admin.dax"));
        EXPECT_FALSE(QFileInfo::exists(team));
        ASSERT_TRUE(folder.place());
    }
    ASSERT_TRUE(writeFileAtomic(home.path() + "notes.txt", "new"));
    EXPECT_EQ(processUmask(), 027u);
    ::umask(mask);
    EXPECT_EQ(QFileInfo(team).permissions() & 0x0777, QFileDevice::Permissions(0x0750));
    for (const QString& file : {team + "/admin.dax", home.path() + "notes.txt"})
        EXPECT_EQ(QFileInfo(file).permissions() & 0x0777, QFileDevice::Permissions(0x0640)) << file.toStdString();
    ASSERT_TRUE(QFile::remove(home.path() + "notes.txt"));
    EXPECT_EQ(readFile(team + "/admin.dax"), "bears");
    EXPECT_EQ(test::entriesOf(home.path()), "Bears");
    for (const FileStep step : {FileStep::SyncAll, FileStep::SetMode, FileStep::Replace, FileStep::SyncFolder}) {
        SCOPED_TRACE(static_cast<int>(step));
        NewFolder folder(home.path() + "Cubs");
        const test::StepFailure failing(step, QString(), EIO);
        EXPECT_FALSE(folder.place());
    }
    EXPECT_EQ(test::entriesOf(home.path()), "Bears");
    {
        // A place the folder sync cannot record, nor the rename be taken back: it stands, and is said to.
        NewFolder folder(home.path() + "Cubs");
        setFileFault([](FileStep step, const QString&) {
            return step == FileStep::SyncFolder || step == FileStep::Restore ? EIO : 0;
        });
        EXPECT_TRUE(folder.place());
        setFileFault({});
    }
    EXPECT_EQ(test::entriesOf(home.path()), "Bears Cubs");
    ASSERT_TRUE(QDir(home.path() + "Cubs").removeRecursively());
    {
        NewFolder again(team);  // never over what is there
        EXPECT_EQ(again.place().error, "Cannot write " + team + ": File exists");
    }
    EXPECT_EQ(readFile(team + "/admin.dax"), "bears");
}

// What a stop left goes: hidden folders with our mark only, removed without following a link or
// changing a permission; a folder set aside by a replace comes back when its place is empty.
TEST(NewFolderLeftovers, OnlyOurMarkedFoldersGoAndNothingALinkLeadsTo) {
    test::TeamFolder home, outside;
    outside.write("keep.dax", "outside");
    ASSERT_TRUE(QFile::setPermissions(outside.file("keep.dax"), QFileDevice::ReadOwner));
    const auto readOnly = QFile::permissions(outside.file("keep.dax"));
    const QString h = home.path();
    ASSERT_TRUE(QDir().mkpath(h + ".My notes.restore-backup"));
    ASSERT_TRUE(test::writeFile(h + ".My notes.restore-backup/letter.txt", "the user's"));
    ASSERT_TRUE(QDir().mkpath(h + ".Cubs.korvane-new-short"));
    ASSERT_TRUE(QDir().mkpath(h + ".Cubs.korvane-new-Ab12Cd/sub"));
    ASSERT_TRUE(QFile::link(outside.path(), h + ".Cubs.korvane-new-Ab12Cd/sub/out"));
    ASSERT_TRUE(QFile::link(outside.file("keep.dax"), h + ".Cubs.korvane-new-Ab12Cd/keep.dax"));
    ASSERT_TRUE(QFile::link(outside.path(), h + ".Owls.korvane-new-Zz99Yy"));
    // A replace stopped between its renames: Bears set aside, its new one not yet in place.
    ASSERT_TRUE(QDir().mkpath(h + ".Bears.korvane-old-Qq11Ww"));
    ASSERT_TRUE(test::writeFile(h + ".Bears.korvane-old-Qq11Ww/admin.dax", "bears"));
    ASSERT_TRUE(QDir().mkpath(h + ".Bears.korvane-new-Ee22Rr"));
    // Lions is in place: its set-aside folder is the earlier one and goes.
    ASSERT_TRUE(QDir().mkpath(h + "Lions"));
    ASSERT_TRUE(QDir().mkpath(h + ".Lions.korvane-old-Tt33Yy"));

    EXPECT_EQ(removeNewFolderLeftovers(h), 3);
    EXPECT_EQ(test::entriesOf(h),
              ".Cubs.korvane-new-short .My notes.restore-backup .Owls.korvane-new-Zz99Yy Bears Lions");
    EXPECT_EQ(readFile(h + "Bears/admin.dax"), "bears");
    EXPECT_EQ(readFile(h + ".My notes.restore-backup/letter.txt"), "the user's");
    EXPECT_EQ(test::entriesOf(outside.path()), "keep.dax");
    EXPECT_EQ(QFile::permissions(outside.file("keep.dax")), readOnly);
}

// Where the file system has no locks, no copy can tell its own leftovers from another live
// copy's: a backup and a write still go, and every marked folder and file is left where it is.
TEST(NewFolderLeftovers, WithoutLocksNothingMarkedGoesAndCopiesStillGo) {
    Folders f;
    f.write("program/Tigers/admin.dax", "new admin");
    f.write("stick/Tigers/admin.dax", "old admin");
    f.write("stick/.Tigers.korvane-new-Ab12Cd/admin.dax", "another copy's, or a stopped one's");
    f.write("stick/notes.txt.korvane~Zz99Yy.tmp", "another write's, or a stopped one's");
    setFileFault([](FileStep step, const QString&) { return step == FileStep::Lock ? ENOLCK : 0; });
    EXPECT_EQ(removeNewFolderLeftovers(f.path("stick")), 0);
    const TeamCopyResult r = backupTeamFiles(f.path("program/Tigers"), f.path("stick/Tigers"));
    const WriteResult w = writeFileAtomic(f.path("stick/notes.txt"), "notes");
    setFileFault({});
    EXPECT_EQ(r, TeamCopy::Done) << r.why.toStdString();
    EXPECT_TRUE(w) << w.error.toStdString();
    const auto stick = snapshot(f.path("stick"));
    EXPECT_EQ(stick.at("Tigers/admin.dax"), "new admin");
    EXPECT_EQ(stick.at("notes.txt"), "notes");
    EXPECT_EQ(stick.at(".Tigers.korvane-new-Ab12Cd/admin.dax"), "another copy's, or a stopped one's");
    EXPECT_EQ(stick.at("notes.txt.korvane~Zz99Yy.tmp"), "another write's, or a stopped one's");
}

// A replace carries the folder's permissions over and the earlier folder goes.
TEST(NewFolderReplace, ExchangesTheFolderInOneStepKeepingItsPermissions) {
    test::TeamFolder home, source;
    source.write("admin.dax", "new");
    const QString team = home.path() + "Bears";
    ASSERT_TRUE(QDir().mkpath(team));
    ASSERT_TRUE(test::writeFile(team + "/admin.dax", "old"));
    ASSERT_TRUE(QFile::setPermissions(team, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                                QFileDevice::ReadOther | QFileDevice::ExeOther));
    const auto permissions = QFileInfo(team).permissions();
    {
        NewFolder folder(team);
        ASSERT_TRUE(folder.copyIn(source.file("admin.dax"), "admin.dax"));
        ASSERT_TRUE(folder.replace());
    }
    EXPECT_EQ(readFile(team + "/admin.dax"), "new");
    EXPECT_EQ(QFileInfo(team).permissions(), permissions);
    EXPECT_EQ(test::entriesOf(home.path()), "Bears");
}

namespace {

// One copy cut by a power cut: what it copies into `place` and what the next start sees there.
struct CutCopy {
    const char* what;
    std::function<void(const Folders&)> prepare;
    std::function<TeamCopyResult(const Folders&)> copy;
    const char* place;                // below the folders' root
    bool team;                        // a team folder, which the next start loads
    const char* usersFile = nullptr;  // one of the folder there that the copy keeps
};

// What the next start finds at `place` after the cleanup its copies run there: the folder at the
// place, loaded when it is a team's. With `putBack`, the user first moved the folder at the place
// away (which is then what is found), and what the cleanup put back in its place is told there.
// `twins`: a cut left a folder under two names there. Only then does the cleanup leave a marked
// folder, and say why.
std::map<std::string, std::string> nextStart(const Folders& f, const CutCopy& c,
                                             std::map<std::string, std::string>* putBack = nullptr,
                                             bool twins = false) {
    const QString place = f.path(c.place), away = place + " moved";
    // (Not where a cut left a folder under two names: the judge weighs a hidden folder only against
    // the names a cut rename of it could have left, and a folder the user renamed is none of them.)
    if (putBack && !twins && QFileInfo::exists(place)) {
        EXPECT_EQ(::rename(QFile::encodeName(place).constData(), QFile::encodeName(away).constData()), 0);
    }
    std::optional<io::SecondName> second;
    removeNewFolderLeftovers(QFileInfo(place).path(), &second);
    if (second)
        EXPECT_TRUE(twins) << second->words().toStdString();
    else
        EXPECT_EQ(test::entriesOf(QFileInfo(place).path()).find("korvane-"), std::string::npos);
    if (putBack && QFileInfo::exists(away)) {
        *putBack = QFileInfo::exists(place) ? snapshot(place) : std::map<std::string, std::string>{};
        return snapshot(away);
    }
    if (!QFileInfo::exists(place)) return {};
    return c.team ? loadedTeam(place) : snapshot(place);
}

// Whether a team folder a second name holds is `loaded` as it lies: the load there makes no
// missing file, which it made (empty) in `loaded`.
bool asItLies(const std::map<std::string, std::string>& found, std::map<std::string, std::string> loaded) {
    std::erase_if(loaded, [&](const auto& entry) {
        return !found.count(entry.first) && entry.second.empty() &&
               QStringList({"admin.dax", "fields.dax", "playercnt.dax", "schedule.dax", "stats.dax", "teammem.dax"})
                   .contains(QString::fromStdString(entry.first));
    });
    return found == loaded;
}

}  // namespace

// A power cut keeps only what a sync made durable. Cut before any call of a copy, with any of the
// names and data not yet synced lost, the place holds the folder there before or the new one,
// whole, once the next start's cleanup ran (and a team's load); once the copy said it is done,
// the new one. A folder kept whole and put in place by the cleanup is whole even where the user moved
// the folder at its place away.
namespace {

void cutEachCopy(test::Disk kind) {
    const CutCopy copies[] = {
        {"a first backup, into folders not yet there",
         [](const Folders& f) {
             f.write("program/Tigers/admin.dax", "new admin");
             f.write("program/Tigers/stats.dax", "new stats");
         },
         [](const Folders& f) { return backupTeamFiles(f.path("program/Tigers"), f.path("stick/Backups/Tigers")); },
         "stick/Backups/Tigers", false},
        {"a backup over an earlier one holding the user's file",
         [](const Folders& f) {
             f.write("program/Tigers/admin.dax", "new admin");
             f.write("program/Tigers/stats.dax", "new stats");
             for (const auto& [name, bytes] : kEarlierBackup)
                 if (bytes != "/") f.write("stick/" + QString::fromStdString(name), bytes.c_str());
         },
         [](const Folders& f) { return backupTeamFiles(f.path("program/Tigers"), f.path("stick/Tigers")); },
         "stick/Tigers", false, "letter.txt"},
        {"a restore over a team",
         [](const Folders& f) {
             f.write("backup/Tigers/admin.dax", "admin v2");
             f.write("backup/Tigers/stats.dax", "stats v2");
             f.write("program/Tigers/admin.dax", "admin v1");
             f.write("program/Tigers/stats.dax", "stats v1");
             f.write("program/Tigers/7.dax", "lineup of game 7");
             f.write("program/Tigers/notes.txt", "own notes");
             loadedTeam(f.path("program/Tigers"));
         },
         [](const Folders& f) { return restoreTeamFiles(f.path("backup/Tigers"), f.path("program/Tigers")); },
         "program/Tigers", true, "notes.txt"},
        {"an import of a new team",
         [](const Folders& f) {
             f.write("backup/Bears/admin.dax", "bears");
             f.write("backup/Bears/stats.dax", "bears stats");
             f.mkdir("program");
         },
         [](const Folders& f) { return restoreTeamFiles(f.path("backup/Bears"), f.path("program/Bears")); },
         "program/Bears", true},
    };
    SCOPED_TRACE(test::nameOf(kind));
    for (const Disk& disk : kDisks) {
        if (kind == test::Disk::Fat && disk.under) continue;  // a FAT disk refuses the exchange itself
        SCOPED_TRACE(disk.what);
        setFileFault(disk.under);
        for (const CutCopy& c : copies) {
            SCOPED_TRACE(c.what);
            std::map<std::string, std::string> before, after;
            {
                Folders done;
                c.prepare(done);
                before = nextStart(done, c);
                ASSERT_EQ(c.copy(done), TeamCopy::Done);
                after = nextStart(done, c);
                ASSERT_NE(before, after);
                if (c.usersFile) {
                    EXPECT_EQ(before.count(c.usersFile), 1u);
                    EXPECT_EQ(after.count(c.usersFile), 1u);
                }
            }
            Folders f;
            c.prepare(f);
            int old = 0, whole = 0;
            const int states = test::cutAtEachFileCall(
                f.root.path(), [&] { ASSERT_EQ(c.copy(f), TeamCopy::Done); },
                [&](const test::CutState& cut) {
                    SCOPED_TRACE(cut.what.toStdString());
                    std::map<std::string, std::string> back;
                    const auto found = nextStart(f, c, c.team ? nullptr : &back, cut.twins);
                    // Only a folder kept whole comes back, never one half removed.
                    EXPECT_TRUE(back.empty() || back == before || back == after);
                    // A team a second name holds is not written, its missing files not made.
                    const bool held = c.team && io::damagedFor(f.path(c.place));
                    const auto is = [&](const std::map<std::string, std::string>& state) {
                        return held ? asItLies(found, state) : found == state;
                    };
                    if (cut.ended())
                        EXPECT_TRUE(is(after));
                    else
                        EXPECT_TRUE(is(before) || is(after));
                    old += is(before);
                    whole += is(after);
                }, kind);
            EXPECT_GT(states, 10);
            EXPECT_GT(old, 0);
            EXPECT_GT(whole, 0);
        }
        setFileFault({});
    }
}

}  // namespace

TEST(TeamCopyPowerCut, EveryCopyCutAtAnyCallLeavesTheOldFolderOrTheNewOneWhole) { cutEachCopy(test::Disk::Ext4); }

TEST(TeamCopyPowerCut, OnFatEveryCopyCutAtAnyCallLeavesTheOldFolderOrTheNewOneWhole) {
    cutEachCopy(test::Disk::Fat);
}

TEST(TeamCopyPowerCut, OnFuseEveryCopyCutAtAnyCallLeavesTheOldFolderOrTheNewOneWhole) {
    cutEachCopy(test::Disk::Fuse);
}

TEST(TeamCopyPowerCut, WithoutLinksEveryCopyCutAtAnyCallLeavesTheOldFolderOrTheNewOneWhole) {
    cutEachCopy(test::Disk::NoLinks);
}

// A backup over an identical one made within the same step of the disk's clock (FAT's two
// seconds, FUSE's one): cut at any call of the two, killed at any step of the second or failing
// at any, it never makes the next cleanup say the disk may be damaged, unless a cut left a folder
// under two names; the backup stands whole.
TEST(TeamCopyPowerCut, OnFatAndFuseABackupOverAnIdenticalOneNeverSaysTheDiskMayBeDamaged) {
    for (const test::Disk disk : {test::Disk::Fat, test::Disk::Fuse}) {
        SCOPED_TRACE(test::nameOf(disk));
        Folders f;
        f.write("program/Tigers/admin.dax", "admin");
        f.write("program/Tigers/stats.dax", "stats");
        f.write("stick/Tigers/letter.txt", "the user's letter");
        const auto backup = [&] { return backupTeamFiles(f.path("program/Tigers"), f.path("stick/Tigers")); };
        const std::map<std::string, std::string> before{{"letter.txt", "the user's letter"}},
            whole{{"admin.dax", "admin"}, {"letter.txt", "the user's letter"}, {"stats.dax", "stats"}};
        // `first`: the first backup may not be in place yet.
        const auto nextStart = [&](bool twins, bool first) {
            std::optional<io::SecondName> second;
            removeNewFolderLeftovers(f.path("stick"), &second);
            if (second) {
                EXPECT_TRUE(twins) << second->words().toStdString();
                return;
            }
            EXPECT_EQ(test::entriesOf(f.path("stick")), "Tigers");
            const auto found = snapshot(f.path("stick/Tigers"));
            EXPECT_TRUE(found == whole || (first && found == before));
        };
        const int states = test::cutAtEachFileCall(
            f.root.path(),
            [&] {
                ASSERT_EQ(backup(), TeamCopy::Done);
                test::markPoint();
                ASSERT_EQ(backup(), TeamCopy::Done);
            },
            [&](const test::CutState& cut) {
                SCOPED_TRACE(cut.what.toStdString());
                nextStart(cut.twins, cut.marks == 0);
            },
            disk);
        EXPECT_GT(states, 20);
        test::setDiskUnder(f.path("stick"), disk);
        const auto prepare = [&] {
            EXPECT_EQ(backup(), TeamCopy::Done);
            io::forgetDamaged();
        };
        EXPECT_GT(test::stopAtEachFileStep(prepare, [&] { (void)backup(); }, [&](int k, bool) {
                      SCOPED_TRACE(k);
                      nextStart(false, false);
                  }),
                  5);
        for (const test::Failing how : {test::Failing::Once, test::Failing::FromThenOn})
            EXPECT_GT(test::failAtEachFileStep(how, EIO, prepare, [&] { (void)backup(); },
                                               [&](int k) {
                                                   SCOPED_TRACE(k);
                                                   nextStart(false, false);
                                               }),
                      5);
        test::setDiskUnder({}, test::Disk::Ext4);
        io::forgetDamaged();
    }
}

namespace {

// The calls told to the watch while it lives, in order.
struct WatchedCalls {
    struct Call {
        FileCall call;
        QString path, to;
    };
    std::vector<Call> calls;
    WatchedCalls() {
        watchFileCalls([this](FileCall call, const QString& path, const QString& to, QByteArrayView) {
            calls.push_back({call, path, to});
        });
    }
    ~WatchedCalls() { watchFileCalls({}); }
    WatchedCalls(const WatchedCalls&) = delete;
    WatchedCalls& operator=(const WatchedCalls&) = delete;
    // The paths given to `call` before the call at `end`.
    std::set<std::string> paths(FileCall call, std::size_t end) const {
        std::set<std::string> found;
        for (std::size_t i = 0; i < std::min(end, calls.size()); ++i)
            if (calls[i].call == call) found.insert(calls[i].path.toStdString());
        return found;
    }
};

// The hidden folder of ours that a copy for `place` is filling.
QString fillingFolder(const QString& place) {
    const QStringList found = QDir(QFileInfo(place).path())
                                  .entryList({"." + QFileInfo(place).fileName() + ".korvane-new-*"},
                                             QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    return found.size() == 1 ? QFileInfo(place).path() + "/" + found[0] : QString();
}

}  // namespace

// syncfs reaches no FUSE server: there every file and folder of a copy is synced by itself before
// the rename that puts it in place, on a disk with an exchange and on one without, and so is each
// folder a first backup makes above its place. Elsewhere one syncfs does it all.
TEST(TeamCopyOnFuse, EveryFileAndFolderIsSyncedByItselfBeforeTheCopyIsPutInPlace) {
    for (const Disk& disk : kDisks) {
        for (const bool fuse : {true, false}) {
            for (const char* place : {"stick/Tigers", "stick2/Backups/Tigers"}) {
                SCOPED_TRACE(std::string(disk.what) + (fuse ? ", FUSE, " : ", not FUSE, ") + place);
                BackupOver f;
                f.write("stick/Tigers/Photos/team.jpg", "picture");
                const QString dest = f.path(place);
                // Both sticks and the team's folder beside them: only the destination's kind counts.
                test::setDiskUnder(QFileInfo(f.path("stick")).path(), fuse ? test::Disk::Fuse : test::Disk::Ext4);
                setFileFault(disk.under);
                QString staging;
                std::size_t placed = 0;
                TeamCopyResult r;
                {
                    WatchedCalls watched;
                    r = backupTeamFiles(f.path("program/Tigers"), dest);
                    for (const auto& c : watched.calls) {
                        if (c.call == FileCall::MakeFolder && staging.isEmpty() && c.path.contains(".korvane-new-"))
                            staging = c.path;
                        if ((c.call == FileCall::Rename || c.call == FileCall::Exchange) && c.to == dest) break;
                        ++placed;
                    }
                    ASSERT_LT(placed, watched.calls.size());
                    const bool over = QString(place) == "stick/Tigers";
                    const std::string in = staging.toStdString();
                    std::set<std::string> files{in + "/admin.dax", in + "/stats.dax"};
                    std::set<std::string> folders{in};
                    if (over) {
                        files.insert({in + "/letter.txt", in + "/Photos/team.jpg"});
                        folders.insert(in + "/Photos");
                    } else {
                        folders.insert(f.path("stick2").toStdString());  // the new name of Backups in it
                    }
                    const std::set<std::string> synced = watched.paths(FileCall::SyncFolder, placed);
                    if (fuse) {
                        EXPECT_EQ(watched.paths(FileCall::SyncFile, placed), files);
                        EXPECT_TRUE(std::includes(synced.begin(), synced.end(), folders.begin(), folders.end()));
                        EXPECT_TRUE(watched.paths(FileCall::SyncFs, placed).empty());
                    } else {
                        EXPECT_EQ(watched.paths(FileCall::SyncFs, placed), std::set<std::string>{in});
                        EXPECT_TRUE(watched.paths(FileCall::SyncFile, placed).empty());
                        EXPECT_EQ(synced.count(in), 0u);
                    }
                }
                setFileFault({});
                test::setDiskUnder(QFileInfo(f.path("stick")).path(), test::Disk::Ext4);
                EXPECT_EQ(r, TeamCopy::Done) << r.why.toStdString();
                EXPECT_EQ(readFile(dest + "/stats.dax"), "new stats");
            }
        }
    }
}

// What a cut on FAT or exFAT leaves beside a backup, laid out by hand (a rename there is two
// writes, and a cut can leave both names of one folder or neither), and what the next cleanup
// makes of it. A second name is laid out as the power-cut model does (a copy with the same times,
// as exfat-fuse's cache of each name shows it), and the recorder fails any call that removes one
// name of it while the other stands. Every file has the one time (written within one step of the
// disk's clock), so only what they hold tells them apart. A folder under two names is said, naming
// it, and nothing more is written through either name, while the stick beside them stays writable;
// a folder with the same names and sizes is no second name, nor is a copy of the user's beside a
// folder's place: nothing else is said.
TEST(NewFolderLeftovers, WhatACutOnFatLeavesIsPutInPlaceOrLeftButNeverEmptiedThroughASecondName) {
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, const char*>> folders;  // a folder, and its admin.dax
        std::vector<std::pair<const char*, const char*>> twins;    // a second name, and the folder it names
        const char* after;                                         // the stick after the cleanups
        const char* tigers;                                        // Tigers/admin.dax after them
        const char* said = nullptr;                                // the leftover named, where one is
    };
    const char* old = ".Tigers.korvane-old-Aa11Bb";
    const char* whole = ".Tigers.korvane-whole-Cc22Dd";
    const char* fresh = ".Tigers.korvane-new-Ee33Ff";
    const char* marked = ".Tigers.korvane-whole-Ee33Ff";  // the new folder once marked whole
    const Case cases[] = {
        {"the set-aside lost both names of the earlier backup", {{whole, "new"}}, {}, "Tigers", "new"},
        {"cut between the set-aside and the rename in", {{whole, "new"}, {old, "old"}}, {}, "Tigers", "new"},
        {"cut before the set-aside", {{"Tigers", "old"}, {whole, "new"}}, {}, "Tigers", "old"},
        {"the set-aside left the earlier backup two names",
         {{old, "old"}, {whole, "new"}},
         {{"Tigers", old}},
         ".Tigers.korvane-old-Aa11Bb Tigers",
         "old",
         old},
        {"the rename in left the new backup two names",
         {{whole, "new"}, {old, "old"}},
         {{"Tigers", whole}},
         ".Tigers.korvane-old-Aa11Bb .Tigers.korvane-whole-Cc22Dd Tigers",
         "new",
         whole},
        {"the mark left the new folder two names",
         {{"Tigers", "old"}, {fresh, "new"}},
         {{marked, fresh}},
         ".Tigers.korvane-new-Ee33Ff .Tigers.korvane-whole-Ee33Ff Tigers",
         "old",
         fresh},
        {"a copy the user made of the earlier backup, a folder no cut rename of ours leaves",
         {{"Tigers copy", "old"}, {"Tigers", "new"}, {old, "old"}},
         {},
         "Tigers Tigers copy",
         "new"},
        {"a set-aside folder goes once the stopped copy's new one beside it went",
         {{"Tigers", "new"}, {old, "old"}, {fresh, "another"}},
         {},
         "Tigers",
         "new"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Folders f;
        test::setDiskUnder(f.path("stick"), test::Disk::Fat);
        for (const auto& [folder, admin] : c.folders) {
            f.write(QString("stick/%1/admin.dax").arg(folder), admin);
            const struct timespec times[2] = {{1700000000, 0}, {1700000000, 0}};
            ::utimensat(AT_FDCWD, QFile::encodeName(f.path(QString("stick/%1/admin.dax").arg(folder))).constData(),
                        times, 0);
        }
        std::vector<QStringList> twins;
        for (const auto& [name, folder] : c.twins)
            for (const QStringList& group : test::layOutTwin(f.path("stick/") + folder, f.path("stick/") + name))
                twins.push_back(group);
        test::setTwins(twins);
        for (int run = 0; run < 2; ++run) {  // the second finds the first's finding held
            std::optional<io::SecondName> second;
            removeNewFolderLeftovers(f.path("stick"), &second);
            EXPECT_EQ(second ? second->leftover.toStdString() : "", c.said && run == 0 ? c.said : "");
            if (second) {
                EXPECT_EQ(second->folder, io::plainFolder(f.path("stick")));
                EXPECT_TRUE(second->words().contains(QDir::toNativeSeparators(f.path("stick"))));
            }
            EXPECT_EQ(test::entriesOf(f.path("stick")), c.after);
            EXPECT_EQ(readFile(f.path("stick/Tigers/admin.dax")), c.tigers);
        }
        // And no copy is made through either name until the disk was checked; one beside them is.
        if (const std::optional<io::SecondName> held = io::damagedFor(f.path("stick"), c.said ? c.said : ""); c.said) {
            ASSERT_TRUE(held);
            EXPECT_FALSE(io::damagedFor(f.path("stick")));
            const QString other = held->leftover == c.said ? held->standing : held->leftover;
            EXPECT_EQ(io::damagedFor(f.path("stick"), other), held);
            f.write("program/Tigers/admin.dax", "ours");
            const auto stick = snapshot(f.path("stick"));
            for (const QString& name : {QString(c.said), other})
                EXPECT_EQ(backupTeamFiles(f.path("program/Tigers"), f.path("stick/") + name).why, held->words());
            EXPECT_EQ(snapshot(f.path("stick")), stick);
            EXPECT_EQ(backupTeamFiles(f.path("program/Tigers"), f.path("stick/Lions")), TeamCopy::Done);
            EXPECT_EQ(readFile(f.path("stick/Lions/admin.dax")), "ours");
        }
        EXPECT_EQ(test::takeTwinFaults(), QStringList{});
        test::setTwins({});
        test::setDiskUnder({}, test::Disk::Ext4);
        io::forgetDamaged();
    }
}

// A folder twin keeps being held once something was written through one of its names, since each
// name's entry keeps its own times and exfat-fuse's cache of each name shows only what was made
// through it: a team folder a cut restore left under a second name, whose load made the missing
// files there (the first start held it, the user kept it), is held again at every start and never
// emptied. A folder whose likeness cannot be read is held the same.
TEST(NewFolderLeftovers, AFolderTwinWrittenThroughOneNameIsStillHeld) {
    const char* old = ".Tigers.korvane-old-Aa11Bb";
    struct Case {
        const char* what;
        std::function<void(const Folders& f)> write;  // between the two starts
    };
    const auto touch = [](const QString& path) {
        const struct timespec times[2] = {{0, UTIME_NOW}, {0, UTIME_NOW}};
        ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0);
    };
    const Case cases[] = {
        {"nothing", [](const Folders&) {}},
        {"the missing files made through the team's name",
         [](const Folders& f) {
             f.write("program/Tigers/schedule.dax", "");
             f.write("program/Tigers/teammem.dax", "");
         }},
        {"a file replaced through the team's name",
         [](const Folders& f) {
             f.write("program/Tigers/stats.dax.new", "other stats");
             ASSERT_EQ(::rename(QFile::encodeName(f.path("program/Tigers/stats.dax.new")).constData(),
                                QFile::encodeName(f.path("program/Tigers/stats.dax")).constData()),
                       0);
         }},
        {"a file made through the second name",
         [&](const Folders& f) { f.write(QString("program/%1/7.dax").arg(old), "7"); }},
        {"both names' own times changed",
         [&](const Folders& f) {
             touch(f.path("program/Tigers"));
             touch(f.path(QString("program/%1").arg(old)));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Folders f;
        f.write("program/Tigers/admin.dax", "admin");
        f.write("program/Tigers/stats.dax", "stats");
        f.write("program/Tigers/fields.dax", "");
        test::setDiskUnder(f.path("program"), test::Disk::Fat);
        test::setTwins(test::layOutTwin(f.path("program/Tigers"), f.path(QString("program/%1").arg(old))));
        for (int start = 0; start < 2; ++start) {
            io::forgetDamaged();  // each start judges afresh
            std::optional<io::SecondName> second;
            EXPECT_EQ(removeNewFolderLeftovers(f.path("program"), &second), 0);
            ASSERT_TRUE(second) << start;
            EXPECT_EQ(second->leftover, old);
            EXPECT_EQ(second->standing, "Tigers");
            EXPECT_TRUE(io::damagedFor(f.path("program/Tigers")));
            EXPECT_EQ(readFile(f.path("program/Tigers/admin.dax")), "admin");
            if (start == 0) {
                c.write(f);
                (void)test::takeTwinFaults();  // the write's own: the gate's to refuse, not the judge's
            }
        }
        EXPECT_EQ(test::takeTwinFaults(), QStringList{});
        test::setTwins({});
        test::setDiskUnder({}, test::Disk::Ext4);
        io::forgetDamaged();
    }
    // Where what a folder or a file holds cannot be read, it may be a second name all the same.
    Folders f;
    f.write("stick/Tigers/admin.dax", "new");
    f.write(QString("stick/%1/admin.dax").arg(old), "old");
    f.write("stick/Tigers/stats.dax", "stats");
    f.write("stick/Tigers/stats.dax.korvane~Ab12Cd.tmp", "other");
    test::setDiskUnder(f.path("stick"), test::Disk::Fat);
    for (const char* unread : {"stick/Tigers", "stick/Tigers/stats.dax"}) {
        SCOPED_TRACE(unread);
        setFileFault([&](FileStep step, const QString& path) {
            return step == FileStep::Status && path == f.path(unread) ? EIO : 0;
        });
        std::optional<io::SecondName> second;
        if (QString(unread).endsWith(".dax"))
            removeWriteLeftovers(io::Folder(f.path("stick/Tigers")), {}, &second);
        else
            removeNewFolderLeftovers(f.path("stick"), &second);
        setFileFault({});
        ASSERT_TRUE(second);
        EXPECT_EQ(second->standing, io::nameOf(f.path(unread)));
        // A file's finding holds its folder; a folder's, the folder itself and its other name.
        EXPECT_TRUE(io::damagedFor(QString(unread).endsWith(".dax") ? io::folderOf(f.path(unread)) : f.path(unread)));
        io::forgetDamaged();
    }
    EXPECT_EQ(test::entriesOf(f.path("stick")), ".Tigers.korvane-old-Aa11Bb Tigers");
    EXPECT_EQ(test::entriesOf(f.path("stick/Tigers")), "admin.dax stats.dax stats.dax.korvane~Ab12Cd.tmp");
    test::setDiskUnder({}, test::Disk::Ext4);
}

// Where locks fail, no copy can tell another live copy's folders from a stopped one's: nothing
// marked is put in place or back, by a cleanup or by a restore's listing, and a copy whose
// earlier folder is left set aside does not say the next copy puts it back.
TEST(NewFolderLeftovers, WithoutLocksNothingMarkedIsPutBack) {
    Folders f;
    f.write("stick/.Tigers.korvane-old-Aa11Bb/admin.dax", "old");
    f.write("stick/.Tigers.korvane-whole-Cc22Dd/admin.dax", "new");
    const auto stick = snapshot(f.path("stick"));
    setFileFault([](FileStep step, const QString&) { return step == FileStep::Lock ? ENOLCK : 0; });
    EXPECT_EQ(removeNewFolderLeftovers(f.path("stick")), 0);
    putBackSetAsideFolders(f.path("stick"));
    EXPECT_EQ(restoreTeamFiles(f.path("stick/Tigers"), f.path("program/Tigers")), TeamCopy::Failed);
    setFileFault({});
    EXPECT_EQ(snapshot(f.path("stick")), stick);

    for (const bool locks : {true, false}) {
        SCOPED_TRACE(locks ? "with locks" : "without locks");
        BackupOver over;
        int replaces = 0;
        setFileFault([&](FileStep step, const QString& path) {
            if (step == FileStep::Lock && !locks) return ENOLCK;
            if (path != over.path("stick/Tigers")) return noExchange(step, path);
            if ((step == FileStep::Replace && ++replaces == 2) || step == FileStep::Restore) return EIO;
            return noExchange(step, path);
        });
        const TeamCopyResult r = over.backup();
        setFileFault({});
        EXPECT_EQ(r, TeamCopy::Failed);
        EXPECT_TRUE(r.why.contains("; the earlier folder lies whole in " + over.path("stick/.Tigers.korvane-old-")))
            << r.why.toStdString();
        EXPECT_EQ(r.why.endsWith(", and the next copy there puts it back"), locks) << r.why.toStdString();
    }
}

// Another copy whose lock this one cannot see (two mounts of one network folder) may take from
// the folder being made: right before it is put in place its names and sizes are checked against
// what was written, and a difference fails the copy, naming the file; the earlier backup stays.
TEST(BackupCopy, AFolderThatIsNotWhatWasWrittenIsNotPutInPlace) {
    struct Case {
        const char* what;
        std::function<void(const QString& filling)> change;
        const char* file;
        const char* why;
    };
    const Case cases[] = {
        {"a file taken away", [](const QString& in) { QFile::remove(in + "/stats.dax"); }, "stats.dax",
         "it went missing before the new folder was put in place"},
        {"a file cut short", [](const QString& in) { ASSERT_TRUE(test::writeFile(in + "/admin.dax", "new")); },
         "admin.dax", "it changed before the new folder was put in place (3 bytes, not 9)"},
        {"a file brought in", [](const QString& in) { ASSERT_TRUE(test::writeFile(in + "/9.dax", "other")); }, "9.dax",
         "it came into the new folder from elsewhere while it was made"},
    };
    for (const Disk& disk : kDisks) {
        for (const char* place : {"stick/Tigers", "stick/Backups/Tigers"}) {
            for (const Case& c : cases) {
                SCOPED_TRACE(std::string(disk.what) + ", " + place + ": " + c.what);
                BackupOver f;
                const QString dest = f.path(place);
                const auto before = snapshot(f.path("stick"));
                setFileFault([&](FileStep step, const QString& path) {
                    if (step == FileStep::SyncAll && path == dest) c.change(fillingFolder(dest));
                    return disk.under ? disk.under(step, path) : 0;
                });
                const TeamCopyResult r = backupTeamFiles(f.path("program/Tigers"), dest);
                setFileFault({});
                EXPECT_EQ(r, TeamCopy::Failed);
                EXPECT_EQ(r.why, QString("Cannot write %1/%2: %3").arg(dest, c.file, c.why));
                auto stick = snapshot(f.path("stick"));
                stick.erase("Backups");
                EXPECT_EQ(stick, before);
            }
        }
    }
}

// The stick pulled right after the step that puts the new backup in place: every call from then
// on fails, the check of what stands too. The copy says the disk is gone, that it cannot tell
// what stands, and where each folder lies; whatever lies there, the next cleanup leaves the
// earlier backup or the new one, whole.
TEST(BackupCopy, AStickPulledAfterTheCopyIsPutInPlaceIsSaidAsWhatCannotBeTold) {
    struct Case {
        const char* what;
        const char* place;
        FileFault under;
        FileStep from;     // the step on the place after which every call fails
        int call;          // which of its calls
        const char* says;  // after the reason; %place, and %new, %whole, %old: a hidden name of ours
    };
    const Case cases[] = {
        {"a first backup",
         "stick/Backups/Tigers",
         {},
         FileStep::Replace,
         1,
         "whether the new folder is in place cannot be told: it lies in %place or in %new"},
        {"an exchange",
         "stick/Tigers",
         {},
         FileStep::Exchange,
         1,
         "whether the new folder is in place cannot be told: it lies in %place or in %new, and the earlier "
         "folder in the other"},
        {"two renames", "stick/Tigers", noExchange, FileStep::Replace, 2,
         "whether the new folder is in place cannot be told: it lies in %place or in %whole, and the earlier "
         "folder in %old"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BackupOver f;
        const QString place = f.path(c.place);
        int calls = 0;
        bool pulled = false;
        setFileFault([&](FileStep step, const QString& path) {
            if (pulled) return EIO;
            pulled = step == c.from && path == place && ++calls == c.call;
            return c.under ? c.under(step, path) : 0;
        });
        const TeamCopyResult r = backupTeamFiles(f.path("program/Tigers"), place);
        setFileFault({});
        EXPECT_EQ(r, TeamCopy::Failed);
        QString says = QString(c.says).replace("%", "PERCENT");
        QString pattern = "^Cannot reach " + QRegularExpression::escape(QFileInfo(place).path()) +
                          ": the disk that holds it is gone \\(Input/output error\\); Cannot (replace|write) " +
                          QRegularExpression::escape(place) + ": Input/output error; " +
                          QRegularExpression::escape(says) + "$";
        pattern.replace("PERCENTplace", QRegularExpression::escape(place));
        for (const QString mark : {"new", "whole", "old"})
            pattern.replace("PERCENT" + mark,
                            QRegularExpression::escape(QFileInfo(place).path() + "/." + QFileInfo(place).fileName() +
                                                       ".korvane-" + mark + "-") +
                                "[A-Za-z0-9]{6}");
        EXPECT_TRUE(QRegularExpression(pattern).match(r.why).hasMatch()) << r.why.toStdString();
        // The disk answers again: one whole backup at the place.
        removeNewFolderLeftovers(QFileInfo(place).path());
        EXPECT_EQ(test::entriesOf(QFileInfo(place).path()), "Tigers");
        const auto found = snapshot(place);
        EXPECT_TRUE(found.at("admin.dax") == "new admin" || found.at("admin.dax") == "old admin");
    }
}

// Whether a folder may be replaced is the system's own answer: a read-only disk says so, and a
// failing disk too; neither is told as a permission.
TEST(TeamCopyOver, WhyAFolderMayNotBeReplacedIsTheSystemsOwnReason) {
    for (const int error : {EROFS, EIO}) {
        SCOPED_TRACE(error);
        BackupOver f;
        const auto before = snapshot(f.path("stick"));
        ScriptedPlatform p;
        p.failFileStep(FileStep::Status, f.path("stick/Tigers"), error);
        const TeamCopyResult r = f.backup();
        EXPECT_EQ(r, TeamCopy::Failed);
        EXPECT_EQ(r.why, "Cannot replace " + f.path("stick/Tigers") + ": " + QString::fromLocal8Bit(strerror(error)));
        EXPECT_EQ(snapshot(f.path("stick")), before);
    }
}

// A status read of a restore source's change record that fails is a read failure, named, never a
// change to finish; a source that holds no record is never read for one.
TEST(RestoreCopy, AFailingStatusReadOfTheSourcesRecordIsAReadFailure) {
    {
        RestoreFolders f;
        f.p.failFileStep(FileStep::Status, f.path("backup/Tigers/.korvane.change"), EIO);
        f.p.failFileStep(FileStep::Status, f.path("backup/Tigers/.korvane.undo"), EIO);
        const TeamCopyResult r = f.restore();
        EXPECT_EQ(r, TeamCopy::Done) << r.why.toStdString();
        EXPECT_EQ(readFile(f.path("program/Tigers/stats.dax")), "stats v2");
    }
    RestoreFolders f;
    f.write("backup/Tigers/.korvane.change", "a record");
    const auto program = f.program();
    f.p.failFileStep(FileStep::Status, f.path("backup/Tigers/.korvane.change"), EIO);
    const TeamCopyResult r = f.restore();
    EXPECT_EQ(r, TeamCopy::Failed);
    EXPECT_EQ(r.why, "Cannot read " + f.path("backup/Tigers/.korvane.change") + ": Input/output error");
    EXPECT_EQ(f.program(), program);
}
