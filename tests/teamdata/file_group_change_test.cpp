#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <map>
#include <optional>

#include "support/step_failure.h"
#include "support/stopped_change.h"
#include "support/team_folder.h"
#include "teamdata/file_group_change.h"

using namespace kv;
using kv::test::StepFailure;
using kv::test::TeamFolder;

namespace {

using Files = std::map<QString, QByteArray>;

// Every file of the folder, hidden ones and links (as "-> target") too.
Files allFiles(const QString& folder) {
    Files files;
    const QDir dir(folder);
    for (const QFileInfo& f : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System))
        files[f.fileName()] = f.isSymLink() ? "-> " + QFile::encodeName(f.symLinkTarget()) : test::readFile(f.filePath());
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

void copyFolder(const QString& from, const QString& to) {
    QDir().mkpath(to);
    for (const auto& [name, bytes] : allFiles(from)) ASSERT_TRUE(test::writeFile(to + "/" + name, bytes));
}

const Files kOld{{"a.dax", "old a"}, {"gone.dax", "old gone"}, {"keep.dax", "kept as it is"}};
const Files kNew{{"a.dax", QByteArray(70000, 'n')}, {"new.dax", "brand new"}, {"keep.dax", "kept as it is"}};

void layOut(const QString& folder) {
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    for (const auto& [name, bytes] : kOld) test::writeFile(folder + "/" + name, bytes);
}

// Replaces one file, removes one, adds one.
void change(const QString& folder) {
    FileGroupChange c(folder);
    if (!c.stage(folder + "/a.dax", kNew.at("a.dax"))) return;
    if (!c.stageRemoval(folder + "/gone.dax")) return;
    if (!c.stage(folder + "/new.dax", kNew.at("new.dax"))) return;
    if (!c.apply()) return;
    c.finish();
}

bool whole(const Files& files) { return files == kOld || files == kNew; }

QByteArray enc(const QString& name) { return QFile::encodeName(name).toPercentEncoding(); }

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
    TeamFolder home;
    const QString team = home.path() + "Tigers", other = home.path() + "Lions";
    const QString otherFile = other + "/teammem.dax";
    const QByteArray valid = "korvane change 2\nRE gone.dax - gone.dax.abcdef.tmp - -\n";
    struct Case {
        const char* what;
        QByteArray record;
        const char* at = ".korvane.change";
    };
    const Case cases[] = {
        {"an absolute path", "korvane change 2\nRE " + enc(otherFile) + " - " + enc(otherFile + ".abcdef.tmp") + " - -\n"},
        {"the folder above", "korvane change 2\nRE .. - ...abcdef.tmp - -\n"},
        {"a name with a folder", "korvane change 2\nRE ..%2FLions%2Fteammem.dax - ..%2FLions%2Fteammem.dax.abcdef.tmp - -\n"},
        {"another team's file, as the last version wrote it",
         "korvane change 1\nRE " + enc(otherFile) + " - " + enc(otherFile + ".abcdef.tmp") + "\n"},
        {"an undo line outside", "korvane change 2\nWN " + enc(otherFile) + " " + enc(otherFile + ".abcdef.tmp") + " - 1 0\n",
         ".korvane.undo"},
        {"empty", ""},
        {"garbage", QByteArray("\x01\x02 not a record\n\xff")},
        {"cut in half", valid.left(valid.size() / 2)},
        {"a record without a line", "korvane change 2\n"},
        {"a write without its size", "korvane change 2\nWE a.dax a.dax.abcdef.tmp a.dax.ghijkl.tmp - -\n"},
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
    TeamFolder home;
    const QString team = home.path() + "Tigers";
    int pending = 0;
    const int stops = test::stopAtEachFileStep(
        [&] { layOut(team); }, [&] { change(team); },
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

// A new file lost or cut short since the stop: the old files come back whole. With an old one
// lost too, nothing is done and the files are named.
TEST(FileGroupChange, ANewFileLostSinceTheStopBringsTheOldFilesBack) {
    TeamFolder home;
    const QString team = home.path() + "Tigers";
    // Where a.dax's new bytes lie at the stop: still beside it, or already in place.
    const auto newA = [&]() -> QString {
        for (const auto& [name, bytes] : allFiles(team))
            if (name.startsWith("a.dax.") && bytes == kNew.at("a.dax")) return team + "/" + name;
        return test::readFile(team + "/a.dax") == kNew.at("a.dax") ? team + "/a.dax" : QString();
    };
    int tried = 0;
    test::stopAtEachFileStep(
        [&] { layOut(team); }, [&] { change(team); },
        [&](int k, bool) {
            if (!hasUnfinishedChange(team) || newA().isEmpty()) return;
            SCOPED_TRACE(k);
            const QString copy = home.path() + "copy";
            for (const char* damage : {"removed", "cut", "both sides"}) {
                SCOPED_TRACE(damage);
                QDir(copy).removeRecursively();
                copyFolder(team, copy);
                const QString lost = copy + newA().mid(team.size());
                if (QByteArray(damage) == "cut")
                    ASSERT_EQ(::truncate(QFile::encodeName(lost).constData(), 0), 0);
                else
                    QFile::remove(lost);
                if (QByteArray(damage) == "both sides") {
                    for (const auto& [name, bytes] : allFiles(copy))
                        if (name.startsWith("a.dax.") && bytes == "old a") QFile::remove(copy + "/" + name);
                    const Files before = dataFiles(copy);
                    const ChangeRecovery r = finishInterruptedChange(copy);
                    EXPECT_EQ(r.outcome, ChangeRecovery::Outcome::SetAside);
                    EXPECT_EQ(r.why, "the new a.dax missing or cut short, and the old a.dax missing");
                    EXPECT_EQ(dataFiles(copy), before);
                    continue;
                }
                const ChangeRecovery r = finishInterruptedChange(copy);
                EXPECT_EQ(r.outcome, ChangeRecovery::Outcome::Undone);
                EXPECT_EQ(dataFiles(copy), kOld);
                EXPECT_EQ(allFiles(copy), kOld);
            }
            ++tried;
        });
    EXPECT_GT(tried, 2);
}

// Each step of the recovery can fail: the record stays, and the next try ends whole.
TEST(FileGroupChange, ARecoveryThatFailsAtAnyStepIsFinishedByTheNextTry) {
    TeamFolder home;
    const QString team = home.path() + "Tigers", copy = home.path() + "copy";
    const FileStep steps[] = {FileStep::Open, FileStep::Replace, FileStep::Remove, FileStep::Restore,
                              FileStep::SyncFolder};
    int failures = 0;
    test::stopAtEachFileStep(
        [&] { layOut(team); }, [&] { change(team); },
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
                        EXPECT_TRUE(first->why.contains("Input/output error")) << first->why.toStdString();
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
    TeamFolder home;
    const QString team = home.path() + "Tigers";
    bool checked = false;
    test::stopAtEachFileStep(
        [&] { layOut(team); }, [&] { change(team); },
        [&](int, bool) {
            if (checked || !hasUnfinishedChange(team)) return;
            checked = true;
            const Files stopped = allFiles(team);
            {
                FileGroupChange another(team);
                ASSERT_TRUE(another.stage(team + "/keep.dax", "changed"));
                const WriteResult r = another.apply();
                EXPECT_FALSE(r.ok);
                EXPECT_TRUE(r.error.contains("an earlier change of them is not finished")) << r.error.toStdString();
            }
            EXPECT_EQ(allFiles(team), stopped);
            ASSERT_TRUE(finishInterruptedChange(team));
            EXPECT_TRUE(whole(dataFiles(team)));
        });
    EXPECT_TRUE(checked);
}
