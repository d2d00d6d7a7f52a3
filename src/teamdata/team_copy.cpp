#include "teamdata/team_copy.h"

#include <sys/stat.h>
#include <QDir>
#include <QFile>
#include <algorithm>
#include <cerrno>
#include <map>
#include <set>
#include <vector>

#include "teamdata/atomic_write.h"
#include "teamdata/file_group_change.h"
#include "teamdata/new_folder.h"
#include "teamdata/records.h"

namespace kv {

using namespace io;

namespace {

// The names a team reads are its data files.
bool isDataName(const QString& name) { return name.endsWith(QLatin1String(".dax"), Qt::CaseInsensitive); }

bool hidden(const Entry& e) { return e.name.startsWith(QLatin1Char('.')); }
bool leadsToFile(const Entry& e) { return !e.error && e.kind == Kind::Link && e.leadsTo == Kind::File; }

// Why a copy cannot take the entry as a file of its own.
QString why(const Entry& e) {
    if (e.error) return QStringLiteral("its status cannot be read (%1)").arg(reason(e.error));
    if (e.kind == Kind::Folder) return QStringLiteral("it is a folder");
    if (e.kind != Kind::Link) return kNotRegular;
    if (e.leadsTo == Kind::File) return QStringLiteral("it is a link to another file");
    if (e.leadsTo == Kind::Missing) return QStringLiteral("it is a link that leads nowhere");
    return QStringLiteral("it is a link to something that is not a file");
}
QString problem(const Entry& e) { return e.name + QStringLiteral(": ") + why(e); }

TeamCopyResult failedWith(const QString& why) { return {TeamCopy::Failed, why, 0, std::nullopt}; }
TeamCopyResult failedWith(const WriteResult& failed) { return {TeamCopy::Failed, failed.error, failed.code, std::nullopt}; }
TeamCopyResult failedWith(const NewFolder& unmade) {
    return {TeamCopy::Failed, unmade.error(), unmade.errorCode(), std::nullopt};
}
TeamCopyResult failedBeside(const SecondName& second) { return {TeamCopy::Failed, second.words(), 0, second}; }

// A copy that failed while the disk at one of its ends went away says so first: the step's own
// reason (an I/O error, a name not found), said after it, would not tell the user the stick is
// gone. An end is the folder holding a team folder of the copy, the stick's end (`far`) looked at
// first: gone when it is no longer there or its status read says the device is gone or not
// answering.
TeamCopyResult sayIfGone(TeamCopyResult r, const QString& far, const QString& near) {
    if (r.outcome != TeamCopy::Failed || r.secondName) return r;
    for (const QString& end : {folderOf(absolute(far)), folderOf(absolute(near))}) {
        int error = 0;
        const Kind kind = kindOf(end, error, Follow::Yes);
        if (!error && kind == Kind::Missing) error = ENOENT;
        if (error != ENOENT && error != ENODEV && error != ENXIO && error != EIO && error != ENOTCONN) continue;
        r.why = describe(QStringLiteral("Cannot reach"), end,
                         QStringLiteral("the disk that holds it is gone (%1)").arg(reason(error))) +
                QStringLiteral("; ") + r.why;
        r.volumeGone = true;
        break;
    }
    return r;
}

// Clears what stopped copies left beside the destination; a leftover there that may be a second
// name of a standing folder stops the copy, so that it is said, and so does one found before that
// holds the destination's place (a copy beside it, into another folder, goes on).
std::optional<SecondName> secondNameBeside(const QString& destination) {
    const QString parent = folderOf(absolute(destination));
    std::optional<SecondName> second;
    removeNewFolderLeftovers(parent, &second);
    return second ? second : damagedFor(parent, nameOf(absolute(destination)));
}

// Why a copy cannot read the folder at the path: empty when it is a folder (through a link). A
// status that cannot be read says the system's reason, never that nothing is there.
QString unreadableFolder(const QString& path) {
    int error = 0;
    const Kind kind = kindOf(path, error, Follow::Yes);
    if (!error && kind != Kind::Folder) error = kind == Kind::Missing ? ENOENT : ENOTDIR;
    return error ? describe(QStringLiteral("Cannot read"), path, reason(error)) : QString();
}

// What stands at a copy's destination folder: nothing, a folder, or a reason it cannot be one.
struct Destination {
    TeamCopy refusal = TeamCopy::Done;
    QString why;
    bool exists = false;
};

Destination destinationOf(const QString& destination) {
    struct stat st {};
    if (::lstat(native(destination).constData(), &st) != 0) {
        if (errno == ENOENT) return {};
        return {TeamCopy::Failed, describe(QStringLiteral("Cannot read"), destination, reason(errno))};
    }
    if (S_ISLNK(st.st_mode)) return {TeamCopy::LinkedFolder, {}};
    if (!S_ISDIR(st.st_mode))
        return {TeamCopy::Failed,
                QStringLiteral("a file named %1 is in the way at the destination").arg(nameOf(destination))};
    return {TeamCopy::Done, {}, true};
}

// What a copy has done of its work, told as it goes: the bytes of its files as they are read,
// and a block's write for each entry made or removed (a team's hundreds of small lineup files
// take their time by their number, not by their bytes). It says it is at its end only once.
class Told {
public:
    static constexpr qint64 kEntry = 4096;
    Told(const CopyProgress& progress, qint64 total) : progress_(progress), total_(std::max<qint64>(total, 1)) {}
    void add(qint64 bytes) {
        done_ = std::min(done_ + bytes, total_ - 1);
        if (progress_) progress_(done_, total_);
    }
    void end() {
        if (progress_) progress_(total_, total_);
    }

private:
    const CopyProgress& progress_;
    qint64 total_;
    qint64 done_ = 0;
};

// A file's size as the copy will read it (through a link); 0 when it cannot be read now, which
// the copy itself then says.
qint64 sizeToCopy(const QString& path) {
    struct stat st {};
    return ::stat(native(path).constData(), &st) == 0 ? st.st_size : 0;
}

// One file of a copy: its name in the new folder and the file its bytes come from.
struct Incoming {
    QString name;
    QString from;
};

// Which of the folder's own entries a copy over it keeps: every one it does not write (in any
// letter case: a file system may not tell them apart), and with `data` false none of the data
// files either. Our temporary files and change records never: they belong to the old files.
bool carried(const Entry& e, const std::map<QString, QString>& written, bool data) {
    if (written.count(e.name.toLower()) || isWriteLeftoverName(e.name) || isChangeRecordName(e.name)) return false;
    return data || !isDataName(e.name);
}

// Makes `destination` anew, whole or not at all: `files` are written into a hidden folder beside
// it, a folder there has the entries `carried` keeps brought over (hard links, no copy), and the
// new folder is synced once and put in place in one step (renamed, or exchanged with the folder
// there, which then goes within the copy). Backups and restores alike.
TeamCopyResult buildInPlace(const QString& destination, bool exists, const std::vector<Incoming>& files, bool carryData,
                            const CopyProgress& progress) {
    QString error;
    std::optional<std::vector<Entry>> own;
    if (exists) {
        if (WriteResult open = replaceable(destination); !open) return failedWith(open);
        if (!(own = entriesIn(destination, &error))) return failedWith(error);
    }
    NewFolder staging(destination);
    if (staging.path().isEmpty()) return failedWith(staging);
    // Each file made and its bytes, the folder put in place, then each entry of the folder it
    // replaces removed.
    qint64 work = Told::kEntry * static_cast<qint64>(files.size() + (own ? own->size() : 0) + 1);
    for (const Incoming& file : files) work += sizeToCopy(file.from);
    Told told(progress, work);
    const io::BytesCopied read = [&told](qint64 bytes) { told.add(bytes); };
    std::map<QString, QString> written;  // each name written, by its lower case
    for (const Incoming& file : files) {
        const QString lower = file.name.toLower();
        if (WriteResult copied = staging.copyIn(file.from, file.name, read); !copied) {
            // The name is taken by another spelling of it: the file system ignores letter case.
            const auto other = written.find(lower);
            if (copied.code == EEXIST && other != written.end())
                return failedWith(describe(QStringLiteral("Cannot write"), destination + QLatin1Char('/') + file.name,
                                           QStringLiteral("the destination does not tell %1 from %2 (its file "
                                                          "system ignores letter case), and the team has both")
                                               .arg(file.name, other->second)));
            return failedWith(copied);
        }
        written.emplace(lower, file.name);
        told.add(Told::kEntry);
    }
    if (!own) {
        if (WriteResult placed = staging.place(); !placed) return failedWith(placed);
    } else {
        for (const Entry& e : *own) {
            if (!carried(e, written, carryData)) continue;
            // What cannot be told is not left behind unseen.
            if (e.error) return failedWith(problem(e));
            if (WriteResult kept = staging.carryIn(e.name); !kept) return failedWith(kept);
        }
        if (WriteResult replaced = staging.replace([&told] { told.add(Told::kEntry); }); !replaced)
            return failedWith(replaced);
    }
    told.end();
    return {};
}

// The names a restore takes from a folder's entries: its data files, no hidden ones.
void keepDataFiles(std::vector<Entry>& entries) {
    std::erase_if(entries, [](const Entry& e) { return hidden(e) || !isDataName(e.name); });
}

// A source holding a change a stop left is never changed: its data files, the record and the
// new and kept files it names are copied into a hidden folder, where the change is completed.
// A name among those whose status cannot be read fails the copy: left out, the file of that
// name in a team restored over would be carried in beside the new ones.
TeamCopyResult completeInCopy(const QString& source, NewFolder& copy) {
    if (copy.path().isEmpty()) return failedWith(copy);
    QString error;
    const std::optional<std::vector<Entry>> entries = entriesIn(source, &error);
    if (!entries) return failedWith(error);
    for (const Entry& e : *entries) {
        if (!isDataName(e.name) && !isWriteLeftoverName(e.name) && !isChangeRecordName(e.name)) continue;
        if (e.error) return failedWith(problem(e));
        if (e.kind != Kind::File) continue;
        if (WriteResult copied = copy.copyIn(source + QLatin1Char('/') + e.name, e.name); !copied)
            return failedWith(copied);
    }
    const ChangeRecovery done = finishInterruptedChange(copy.path(), UnusableRecord::Leave);
    if (done.failed()) return failedWith(done.why);
    // Nothing pending in the copy: the source held none when it was copied, and the copy is its files.
    if (done.outcome != ChangeRecovery::Outcome::Finished && done.outcome != ChangeRecovery::Outcome::Undone &&
        done.outcome != ChangeRecovery::Outcome::Nothing)
        return {TeamCopy::UnfinishedChange, {}, 0, std::nullopt};
    return {};
}

}  // namespace

std::optional<BackupFiles> backupFiles(const QString& team, QString* error) {
    const std::optional<std::vector<Entry>> entries = entriesIn(team, error);
    if (!entries) return std::nullopt;
    BackupFiles found;
    for (const Entry& e : *entries) {
        if (hidden(e) || isWriteLeftoverName(e.name)) continue;
        if (e.kind == Kind::File || leadsToFile(e))
            found.files << e.name;
        else if (e.error || isDataName(e.name))
            found.problems << problem(e);
    }
    return found;
}

namespace {

TeamCopyResult backUp(const QString& team, const QString& destination, const CopyProgress& progress) {
    if (const QString why = unreadableFolder(team); !why.isEmpty()) return failedWith(why);
    // A change the program was stopped in the middle of is finished before the team is copied;
    // one that cannot be acted on is left for the team's next load to tell of.
    if (const ChangeRecovery recovered = finishInterruptedChange(team, UnusableRecord::Leave); recovered.failed())
        return failedWith(recovered.why);
    QString error;
    const std::optional<BackupFiles> names = backupFiles(team, &error);
    if (!names) return failedWith(error);
    if (!names->problems.isEmpty()) return failedWith(names->problems.join(QStringLiteral("; ")));

    // What a stop left beside it goes first (an earlier backup set aside comes back). The folders
    // above it need no sync of their names where the new folder is synced with its whole file
    // system before it is placed (makePath syncs each on FUSE, where that reaches no server).
    if (WriteResult made = makePath(folderOf(absolute(destination))); !made) return failedWith(made);
    if (const std::optional<SecondName> second = secondNameBeside(destination)) return failedBeside(*second);
    const Destination there = destinationOf(destination);
    if (there.refusal != TeamCopy::Done) return {there.refusal, there.why, 0, std::nullopt};

    std::vector<Incoming> files;
    for (const QString& name : names->files) files.push_back({name, team + QLatin1Char('/') + name});
    return buildInPlace(destination, there.exists, files, false, progress);
}

}  // namespace

TeamCopyResult backupTeamFiles(const QString& team, const QString& destination, const CopyProgress& progress) {
    return sayIfGone(backUp(team, destination, progress), destination, team);
}

QString restoredFileName(const QString& sourceName) {
    const QString lower = sourceName.toLower();
    for (const QString& file : {TeamFile::TeamInfo, TeamFile::Roster, TeamFile::PlayerIdCounter, TeamFile::Schedule,
                                TeamFile::Stats, TeamFile::FieldNames})
        if (lower == file) return file;
    return GameIdOfLineupFile(lower.toStdString()) ? lower : sourceName;
}

namespace {

TeamCopyResult restore(const QString& source, const QString& destination, QStringList* leftOut,
                       const CopyProgress& progress) {
    // A backup a stop set aside there is found.
    putBackSetAsideFolders(folderOf(absolute(source)));
    if (const QString why = unreadableFolder(source); !why.isEmpty()) return failedWith(why);
    const Destination there = destinationOf(destination);
    if (there.refusal != TeamCopy::Done) return {there.refusal, there.why, 0, std::nullopt};
    // What an import or a restore stopped in the middle left goes first.
    if (const std::optional<SecondName> second = secondNameBeside(destination)) return failedBeside(*second);

    QString error;
    std::optional<std::vector<Entry>> sourceFiles = entriesIn(source, &error);
    if (!sourceFiles) return failedWith(error);
    // A change's record is looked for only where the listing shows one: a status read that fails
    // is a read failure, named, never taken for a pending change.
    bool records = false;
    for (const Entry& e : *sourceFiles) {
        if (!isChangeRecordName(e.name)) continue;
        if (e.error)
            return failedWith(
                failure(QStringLiteral("Cannot read"), source + QLatin1Char('/') + e.name, e.error).error);
        records = true;
    }
    keepDataFiles(*sourceFiles);
    QString from = source;
    std::optional<NewFolder> completed;
    if (records && hasUnfinishedChange(source)) {
        completed.emplace(destination);
        if (TeamCopyResult done = completeInCopy(source, *completed); done.outcome != TeamCopy::Done) return done;
        from = completed->path();
    }
    std::optional<std::vector<Entry>> fromFiles = completed ? entriesIn(from, &error) : sourceFiles;
    if (!fromFiles) return failedWith(error);
    if (completed) keepDataFiles(*fromFiles);

    // A data file whose status cannot be read may be whole: the team does not come in without it.
    // One that is no regular file in the source, and not made one by completing its change, is
    // left out and named.
    std::set<QString> regular;
    for (const Entry& e : *fromFiles) {
        if (e.error) return failedWith(problem(e));
        if (e.kind == Kind::File) regular.insert(e.name);
    }
    const QString team = nameOf(source);
    for (const Entry& e : *sourceFiles) {
        if (e.error) return failedWith(problem(e));
        if (e.kind != Kind::File && !regular.count(e.name) && leftOut) *leftOut << team + QLatin1Char('/') + problem(e);
    }

    // Under the names they get: the exact spelling of a name wins over another letter case of
    // it, else the first in name order.
    std::map<QString, QString> files;  // name in the team folder -> name in the source
    for (const QString& name : regular) {
        const QString placed = restoredFileName(name);
        const auto it = files.find(placed);
        if (it == files.end())
            files.emplace(placed, name);
        else if (name == placed)
            it->second = name;
    }
    std::vector<Incoming> incoming;
    for (const auto& [placed, name] : files) incoming.push_back({placed, from + QLatin1Char('/') + name});
    // The team's own unfinished change first. Its records, and what a record set aside names, are
    // not carried into the restored folder.
    if (there.exists)
        if (const ChangeRecovery recovered = finishInterruptedChange(destination); recovered.failed())
            return failedWith(recovered.why);
    return buildInPlace(destination, there.exists, incoming, true, progress);
}

}  // namespace

TeamCopyResult restoreTeamFiles(const QString& source, const QString& destination, QStringList* leftOut,
                                const CopyProgress& progress) {
    return sayIfGone(restore(source, destination, leftOut, progress), source, destination);
}

}  // namespace kv
