#include "shell/teams_logic.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>

#include "platform/file_ops.h"
#include "teamdata/file_group_change.h"
#include "teamdata/ini.h"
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

QString teamNameStorageProblem(const QString& name) {
    // Teams.ini keeps the name in single-byte text; a name it cannot hold could not be found again.
    if (!unstorableCharacters(name).isEmpty())
        return QStringLiteral("A team name can only use Western European letters and signs.");
    // Read back, the value stops at its limit: the backslashes around the name count too.
    if (name.size() + 2 > kIniValueLimit) return QStringLiteral("That team name is too long.");
    return QString();
}

QString teamNameProblem(const QString& name) {
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')))
        return QStringLiteral("A team name cannot contain \"/\" or \"\\\".");
    if (name == QLatin1String(".") || name == QLatin1String(".."))
        return QStringLiteral("\"%1\" cannot be a team name.").arg(name);
    // The folder would be hidden, so the team list would never show it.
    if (name.startsWith(QLatin1Char('.'))) return QStringLiteral("A team name cannot start with \".\".");
    for (const QChar c : name) {
        if (c.category() == QChar::Other_Control)
            return QStringLiteral("A team name cannot contain control characters.");
    }
    if (QFile::encodeName(name).size() > kMaxNameBytes) return QStringLiteral("That team name is too long.");
    return teamNameStorageProblem(name);
}

WriteResult createTeamFolder(FileOps& files, const QString& programFolder, const QString& name) {
    const QString folder = QDir(programFolder).filePath(name);
    bool made = false;
    // Its name synced before admin.dax is made in it; a file of that name is said below. Where a
    // second name holds the place, nothing is made (the gate's words).
    if (WriteResult madeFolder = makeFolder(folder, &made); !madeFolder && madeFolder.code != EEXIST)
        return madeFolder;
    if (!QFileInfo(folder).isDir()) return {false, QString::fromLocal8Bit(std::strerror(ENOTDIR))};
    if (const ReadResult admin = touchFile(folder + QStringLiteral("/admin.dax")); !admin) {
        if (made) files.removeEmptyFolder(folder);
        return {false, admin.error};
    }
    return {};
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
    // Nothing is removed through either name of a folder under two names, nor in a folder holding
    // a file under two names: that would free what the other name holds.
    if (const WriteResult refused = io::refuseOnDamaged(program, dir.dirName()); !refused) {
        result.allRemoved = false;
        result.failures << refused.error;
        return result;
    }
    const QStringList names = dir.entryList(QDir::Files | QDir::System | QDir::Hidden, QDir::Name);
    for (const QString& name : names) {
        if (!name.endsWith(QLatin1String(".dax"), Qt::CaseInsensitive) && !isWriteLeftoverName(name) &&
            !isChangeRecordName(name))
            continue;
        if (files.removeFile(dir.filePath(name))) continue;
        result.allRemoved = false;
        result.failures << name + QStringLiteral(": ") + files.lastError();
    }
    // Fails, as it should, while other files are still in it.
    result.folderRemoved = files.removeEmptyFolder(dir.path());
    return result;
}

QString teamLoadProblem(const QString& teamFolder, const TeamLoadResult& loaded) {
    QString folder = teamFolder;
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/'))) folder.chop(1);
    folder = QDir::toNativeSeparators(folder);
    if (!loaded.opened())
        return QStringLiteral("The team folder %1 cannot be opened: %2").arg(folder, loaded.folderProblem);
    QString problem;
    if (!loaded.unfinishedChange.isEmpty())
        problem = QStringLiteral("An unfinished change to the files of team %1 could not be completed (%2). The "
                                 "files are as they were left.")
                      .arg(QDir::toNativeSeparators(QFileInfo(folder).fileName()), loaded.unfinishedChange);
    const auto add = [&](const QString& part) {
        if (!problem.isEmpty()) problem += QStringLiteral("\n\n");
        problem += part;
    };
    if (!loaded.missingFiles.empty()) {
        QStringList lines;
        for (const KeptCopies& missing : loaded.missingFiles)
            lines << missing.name + QStringLiteral(": kept as ") + missing.copies.join(QStringLiteral(", "));
        add(QStringLiteral("These files of the team folder %1 are missing: a save of them was stopped before it "
                           "ended. What it left of each is kept beside it, under the name shown:\n")
                .arg(folder) +
            lines.join(QLatin1Char('\n')));
    }
    if (loaded.secondName) add(loaded.secondName->words());
    if (!loaded.unreadFiles.isEmpty())
        add(QStringLiteral("These files of the team folder %1 could not be read. They are left as they are, and "
                           "nothing is saved into them:\n")
                .arg(folder) +
            loaded.unreadFiles.join(QLatin1Char('\n')));
    return problem;
}

}  // namespace kv
