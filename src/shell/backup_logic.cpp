/*
 * Helpers for the backup and restore dialogs. They list team folders through listTeamFolders while
 * skipping the two reserved names, work out where a backup goes, read and write the remembered
 * folder in Teams.ini, and build the dialogs' messages. Each list message goes through notice,
 * which gives a lead sentence, a blank line and one name per line, with control characters in each
 * name shown as "?".
 */
#include "shell/backup_logic.h"

#include <QDir>
#include <QFileInfo>

#include "shell/teams_logic.h"
#include "teamdata/ini.h"
#include "teamdata/new_folder.h"

namespace kv {

namespace {

// The section and key under which Teams.ini keeps the last folder used.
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

}  // namespace

bool isReservedFolderName(const QString& name) {
    return name == QLatin1String("BACKUP") || name == QLatin1String("Long");
}

LocalTeams listLocalTeams(const QString& programFolder) {
    LocalTeams teams;
    const QDir program(programFolder);
    // At the root, entryList lists every folder sorted by name with case ignored. localTeamNames
    // stays empty, so backupBase never takes a chosen folder for a team's own.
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
    // cleanPath drops a trailing slash, so "/media/stick/Backup/" and "/media/stick/Backup" give
    // the same file name.
    const QFileInfo folder(QDir::cleanPath(chosen));
    // The root has no name of its own and stays as it is.
    if (!folder.fileName().isEmpty() && localTeamNames.contains(folder.fileName())) return folder.path();
    return folder.filePath();
}

QString subfolder(const QString& base, const QString& name) {
    // Example: "/" with "Tigers" gives "/Tigers", and "/data" with "Tigers" gives "/data/Tigers".
    return base.endsWith(QLatin1Char('/')) ? base + name : base + QLatin1Char('/') + name;
}

QList<SourceTeam> listSourceTeams(const QString& folder) {
    // A backup a stop set aside is listed under its name.
    putBackSetAsideFolders(folder);
    QList<SourceTeam> teams;
    for (const TeamFolderEntry& team : listTeamFolders(folder)) {
        if (isReservedFolderName(team.name)) continue;
        // A team is plain only when its folder's name is exactly its listed name, with no blanks
        // trimmed off, and teamNameProblem finds nothing wrong with that name.
        teams << SourceTeam{team.name, team.folder == team.name && teamNameProblem(team.name).isEmpty()};
    }
    return teams;
}

QString lastCopyFolder(const QString& teamsIni) {
    const QString stored = ReadIniValue(teamsIni, kSection, kKey);
    // The kIniMissing marker returned for an absent key becomes an empty string.
    return stored == kIniMissing ? QString() : stored;
}

WriteResult storeLastCopyFolder(const QString& teamsIni, const QString& folder) {
    return writeIniKey(kSection, kKey, folder, teamsIni);
}

QString lastFolderNotStored(const QString& folder) {
    return QStringLiteral("The folder \"%1\" will not be remembered for the next backup or restore.")
        .arg(shownName(folder));
}

QString selfCopyNotice(const QStringList& teams) {
    return notice(QStringLiteral("These teams were left as they are, because the copy would go onto the "
                                 "team's own folder:"),
                  teams);
}

QString linkedFolderNotice(const QStringList& folders) {
    return notice(QStringLiteral("These team folders were left as they are, because each is a link to another "
                                 "folder:"),
                  folders);
}

QString failedCopyLine(const QString& team, const TeamCopyResult& copied) {
    // Example: team "Tigers" with the reason "disk full" gives "Tigers: disk full".
    return team + QStringLiteral(": ") + copied.why;
}

QString notBackedUpNotice(const QStringList& teams, bool diskFull) {
    return notice(diskFull ? QStringLiteral("The disk is full. These teams were not backed up whole:")
                           : QStringLiteral("These teams were not backed up whole:"),
                  teams);
}

QString notBackedUpTitle(bool diskFull) { return diskFull ? QStringLiteral("Disk Full ") : QString(); }

QString placeNotReadyNotice(const QString& name, const QString& path, bool exists) {
    // The name and the path both pass through shownName, and the path is shown with the system's
    // native separators.
    const QString place = QStringLiteral("%1 (%2)").arg(shownName(name), shownName(QDir::toNativeSeparators(path)));
    return exists ? QStringLiteral("%1 cannot be opened: it may not be read. The home folder is shown instead.").arg(place)
                  : QStringLiteral("%1 is gone: it may have been taken out. The home folder is shown instead.").arg(place);
}

QString notRestoredNotice(const QStringList& teams) {
    return notice(QStringLiteral("These teams were not brought in; each is as it was:"), teams);
}

QString unfinishedChangeNotice(const QStringList& folders) {
    return notice(QStringLiteral("These team folders were not brought in, because they hold a change to their files "
                                 "that was never finished and cannot be completed:"),
                  folders);
}

QString leftOutNotice(const QStringList& files) {
    return notice(QStringLiteral("These files were not brought in:"), files);
}

QString folderNameNotice(const QStringList& names) {
    return notice(QStringLiteral("These folders were not brought in, because their names cannot be team names:"),
                  names);
}

}  // namespace kv
