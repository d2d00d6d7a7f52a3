#include "shell/backup_logic.h"

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <map>

#include "shell/teams_logic.h"
#include "teamdata/ini.h"
#include "teamdata/records.h"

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

bool isLink(const QString& path) {
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISLNK(st.st_mode);
}

// The source files a restore takes, under the names they get: the exact spelling of a name
// wins over another letter case of it, else the first in name order. A .dax name that is no
// regular file is named in *leftOut with the reason.
std::optional<std::map<QString, QString>> restoredFiles(const QString& source, const QString& team,
                                                        QStringList* leftOut) {
    const std::optional<QStringList> names = teamCopyFiles(source, QStringLiteral("*.dax"));
    if (!names) return std::nullopt;
    if (leftOut) {
        const QDir dir(source);
        for (const QFileInfo& entry : dir.entryInfoList({QStringLiteral("*.dax")}, QDir::AllEntries | QDir::System |
                                                                                         QDir::NoDotAndDotDot)) {
            if (names->contains(entry.fileName())) continue;
            const QString why = entry.isSymLink() ? QStringLiteral("it is a link to another file")
                                : entry.isDir()   ? QStringLiteral("it is a folder")
                                                  : QStringLiteral("it is not a regular file");
            *leftOut << team + QLatin1Char('/') + entry.fileName() + QStringLiteral(": ") + why;
        }
    }
    std::map<QString, QString> files;  // name in the team folder -> name in the source
    for (const QString& name : *names) {
        const QString placed = restoredFileName(name);
        const auto it = files.find(placed);
        if (it == files.end())
            files.emplace(placed, name);
        else if (name == placed)
            it->second = name;
    }
    return files;
}

// A new team's folder: the files go into a hidden folder beside it, which becomes the team's
// folder in one rename, so no stop leaves a team with part of its files.
TeamCopy importTeam(const QString& source, const std::map<QString, QString>& files, const QString& destination) {
    NewFolder staging(destination);
    if (staging.path().isEmpty()) return TeamCopy::Failed;
    const QDir from(source), into(staging.path());
    for (const auto& [placed, name] : files)
        if (!copyFileAtomic(from.filePath(name), into.filePath(placed), LinkRule::ReplaceLink)) return TeamCopy::Failed;
    return staging.place() ? TeamCopy::Done : TeamCopy::Failed;
}

// A source holding a change a stop left is never changed: its files, the record and the new
// and kept files it names are copied into a hidden folder, where the change is completed.
bool completeInCopy(const QString& source, const NewFolder& copy) {
    if (copy.path().isEmpty()) return false;
    const QDir from(source), into(copy.path());
    for (const QFileInfo& entry : from.entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
        const QString name = entry.fileName();
        if (entry.isSymLink() || !entry.isFile()) continue;
        if (!name.endsWith(QLatin1String(".dax"), Qt::CaseInsensitive) && !isWriteLeftoverName(name) &&
            !isChangeRecordName(name))
            continue;
        if (!copyFileAtomic(from.filePath(name), into.filePath(name), LinkRule::ReplaceLink)) return false;
    }
    const ChangeRecovery done = finishInterruptedChange(copy.path(), UnusableRecord::Leave);
    return done.outcome == ChangeRecovery::Outcome::Finished || done.outcome == ChangeRecovery::Outcome::Undone;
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

std::optional<QStringList> teamCopyFiles(const QString& folder, const QString& pattern) {
    std::optional<QStringList> names = listPlainFiles(folder);
    if (!names || pattern.isEmpty()) return names;
    // A team folder written elsewhere may hold names such as ADMIN.DAX.
    const QRegularExpression re(QRegularExpression::wildcardToRegularExpression(pattern),
                                QRegularExpression::CaseInsensitiveOption);
    QStringList matching;
    for (const QString& name : *names)
        if (re.match(name).hasMatch()) matching << name;
    return matching;
}

std::optional<QStringList> backupFiles(const QString& team) {
    std::optional<QStringList> names = listPlainFiles(team, nullptr, LinkedFiles::Follow);
    if (names) names->removeIf([](const QString& name) { return isWriteLeftoverName(name); });
    return names;
}

TeamCopy backupTeamFiles(const QString& team, const QString& destination) {
    if (!QFileInfo(team).isDir()) return TeamCopy::Failed;
    // A change the program was stopped in the middle of is finished before the team is copied;
    // one that cannot be acted on is left for the team's next load to tell of.
    if (finishInterruptedChange(team, UnusableRecord::Leave).failed()) return TeamCopy::Failed;
    const std::optional<QStringList> names = backupFiles(team);
    if (!names) return TeamCopy::Failed;
    if (isLink(destination)) return TeamCopy::LinkedFolder;
    // A folder that cannot be made shows as the failure of its first file.
    QDir().mkpath(destination);
    const QDir from(team), to(destination);
    for (const QString& name : *names)
        if (!copyFileAtomic(from.filePath(name), to.filePath(name), LinkRule::ReplaceLink)) return TeamCopy::Failed;
    return TeamCopy::Done;
}

QList<SourceTeam> listSourceTeams(const QString& folder) {
    QList<SourceTeam> teams;
    for (const TeamFolderEntry& team : listTeamFolders(folder)) {
        if (isReservedFolderName(team.name)) continue;
        teams << SourceTeam{team.name, team.folder == team.name && teamNameProblem(team.name).isEmpty()};
    }
    return teams;
}

QString restoredFileName(const QString& sourceName) {
    const QString lower = sourceName.toLower();
    for (const QString& file : {TeamFile::TeamInfo, TeamFile::Roster, TeamFile::PlayerIdCounter, TeamFile::Schedule,
                                TeamFile::Stats, TeamFile::FieldNames})
        if (lower == file) return file;
    return GameIdOfLineupFile(lower.toStdString()) ? lower : sourceName;
}

TeamCopy restoreTeamFiles(const QString& source, const QString& destination, QStringList* leftOut) {
    if (!QFileInfo(source).isDir()) return TeamCopy::Failed;
    if (isLink(destination)) return TeamCopy::LinkedFolder;
    const QFileInfo target(destination);
    if (target.exists() && !target.isDir()) return TeamCopy::Failed;
    // What an import or a restore stopped in the middle left goes first.
    removeNewFolderLeftovers(target.absolutePath());
    QString from = source;
    std::optional<NewFolder> completed;
    if (hasUnfinishedChange(source)) {
        completed.emplace(destination);
        if (!completeInCopy(source, *completed)) return TeamCopy::UnfinishedChange;
        from = completed->path();
    }
    const std::optional<std::map<QString, QString>> files = restoredFiles(from, QFileInfo(source).fileName(), leftOut);
    if (!files) return TeamCopy::Failed;
    if (!target.exists()) return importTeam(from, *files, destination);
    // The team's own unfinished change first; a record that cannot be acted on is set aside, and
    // goes once the restore has replaced the files it spoke of.
    if (finishInterruptedChange(destination).failed()) return TeamCopy::Failed;
    FileGroupChange change(destination);
    const QDir fromDir(from), into(destination);
    for (const auto& [placed, name] : *files)
        if (!change.stageCopy(into.filePath(placed), fromDir.filePath(name), LinkRule::ReplaceLink))
            return TeamCopy::Failed;
    if (!change.apply()) return TeamCopy::Failed;
    change.finish();
    removeSetAsideRecords(destination);
    return TeamCopy::Done;
}

QString lastCopyFolder(const QString& teamsIni) {
    const QString stored = ReadIniValue(teamsIni, kSection, kKey);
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

QString notBackedUpNotice(const QStringList& teams) {
    return notice(QStringLiteral("These teams were not backed up whole:"), teams);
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
