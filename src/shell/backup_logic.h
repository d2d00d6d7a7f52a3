#pragma once
// Backing team folders up and bringing them back, as the dialogs need it: which folders are listed
// as teams, where a backup goes, the folder remembered and what the dialogs say. The copies
// themselves are teamdata's (team_copy.h). No widgets here.
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "teamdata/file_io.h"
#include "teamdata/team_copy.h"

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

struct SourceTeam {
    QString name;            // as listed: the folder's name without outer blanks
    bool plainName = false;  // the folder's own name can be a team's name, as it stands
};

// The team folders a restore offers from a folder: those holding admin.dax but "BACKUP" and
// "Long", in the folder list's order. A backup a stop set aside there is put back first.
QList<SourceTeam> listSourceTeams(const QString& folder);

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
// A team whose copy failed as the notices below name it: "<team>: <why>".
QString failedCopyLine(const QString& team, const TeamCopyResult& copied);
// The one message for the teams a backup could not copy whole, each a failedCopyLine; it says
// first that the disk is full where that was why.
QString notBackedUpNotice(const QStringList& teams, bool diskFull = false);
// That message's own title: "Disk Full " where the disk is full, else none.
QString notBackedUpTitle(bool diskFull);
// What a place chosen in a dialog's place list that cannot be opened is told as: gone (a stick
// taken out) where nothing is there, else that it cannot be opened. The home folder is shown.
QString placeNotReadyNotice(const QString& name, const QString& path, bool exists);
// The one message for the teams a restore could not bring in, each a failedCopyLine.
QString notRestoredNotice(const QStringList& teams);
// The one message for the team folders not brought in because of a change they hold unfinished.
QString unfinishedChangeNotice(const QStringList& folders);
// The one message for the data files a restore left out.
QString leftOutNotice(const QStringList& files);

}  // namespace kv
