#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <map>
#include <optional>

#include "shell/backup_logic.h"
#include "support/scripted_platform.h"
#include "support/stopped_change.h"
#include "support/team_folder.h"
#include "teamdata/ini.h"
#include "teamdata/recordfile.h"
#include "teamdata/teamfiles.h"

using namespace kv;
using kv::test::readFile;
using kv::test::ScriptedPlatform;

namespace {

// Every entry below a folder (hidden ones too) with its bytes, or where a link leads.
std::map<std::string, std::string> snapshot(const QString& folder) {
    std::map<std::string, std::string> all;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo entry(it.next());
        const std::string name = QDir(folder).relativeFilePath(entry.filePath()).toStdString();
        if (entry.isSymLink())
            all[name] = "-> " + entry.symLinkTarget().toStdString();
        else if (entry.isDir())
            all[name] = "/";
        else
            all[name] = readFile(entry.filePath()).toStdString();
    }
    return all;
}

struct Folders {
    QTemporaryDir root;
    QString path(const QString& relative) const { return root.filePath(relative); }
    // Writes a file, making its folder.
    void write(const QString& relative, const QByteArray& bytes) const {
        QDir().mkpath(QFileInfo(path(relative)).path());
        ASSERT_TRUE(test::writeFile(path(relative), bytes)) << relative.toStdString();
    }
    void mkdir(const QString& relative) const { ASSERT_TRUE(QDir().mkpath(path(relative))); }
};

}  // namespace

TEST(BackupLists, TeamsAreFoldersWithAdminDaxButBackupAndLong) {
    Folders f;
    for (const char* team : {"Tigers", "BACKUP", "Long", "Backup", "long", " Bears "})
        f.write(QString("program/%1/admin.dax").arg(team), "");
    f.write("program/Misc/schedule.dax", "x");
    f.write("program/.hidden/admin.dax", "");
    f.write("program/admin.dax", "");

    const LocalTeams local = listLocalTeams(f.path("program/"));
    EXPECT_EQ(local.listed, QStringList({"Bears", "Backup", "long", "Tigers"}));  // by folder name
    EXPECT_EQ(local.localTeamNames, local.listed);

    // The restore list follows the same rule in any folder, and says which names can be kept.
    const QList<SourceTeam> source = listSourceTeams(f.path("program"));
    QStringList names;
    for (const SourceTeam& t : source) names << t.name;
    EXPECT_EQ(names, local.listed);
    EXPECT_FALSE(source[0].plainName);  // " Bears " is no folder name a team could have
    EXPECT_TRUE(source[3].plainName);

    EXPECT_TRUE(listLocalTeams(f.path("missing")).listed.isEmpty());
    EXPECT_TRUE(listSourceTeams(f.path("missing")).isEmpty());
}

TEST(BackupLists, WithTheProgramAtTheRootEveryFolderThereIsListedAndNoneIsATeam) {
    const LocalTeams local = listLocalTeams("/");
    EXPECT_EQ(local.listed, QDir("/").entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase));
    EXPECT_FALSE(local.listed.isEmpty());
    EXPECT_TRUE(local.localTeamNames.isEmpty());
}

TEST(BackupLists, OnlyPlainFolderNamesAreKeptFromABackup) {
    Folders f;
    const struct {
        QString folder;
        bool plain;
    } cases[] = {
        {"Tigers", true},
        {"Tigers Club 2002", true},
        {" Bears", false},
        {"Bears ", false},
        {"Cubs\x01", false},
        {QString::fromUtf8("Ti\u00f1a"), true},                        // Western European
        {QString::fromUtf8("\u0422\u0438\u0433\u0440\u044b"), false},  // not single-byte text
    };
    for (const auto& c : cases) f.write("from/" + c.folder + "/admin.dax", "");
    const QList<SourceTeam> teams = listSourceTeams(f.path("from"));
    ASSERT_EQ(teams.size(), static_cast<qsizetype>(std::size(cases)));
    for (const auto& c : cases) {
        const auto it =
            std::find_if(teams.begin(), teams.end(), [&](const SourceTeam& t) { return t.name == c.folder.trimmed(); });
        ASSERT_NE(it, teams.end()) << c.folder.toStdString();
        EXPECT_EQ(it->plainName, c.plain) << c.folder.toStdString();
    }
}

TEST(BackupDestination, AFolderNamedAfterAListedTeamGivesWayToTheFolderAboveIt) {
    const QStringList teams{"Tigers", "Bears"};
    const struct {
        const char* chosen;
        QStringList local;
        const char* base;
    } cases[] = {
        {"/media/ann/STICK/Backups/Tigers", teams, "/media/ann/STICK/Backups"},
        {"/media/ann/STICK/Backups/Tigers/", teams, "/media/ann/STICK/Backups"},
        {"/Tigers", teams, "/"},
        {"/media/ann/STICK/Backups", teams, "/media/ann/STICK/Backups"},
        {"/media/ann/STICK/tigers", teams, "/media/ann/STICK/tigers"},  // letter case counts
        {"/media/ann/STICK/Tigers", {}, "/media/ann/STICK/Tigers"},     // program at the root: no teams known
        {"/", teams, "/"},                                              // the root has no name
    };
    for (const auto& c : cases) EXPECT_EQ(backupBase(c.chosen, c.local), c.base) << c.chosen;
    EXPECT_EQ(subfolder("/", "Tigers"), "/Tigers");
    EXPECT_EQ(subfolder("/media/ann", "Tigers"), "/media/ann/Tigers");
}

// A file the team reads through a link is in its backup as the bytes the load reads.
TEST(BackupCopy, TakesEveryFileTheTeamReadsReplacingItsNamesakeAndLeavesTheRest) {
    Folders f;
    f.write("program/Tigers/admin.dax", "new admin");
    f.write("program/Tigers/stats.dax", "");  // empty: copied as it is
    f.write("program/Tigers/notes.txt", "notes");
    f.write("program/Tigers/.hidden.dax", "hidden");
    f.write("program/Tigers/sub/inner.dax", "inner");
    ASSERT_TRUE(QFile::link(f.path("program/Tigers/admin.dax"), f.path("program/Tigers/link.dax")));
    f.write("program/Tigers/stats.dax.korvane~abcdef.tmp", "a stopped save's");
    f.write("stick/Tigers/admin.dax", "old admin");
    f.write("stick/Tigers/keep.dax", "kept");

    EXPECT_EQ(backupFiles(f.path("program/Tigers")), QStringList({"admin.dax", "link.dax", "notes.txt", "stats.dax"}));
    EXPECT_EQ(teamCopyFiles(f.path("program/Tigers"), "*.DAX"), QStringList({"admin.dax", "stats.dax"}));

    EXPECT_EQ(backupTeamFiles(f.path("program/Tigers"), f.path("stick/Tigers")), TeamCopy::Done);
    EXPECT_EQ(snapshot(f.path("stick/Tigers")),
              (std::map<std::string, std::string>{{"admin.dax", "new admin"},
                                                  {"keep.dax", "kept"},
                                                  {"link.dax", "new admin"},
                                                  {"notes.txt", "notes"},
                                                  {"stats.dax", ""}}));
    EXPECT_FALSE(QFileInfo(f.path("stick/Tigers/link.dax")).isSymLink());

    // A team folder that is not there to read is a failure, not an empty success.
    EXPECT_EQ(backupTeamFiles(f.path("program/Gone"), f.path("stick/Gone")), TeamCopy::Failed);
}

TEST(BackupCopy, StopsAtTheFirstFailureKeepingWhatWasCopiedAndTheOldFileItFailedOn) {
    Folders f;
    for (const char* name : {"a.dax", "b.dax", "c.dax"})
        f.write(QString("program/Tigers/") + name, QByteArray("new ") + name);
    f.write("stick/Tigers/b.dax", "old b.dax");
    ScriptedPlatform p;
    p.failCopyFrom(f.path("program/Tigers/b.dax"));  // a file nobody may read
    EXPECT_EQ(backupTeamFiles(f.path("program/Tigers"), f.path("stick/Tigers")), TeamCopy::Failed);
    EXPECT_EQ(snapshot(f.path("stick/Tigers")),
              (std::map<std::string, std::string>{{"a.dax", "new a.dax"}, {"b.dax", "old b.dax"}}));

    // A destination that cannot be a folder (a file stands there), or one nobody may write to,
    // whoever runs the tests: its first file fails.
    f.write("file/Tigers", "a file");
    EXPECT_EQ(backupTeamFiles(f.path("program/Tigers"), f.path("file/Tigers")), TeamCopy::Failed);
    EXPECT_EQ(readFile(f.path("file/Tigers")), "a file");
    EXPECT_EQ(backupTeamFiles(f.path("program/Tigers"), "/proc/Tigers"), TeamCopy::Failed);
}

// Each step of each file's copy failing on a full disk: the file it failed on keeps its old
// bytes whole, the files before it are new, nothing temporary is left.
TEST(BackupCopy, AFailureAtAnyStepLeavesTheFileItFailedOnWhole) {
    for (const FileStep step : {FileStep::ReadSource, FileStep::CreateTemp, FileStep::WriteTemp, FileStep::SyncTemp,
                                FileStep::SetMode, FileStep::Replace, FileStep::SyncFolder}) {
        SCOPED_TRACE(static_cast<int>(step));
        Folders f;
        f.write("program/Tigers/admin.dax", "new admin");
        f.write("program/Tigers/stats.dax", "new stats");
        f.write("stick/Tigers/stats.dax", "old stats, longer than the new");
        ScriptedPlatform p;
        p.failFileStep(step,
                       step == FileStep::ReadSource ? f.path("program/Tigers/stats.dax") : f.path("stick/Tigers/stats.dax"),
                       ENOSPC);
        EXPECT_EQ(backupTeamFiles(f.path("program/Tigers"), f.path("stick/Tigers")), TeamCopy::Failed);
        EXPECT_EQ(snapshot(f.path("stick/Tigers")),
                  (std::map<std::string, std::string>{{"admin.dax", "new admin"},
                                                      {"stats.dax", "old stats, longer than the new"}}));
    }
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
    EXPECT_FALSE(teamCopyFiles(f.path("program/Tigers")).has_value());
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
    TeamCopy restore(const QString& team = "Tigers") {
        return restoreTeamFiles(path("backup/" + team), path("program/" + team));
    }
    std::map<std::string, std::string> program() const { return snapshot(path("program")); }
};

}  // namespace

TEST(RestoreCopy, ReplacesTheDaxFilesKeepsTheOthersAndLeavesNoStagingBehind) {
    RestoreFolders f;
    ASSERT_EQ(f.restore(), TeamCopy::Done);
    EXPECT_EQ(f.program(), (std::map<std::string, std::string>{{"Tigers", "/"},
                                                               {"Tigers/7.dax", "lineup of game 7"},
                                                               {"Tigers/admin.dax", "admin v2"},
                                                               {"Tigers/notes.txt", "own notes"},
                                                               {"Tigers/schedule.dax", "schedule v2"},
                                                               {"Tigers/stats.dax", "stats v2"}}));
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
    const Case cases[] = {
        {"a source file cannot be read",
         [](RestoreFolders& f) { f.p.failCopyFrom(f.path("backup/Tigers/stats.dax")); }},
        {"the source is removed while copying",
         [](RestoreFolders& f) {
             f.p.beforeFileCopy([&f](const QString& from) {
                 if (from.endsWith("schedule.dax")) QDir(f.path("backup")).removeRecursively();
             });
         }},
        {"a file cannot be put in place",
         [](RestoreFolders& f) { f.p.failReplaceOf(f.path("program/Tigers/schedule.dax")); }},
        {"the disk fills up", [](RestoreFolders& f) { f.p.failCopyTo(f.path("program/Tigers/stats.dax")); }},
        {"the last bytes cannot be flushed",
         [](RestoreFolders& f) { f.p.failFileStep(FileStep::SyncTemp, f.path("program/Tigers/stats.dax"), ENOSPC); }},
        {"an old file cannot be kept aside",
         [](RestoreFolders& f) { f.p.failFileStep(FileStep::KeepOld, f.path("program/Tigers/stats.dax"), EIO); }},
        {"the folder cannot be synced",
         [](RestoreFolders& f) { f.p.failFileStep(FileStep::SyncFolder, f.path("program/Tigers/admin.dax"), EIO); }},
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
        {"SCHEDULE.DAX", "schedule.dax"}, {"Admin.Dax", "admin.dax"}, {"TEAMMEM.DAX", "teammem.dax"},
        {"PlayerCnt.dax", "playercnt.dax"}, {"STATS.DAX", "stats.dax"}, {"FIELDS.DAX", "fields.dax"},
        {"12.DAX", "12.dax"},             {"Notes.DAX", "Notes.DAX"}, {"stats.dax", "stats.dax"},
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
    std::optional<RestoreFolders> f;
    int wholeNew = 0;
    const int stops = test::stopAtEachFileStep(
        [&] {
            f.emplace();
            loadedTeam(f->path("program/Tigers"));
        },
        [&] { (void)f->restore(); },
        [&](int k, bool) {
            SCOPED_TRACE(k);
            const auto team = loadedTeam(f->path("program/Tigers"));
            EXPECT_TRUE(team == before || team == after);
            wholeNew += team == after;
        });
    EXPECT_GT(stops, 10);
    EXPECT_GT(wholeNew, 1);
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
            const QStringList teams = listLocalTeams(f->path("program")).listed;
            if (teams.contains("Bears"))
                EXPECT_EQ(snapshot(f->path("program/Bears")),
                          (std::map<std::string, std::string>{{"admin.dax", "bears"}, {"stats.dax", "bears stats"}}));
            else
                EXPECT_TRUE(stopped);
            EXPECT_FALSE(QFileInfo::exists(f->path("program/Bears")) && !teams.contains("Bears"));
            // A later import of the team clears what a stopped one left.
            ASSERT_EQ(f->restore("Bears"), TeamCopy::Done);
            EXPECT_EQ(QDir(f->path("program")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                      QStringList({"Bears", "Tigers"}));
        });
    EXPECT_GT(stops, 5);
}

TEST(LastCopyFolder, IsEmptyUntilStoredAndReadsBackAsWritten) {
    Folders f;
    const QString ini = f.path("Teams.ini");
    EXPECT_EQ(lastCopyFolder(ini), "");
    EXPECT_TRUE(storeLastCopyFolder(ini, "/media/ann/STICK/Backups"));
    EXPECT_EQ(lastCopyFolder(ini), "/media/ann/STICK/Backups");
    EXPECT_EQ(ReadIniValue(ini, "LOCO", "LASE"), "/media/ann/STICK/Backups");
    storeLastCopyFolder(ini, "");
    EXPECT_EQ(lastCopyFolder(ini), "");
    // A folder the settings file cannot hold, or a settings file that cannot be written, says so.
    EXPECT_FALSE(storeLastCopyFolder(ini, "/media/ann/Stick\nTwo"));
    EXPECT_FALSE(storeLastCopyFolder(f.path("missing/Teams.ini"), "/media"));
}

TEST(CopyNotices, NameEachFolderOnItsOwnLine) {
    EXPECT_EQ(selfCopyNotice({"Tigers", "Bears"}),
              "These teams were left as they are, because the copy would go onto the team's own folder:\n\n"
              "Tigers\nBears");
    EXPECT_TRUE(folderNameNotice({QString("Cubs") + QChar(1)}).endsWith("\n\nCubs?"));
}

namespace {

// The data files of a team folder as the load reads them: no hidden or temporary files.
std::map<std::string, std::string> dataOf(const QString& folder) {
    std::map<std::string, std::string> files = snapshot(folder);
    std::erase_if(files, [](const auto& f) { return f.first[0] == '.' || QString::fromStdString(f.first).endsWith(".tmp"); });
    return files;
}

const std::map<std::string, std::string> kBearsOld{{"1.dax", "lineup 1"}, {"admin.dax", "bears"}, {"stats.dax", "old stats"}};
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
                for (const auto& [name, bytes] : kBearsOld) f->write("backup/Bears/" + QString::fromStdString(name), bytes.c_str());
                if (over) f->write("program/Bears/admin.dax", "bears here");
            },
            [&] { deleteGame(f->path("backup/Bears")); },
            [&](int k, bool) {
                SCOPED_TRACE(k);
                if (!hasUnfinishedChange(f->path("backup/Bears"))) return;
                const auto source = snapshot(f->path("backup"));
                const auto program = f->program();
                QStringList leftOut;
                const TeamCopy copied = restoreTeamFiles(f->path("backup/Bears"), f->path("program/Bears"), &leftOut);
                EXPECT_EQ(snapshot(f->path("backup")), source);
                EXPECT_TRUE(leftOut.isEmpty());
                if (copied == TeamCopy::UnfinishedChange) {
                    EXPECT_EQ(f->program(), program);
                    return;
                }
                ASSERT_EQ(copied, TeamCopy::Done);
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

// The team restored over may hold a change's record, pending or set aside: the restore works and
// leaves no record behind.
TEST(RestoreCopy, ARecordInTheTeamRestoredOverIsNoDeadEnd) {
    for (const char* record : {".korvane.change", ".korvane.undo", ".korvane.change.aside-abcdef"}) {
        SCOPED_TRACE(record);
        RestoreFolders f;
        f.write(QString("program/Tigers/") + record, "not a record");
        ASSERT_EQ(f.restore(), TeamCopy::Done);
        EXPECT_EQ(readFile(f.path("program/Tigers/stats.dax")), "stats v2");
        EXPECT_EQ(QDir(f.path("program/Tigers")).entryList(QDir::Hidden | QDir::Files).filter(".korvane"), QStringList{});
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
    EXPECT_EQ(leftOut, (QStringList{"Tigers/9.dax: it is a folder", "Tigers/schedule.dax: it is a link to another file"}));
    EXPECT_EQ(leftOutNotice(leftOut), "These files were not brought in:\n\n" + leftOut.join('\n'));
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
