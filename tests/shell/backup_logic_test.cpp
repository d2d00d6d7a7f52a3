/*
 * Tests the helpers that prepare backups and restores: listing team folders, choosing where a
 * backup goes, remembering the last copy folder, and wording the notices. Each test builds its
 * folders in a `test::Folders` temporary tree and checks the plain values the helpers return. The
 * local and source listings must agree on which folders are teams. The restore listing also marks
 * each name as plain or not.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>

#include "shell/backup_logic.h"
#include "support/team_folder.h"
#include "teamdata/ini.h"

using namespace kv;

namespace {

using test::Folders;

}  // namespace
TEST(BackupLists, TeamsAreFoldersWithAdminDaxButBackupAndLong) {
    Folders f;
    // Only the exact spellings "BACKUP" and "Long" are skipped; "Backup" and "long" still count,
    // so that match is case-sensitive.
    for (const char* team : {"Tigers", "BACKUP", "Long", "Backup", "long", " Bears "})
        f.write(QString("program/%1/admin.dax").arg(team), "");
    // A folder without admin.dax, a dot-named folder and an admin.dax lying directly in program/
    // are none of them teams.
    f.write("program/Misc/schedule.dax", "x");
    f.write("program/.hidden/admin.dax", "");
    f.write("program/admin.dax", "");

    const LocalTeams local = listLocalTeams(f.path("program/"));
    // Sorting is on the raw folder name, so " Bears " comes first because of its leading blank,
    // and it is then shown trimmed as "Bears".
    EXPECT_EQ(local.listed, QStringList({"Bears", "Backup", "long", "Tigers"}));  // by folder name
    EXPECT_EQ(local.localTeamNames, local.listed);

    // The restore list follows the same rule in any folder, and says which names can be kept.
    const QList<SourceTeam> source = listSourceTeams(f.path("program"));
    QStringList names;
    for (const SourceTeam& t : source) names << t.name;
    EXPECT_EQ(names, local.listed);
    // The leading and trailing blanks make this name not plain, while "Tigers" at index 3 keeps
    // its name.
    EXPECT_FALSE(source[0].plainName);  // " Bears " is no folder name a team could have
    EXPECT_TRUE(source[3].plainName);

    // A folder that does not exist yields empty lists rather than an error.
    EXPECT_TRUE(listLocalTeams(f.path("missing")).listed.isEmpty());
    EXPECT_TRUE(listSourceTeams(f.path("missing")).isEmpty());
}

TEST(BackupLists, WithTheProgramAtTheRootEveryFolderThereIsListedAndNoneIsATeam) {
    const LocalTeams local = listLocalTeams("/");
    // The expectation is Qt's own case-insensitive listing of "/", so what it holds depends on the
    // machine running the test.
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
    // Every team folder is listed whether plain or not; only `plainName` tells them apart.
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
    // For example, ".../Backups/Tigers/" ends in the listed team "Tigers", so the base becomes
    // ".../Backups". A folder named "tigers" does not match and stays as chosen.
    for (const auto& c : cases) EXPECT_EQ(backupBase(c.chosen, c.local), c.base) << c.chosen;
    // At the root the join adds no second slash.
    EXPECT_EQ(subfolder("/", "Tigers"), "/Tigers");
    EXPECT_EQ(subfolder("/media/ann", "Tigers"), "/media/ann/Tigers");
}

TEST(LastCopyFolder, IsEmptyUntilStoredAndReadsBackAsWritten) {
    Folders f;
    const QString ini = f.path("Teams.ini");
    EXPECT_EQ(lastCopyFolder(ini), "");
    EXPECT_TRUE(storeLastCopyFolder(ini, "/media/ann/STICK/Backups"));
    EXPECT_EQ(lastCopyFolder(ini), "/media/ann/STICK/Backups");
    // The folder is kept under section "LOCO", key "LASE" of the settings file.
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
    // The control character is named as "?" after the blank line.
    EXPECT_TRUE(folderNameNotice({QString("Cubs") + QChar(1)}).endsWith("\n\nCubs?"));
    EXPECT_EQ(leftOutNotice({"Tigers/9.dax: it is a folder"}),
              "These files were not brought in:\n\nTigers/9.dax: it is a folder");
}
