#pragma once
// Team folders under the program folder: which folders are teams, which names may become one,
// and removing a team's data files. No widgets here.
#include <QString>
#include <QStringList>

#include "teamdata/recordfile.h"
#include "teamdata/teamfiles.h"

namespace kv {

class FileOps;

struct TeamFolderEntry {
    QString name;    // the folder's name without outer blanks: the team's name
    QString folder;  // the folder's own name
};

// The team folders directly under a folder (those holding admin.dax), in the folder list's order.
QList<TeamFolderEntry> listTeamFolders(const QString& folder);

// The names of the team folders directly under the program folder, in the folder list's order.
QStringList listTeamNames(const QString& programFolder);

// Why Teams.ini could not keep this team folder name as TEAMNAME ("\" name "\") so that it
// reads back whole, or an empty text when it can.
QString teamNameStorageProblem(const QString& name);

// Why a typed name cannot be a team folder name, or an empty text when it can. The name is
// taken as typed (trim it first).
QString teamNameProblem(const QString& name);

// Creates the team folder and an empty admin.dax in it (an existing admin.dax stays as it is).
// A folder it made stays only with its admin.dax: an empty one would be no team, yet never go.
// Where a second name holds the place nothing is made, and the finding's words say why.
WriteResult createTeamFolder(FileOps& files, const QString& programFolder, const QString& name);

struct TeamDeleteResult {
    bool allRemoved = true;  // every .dax file of the folder is gone
    bool folderRemoved = false;
    QStringList failures;  // "schedule.dax: Permission denied", one per file that stayed
};

// Deletes the .dax files of a team folder, and the temporary files interrupted saves left there,
// then the folder when nothing else is left in it. Acts only on a real folder directly under the
// program folder; anything else is left alone, and so is a folder a second name holds (either of
// a folder's two names, or one holding a file under two: failures gives the finding's words).
TeamDeleteResult deleteTeamDataFiles(FileOps& files, const QString& programFolder, const QString& teamPath);

// What to tell the user after loading the team in this folder; empty when all was read.
QString teamLoadProblem(const QString& teamFolder, const TeamLoadResult& loaded);

}  // namespace kv
