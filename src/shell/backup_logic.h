#pragma once
// Backing team folders up and bringing them back: which folders are listed as teams, where a backup
// goes, which files a copy takes, and the copies themselves. No widgets here.
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "teamdata/file_group_change.h"

namespace kv {

// "BACKUP" and "Long" are never listed as teams, whatever they hold (letter case counts).
bool isReservedFolderName(const QString& name);

struct LocalTeams {
    QStringList listed;          // the backup list, in the folder list's order
    QStringList localTeamNames;  // the names the destination rule knows as the program's teams
};

// The teams of the program folder a backup offers: the team folders but "BACKUP" and "Long".
// With the program folder at the file system's root, every folder there is listed and none is
// known as a team.
LocalTeams listLocalTeams(const QString& programFolder);

// The folder a backup puts its team folders in, for the folder chosen: the folder above it when
// its own name is one of the program's teams (a team's backup folder was chosen), else itself.
QString backupBase(const QString& chosen, const QStringList& localTeamNames);

// A folder's path inside another: "base/name", with a single "/" after the root.
QString subfolder(const QString& base, const QString& name);

// The files a team copy takes, in name order: plain files only, no hidden files, links or
// subfolders (a link could lead anywhere). pattern ("*.dax", any letter case) limits them.
// nullopt when the folder cannot be listed: a read error is not an empty team.
std::optional<QStringList> teamCopyFiles(const QString& folder, const QString& pattern = QString());

// The files a backup takes from a team folder, in name order: its plain files and, as the load
// reads them, the files its links lead to; no hidden files, subfolders or temporary files of an
// interrupted write. nullopt when the folder cannot be listed.
std::optional<QStringList> backupFiles(const QString& team);

// How one team's copy ended.
enum class TeamCopy {
    Done,
    Failed,            // a file could not be read or written, or the folder could not be listed
    LinkedFolder,      // the destination team folder is a link: nothing was written through it
    UnfinishedChange,  // the source holds a change a stop left that cannot be completed
};

// Copies a team folder's files into its backup folder, which is made when missing. A change a
// stop left in the team folder is finished first. Each file replaces one of its name there,
// whole or not at all (a link there is replaced, never written through); other files there stay.
// Stops at the first file that cannot be copied; the copies made before stay.
TeamCopy backupTeamFiles(const QString& team, const QString& destination);

struct SourceTeam {
    QString name;            // as listed: the folder's name without outer blanks
    bool plainName = false;  // the folder's own name can be a team's name, as it stands
};

// The team folders a restore offers from a folder: those holding admin.dax but "BACKUP" and
// "Long", in the folder list's order.
QList<SourceTeam> listSourceTeams(const QString& folder);

// The name a restored file gets in the team folder: a name the program reads (admin.dax,
// 12.dax) whatever its letter case in the source, any other name as it stands.
QString restoredFileName(const QString& sourceName);

// Brings a team's .dax files into its folder in the program folder, as one change: afterwards
// the folder holds every new file or, after a failure or a stop at any moment, its old files
// only. A new team's folder appears whole or not at all. Its other files stay. A file whose
// name differs from one the program reads only in letter case comes in under that name; where
// the source has both spellings, the exact one wins. The source is only read: a change a stop
// left in it is completed in a copy, or the team is not brought in. A .dax name that is no
// regular file (a link, a folder) is left out and added to *leftOut ("Tigers/admin.dax: why").
TeamCopy restoreTeamFiles(const QString& source, const QString& destination, QStringList* leftOut = nullptr);

// The last folder of the backup and restore dialogs (Teams.ini, LOCO, LASE); empty when none.
QString lastCopyFolder(const QString& teamsIni);
WriteResult storeLastCopyFolder(const QString& teamsIni, const QString& folder);
// What the dialogs say when it cannot be stored.
QString lastFolderNotStored(const QString& folder);

// The one message for the teams left alone because their copy would land on their own folder.
QString selfCopyNotice(const QStringList& teams);
// The one message for the folders left out because their names cannot be team names.
QString folderNameNotice(const QStringList& names);
// The one message for the team folders left alone because they are links to other folders.
QString linkedFolderNotice(const QStringList& folders);
// The one message for the teams a backup could not copy whole.
QString notBackedUpNotice(const QStringList& teams);
// The one message for the team folders not brought in because of a change they hold unfinished.
QString unfinishedChangeNotice(const QStringList& folders);
// The one message for the data files a restore left out.
QString leftOutNotice(const QStringList& files);

}  // namespace kv
