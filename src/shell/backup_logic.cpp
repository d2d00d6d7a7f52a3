#include "shell/backup_logic.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <vector>

#include "platform/file_ops.h"
#include "shell/teams_logic.h"
#include "teamdata/ini.h"

namespace kv {

namespace {

const QString kSection = QStringLiteral("LOCO");
const QString kKey = QStringLiteral("LASE");

// A name as a message can show it: control characters become "?".
QString shownName(QString name) {
    for (QChar& c : name)
        if (c.category() == QChar::Other_Control) c = QLatin1Char('?');
    return name;
}

QString notice(const QString& lead, const QStringList& names) {
    QStringList shown;
    for (const QString& name : names) shown << shownName(name);
    return lead + QStringLiteral("\n\n") + shown.join(QLatin1Char('\n'));
}

// Empties and removes a restore's staging folder through the file service.
void removeStaging(FileOps& files, const QString& stage) {
    for (const char* part : {"new", "old"}) {
        const QDir dir(stage + QLatin1Char('/') + QLatin1String(part));
        for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
            files.removeFile(dir.filePath(name));
        files.removeEmptyFolder(dir.path());
    }
    files.removeEmptyFolder(stage);
}

}  // namespace

bool isReservedFolderName(const QString& name) {
    return name == QLatin1String("BACKUP") || name == QLatin1String("Long");
}

LocalTeams listLocalTeams(const QString& programFolder) {
    LocalTeams teams;
    const QDir program(programFolder);
    if (program.isRoot()) {
        teams.listed = program.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
        return teams;
    }
    for (const TeamFolderEntry& team : listTeamFolders(programFolder)) {
        if (isReservedFolderName(team.name)) continue;
        teams.listed << team.name;
        teams.localTeamNames << team.name;
    }
    return teams;
}

QString backupBase(const QString& chosen, const QStringList& localTeamNames) {
    const QFileInfo folder(QDir::cleanPath(chosen));
    // The root has no name of its own and stays as it is.
    if (!folder.fileName().isEmpty() && localTeamNames.contains(folder.fileName())) return folder.path();
    return folder.filePath();
}

QString subfolder(const QString& base, const QString& name) {
    return base.endsWith(QLatin1Char('/')) ? base + name : base + QLatin1Char('/') + name;
}

QStringList teamCopyFiles(const QString& folder, const QString& pattern) {
    QStringList plain;
    const QDir dir(folder);
    for (const QString& name : folderFiles(folder, pattern))
        if (!QFileInfo(dir.filePath(name)).isSymLink()) plain << name;
    return plain;
}

bool backupTeamFiles(FileOps& files, const QString& team, const QString& destination) {
    if (!QFileInfo(team).isDir()) return false;
    // A folder that cannot be made shows as the failure of its first file.
    QDir().mkpath(destination);
    const QDir from(team), to(destination);
    for (const QString& name : teamCopyFiles(team))
        if (!files.copyFile(from.filePath(name), to.filePath(name))) return false;
    return true;
}

QList<SourceTeam> listSourceTeams(const QString& folder) {
    QList<SourceTeam> teams;
    for (const TeamFolderEntry& team : listTeamFolders(folder)) {
        if (isReservedFolderName(team.name)) continue;
        teams << SourceTeam{team.name, team.folder == team.name && teamNameProblem(team.name).isEmpty()};
    }
    return teams;
}

bool restoreTeamFiles(FileOps& files, const QString& source, const QString& destination) {
    if (!QFileInfo(source).isDir()) return false;
    const QStringList names = teamCopyFiles(source, QStringLiteral("*.dax"));
    const QFileInfo target(destination);
    // Hidden, so no list takes it for a team while it exists.
    QTemporaryDir staging(target.absolutePath() + QStringLiteral("/.") + target.fileName() +
                          QStringLiteral(".restore-XXXXXX"));
    if (!staging.isValid()) return false;
    staging.setAutoRemove(false);  // emptied through the file service, and kept when that is safer
    const QString stage = staging.path();
    const QDir fresh(stage + QStringLiteral("/new")), old(stage + QStringLiteral("/old"));
    if (!QDir().mkdir(fresh.path()) || !QDir().mkdir(old.path())) {
        removeStaging(files, stage);
        return false;
    }
    for (const QString& name : names) {
        if (!files.copyFile(QDir(source).filePath(name), fresh.filePath(name))) {
            removeStaging(files, stage);
            return false;
        }
    }

    const bool made = !target.exists() && !target.isSymLink();
    if (!QDir().mkpath(destination) || !QFileInfo(destination).isDir()) {
        removeStaging(files, stage);
        return false;
    }
    // Each replaced file waits in the staging folder until every new one is in place.
    struct Moved {
        QString name;
        bool replaced = false;
    };
    std::vector<Moved> moved;
    bool ok = true, undone = true;
    const QDir into(destination);
    for (const QString& name : names) {
        const QString placed = into.filePath(name);
        const QFileInfo current(placed);
        const bool replaced = current.exists() || current.isSymLink();
        if (replaced && !files.moveFile(placed, old.filePath(name))) {
            ok = false;
            break;
        }
        if (!files.moveFile(fresh.filePath(name), placed)) {
            if (replaced) undone = files.moveFile(old.filePath(name), placed);
            ok = false;
            break;
        }
        moved.push_back({name, replaced});
    }
    if (!ok) {
        for (auto it = moved.rbegin(); it != moved.rend(); ++it) {
            const QString placed = into.filePath(it->name);
            const bool back = it->replaced ? files.moveFile(old.filePath(it->name), placed) : files.removeFile(placed);
            undone = back && undone;
        }
        if (made) files.removeEmptyFolder(destination);
        // What could not be put back stays in the staging folder rather than being lost.
        if (!undone) return false;
    }
    removeStaging(files, stage);
    return ok;
}

QString lastCopyFolder(const QString& teamsIni) {
    const QString stored = ReadIniValue(teamsIni, kSection, kKey);
    return stored == kIniMissing ? QString() : stored;
}

void storeLastCopyFolder(const QString& teamsIni, const QString& folder) {
    WriteIniValue(kSection, kKey, folder, teamsIni);
}

QString selfCopyNotice(const QStringList& teams) {
    return notice(QStringLiteral("These teams were left as they are, because the copy would go onto the "
                                 "team's own folder:"),
                  teams);
}

QString folderNameNotice(const QStringList& names) {
    return notice(QStringLiteral("These folders were not brought in, because their names cannot be team names:"),
                  names);
}

}  // namespace kv
