#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <map>

#include "shell/backup_logic.h"
#include "support/scripted_platform.h"
#include "support/team_folder.h"
#include "teamdata/ini.h"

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

TEST(BackupCopy, TakesEveryPlainFileReplacingItsNamesakeAndLeavesTheRest) {
    Folders f;
    f.write("program/Tigers/admin.dax", "new admin");
    f.write("program/Tigers/stats.dax", "");  // empty: copied as it is
    f.write("program/Tigers/notes.txt", "notes");
    f.write("program/Tigers/.hidden.dax", "hidden");
    f.write("program/Tigers/sub/inner.dax", "inner");
    ASSERT_TRUE(QFile::link(f.path("program/Tigers/admin.dax"), f.path("program/Tigers/link.dax")));
    f.write("stick/Tigers/admin.dax", "old admin");
    f.write("stick/Tigers/keep.dax", "kept");

    EXPECT_EQ(teamCopyFiles(f.path("program/Tigers")), QStringList({"admin.dax", "notes.txt", "stats.dax"}));
    EXPECT_EQ(teamCopyFiles(f.path("program/Tigers"), "*.DAX"), QStringList({"admin.dax", "stats.dax"}));

    ScriptedPlatform p;
    EXPECT_TRUE(backupTeamFiles(p.files(), f.path("program/Tigers"), f.path("stick/Tigers")));
    EXPECT_EQ(snapshot(f.path("stick/Tigers")),
              (std::map<std::string, std::string>{
                  {"admin.dax", "new admin"}, {"keep.dax", "kept"}, {"notes.txt", "notes"}, {"stats.dax", ""}}));

    // A team folder that is not there to read is a failure, not an empty success.
    EXPECT_FALSE(backupTeamFiles(p.files(), f.path("program/Gone"), f.path("stick/Gone")));
}

TEST(BackupCopy, StopsAtTheFirstFailureKeepingWhatWasCopiedAndTheOldFileItFailedOn) {
    Folders f;
    for (const char* name : {"a.dax", "b.dax", "c.dax"})
        f.write(QString("program/Tigers/") + name, QByteArray("new ") + name);
    f.write("stick/Tigers/b.dax", "old b.dax");
    ScriptedPlatform p;
    p.failCopyFrom(f.path("program/Tigers/b.dax"));  // a file nobody may read
    EXPECT_FALSE(backupTeamFiles(p.files(), f.path("program/Tigers"), f.path("stick/Tigers")));
    EXPECT_EQ(snapshot(f.path("stick/Tigers")),
              (std::map<std::string, std::string>{{"a.dax", "new a.dax"}, {"b.dax", "old b.dax"}}));

    // A destination that cannot be a folder (a file stands there), or one nobody may write to,
    // whoever runs the tests: its first file fails.
    f.write("file/Tigers", "a file");
    EXPECT_FALSE(backupTeamFiles(p.files(), f.path("program/Tigers"), f.path("file/Tigers")));
    EXPECT_EQ(readFile(f.path("file/Tigers")), "a file");
    EXPECT_FALSE(backupTeamFiles(p.files(), f.path("program/Tigers"), "/proc/Tigers"));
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
    bool restore(const QString& team = "Tigers") {
        return restoreTeamFiles(p.files(), path("backup/" + team), path("program/" + team));
    }
    std::map<std::string, std::string> program() const { return snapshot(path("program")); }
};

}  // namespace

TEST(RestoreCopy, ReplacesTheDaxFilesKeepsTheOthersAndLeavesNoStagingBehind) {
    RestoreFolders f;
    ASSERT_TRUE(f.restore());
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
    ASSERT_TRUE(f.restore("Bears"));
    EXPECT_EQ(snapshot(f.path("program/Bears")), (std::map<std::string, std::string>{{"admin.dax", "bears"}}));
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
             f.p.beforeFileCopy([&f](const QString& from, const QString&) {
                 if (from.endsWith("schedule.dax")) QDir(f.path("backup")).removeRecursively();
             });
         }},
        {"a file cannot be moved into place",
         [](RestoreFolders& f) { f.p.failMoveTo(f.path("program/Tigers/schedule.dax")); }},
        {"a replaced file cannot be moved aside",
         [](RestoreFolders& f) {
             f.p.beforeFileCopy([&f](const QString&, const QString& to) {
                 f.p.failMoveTo(QFileInfo(to).path() + "/../old/stats.dax");
             });
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RestoreFolders f;
        const auto before = f.program();
        c.fail(f);
        EXPECT_FALSE(f.restore());
        EXPECT_EQ(f.program(), before);
    }

    // An import that fails makes no folder.
    RestoreFolders f;
    f.write("backup/Bears/admin.dax", "bears");
    f.write("backup/Bears/stats.dax", "bears stats");
    f.p.failCopyFrom(f.path("backup/Bears/stats.dax"));
    const auto before = f.program();
    EXPECT_FALSE(f.restore("Bears"));
    EXPECT_EQ(f.program(), before);
    EXPECT_FALSE(restoreTeamFiles(f.p.files(), f.path("backup/Gone"), f.path("program/Gone")));
    EXPECT_EQ(f.program(), before);
    // A program folder nobody may write to, whoever runs the tests.
    EXPECT_FALSE(restoreTeamFiles(f.p.files(), f.path("backup/Tigers"), "/proc/Tigers"));
}

TEST(RestoreCopy, AnOldFileThatCannotBePutBackStaysInTheStagingFolder) {
    RestoreFolders f;
    // stats.dax can neither be moved in nor the file it was to replace be put back.
    f.p.failMoveTo(f.path("program/Tigers/stats.dax"));
    EXPECT_FALSE(f.restore());
    const auto after = f.program();
    EXPECT_EQ(after.at("Tigers/admin.dax"), "admin v1");
    EXPECT_EQ(after.count("Tigers/schedule.dax"), 0u);
    EXPECT_EQ(after.count("Tigers/stats.dax"), 0u);
    const auto kept = std::find_if(after.begin(), after.end(), [](const auto& e) { return e.second == "stats v1"; });
    ASSERT_NE(kept, after.end());
    EXPECT_TRUE(QString::fromStdString(kept->first).startsWith(".Tigers.restore-")) << kept->first;
}

TEST(LastCopyFolder, IsEmptyUntilStoredAndReadsBackAsWritten) {
    Folders f;
    const QString ini = f.path("Teams.ini");
    EXPECT_EQ(lastCopyFolder(ini), "");
    storeLastCopyFolder(ini, "/media/ann/STICK/Backups");
    EXPECT_EQ(lastCopyFolder(ini), "/media/ann/STICK/Backups");
    EXPECT_EQ(ReadIniValue(ini, "LOCO", "LASE"), "/media/ann/STICK/Backups");
    storeLastCopyFolder(ini, "");
    EXPECT_EQ(lastCopyFolder(ini), "");
}

TEST(CopyNotices, NameEachFolderOnItsOwnLine) {
    EXPECT_EQ(selfCopyNotice({"Tigers", "Bears"}),
              "These teams were left as they are, because the copy would go onto the team's own folder:\n\n"
              "Tigers\nBears");
    EXPECT_TRUE(folderNameNotice({QString("Cubs") + QChar(1)}).endsWith("\n\nCubs?"));
}
