#include "shell/teams_logic.h"

#include <QDir>
#include <QFileInfo>

#include "platform/file_ops.h"
#include "teamdata/recordfile.h"
#include "teamdata/text.h"

namespace kv {

namespace {

// The longest file name the file systems we run on take, in bytes.
constexpr qsizetype kMaxNameBytes = 255;

}  // namespace

QList<TeamFolderEntry> listTeamFolders(const QString& folder) {
    QList<TeamFolderEntry> teams;
    const QDir dir(folder);
    const QStringList folders = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QString& name : folders) {
        if (QFileInfo(dir.filePath(name) + QStringLiteral("/admin.dax")).isFile())
            teams << TeamFolderEntry{trimBlanks(name), name};
    }
    return teams;
}

QStringList listTeamNames(const QString& programFolder) {
    QStringList names;
    for (const TeamFolderEntry& team : listTeamFolders(programFolder)) names << team.name;
    return names;
}

QString teamNameProblem(const QString& name) {
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')))
        return QStringLiteral("A team name cannot contain \"/\" or \"\\\".");
    if (name == QLatin1String(".") || name == QLatin1String(".."))
        return QStringLiteral("\"%1\" cannot be a team name.").arg(name);
    for (const QChar c : name) {
        if (c.category() == QChar::Other_Control)
            return QStringLiteral("A team name cannot contain control characters.");
    }
    if (name.toUtf8().size() > kMaxNameBytes) return QStringLiteral("That team name is too long.");
    // Teams.ini keeps the name in single-byte text; a name it cannot hold could not be found again.
    if (fromCp1252(toCp1252(name)) != name)
        return QStringLiteral("A team name can only use Western European letters and signs.");
    return QString();
}

bool createTeamFolder(const QString& programFolder, const QString& name) {
    const QDir dir(programFolder);
    if (!dir.exists(name) && !dir.mkdir(name)) return false;
    const QString folder = dir.filePath(name);
    if (!QFileInfo(folder).isDir()) return false;
    return touchFile(folder + QStringLiteral("/admin.dax"));
}

TeamDeleteResult deleteTeamDataFiles(FileOps& files, const QString& programFolder, const QString& teamPath) {
    TeamDeleteResult result;
    const QFileInfo team(teamPath);
    const QString program = QFileInfo(programFolder).canonicalFilePath();
    // A link could lead anywhere: only a folder of its own, directly under the program folder.
    if (teamPath.isEmpty() || program.isEmpty() || !team.isDir() || team.isSymLink() ||
        QFileInfo(team.canonicalFilePath()).path() != program) {
        result.allRemoved = false;
        return result;
    }
    const QDir dir(team.canonicalFilePath());
    const QStringList names = dir.entryList(QDir::Files | QDir::System | QDir::Hidden, QDir::Name);
    for (const QString& name : names) {
        if (!name.endsWith(QLatin1String(".dax"), Qt::CaseInsensitive)) continue;
        if (!files.removeFile(dir.filePath(name))) result.allRemoved = false;
    }
    // Fails, as it should, while other files are still in it.
    result.folderRemoved = files.removeEmptyFolder(dir.path());
    return result;
}

}  // namespace kv
