#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sched.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cerrno>
#include <ctime>
#include <map>
#include <optional>

#include "support/power_cut.h"
#include "support/step_failure.h"
#include "support/stopped_change.h"
#include "support/team_folder.h"
#include "teamdata/atomic_write.h"
#include "teamdata/file_group_change.h"
#include "teamdata/teamfiles.h"

using namespace kv;
using kv::test::StepFailure;
using kv::test::TeamFolder;

namespace {

// A folder for tests that stop a change hundreds of times: in memory where the system has such
// a folder, since a kill leaves the same files on any file system.
class ScratchFolder {
public:
    ScratchFolder()
        : dir_((QFileInfo(QStringLiteral("/dev/shm")).isWritable() ? QStringLiteral("/dev/shm") : QDir::tempPath()) +
               "/korvane-test-XXXXXX") {}
    QString path() const { return dir_.path() + "/"; }

private:
    QTemporaryDir dir_;
};

using Files = std::map<QString, QByteArray>;

// Every file of the folder, hidden ones and links (as "-> target") too.
// The modification time of each file of the folder, and the file it is (a hard link shares it).
using Times = std::map<QString, std::pair<timespec, ino_t>>;
Times timesOf(const QString& folder) {
    Times times;
    for (const QFileInfo& f : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
        struct stat st {};
        if (::lstat(QFile::encodeName(f.filePath()).constData(), &st) == 0)
            times[f.fileName()] = {st.st_mtim, st.st_ino};
    }
    return times;
}

Files allFiles(const QString& folder) {
    Files files;
    const QDir dir(folder);
    for (const QFileInfo& f : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System))
        files[f.fileName()] =
            f.isSymLink() ? "-> " + QFile::encodeName(f.symLinkTarget()) : test::readFile(f.filePath());
    return files;
}

// The files a team reads: no hidden ones, no temporary ones.
Files dataFiles(const QString& folder) {
    Files files = allFiles(folder);
    std::erase_if(files, [](const auto& f) { return f.first.startsWith('.') || f.first.endsWith(".tmp"); });
    return files;
}

// The records of changes in the folder (a record's own temporary file is a leftover the load clears).
QStringList hiddenNames(const QString& folder) {
    QStringList names;
    for (const auto& [name, bytes] : allFiles(folder))
        if (name.startsWith('.') && !isWriteLeftoverName(name)) names << name;
    return names;
}

// A copy of the folder's files; a link is copied as the link.
void copyFolder(const QString& from, const QString& to) {
    QDir(to).removeRecursively();
    QDir().mkpath(to);
    for (const auto& [name, bytes] : allFiles(from)) {
        if (bytes.startsWith("-> "))
            ASSERT_EQ(::symlink(bytes.mid(3).constData(), QFile::encodeName(to + "/" + name).constData()), 0);
        else
            ASSERT_TRUE(test::writeFile(to + "/" + name, bytes));
    }
}

// The lines of the folder's pending record.
std::vector<ChangeLine> recordLines(const QString& folder) {
    for (const char* name : {"/.korvane.change", "/.korvane.undo"})
        if (auto lines = parseRecord(test::readFile(folder + name))) return *lines;
    return {};
}

const Files kOld{{"a.dax", "old a"}, {"gone.dax", "old gone"}, {"keep.dax", "kept as it is"}};
const Files kNew{{"a.dax", QByteArray(70000, 'n')}, {"new.dax", "brand new"}, {"keep.dax", "kept as it is"}};

void layOut(const QString& folder) {
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    for (const auto& [name, bytes] : kOld) test::writeFile(folder + "/" + name, bytes);
}

// Replaces one file, removes one, adds one; a power-cut test's mark where apply() said it was made.
void change(const QString& folder) {
    FileGroupChange c(folder);
    if (!c.stage(folder + "/a.dax", kNew.at("a.dax"))) return;
    if (!c.stageRemoval(folder + "/gone.dax")) return;
    if (!c.stage(folder + "/new.dax", kNew.at("new.dax"))) return;
    if (!c.apply()) return;
    test::markPoint();
    c.finish();
}

// The same change without its removal: writes alone.
const Files kNewByWrites{{"a.dax", kNew.at("a.dax")},
                         {"gone.dax", kOld.at("gone.dax")},
                         {"keep.dax", kOld.at("keep.dax")},
                         {"new.dax", kNew.at("new.dax")}};

void changeByWrites(const QString& folder) {
    FileGroupChange c(folder);
    if (!c.stage(folder + "/a.dax", kNew.at("a.dax"))) return;
    if (!c.stage(folder + "/new.dax", kNew.at("new.dax"))) return;
    if (!c.apply()) return;
    test::markPoint();
    c.finish();
}

bool whole(const Files& files) { return files == kOld || files == kNew; }

// Which stopped states eachStoppedState lays out.
enum class Records {
    All,        // every state a stop leaves with a record, and each undo state recorded as finishing
    Finishing,  // only those whose record says to put the new files in place
};

// The states a stop of change() leaves that hold a record, each laid out in `team` in turn. A
// change is recorded as an undo until every new file is in place; each such state is laid out
// once more with its record saying to finish the change: a team folder may hold such a record,
// with its new files whole, some in place, some beside, and the load finishes it.
template <class Check>
int eachStoppedState(const QString& team, Check check, Records which = Records::All) {
    int states = 0;
    test::stopAtEachFileStep([&] { layOut(team); }, [&] { change(team); },
                             [&](int k, bool) {
                                 if (!hasUnfinishedChange(team)) return;
                                 SCOPED_TRACE(k);
                                 const bool undo = QFile::exists(team + "/.korvane.undo");
                                 if (!undo || which == Records::All) {
                                     ++states;
                                     check();
                                 }
                                 if (!undo) return;
                                 SCOPED_TRACE("recorded as finishing");
                                 ASSERT_TRUE(QFile::rename(team + "/.korvane.undo", team + "/.korvane.change"));
                                 ++states;
                                 check();
                             });
    return states;
}

QByteArray enc(const QString& name) { return QFile::encodeName(name).toPercentEncoding(); }

// The text without its last line.
QByteArray cutAtLastLine(const QByteArray& text) { return text.left(text.lastIndexOf('\n', -2) + 1); }

}  // namespace

TEST(FileGroupChange, AFailurePutsBackWhatWasReplacedAndTakesAwayWhatWasNew) {
    TeamFolder t;
    t.write("a.dax", "old a");
    t.write("gone.dax", "old gone");
    const auto stageAll = [&](FileGroupChange& change) {
        ASSERT_TRUE(change.stage(t.file("new.dax"), "new"));
        ASSERT_TRUE(change.stageRemoval(t.file("gone.dax")));
        ASSERT_TRUE(change.stage(t.file("a.dax"), "new a"));
    };
    const auto expectAsBefore = [&] {
        EXPECT_EQ(t.read("a.dax"), "old a");
        EXPECT_EQ(t.read("gone.dax"), "old gone");
        EXPECT_FALSE(t.exists("new.dax"));
    };
    {
        FileGroupChange change(t.path());
        stageAll(change);
        const StepFailure failing(FileStep::Replace, t.file("a.dax"), ENOSPC);
        const WriteResult r = change.apply();
        EXPECT_EQ(r.error, "Cannot replace " + t.file("a.dax") + ": No space left on device");
        expectAsBefore();
    }
    EXPECT_EQ(t.entries(), (QStringList{"a.dax", "gone.dax"}));
    {
        // Applied, then a later step fails: restore.
        FileGroupChange change(t.path());
        stageAll(change);
        ASSERT_TRUE(change.apply());
        EXPECT_EQ(t.read("a.dax"), "new a");
        EXPECT_FALSE(t.exists("gone.dax"));
        ASSERT_TRUE(change.restore());
        expectAsBefore();
    }
    {
        FileGroupChange change(t.path());  // applied and gone without finish(): as restore()
        stageAll(change);
        ASSERT_TRUE(change.apply());
    }
    expectAsBefore();
    EXPECT_EQ(t.entries(), (QStringList{"a.dax", "gone.dax"}));
    FileGroupChange change(t.path());
    stageAll(change);
    ASSERT_TRUE(change.apply());
    change.finish();
    EXPECT_EQ(t.entries(), (QStringList{"a.dax", "new.dax"}));
    EXPECT_EQ(t.read("new.dax"), "new");
    EXPECT_EQ(t.read("a.dax"), "new a");
}

// A rename of one record into the other that a cut left under both names (a rename on FAT is two
// writes) began with every new file in place: the change is finished. Two records that differ are
// no program's, and are set aside.
TEST(FileGroupChange, BothRecordsOfOneChangeFinishItAndTwoThatDifferAreSetAside) {
    for (const bool same : {true, false}) {
        SCOPED_TRACE(same ? "the same record" : "two records");
        TeamFolder t;
        t.write("a.dax", "old a");
        t.write("gone.dax", "old gone");
        {
            FileGroupChange change(t.path());
            ASSERT_TRUE(change.stage(t.file("a.dax"), "new a"));
            ASSERT_TRUE(change.stageRemoval(t.file("gone.dax")));
            ASSERT_TRUE(change.apply());
            const StepFailure failing(FileStep::Replace, t.file(".korvane.undo"), EIO);
            ASSERT_FALSE(change.restore());  // the change stands, its record with it
        }
        QByteArray record = t.read(".korvane.change");
        if (!same) record.replace("a.dax", "b.dax");
        t.write(".korvane.undo", record);
        const ChangeRecovery r = finishInterruptedChange(t.path());
        if (same) {
            EXPECT_EQ(r.outcome, ChangeRecovery::Outcome::Finished) << r.why.toStdString();
            EXPECT_EQ(t.entries(), QStringList{"a.dax"});
        } else {
            EXPECT_EQ(r.outcome, ChangeRecovery::Outcome::SetAside);
        }
        EXPECT_EQ(t.read("a.dax"), "new a");
    }
}

// An undo that cannot begin (its record cannot be renamed to say so) leaves the change standing,
// as it says, and the next load finishes it.
TEST(FileGroupChange, AnUndoThatCannotBeginLeavesTheChangeStanding) {
    TeamFolder t;
    t.write("a.dax", "old a");
    t.write("gone.dax", "old gone");
    {
        FileGroupChange change(t.path());
        ASSERT_TRUE(change.stage(t.file("a.dax"), "new a"));
        ASSERT_TRUE(change.stageRemoval(t.file("gone.dax")));
        ASSERT_TRUE(change.apply());
        const StepFailure failing(FileStep::Replace, t.file(".korvane.undo"), EIO);
        EXPECT_EQ(change.restore().error, "Cannot put back " + t.file(".korvane.undo") + ": Input/output error");
    }
    EXPECT_EQ(t.read("a.dax"), "new a");
    EXPECT_EQ(finishInterruptedChange(t.path()).outcome, ChangeRecovery::Outcome::Finished);
    EXPECT_EQ(t.entries(), QStringList{"a.dax"});
    EXPECT_EQ(t.read("a.dax"), "new a");
}

// The record names files of its own folder only: a file reached through a link out of it is
// no part of a change.
TEST(FileGroupChange, AFileOutsideItsFolderIsRefused) {
    TeamFolder t, outside;
    outside.write("stats.dax", "outside");
    ASSERT_TRUE(QFile::link(outside.file("stats.dax"), t.file("stats.dax")));
    FileGroupChange change(t.path());
    const WriteResult staged = change.stage(t.file("stats.dax"), "new");
    EXPECT_FALSE(staged.ok);
    EXPECT_TRUE(staged.error.contains("it is a link to a file outside the folder")) << staged.error.toStdString();
    EXPECT_FALSE(change.stageRemoval(outside.file("stats.dax")));
    EXPECT_EQ(outside.read("stats.dax"), "outside");
    EXPECT_EQ(allFiles(outside.path()).size(), 1u);
}

// A record the program did not write, planted or damaged, is set aside: opening the team
// changes nothing outside its folder and none of its files, and the next opening finds nothing.
TEST(FileGroupChange, ARecordNotWrittenByTheProgramIsSetAsideAndActsOnNothing) {
    ScratchFolder home;
    const QString team = home.path() + "Tigers", other = home.path() + "Lions";
    const QString otherFile = other + "/teammem.dax";
    const QByteArray valid = "korvane change 2\nRE gone.dax - gone.dax.abcdef.tmp - -\n";
    struct Case {
        const char* what;
        QByteArray record;
        const char* at = ".korvane.change";
    };
    const Case cases[] = {
        {"an absolute path",
         "korvane change 2\nRE " + enc(otherFile) + " - " + enc(otherFile + ".abcdef.tmp") + " - -\n"},
        {"the folder above", "korvane change 2\nRE .. - ...abcdef.tmp - -\n"},
        {"a name with a folder",
         "korvane change 2\nRE ..%2FLions%2Fteammem.dax - ..%2FLions%2Fteammem.dax.abcdef.tmp - -\n"},
        {"another team's file, as the last version wrote it",
         "korvane change 1\nRE " + enc(otherFile) + " - " + enc(otherFile + ".abcdef.tmp") + "\n"},
        {"an undo line outside",
         "korvane change 2\nWN " + enc(otherFile) + " " + enc(otherFile + ".abcdef.tmp") + " - 1 0\n", ".korvane.undo"},
        {"empty", ""},
        {"garbage", QByteArray("\x01\x02 not a record\n\xff")},
        {"cut in half", valid.left(valid.size() / 2)},
        {"cut at a line's end, as a smaller change",
         cutAtLastLine(recordText({{"gone.dax", {}, "gone.dax.korvane~abcdef.tmp", true, true, 0, 0, false, 8, 0},
                                   {"new.dax", "new.dax.korvane~ghijkl.tmp", {}, false, false, 9, 0}}))},
        {"a record without a line", "korvane change 2\n"},
        {"a write without its size", "korvane change 2\nWE a.dax a.dax.abcdef.tmp a.dax.ghijkl.tmp - -\n"},
        {"a checked record naming a file with a line break, which no data file of ours has",
         recordText({{"a\nb.dax", "a\nb.dax.korvane~abcdef.tmp", {}, false, false, 3, 0}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        layOut(team);
        layOut(other);
        test::writeFile(team + "/gone.dax.abcdef.tmp", "old gone");
        test::writeFile(otherFile, "the Lions' roster");
        test::writeFile(otherFile + ".abcdef.tmp", "x");
        test::writeFile(team + "/" + c.at, c.record);
        const Files teamBefore = dataFiles(team), otherBefore = allFiles(other);

        const ChangeRecovery r = finishInterruptedChange(team);
        EXPECT_EQ(r.outcome, ChangeRecovery::Outcome::SetAside);
        EXPECT_EQ(r.why, "its record is not one this program wrote");
        EXPECT_EQ(dataFiles(team), teamBefore);
        EXPECT_EQ(allFiles(other), otherBefore);
        const QStringList hidden = hiddenNames(team);
        ASSERT_EQ(hidden.size(), 1);
        EXPECT_TRUE(hidden[0].startsWith(QString(c.at) + ".aside-")) << hidden[0].toStdString();
        EXPECT_TRUE(isChangeRecordName(hidden[0]));
        EXPECT_EQ(finishInterruptedChange(team).outcome, ChangeRecovery::Outcome::Nothing);
    }
    // A record that is a link (to a record that would be carried out) is set aside as a link; what
    // it leads to stays.
    layOut(team);
    test::writeFile(other + "/record", valid);
    ASSERT_TRUE(QFile::link(other + "/record", team + "/.korvane.change"));
    const Files before = dataFiles(team);
    EXPECT_EQ(finishInterruptedChange(team).outcome, ChangeRecovery::Outcome::SetAside);
    EXPECT_EQ(dataFiles(team), before);
    EXPECT_EQ(test::readFile(other + "/record"), valid);
    // Left as it is when asked to (a backup reads the team and tells no one).
    test::writeFile(team + "/.korvane.undo", "garbage");
    EXPECT_EQ(finishInterruptedChange(team, UnusableRecord::Leave).outcome, ChangeRecovery::Outcome::Damaged);
    EXPECT_EQ(test::readFile(team + "/.korvane.undo"), "garbage");
}

// Stopped at any step, the change is finished whole where its record lies: in the folder, in a
// copy of it (the original untouched) or in the folder under a new name.
TEST(FileGroupChange, AStoppedChangeEndsWholeInItsFolderACopyOrTheFolderRenamed) {
    ScratchFolder home;
    const QString team = home.path() + "Tigers";
    int pending = 0;
    const int stops = test::stopAtEachFileStep([&] { layOut(team); }, [&] { change(team); },
                                               [&](int k, bool) {
                                                   SCOPED_TRACE(k);
                                                   pending += hasUnfinishedChange(team);
                                                   const Files stopped = allFiles(team);
                                                   // A copy of the folder.
                                                   const QString copy = home.path() + "Tigers copy";
                                                   QDir(copy).removeRecursively();
                                                   copyFolder(team, copy);
                                                   ASSERT_TRUE(finishInterruptedChange(copy));
                                                   EXPECT_TRUE(whole(dataFiles(copy)));
                                                   EXPECT_EQ(hiddenNames(copy), QStringList{});
                                                   EXPECT_EQ(allFiles(team), stopped);
                                                   // The folder renamed.
                                                   const QString renamed = home.path() + "Renamed";
                                                   QDir(renamed).removeRecursively();
                                                   ASSERT_TRUE(QDir().rename(team, renamed));
                                                   ASSERT_TRUE(finishInterruptedChange(renamed));
                                                   EXPECT_TRUE(whole(dataFiles(renamed)));
                                                   EXPECT_EQ(dataFiles(renamed), dataFiles(copy));
                                                   QDir(renamed).removeRecursively();
                                               });
    EXPECT_GT(stops, 10);
    EXPECT_GT(pending, 3);
}

// A power cut at any moment of the change (or of its undo after a step failed) leaves a folder
// whose recovery ends whole, as the change ended once it has returned; and a power cut at any
// moment of that recovery, forward or back, leaves one that the next recovery ends whole, the
// way the uncut recovery went.
namespace {

void cutEachChange(test::Disk disk) {
    ScratchFolder home;
    const QString team = home.path() + "Tigers";
    // With a removal, and without one: then only the new files' renames stand between the record
    // and the old files.
    struct Shape {
        const char* what;
        void (*change)(const QString& folder);
        const Files& next;
    };
    for (const Shape& shape : {Shape{"a write, a removal and a new file", change, kNew},
                               Shape{"writes alone", changeByWrites, kNewByWrites}}) {
        SCOPED_TRACE(shape.what);
        // `twins`: the cut left a file under two names. Only then may the recovery stop, saying
        // so, with nothing done.
        const auto expectRecovered = [&](const QString& folder, bool twins) {
            const Files before = allFiles(folder);
            const ChangeRecovery r = finishInterruptedChange(folder);
            if (r.secondName) {
                EXPECT_TRUE(twins) << r.why.toStdString();
                EXPECT_EQ(allFiles(folder), before);
                return false;
            }
            EXPECT_TRUE(r) << r.why.toStdString();
            const Files files = dataFiles(folder);
            EXPECT_TRUE(files == kOld || files == shape.next);
            EXPECT_EQ(hiddenNames(folder), QStringList{});
            return true;
        };
        std::vector<Files> interrupted;  // the states a cut leaves that hold a record
        std::vector<Times> timesThen;  // and their files' times and links: a copy tells by them
        struct Run {
            const char* what;
            std::optional<FileStep> failing;  // a step that fails, on the path `on`: the change is undone
            QString on;
        };
        const Run runs[] = {{"the change", std::nullopt, {}},
                            {"the last file's replace failing", FileStep::Replace, team + "/new.dax"},
                            {"the record's folder sync failing", FileStep::SyncFolder, team + "/.korvane.change"}};
        for (const Run& run : runs) {
            SCOPED_TRACE(run.what);
            SCOPED_TRACE(test::nameOf(disk));
            layOut(team);
            test::cutAtEachFileCall(
                team,
                [&] {
                    std::optional<StepFailure> failure;
                    if (run.failing) failure.emplace(*run.failing, run.on, EIO);
                    shape.change(team);
                },
                [&](const test::CutState& cut) {
                    SCOPED_TRACE(cut.what.toStdString());
                    // (One with a file under two names is held, never recovered: the next cut leaves it so.)
                    if (hasUnfinishedChange(team) && !cut.twins) {
                        interrupted.push_back(allFiles(team));
                        timesThen.push_back(timesOf(team));
                    }
                    if (!expectRecovered(team, cut.twins)) return;
                    if (cut.ended()) {
                        EXPECT_EQ(dataFiles(team), run.failing ? kOld : shape.next);
                    }
                    // Once apply() has said the change is made, it stands, whatever finish() did.
                    if (cut.marks > 0) {
                        EXPECT_EQ(dataFiles(team), shape.next);
                    }
                }, disk);
        }
        // And each with a new file lost since, which the recovery answers by putting the old ones back.
        for (std::size_t i = 0, n = interrupted.size(); i < n; ++i)
            if (const auto record = interrupted[i].find(".korvane.change"); record != interrupted[i].end())
                if (const auto lines = parseRecord(record->second))
                    for (const ChangeLine& l : *lines)
                        if (l.name == "new.dax" && interrupted[i].contains(l.temp)) {
                            interrupted.push_back(interrupted[i]);
                            interrupted.back().erase(l.temp);
                            timesThen.push_back(timesThen[i]);
                        }
        EXPECT_GT(interrupted.size(), 10u);
        const auto placeAt = [&](const Files& files, const Times& times) {
            QDir(team).removeRecursively();
            QDir().mkpath(team);
            std::map<ino_t, QString> first;
            for (const auto& [name, bytes] : files) {
                const auto time = times.find(name);
                const QByteArray at = QFile::encodeName(team + "/" + name);
                if (time != times.end() && first.contains(time->second.second)) {
                    const QString linked = team + "/" + first[time->second.second];
                    EXPECT_EQ(::link(QFile::encodeName(linked).constData(), at.constData()), 0);
                    continue;
                }
                test::writeFile(team + "/" + name, bytes);
                if (time == times.end()) continue;
                first[time->second.second] = name;
                const struct timespec both[2] = {time->second.first, time->second.first};
                ::utimensat(AT_FDCWD, at.constData(), both, AT_SYMLINK_NOFOLLOW);
            }
        };
        int states = 0, undone = 0;
        for (std::size_t i = 0; i < interrupted.size(); ++i) {
            const Files& start = interrupted[i];
            const auto place = [&](const Files& files) { placeAt(files, timesThen[i]); };
            place(start);
            const ChangeRecovery uncut = finishInterruptedChange(team);
            ASSERT_TRUE(uncut) << uncut.why.toStdString();
            undone += uncut.outcome == ChangeRecovery::Outcome::Undone;
            const Files recovered = dataFiles(team);
            place(start);
            states += test::cutAtEachFileCall(team, [&] { (void)finishInterruptedChange(team); },
                                              [&](const test::CutState& cut) {
                                                  SCOPED_TRACE(cut.what.toStdString());
                                                  expectRecovered(team, cut.twins);
                                                  if (cut.ended()) {
                                                      EXPECT_EQ(dataFiles(team), recovered);
                                                  }
                                              }, disk);
        }
        EXPECT_GT(undone, 3);
        EXPECT_GT(states, 50);
    }
}

}  // namespace

TEST(FileGroupChange, APowerCutInTheChangeOrItsRecoveryLeavesTheFilesWhole) { cutEachChange(test::Disk::Ext4); }

// Without hard links the old files are kept as copies.
TEST(FileGroupChange, APowerCutWithoutLinksInTheChangeOrItsRecoveryLeavesTheFilesWhole) {
    cutEachChange(test::Disk::NoLinks);
}

TEST(FileGroupChange, APowerCutOnFatInTheChangeOrItsRecoveryLeavesTheFilesWhole) {
    cutEachChange(test::Disk::Fat);
}

TEST(FileGroupChange, APowerCutOnFuseInTheChangeOrItsRecoveryLeavesTheFilesWhole) { cutEachChange(test::Disk::Fuse); }

// A new file lost or cut short since the stop: the old files come back whole. With an old one
// lost too, nothing is done and the files are named: a.dax's here, or gone.dax's, which a change
// being finished takes away before its record.
TEST(FileGroupChange, ANewFileLostSinceTheStopBringsTheOldFilesBack) {
    ScratchFolder home;
    const QString team = home.path() + "Tigers";
    // Where a.dax's new bytes lie at the stop: still beside it, or already in place.
    const auto newA = [&]() -> QString {
        for (const auto& [name, bytes] : allFiles(team))
            if (name.startsWith("a.dax.") && bytes == kNew.at("a.dax")) return team + "/" + name;
        return test::readFile(team + "/a.dax") == kNew.at("a.dax") ? team + "/a.dax" : QString();
    };
    int tried = 0;
    eachStoppedState(
        team,
        [&] {
                                 if (newA().isEmpty()) return;
                                 const QString copy = home.path() + "copy";
                                 for (const char* damage : {"removed", "cut", "both sides"}) {
                                     SCOPED_TRACE(damage);
                                     QDir(copy).removeRecursively();
                                     copyFolder(team, copy);
                                     QStringList oldLost;
                                     if (QByteArray(damage) == "both sides") oldLost << "a.dax";
                                     for (const ChangeLine& l : recordLines(copy))
                                         if (l.name == "gone.dax" && !QFile::exists(copy + "/" + l.kept))
                                             oldLost << l.name;
                                     const QString lost = copy + newA().mid(team.size());
                                     if (QByteArray(damage) == "cut")
                                         ASSERT_EQ(::truncate(QFile::encodeName(lost).constData(), 0), 0);
                                     else
                                         QFile::remove(lost);
                                     if (QByteArray(damage) == "both sides")
                                         for (const auto& [name, bytes] : allFiles(copy))
                                             if (name.startsWith("a.dax.") && bytes == "old a")
                                                 QFile::remove(copy + "/" + name);
                                     if (!oldLost.isEmpty()) {
                                         const Files before = dataFiles(copy);
                                         const ChangeRecovery r = finishInterruptedChange(copy);
                                         EXPECT_EQ(r.outcome, ChangeRecovery::Outcome::SetAside);
                                         EXPECT_EQ(r.why, "the new a.dax missing or cut short, and the old " +
                                                              oldLost.join(", ") + " missing");
                                         EXPECT_EQ(dataFiles(copy), before);
                                         continue;
                                     }
                                     const ChangeRecovery r = finishInterruptedChange(copy);
                                     EXPECT_EQ(r.outcome, ChangeRecovery::Outcome::Undone);
                                     EXPECT_EQ(dataFiles(copy), kOld);
                                     EXPECT_EQ(allFiles(copy), kOld);
                                 }
                                 ++tried;
        },
        Records::Finishing);
    EXPECT_GT(tried, 2);
}

// Each step of the recovery can fail: the record stays, and the next try ends whole.
TEST(FileGroupChange, ARecoveryThatFailsAtAnyStepIsFinishedByTheNextTry) {
    ScratchFolder home;
    const QString team = home.path() + "Tigers", copy = home.path() + "copy";
    const FileStep steps[] = {FileStep::Open, FileStep::Replace, FileStep::Remove, FileStep::Restore,
                              FileStep::SyncFolder};
    int failures = 0;
    test::stopAtEachFileStep([&] { layOut(team); }, [&] { change(team); },
                             [&](int k, bool) {
                                 if (!hasUnfinishedChange(team)) return;
                                 SCOPED_TRACE(k);
                                 for (const bool lost : {false, true}) {  // rolled forward, or back
                                     for (const FileStep step : steps) {
                                         SCOPED_TRACE(static_cast<int>(step));
                                         QDir(copy).removeRecursively();
                                         copyFolder(team, copy);
                                         if (lost)
                                             for (const auto& [name, bytes] : allFiles(copy))
                                                 if (name.startsWith("new.dax.")) QFile::remove(copy + "/" + name);
                                         std::optional<ChangeRecovery> first;
                                         {
                                             const StepFailure failing(step, QString(), EIO);
                                             first = finishInterruptedChange(copy);
                                         }
                                         if (first->outcome == ChangeRecovery::Outcome::Failed) {
                                             ++failures;
                                             EXPECT_TRUE(hasUnfinishedChange(copy));
                                             EXPECT_TRUE(first->why.contains("Input/output error"))
                                                 << first->why.toStdString();
                                         }
                                         ASSERT_TRUE(finishInterruptedChange(copy));
                                         EXPECT_FALSE(hasUnfinishedChange(copy));
                                         EXPECT_TRUE(whole(dataFiles(copy)));
                                     }
                                 }
                             });
    EXPECT_GT(failures, 10);
}

// A change a stop left is finished first: no other change starts over it, or takes its record.
TEST(FileGroupChange, NoChangeStartsOverOneLeftUnfinished) {
    ScratchFolder home;
    const QString team = home.path() + "Tigers";
    bool checked = false;
    test::stopAtEachFileStep([&] { layOut(team); }, [&] { change(team); },
                             [&](int, bool) {
                                 if (checked || !hasUnfinishedChange(team)) return;
                                 checked = true;
                                 const Files stopped = allFiles(team);
                                 {
                                     FileGroupChange another(team);
                                     ASSERT_TRUE(another.stage(team + "/keep.dax", "changed"));
                                     const WriteResult r = another.apply();
                                     EXPECT_FALSE(r.ok);
                                     EXPECT_TRUE(r.error.contains("an earlier change of them is not finished"))
                                         << r.error.toStdString();
                                 }
                                 EXPECT_EQ(allFiles(team), stopped);
                                 ASSERT_TRUE(finishInterruptedChange(team));
                                 EXPECT_TRUE(whole(dataFiles(team)));
                             });
    EXPECT_TRUE(checked);
}

// The recovery itself stopped dead at each of its steps in turn: the next one finishes the job,
// in whichever direction the record says.
TEST(FileGroupChange, ARecoveryStoppedAtAnyStepIsFinishedByTheNext) {
    ScratchFolder home;
    const QString team = home.path() + "Tigers", copy = home.path() + "copy";
    int stops = 0;
    const int states = eachStoppedState(team, [&] {
        for (const bool lost : {false, true}) {  // rolled forward, or back
            // An undo needs no new file: one lost changes nothing of it.
            if (lost && QFile::exists(team + "/.korvane.undo")) continue;
            SCOPED_TRACE(lost ? "a new file lost" : "every new file whole");
            stops += test::stopAtEachFileStep(
                [&] {
                    copyFolder(team, copy);
                    if (lost)
                        for (const ChangeLine& l : recordLines(copy))
                            if (l.name == "new.dax") QFile::remove(copy + "/" + l.temp);
                },
                [&] { (void)finishInterruptedChange(copy); },
                [&](int j, bool) {
                    SCOPED_TRACE(j);
                    const ChangeRecovery r = finishInterruptedChange(copy);
                    EXPECT_TRUE(r) << r.why.toStdString();
                    EXPECT_TRUE(whole(dataFiles(copy)));
                    EXPECT_EQ(hiddenNames(copy), QStringList{});
                });
        }
    });
    EXPECT_GT(states, 3);
    EXPECT_GT(stops, 50);
}

// One step of the recovery fails (each in turn, a status read too): it fails, or ends whole when
// that step was only a clean-up; the record stays for the next try, which ends whole.
TEST(FileGroupChange, ARecoveryFailingAtAnyOneStepIsFinishedByTheNextTry) {
    ScratchFolder home;
    const QString team = home.path() + "Tigers", copy = home.path() + "copy";
    int failures = 0;
    eachStoppedState(team, [&] {
        for (int k = 1;; ++k) {
            SCOPED_TRACE(k);
            copyFolder(team, copy);
            int calls = 0;
            bool reached = false;
            setFileFault([&](FileStep, const QString&) {
                if (++calls != k) return 0;
                reached = true;
                return EIO;
            });
            const ChangeRecovery first = finishInterruptedChange(copy);
            setFileFault({});
            if (!reached) break;
            if (first.failed()) {
                ++failures;
                // The record stays, unless it went and only the sync of its going failed.
                EXPECT_TRUE(hasUnfinishedChange(copy) || whole(dataFiles(copy)));
                EXPECT_TRUE(first.why.contains("Input/output error")) << first.why.toStdString();
            } else {
                EXPECT_TRUE(first) << first.why.toStdString();
            }
            const ChangeRecovery next = finishInterruptedChange(copy);
            EXPECT_TRUE(next) << next.why.toStdString();
            EXPECT_TRUE(whole(dataFiles(copy)));
        }
    });
    EXPECT_GT(failures, 50);
}

// When every new file is whole the change is finished, whatever is left of the old side.
TEST(FileGroupChange, RollingForwardNeedsOnlyTheNewFiles) {
    ScratchFolder home;
    const QString team = home.path() + "Tigers", copy = home.path() + "copy";
    int forward = 0;
    eachStoppedState(
        team,
        [&] {
            copyFolder(team, copy);
            for (const ChangeLine& l : recordLines(copy))
                if (!l.kept.isEmpty()) QFile::remove(copy + "/" + l.kept);
            const ChangeRecovery r = finishInterruptedChange(copy);
            EXPECT_EQ(r.outcome, ChangeRecovery::Outcome::Finished) << r.why.toStdString();
            EXPECT_EQ(dataFiles(copy), kNew);
            forward += r.outcome == ChangeRecovery::Outcome::Finished;
        },
        Records::Finishing);
    EXPECT_GT(forward, 3);
}

// A failing status read is no missing file: at each one of a load in turn, the team is not
// opened and its files stay for the next try, or it opens whole; a clean load then opens it whole.
TEST(FileGroupChange, AFailingStatusReadAtAnyCallOfTheLoadLeavesNoSplitTeam) {
    ScratchFolder home;
    const QString team = home.path() + "Tigers", copy = home.path() + "copy";
    const auto ours = [](Files files) {
        std::erase_if(files, [](const auto& f) { return !kOld.contains(f.first) && !kNew.contains(f.first); });
        return files;
    };
    int refused = 0;
    eachStoppedState(team, [&] {
        for (int k = 1;; ++k) {
            SCOPED_TRACE(k);
            copyFolder(team, copy);
            int calls = 0;
            bool reached = false;
            setFileFault([&](FileStep step, const QString&) {
                if (step != FileStep::Status || ++calls != k) return 0;
                reached = true;
                return EIO;
            });
            TeamState s;
            s.TeamFolder = copy + "/";
            const TeamLoadResult r = LoadTeamData(s, QDateTime::currentDateTime());
            setFileFault({});
            if (!reached) break;
            EXPECT_TRUE(r.unfinishedChange.isEmpty()) << r.unfinishedChange.toStdString();
            if (r.opened()) {
                EXPECT_TRUE(whole(ours(dataFiles(copy))));
            } else {
                ++refused;
                EXPECT_TRUE(r.folderProblem.contains("Input/output error")) << r.folderProblem.toStdString();
                EXPECT_TRUE(s.TeamFolder.isEmpty());
            }
            s.TeamFolder = copy + "/";
            const TeamLoadResult again = LoadTeamData(s, QDateTime::currentDateTime());
            EXPECT_TRUE(again.opened()) << again.folderProblem.toStdString();
            EXPECT_FALSE(hasUnfinishedChange(copy));
            EXPECT_TRUE(whole(ours(dataFiles(copy))));
        }
    });
    EXPECT_GT(refused, 20);
}

// Where a switch of records fails both ways on a disk whose renames are separate writes (the
// first record cannot go, nor the second be taken away again), both stand and so does the change:
// apply says so, and finish() takes the undo record away, synced, before the change record, so
// that no cut leaves the undo record alone to undo a change said done.
TEST(FileGroupChange, AChangeStandingOnBothRecordsIsFinishedSoThatNoCutLeavesTheUndoAlone) {
    for (const test::Disk disk : {test::Disk::Fat, test::Disk::Fuse}) {
        SCOPED_TRACE(test::nameOf(disk));
        ScratchFolder home;
        const QString team = home.path() + "Tigers";
        layOut(team);
        test::setDiskUnder(team, disk);
        FileGroupChange c(team);
        // Writes alone: no removed name's going is synced before the records go.
        ASSERT_TRUE(c.stage(team + "/a.dax", kNew.at("a.dax")));
        ASSERT_TRUE(c.stage(team + "/new.dax", kNew.at("new.dax")));
        setFileFault([&](FileStep step, const QString& path) {
            return step == FileStep::Remove && (path.endsWith("/.korvane.undo") || path.endsWith("/.korvane.change"))
                       ? EIO
                       : 0;
        });
        EXPECT_TRUE(c.apply());
        setFileFault({});
        test::setDiskUnder({}, test::Disk::Ext4);
        EXPECT_EQ(hiddenNames(team), (QStringList{".korvane.change", ".korvane.undo"}));
        const int states = test::cutAtEachFileCall(
            team, [&] { c.finish(); },
            [&](const test::CutState& cut) {
                SCOPED_TRACE(cut.what.toStdString());
                const ChangeRecovery r = finishInterruptedChange(team);
                EXPECT_TRUE(r) << r.why.toStdString();
                EXPECT_EQ(dataFiles(team), kNewByWrites);
            },
            disk);
        EXPECT_GT(states, 3);
    }
}

// A change after another one finished, or after a record the load set aside: no cut in the two
// brings the first record back beside the second one's, where the two would be no program's and
// the second change's record would be set aside with it.
TEST(FileGroupChange, AChangeAfterAnotherIsNeverSetAsideWithTheFirstOnesRecord) {
    const QByteArray damaged = "korvane change 2\nRE .. - ...abcdef.tmp - -\n";
    for (const bool afterDamaged : {false, true}) {
        SCOPED_TRACE(afterDamaged ? "after a record set aside" : "after a finished change");
        ScratchFolder home;
        const QString team = home.path() + "Tigers", copy = home.path() + "copy";
        layOut(team);
        if (afterDamaged) test::writeFile(team + "/.korvane.change", damaged);
        const int states = test::cutAtEachFileCall(
            team,
            [&] {
                if (afterDamaged) {
                    EXPECT_EQ(finishInterruptedChange(team).outcome, ChangeRecovery::Outcome::SetAside);
                } else {
                    change(team);
                }
                FileGroupChange c(team);
                ASSERT_TRUE(c.stage(team + "/keep.dax", "kept no more"));
                ASSERT_TRUE(c.apply());
                c.finish();
            },
            [&](const test::CutState& cut) {
                SCOPED_TRACE(cut.what.toStdString());
                copyFolder(team, copy);
                (void)finishInterruptedChange(copy);
                for (const auto& [name, bytes] : allFiles(copy)) {
                    if (name.contains(".aside-")) {
                        EXPECT_EQ(bytes, damaged) << name.toStdString();
                    }
                }
                EXPECT_FALSE(hasUnfinishedChange(copy));
            });
        EXPECT_GT(states, 20);
    }
}

// A change never changes a name outside the folder it began in: the team folder renamed at any
// step of the change, another folder with the same files put at its path, the change goes on (or
// is undone) in the renamed folder alone, and its next load ends it whole there.
TEST(FileGroupChange, AFolderRenamedInTheMiddleKeepsTheChangeAndTheOneAtItsPathIsUntouched) {
    ScratchFolder home;
    const QString team = home.path() + "Tigers", moved = home.path() + "Moved";
    int tried = 0;
    for (const FileStep step : {FileStep::KeepOld, FileStep::Replace, FileStep::Remove, FileStep::SyncFolder}) {
        for (int call = 1; call <= 4; ++call) {
            SCOPED_TRACE(testing::Message() << int(step) << " call " << call);
            QDir(moved).removeRecursively();
            layOut(team);
            int calls = 0;
            bool swapped = false;
            setFileFault([&](FileStep at, const QString&) {
                if (swapped || at != step || ++calls != call) return 0;
                swapped = true;
                EXPECT_TRUE(QDir().rename(team, moved));
                layOut(team);  // another folder, the same names
                return 0;
            });
            change(team);
            setFileFault({});
            if (!swapped) continue;
            ++tried;
            EXPECT_EQ(allFiles(team), kOld);
            const ChangeRecovery r = finishInterruptedChange(moved);
            EXPECT_TRUE(r) << r.why.toStdString();
            EXPECT_TRUE(whole(dataFiles(moved)));
            EXPECT_EQ(hiddenNames(moved), QStringList{});
        }
    }
    EXPECT_GT(tried, 6);
}

// Where a rename may lose both names, a record set aside is never under neither: a cut at any
// call of the load leaves it under its name or its aside name, whole, and the next load ends
// with it set aside.
TEST(FileGroupChange, ARecordSetAsideWhereARenameIsSeveralWritesIsNeverLostToACut) {
    for (const test::Disk disk : {test::Disk::Fat, test::Disk::Fuse}) {
        SCOPED_TRACE(test::nameOf(disk));
        ScratchFolder home;
        const QString team = home.path() + "Tigers";
        const QByteArray damaged = "korvane change 2\nRE .. - ...abcdef.tmp - -\n";
        layOut(team);
        test::writeFile(team + "/.korvane.change", damaged);
        const Files before = dataFiles(team);
        const int states = test::cutAtEachFileCall(
            team, [&] { EXPECT_EQ(finishInterruptedChange(team).outcome, ChangeRecovery::Outcome::SetAside); },
            [&](const test::CutState& cut) {
                SCOPED_TRACE(cut.what.toStdString());
                QStringList records;
                for (const auto& [name, bytes] : allFiles(team))
                    if (isChangeRecordName(name) && bytes == damaged) records << name;
                EXPECT_FALSE(records.isEmpty());
                const Files left = allFiles(team);
                const ChangeRecovery next = finishInterruptedChange(team);
                // A record under two names (its copy's rename cut short) stops the recovery, said
                // and with nothing done; nothing else does.
                if (next.secondName) {
                    EXPECT_TRUE(cut.twins);
                    EXPECT_EQ(allFiles(team), left);
                    return;
                }
                EXPECT_TRUE(next.outcome == ChangeRecovery::Outcome::SetAside ||
                            next.outcome == ChangeRecovery::Outcome::Nothing);
                EXPECT_EQ(dataFiles(team), before);
                EXPECT_FALSE(hasUnfinishedChange(team));
            },
            disk);
        EXPECT_GT(states, 3);
    }
}

// A record that could not be set aside whole (on FAT its copy's sync failed and the copy could not
// be taken away again, so both stand) is the recovery's failure: the team does not open as if the
// record were out of the way, and the record stays under its name.
TEST(FileGroupChange, ARecordNotSetAsideWholeIsAFailureAndStays) {
    ScratchFolder home;
    const QString team = home.path() + "Tigers";
    const QByteArray damaged = "korvane change 2\nRE .. - ...abcdef.tmp - -\n";
    layOut(team);
    test::writeFile(team + "/.korvane.change", damaged);
    test::setDiskUnder(team, test::Disk::Fat);
    // The copy's own name is synced; the sync once it is renamed in fails, and so does its removal.
    int syncs = 0;
    setFileFault([&](FileStep step, const QString& path) {
        if (step == FileStep::SyncFolder && path.contains(".aside-") && ++syncs > 1) return EIO;
        return step == FileStep::Remove ? EIO : 0;
    });
    const ChangeRecovery r = finishInterruptedChange(team);
    setFileFault({});
    test::setDiskUnder({}, test::Disk::Ext4);
    EXPECT_TRUE(r.failed()) << r.why.toStdString();
    EXPECT_EQ(allFiles(team).at(".korvane.change"), damaged);
}

// A record set aside keeps what it names, at this load and the next: "the files are as they
// were left" stays true.
TEST(FileGroupChange, ARecordSetAsideKeepsWhatItNames) {
    ScratchFolder home;
    const QString team = home.path() + "Tigers", copy = home.path() + "copy";
    int asides = 0;
    eachStoppedState(team, [&] {
        copyFolder(team, copy);
        // Both sides of a.dax lost: nothing can be done.
        for (const ChangeLine& l : recordLines(copy))
            if (l.name == "a.dax") {
                QFile::remove(copy + "/" + l.kept);
                test::writeFile(copy + "/" + (QFile::exists(copy + "/" + l.temp) ? l.temp : l.name), "cut");
            }
        Files before = allFiles(copy);
        std::erase_if(before, [](const auto& f) { return f.first.startsWith(".korvane."); });
        for (int load = 0; load < 2; ++load) {
            TeamState s;
            s.TeamFolder = copy + "/";
            const TeamLoadResult r = LoadTeamData(s, QDateTime::currentDateTime());
            EXPECT_TRUE(r.opened());
            EXPECT_EQ(r.unfinishedChange.isEmpty(), load == 1) << r.unfinishedChange.toStdString();
            Files after = allFiles(copy);
            std::erase_if(after,
                          [&](const auto& f) { return f.first.startsWith(".korvane.") || !before.contains(f.first); });
            EXPECT_EQ(after, before);
        }
        ++asides;
    }, Records::Finishing);
    EXPECT_GT(asides, 3);
}

// A record that cannot be read (not the program's, or a read that fails) may name the temporary
// or kept file of any data file: those stay at every cleanup, and the other leftovers of stopped
// writes go, so they never pile up behind it.
TEST(FileGroupChange, ARecordThatCannotBeReadKeepsOnlyWhatItMayName) {
    const char* const mayBeNamed[] = {"7.DAX.korvane~Qq11Ww.tmp", "stats.dax.korvane~Ab12Cd.tmp"};
    for (const bool failingRead : {false, true}) {
        SCOPED_TRACE(failingRead ? "a record whose read fails" : "a record set aside, not the program's");
        TeamFolder t;
        const QString record = failingRead ? ".korvane.change.aside-Zz99Yy" : ".korvane.undo.aside-Zz99Yy";
        t.write(record, failingRead ? "korvane change 3\nRN 1.dax - 1.dax.korvane~abcdef.tmp - -\n" : "garbage");
        for (const char* name : mayBeNamed) t.write(name, "maybe the only copy");
        t.write(".korvane.change.korvane~Ee22Rr.tmp", "a record's own");
        t.write("notes.txt.korvane~Rr33Tt.tmp", "a stopped write of a user's file");
        const StepFailure failing(FileStep::Open, failingRead ? t.file(record) : QString("none"), EIO);
        EXPECT_EQ(removeTeamLeftovers(t.path()).removed, 2);
        EXPECT_EQ(removeTeamLeftovers(t.path()).removed, 0);
        EXPECT_EQ(t.entries(), (QStringList{record, mayBeNamed[0], mayBeNamed[1]}));
    }
}

// A record in the program's own form that names anything but a data file, or a folder where a
// file stands, acts on nothing and is set aside.
TEST(FileGroupChange, ARecordNamingAUsersFileOrAFolderIsSetAside) {
    TeamFolder t;
    t.write("notes.txt", "mine");
    t.write("notes.txt.korvane~abcdef.tmp", "mine too");
    QDir(t.path()).mkpath("sub.dax/inner");
    t.write("sub.dax/inner/file", "inside");
    const struct {
        const char* record;
        const char* why;
    } cases[] = {
        {"korvane change 3\nRE notes.txt - notes.txt.korvane~abcdef.tmp - -\n",
         "its record is not one this program wrote"},
        {"korvane change 3\nRE sub.dax - sub.dax.korvane~abcdef.tmp - -\n", "it names sub.dax, which is not a file"},
        {"korvane change 3\nWN 1.dax 1.dax.korvane~abcdef.tmp - 0 0\n",
         "it names 1.dax.korvane~abcdef.tmp, which is not a file"},
    };
    QDir(t.path()).mkdir("1.dax.korvane~abcdef.tmp");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.record);
        t.write(".korvane.change", c.record);
        const ChangeRecovery r = finishInterruptedChange(t.path());
        EXPECT_EQ(r.outcome, ChangeRecovery::Outcome::SetAside);
        EXPECT_EQ(r.why, c.why);
        EXPECT_FALSE(hasUnfinishedChange(t.path()));
        EXPECT_EQ(t.read("notes.txt"), "mine");
        EXPECT_EQ(t.read("notes.txt.korvane~abcdef.tmp"), "mine too");
        EXPECT_EQ(t.read("sub.dax/inner/file"), "inside");
        EXPECT_TRUE(QFileInfo(t.file("1.dax.korvane~abcdef.tmp")).isDir());
    }
}

// A kept old file that is a link is the old file: a data file that is a link, replaced by a
// plain file or removed, comes back as the link at any stop, and what it leads to is never
// touched.
TEST(FileGroupChange, ALinkInAChangeIsKeptAndPutBackAsTheLink) {
    TeamFolder home, outside;
    const QString team = home.path() + "Tigers", copy = home.path() + "copy";
    outside.write("store.dax", "outside");
    const QByteArray toOutside = "-> " + QFile::encodeName(outside.file("store.dax"));
    const Files before{
        {"a.dax", "old a"}, {"linked.dax", toOutside}, {"inner.dax", "-> " + QFile::encodeName(team) + "/a.dax"}};
    const Files after{{"a.dax", "old a"}, {"linked.dax", "a plain file now"}};
    const auto prepare = [&] {
        QDir(team).removeRecursively();
        QDir().mkpath(team);
        test::writeFile(team + "/a.dax", "old a");
        ::symlink(QFile::encodeName(outside.file("store.dax")).constData(),
                  QFile::encodeName(team + "/linked.dax").constData());
        ::symlink("a.dax", QFile::encodeName(team + "/inner.dax").constData());
    };
    const auto run = [&](bool finish) {
        FileGroupChange c(team);
        if (!c.stage(team + "/linked.dax", "a plain file now", LinkRule::ReplaceLink)) return;
        if (!c.stageRemoval(team + "/inner.dax")) return;
        if (!c.apply()) return;
        if (finish) c.finish();
    };
    // Undone in the process: the links are back.
    prepare();
    run(false);
    EXPECT_EQ(dataFiles(team), before);
    prepare();
    run(true);
    EXPECT_EQ(dataFiles(team), after);

    int undone = 0;
    test::stopAtEachFileStep(
        prepare, [&] { run(true); },
        [&](int k, bool) {
            SCOPED_TRACE(k);
            for (const bool lost : {false, true}) {
                copyFolder(team, copy);
                if (lost)
                    for (const ChangeLine& l : recordLines(copy))
                        if (!l.temp.isEmpty()) QFile::remove(copy + "/" + l.temp);
                const ChangeRecovery r = finishInterruptedChange(copy);
                EXPECT_TRUE(r) << r.why.toStdString();
                const Files files = dataFiles(copy);
                EXPECT_TRUE(files == before || files == after);
                undone += r.outcome == ChangeRecovery::Outcome::Undone;
            }
            EXPECT_EQ(outside.read("store.dax"), "outside");
        });
    EXPECT_GT(undone, 2);
}

// A record of an earlier format holds no check of its lines: one cut at a line's end reads as a
// smaller change, and a format 2 record's names carry no mark, so they may be a user's files. No
// such change is acted on: its record is set aside, the load says so, every file stays as it was
// left, and the files it names stay through the cleanups after it.
TEST(FileGroupChange, ARecordOfAnEarlierFormatIsSetAsideAndActsOnNothing) {
    // A new file's size and checksum as a record gives them.
    const auto print = [](const QByteArray& bytes) {
        return QByteArray::number(bytes.size()) + ' ' + QByteArray::number(io::checksumOf(bytes), 16);
    };
    const struct {
        const char* what;
        const char* record;
        Files files;
    } cases[] = {
        {"format 2, naming a user's file", ".korvane.change",
         {{"schedule.dax", "old schedule"}, {"schedule.dax.q1w2e3.tmp", "the user's own"}}},
        {"format 3, cut after its first line", ".korvane.change",
         {{"stats.dax", "old stats"},
          {"stats.dax.korvane~Ab12Cd.tmp", "new stats"},
          {"stats.dax.korvane~Zz99Yy.tmp", "old stats"},
          {"schedule.dax", "old schedule"}}},
        {"format 3, being undone", ".korvane.undo",
         {{"stats.dax", "new stats"}, {"stats.dax.korvane~Zz99Yy.tmp", "old stats"}}},
    };
    const QByteArray records[] = {
        "korvane change 2\nWE schedule.dax schedule.dax.q1w2e3.tmp schedule.dax.x9y8z7.tmp " +
            print("the user's own") + "\n",
        // The schedule's line, the record's second, was lost to a cut.
        "korvane change 3\nWE stats.dax stats.dax.korvane~Ab12Cd.tmp stats.dax.korvane~Zz99Yy.tmp " +
            print("new stats") + "\n",
        "korvane change 3\nWE stats.dax stats.dax.korvane~Ab12Cd.tmp stats.dax.korvane~Zz99Yy.tmp " +
            print("new stats") + "\n",
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].what);
        TeamFolder t;
        for (const auto& [name, bytes] : cases[i].files) t.write(name, bytes);
        t.write(cases[i].record, records[i]);
        TeamState s;
        s.TeamFolder = t.path();
        const TeamLoadResult loaded = LoadTeamData(s, QDateTime(QDate(2024, 5, 1), QTime(12, 0)));
        EXPECT_EQ(loaded.unfinishedChange.toStdString(),
                  "its record was written by an earlier version of this program and cannot be checked");
        EXPECT_FALSE(hasUnfinishedChange(t.path()));
        Files left = allFiles(t.path());
        const auto aside = std::find_if(left.begin(), left.end(), [&](const auto& f) {
            return f.first.startsWith(QString(cases[i].record) + ".aside-");
        });
        if (aside == left.end()) {
            ADD_FAILURE() << "no record set aside";
            continue;
        }
        EXPECT_EQ(aside->second, records[i]);
        left.erase(aside);
        // What the load makes of a file it does not find is no part of the change.
        for (const auto& [name, bytes] : allFiles(t.path()))
            if (!cases[i].files.count(name) && !name.contains(".aside-")) left.erase(name);
        EXPECT_EQ(left, cases[i].files);
        removeTeamLeftovers(t.path());
        for (const auto& [name, bytes] : cases[i].files) EXPECT_EQ(t.read(name), bytes) << name.toStdString();
    }
}

// An undo resumed after a kept old file went, with the new file already at its name, is no undo:
// the change could not be completed and the files stay as they were left. Where the old file
// stands at the name (not replaced yet, or already put back) the undo goes on.
TEST(FileGroupChange, AnUndoChecksThatTheOldFileStandsAtTheName) {
    ScratchFolder home;
    const QString team = home.path() + "Tigers", copy = home.path() + "copy";
    int split = 0, undone = 0;
    test::stopAtEachFileStep([&] { layOut(team); }, [&] { change(team); },
                             [&](int k, bool) {
                                 if (!QFile::exists(team + "/.korvane.undo")) return;
                                 SCOPED_TRACE(k);
                                 copyFolder(team, copy);
                                 for (const ChangeLine& l : recordLines(copy))
                                     if (l.name == "a.dax") QFile::remove(copy + "/" + l.kept);
                                 const bool newInPlace = test::readFile(copy + "/a.dax") == kNew.at("a.dax");
                                 const Files before = dataFiles(copy);
                                 const ChangeRecovery r = finishInterruptedChange(copy);
                                 if (newInPlace) {
                                     ++split;
                                     EXPECT_EQ(r.outcome, ChangeRecovery::Outcome::SetAside);
                                     EXPECT_EQ(r.why, "the old a.dax missing");
                                     EXPECT_EQ(dataFiles(copy), before);
                                 } else {
                                     ++undone;
                                     EXPECT_EQ(r.outcome, ChangeRecovery::Outcome::Undone) << r.why.toStdString();
                                     EXPECT_EQ(dataFiles(copy), kOld);
                                 }
                             });
    EXPECT_GT(split, 0);
    EXPECT_GT(undone, 0);

    // In the change itself: the undo finds the new file at the name and says so; its record stays
    // for the next load, which says the change could not be completed.
    TeamFolder t;
    t.write("a.dax", "old a");
    {
        FileGroupChange change(t.path());
        ASSERT_TRUE(change.stage(t.file("a.dax"), "new a"));
        ASSERT_TRUE(change.apply());
        for (const ChangeLine& l : recordLines(t.path())) ASSERT_TRUE(QFile::remove(t.file(l.kept)));
        EXPECT_EQ(change.restore().error, "Cannot put back " + t.file("a.dax") + ": No such file or directory");
    }
    EXPECT_EQ(t.read("a.dax"), "new a");
    const ChangeRecovery r = finishInterruptedChange(t.path());
    EXPECT_EQ(r.outcome, ChangeRecovery::Outcome::SetAside);
    EXPECT_EQ(r.why, "the old a.dax missing");
    EXPECT_EQ(t.read("a.dax"), "new a");
}

// A file one change put in place has its print known to the next change without a read; one
// rewritten since, even in place at its size, is read anew.
TEST(FileGroupChange, TheOldFilesPrintIsOfWhatStandsAtTheName) {
    TeamFolder t;
    t.write("a.dax", "old a");
    const auto printOf = [&](const QByteArray& stands, const QByteArray& next) {
        EXPECT_EQ(t.read("a.dax"), stands);
        FileGroupChange change(t.path());
        EXPECT_TRUE(change.stage(t.file("a.dax"), next));
        EXPECT_TRUE(change.apply());
        std::pair<qint64, quint32> print{-2, 0};
        for (const ChangeLine& l : recordLines(t.path()))
            if (l.name == "a.dax") print = {l.oldSize, l.oldChecksum};
        change.finish();
        EXPECT_EQ(print, std::make_pair(qint64(stands.size()), io::checksumOf(stands))) << stands.toStdString();
    };
    printOf("old a", "new a");
    printOf("new a", "3rd a");  // known from the change before
    {
        // The same file, rewritten in place at its size once the clock has moved on from its
        // last change, as a write after it would be.
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(t.file("a.dax")).constData(), &st), 0);
        for (timespec now{}; ::clock_gettime(CLOCK_REALTIME_COARSE, &now) == 0 && now.tv_sec == st.st_ctim.tv_sec &&
                             now.tv_nsec == st.st_ctim.tv_nsec;)
            ::sched_yield();
        QFile same(t.file("a.dax"));
        ASSERT_TRUE(same.open(QIODevice::ReadWrite));
        ASSERT_EQ(same.write("4th a"), 5);
    }
    printOf("4th a", "5th a");
}

// The old file the record holds the print of is told by its bytes, or a link by its text.
TEST(FileGroupChange, AnUndoTellsTheOldLinkFromAnythingElseAtTheName) {
    const QByteArray oldTarget = "../Lions/a.dax";
    ChangeLine line{"a.dax", "a.dax.korvane~Ab12Cd.tmp", "a.dax.korvane~Cd34Ef.tmp", false, true, 5,
                    io::checksumOf("new a"), true, oldTarget.size(), io::checksumOf(oldTarget)};
    const struct {
        const char* what;
        QByteArray link;  // a link at the name with this text, or
        QByteArray file;  // a file with these bytes
        ChangeRecovery::Outcome outcome;
    } cases[] = {
        {"the old link", oldTarget, {}, ChangeRecovery::Outcome::Undone},
        {"another link", "../Bears/a.dax", {}, ChangeRecovery::Outcome::SetAside},
        {"the new file", {}, "new a", ChangeRecovery::Outcome::SetAside},
        {"a file holding the link's text", {}, oldTarget, ChangeRecovery::Outcome::SetAside},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TeamFolder t;
        if (!c.link.isEmpty())
            ASSERT_EQ(::symlink(c.link.constData(), QFile::encodeName(t.file("a.dax")).constData()), 0);
        else
            t.write("a.dax", c.file);
        t.write(".korvane.undo", recordText({line}));
        const ChangeRecovery r = finishInterruptedChange(t.path());
        EXPECT_EQ(r.outcome, c.outcome) << r.why.toStdString();
        if (c.outcome == ChangeRecovery::Outcome::Undone) {
            QByteArray text(256, '\0');
            const ssize_t n = ::readlink(QFile::encodeName(t.file("a.dax")).constData(), text.data(), 256);
            EXPECT_EQ(text.left(std::max<ssize_t>(n, 0)), oldTarget);
            EXPECT_FALSE(hasUnfinishedChange(t.path()));
        } else {
            EXPECT_EQ(r.why, "the old a.dax missing");
        }
    }
}

// A removed file's kept old one goes before the record: once no record is left, a marked file
// beside a missing name is always new bytes, which the load puts in place, never an old file
// that would bring a removed one back. So a stop after the record went leaves none.
TEST(FileGroupChange, NoRemovedFilesOldCopyOutlivesTheRecord) {
    ScratchFolder home;
    const QString team = home.path() + "Tigers";
    int without = 0;
    test::stopAtEachFileStep([&] { layOut(team); }, [&] { change(team); },
                             [&](int k, bool) {
                                 if (hasUnfinishedChange(team) || !QFile::exists(team + "/new.dax")) return;
                                 SCOPED_TRACE(k);
                                 ++without;
                                 for (const auto& [name, bytes] : allFiles(team))
                                     EXPECT_FALSE(name.startsWith("gone.dax")) << name.toStdString();
                             });
    EXPECT_GT(without, 1);
}

// Every descriptor the file layer holds while it writes is closed on exec: a program started
// meanwhile (a printer's, a browser) never holds a temporary file's lock or a team file open.
// Looked at before each step of a write, a copy, a write over a head and a change of files.
TEST(FileDescriptors, EveryOneTheFileLayerHoldsIsClosedOnExec) {
    TeamFolder t;
    t.write("a.dax", "old a");
    t.write("b.dax", "old b");
    const QString folder = QFileInfo(t.path()).canonicalFilePath() + "/";
    int held = 0;
    setFileFault([&](FileStep, const QString&) {
        for (int fd = 0; fd < 1024; ++fd) {
            QByteArray target(4096, '\0');
            const QByteArray link = "/proc/self/fd/" + QByteArray::number(fd);
            const ssize_t n = ::readlink(link.constData(), target.data(), static_cast<std::size_t>(target.size()));
            if (n <= 0 || !QFile::decodeName(target.left(n)).startsWith(folder)) continue;
            ++held;
            const int flags = ::fcntl(fd, F_GETFD);
            EXPECT_TRUE(flags >= 0 && (flags & FD_CLOEXEC) != 0) << target.left(n).toStdString();
        }
        return 0;
    });
    EXPECT_TRUE(writeFileAtomic(t.file("a.dax"), "new a"));
    EXPECT_TRUE(writeRecordFile(t.file("b.dax"), "new b"));
    EXPECT_TRUE(copyFileAtomic(t.file("a.dax"), t.file("c.dax")));
    EXPECT_TRUE(writeOverHead(t.file("b.dax"), "B"));
    {
        FileGroupChange change(t.path());
        EXPECT_TRUE(change.stage(t.file("a.dax"), "newer a"));
        EXPECT_TRUE(change.stageRemoval(t.file("c.dax")));
        EXPECT_TRUE(change.apply());
        change.finish();
    }
    setFileFault({});
    EXPECT_GT(held, 10);
}
