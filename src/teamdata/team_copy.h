#pragma once
// Copies of whole team folders: which files a backup and a restore take, what they leave out and
// why, and the copies themselves, each whole or not at all.
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "teamdata/file_io.h"

namespace kv {

// How one team's copy ended.
enum class TeamCopy {
    Done,
    Failed,            // a file could not be read or written, or one the team reads cannot be copied
    LinkedFolder,      // the destination team folder is a link: nothing was written through it
    UnfinishedChange,  // the source holds a change a stop left that cannot be completed
};

struct TeamCopyResult {
    TeamCopy outcome = TeamCopy::Done;
    QString why;    // Failed: what went wrong, in words
    // Failed at a step of the copy: the system's error number (ENOSPC: the disk is full); 0 where
    // no system call was the reason (a file that is no regular file, a finding).
    int error = 0;
    // Failed beside a leftover that may be a second name of a standing folder: the window asks
    // whether the disk was checked before it may go.
    std::optional<io::SecondName> secondName;
    // Failed since the disk holding one end of the copy went away meanwhile (a stick pulled out,
    // its FUSE server ended): why says so, naming the folder that held it.
    bool volumeGone = false;
    friend bool operator==(const TeamCopyResult& r, TeamCopy outcome) { return r.outcome == outcome; }
};

// Told as a copy goes: how much of its work is done, in bytes. Each file's bytes count as they
// are read, a large file's piece by piece; making, carrying or removing an entry counts as a
// block's write. The last word is done == total, once the copy is in place and the earlier one
// gone.
using CopyProgress = std::function<void(qint64 done, qint64 total)>;

// The files a backup takes from a team folder, in name order: its plain files and, as the load
// reads them, the files its links lead to; no hidden files, subfolders or temporary files of an
// interrupted write. `problems` names each data file (.dax) the team has that cannot be taken
// ("stats.dax: it is a link that leads nowhere"), and any name whose status cannot be read.
struct BackupFiles {
    QStringList files;
    QStringList problems;
};
// nullopt, with the reason in *error, when the folder cannot be listed.
std::optional<BackupFiles> backupFiles(const QString& team, QString* error = nullptr);

// Copies a team folder's files into its backup folder, so that the backup there is the earlier
// one or the new one, whole. The new one is built in a hidden folder beside it, synced once and
// put in place in one step; the earlier one's files that a backup does not write (not a data
// file) are carried into it, and the earlier one is then removed within the copy, so that once it
// is done nothing more is written there (what a stop leaves goes at the next copy there). A change
// a stop left in the team folder is finished first. A team with a data file that cannot be taken
// is not backed up (the earlier backup stays), nor one whose earlier backup the user made
// read-only.
TeamCopyResult backupTeamFiles(const QString& team, const QString& destination, const CopyProgress& progress = {});

// The name a restored file gets in the team folder: a name the program reads (admin.dax,
// 12.dax) whatever its letter case in the source, any other name as it stands.
QString restoredFileName(const QString& sourceName);

// Brings a team's .dax files into its folder in the program folder, as a backup is made: the
// folder is built anew beside it with the team's other files (other .dax files too) carried
// over, and put in place in one step, so that after a failure or a stop at any moment the team
// folder is the old one or the new one, whole. A new team's folder appears whole or not at all.
// The team's pending change is finished first; its change records do not come along. A file whose
// name differs from one the program reads only in letter case comes in under that name; where
// the source has both spellings, the exact one wins. The source's files are only read: a change
// a stop left in it is completed in a copy, or the team is not brought in. A .dax name of the
// source that is no regular file (a link, a folder) is left out and added to *leftOut
// ("Tigers/admin.dax: why"). The folder that holds the source may change: a backup a stop left
// whole beside its place there (set aside, or new) is first renamed into that place, so it is
// found. A team folder the user made read-only is not replaced.
TeamCopyResult restoreTeamFiles(const QString& source, const QString& destination, QStringList* leftOut = nullptr,
                                const CopyProgress& progress = {});

}  // namespace kv
