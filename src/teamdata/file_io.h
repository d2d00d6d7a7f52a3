#pragma once
// The steps every read and write of the program's files is made of, each checked, and the one
// seam through which tests make any of them fail. The one way things are put in place
// (put_in_place.h), the record reads (recordfile.h), the checked atomic write (atomic_write.h), new
// folders (new_folder.h) and the change of several files (file_group_change.h) are built from these.
#include <sys/stat.h>
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace kv {

struct WriteResult {
    bool ok = true;
    QString error;  // what went wrong, for the message the caller shows
    int code = 0;   // the system's error number, where one was the reason
    explicit operator bool() const { return ok; }
};

// What a read or an open found. Not ok: the file is there but could not be read, so what it
// holds is unknown (not empty); error says why, in the system's words.
struct ReadResult {
    bool ok = true;
    QString error;
    explicit operator bool() const { return ok; }
};

// The steps of the file operations, for tests that make one fail (setFileFault).
enum class FileStep {
    Open,        // opening (or creating empty) a data file to read it, or a folder to list it
    ReadSource,  // opening and reading the file a copy is made from (the path is the source)
    CreateTemp,  // creating the temporary file a write goes to, or a file in a folder being built
    WriteTemp,   // writing the new bytes into it
    SyncTemp,    // flushing them to the disk
    SetMode,     // giving it (or a folder being built) the permissions of what it replaces, asked
                 // only where it has others
    KeepOld,     // keeping the old file aside while a group of files changes, or the old folder while
                 // a new one takes its place
    Replace,     // renaming the temporary file (or the folder built) over the file
    SyncFolder,  // flushing the folder, so the rename itself is on the disk
    Remove,      // taking a file away (a group change that removes it)
    Restore,     // putting a kept file or a set-aside folder back after a later step failed
    Status,      // reading what stands at a path (a file, a link, nothing) in a change or a load
    Exchange,    // exchanging a new folder with the one at its place (EINVAL: a file system that cannot)
    MakeFolder,  // making the hidden folder a new folder is built in
    CarryIn,     // carrying an entry of the folder being replaced into the one built for its place
    SyncAll,     // flushing everything written into a folder being built, before it is put in place
    RemoveTree,  // taking a folder away with all it holds (a replaced one, one not put in place, one a
                 // stop left), asked once for the folder and at each name it holds
    Lock,        // locking a marked file or folder of ours (ENOLCK: a file system without locks)
    MarkWhole,   // marking a new folder synced whole before the folder at its place is set aside
};

// The one place tests reach into the file operations: before each step the fault, when set, is
// asked with the step and the path the caller gave; a non-zero answer is an errno value with
// which the step then fails, without being done. An empty function removes the fault. The fault
// is asked on whatever thread runs the step (a copy runs off the window thread) and may be set
// while a step runs there: that step keeps the fault it began with.
using FileFault = std::function<int(FileStep step, const QString& path)>;
void setFileFault(FileFault fault);

// The fault set for a step of a file operation made outside these files: 0, or the errno the
// step is to fail with.
int fileFaultAt(FileStep step, const QString& path);

// The process's file mode mask, read without changing it. New files get 0666 and new folders
// 0777 less the mask, as any other program's.
mode_t processUmask();

// The calls that change what the disk holds, as a test sees them, so that it can model what a
// power cut keeps: only data a sync of its file (or of the file system) and names a sync of their
// folder made durable. A kill keeps everything the page cache holds, so only such a model tells a
// missing sync. The program tells no one: the test programs are linked with the system calls
// wrapped, and their recorder (tests/support/file_calls.h) tells the watch each call that
// succeeded, which it also defines. A call on an open file, or on a name in an open folder, names
// the path it has then.
enum class FileCall {
    Create,        // a new empty file at the path
    Write,         // bytes added at the end of the file
    SyncFile,      // the file's data flushed (fsync, fdatasync)
    Rename,        // the path renamed to `to`, replacing what stood there
    Exchange,      // the path and `to` swapped in one step
    Link,          // `to` made a second name of what stands at the path (a link itself, not followed)
    Unlink,        // the name taken away
    MakeFolder,    // a new empty folder at the path
    RemoveFolder,  // the empty folder taken away
    SyncFolder,    // the folder's names flushed
    SyncFs,        // everything on the file system that holds the path flushed (syncfs)
    Symlink,       // a new symbolic link at the path, leading to `bytes`
    Times,         // the file's or folder's times set (futimens, utimensat)
};
using FileCallWatch =
    std::function<void(FileCall call, const QString& path, const QString& to, QByteArrayView bytes)>;
// An empty function removes the watch. Tests only: the program has none.
void watchFileCalls(FileCallWatch watch);

// Makes the folder (0777 less the process's mask; a folder already there is taken as it is) and
// syncs the folder that holds it, so that its name is on the disk before anything relies on it,
// as a file moved into it whose original then goes. Through the seam, asked with `folder`:
// FileStep::MakeFolder, then SyncFolder. `made` tells whether this call made it. Refused where a
// second name holds the place (io::refuseOnDamaged).
WriteResult makeFolder(const QString& folder, bool* made = nullptr);

// The pieces the file units share.
namespace io {

inline const QString kNotRegular = QStringLiteral("it is not a regular file");

QByteArray native(const QString& path);
QString reason(int error);
QString describe(const QString& what, const QString& path, const QString& why);
WriteResult failure(const QString& what, const QString& path, int error);
QString folderOf(const QString& path);
// The last part of a path: the name in its folder.
QString nameOf(const QString& path);
// The folder as messages and paths show it: no slash at its end ("Tigers/" is "Tigers").
QString plainFolder(QString folder);
QString absolute(const QString& path);
// What stands at a path, the path itself (a link is not followed) unless asked.
enum class Kind { Missing, File, Link, Folder, Other };
enum class Follow { No, Yes };
// A status read through the seam (FileStep::Status). Only "no such file" is Missing: any other
// failure sets error (and returns Other), since a file that cannot be seen may still be there.
Kind kindOf(const QString& path, int& error, Follow follow = Follow::No);

// The names a folder holds, hidden ones too (never "." and ".."), in the order the system gives
// them: the folder `name` of the folder open as `at` (AT_FDCWD: a path; "." the open folder
// itself), read through an open file of its own. nullopt, error set, when it cannot be listed,
// a read failing midway too.
std::optional<std::vector<QByteArray>> namesIn(int at, const QByteArray& name, int& error);
// A name of a folder with what stands there: its own status and, for a link, that of what it
// leads to (Missing: nowhere, a loop of links too). A status that cannot be read sets error.
struct Entry {
    QString name;
    Kind kind = Kind::Missing;
    Kind leadsTo = Kind::Missing;  // a link's
    int error = 0;
};
// Every name of the folder at the path (through a link to it), in name order, each status read
// through the seam (FileStep::Status; the listing itself is FileStep::Open). A name gone since
// it was listed is left out. nullopt, with *error saying why, when the folder cannot be listed.
std::optional<std::vector<Entry>> entriesIn(const QString& folder, QString* error);

// The program's own temporary names beside a file carry a mark no one would choose:
// "<name>.korvane~XXXXXX.tmp". Every temporary or kept file the writer makes is named so, and
// the cleanups remove only names that carry it. An old file a save set aside before renaming its
// new copy in (where a rename may be separate writes) ends in ".old" instead, so that a load
// finding the file missing tells the old bytes from the new.
QString tempNameOf(const QString& target);      // with six random letters
QString setAsideNameOf(const QString& target);  // the same, ending ".old"
bool isTempOf(const QString& name, const QString& target);
// Whether `name` carries the mark, whatever file it stands beside; and whether it is a set-aside one.
bool isTempName(const QString& name);
bool isSetAsideName(const QString& name);
// The name a copy that goes in where a rename could lose its source is made under, beside
// `target`: ".<target>.korvane.placing", which no data file has (tempNameOf of it is the copy's).
QString placingNameOf(const QString& target);
// A hidden folder of ours beside its place, ".<place>.korvane-<mark>-XXXXXX" (new, whole, old or
// gone): its place, its mark and its six letters, which it keeps through its marks; nullopt for
// any other name.
struct HiddenName {
    QString place, mark, letters;
};
std::optional<HiddenName> hiddenNameOf(const QString& name);
// The name a marked file of ours goes to or was set aside from: "stats.dax" for
// "stats.dax.korvane~a1B2c3.tmp" and for ".stats.dax.korvane.placing.korvane~a1B2c3.tmp"; empty
// where it cannot be told (a copy under the bare placing mark) or for a name without the mark.
QString cutRenameTarget(const QString& marked);
// The unmarked shape ("<name>.XXXXXX.tmp") that format 2 change records name: accepted in such a
// record only, never removed by a cleanup (a person may choose such a name).
bool isOldTempOf(const QString& name, const QString& target);
// Bytes read until `want` or the end of the file; -1 (error set) on a read error.
qint64 readFully(int fd, char* to, qint64 want, int& error);
bool writeFully(int fd, QByteArrayView bytes, int& error);
// Opens a regular file for reading, never a named pipe or a device, and with Follow::No never
// through a link. -1 with error set (0: what stands there is no regular file, or a link not
// followed). st: the open file's status.
int openRegular(const QByteArray& name, int& error, struct stat& st, Follow follow);
// The same through a link, after a status read through the seam (FileStep::Status).
int openRegularForReading(const QByteArray& name, int& error, struct stat& st);
// The failure of such an opening: error, or 0 for a path that is no regular file.
WriteResult unopened(const QString& what, const QString& path, int error);
// The source of a copy opened for reading, through the fault seam; -1 with *failed saying why.
int openCopySource(const QString& from, WriteResult* failed);
// Opens the folder `name` of the folder open as `parent`, never through a link: -1 and errno.
int openFolderAt(int parent, const char* name);
// Six letters or digits, for a name of our own beside a file.
QString randomSuffix();
// Runs `attempt` until it answers anything but EEXIST (its fresh random name was taken), up to
// 100 times: 0 or the last errno. Every marked name of ours is found so.
int untilFreeName(const std::function<int()>& attempt);
// Why the file or folder may not be replaced: 0 when it may, EACCES when someone marked it
// read-only (it is not replaced behind their back), else the system's own reason (EROFS, EIO),
// asked through the seam as a status read (FileStep::Status).
int unwritable(const QString& path, const struct stat& st);

// An open descriptor, closed when the object goes (and a lock held through it let go).
class Descriptor {
public:
    Descriptor() = default;
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() { reset(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    void reset(int fd = -1);

private:
    int fd_ = -1;
};

// A folder open once: the names in it are renamed, exchanged, read and removed through that
// opening, so no step resolves its path again (renamed or replaced meanwhile, it is still the
// folder the first step saw). Its path is for messages and the seam only.
class Folder {
public:
    explicit Folder(QString path);  // through links: the user may reach a folder by one
    bool isOpen() const { return fd_.get() >= 0; }
    int openError() const { return error_; }
    int fd() const { return fd_.get(); }
    const QString& path() const { return path_; }
    QString pathOf(const QString& name) const;
    // 0 or the errno: a rename that replaces nothing at `to` (EEXIST when something is there;
    // where the file system cannot refuse, `to` is looked at first through the seam, as kind(), and
    // a status that cannot be read is that reason), and the exchange of two names in one step
    // (EINVAL where the file system cannot).
    int renameNoReplace(const QString& from, const QString& to) const;
    int exchange(const QString& a, const QString& b) const;
    // A rename that replaces what stands at `to`, and the removal of a name (a link itself; 0 when
    // it was not there): 0 or the errno.
    int rename(const QString& from, const QString& to) const;
    int remove(const QString& name) const;
    // A second name `to` of what stands at `from` (a link itself, not followed): 0 or the errno.
    int link(const QString& from, const QString& to) const;
    // What stands at the name (a link not followed), as kindOf.
    Kind kind(const QString& name, int& error) const;
    // Its names flushed to the disk after a change of them, through the seam (FileStep::SyncFolder,
    // asked with `path`): the one spelling of that step. A failure says `what` of `path`; a folder
    // that could not be opened fails with its reason.
    WriteResult sync(const QString& path, const QString& what = QStringLiteral("Cannot replace")) const;
    // The same sync outside the seam, for a take-back whose failure changes nothing said: 0 or the errno.
    int flush() const;
    // What stands at the name: the file or folder open as `fd`, something else, nothing, or what
    // cannot be told (its status read fails: a disk gone away). Read through the seam (Status).
    enum class Standing { TheOpenOne, Other, Nothing, Unknown };
    Standing standing(const QString& name, int fd) const;
    bool isFree(const QString& name) const;
    // The gate every write of the file layer passes: ok when the entry `name` of this folder (with
    // no name: anything inside it) may be made, written, renamed or removed, else refused with the
    // words of the finding that holds it (SecondName::words(), refuseOnDamaged). The renames and
    // removals above, and every making of a name of ours here (makeOurs), ask it themselves and
    // fail with EIO where it refuses.
    WriteResult gate(const QString& name = {}) const;

private:
    QString path_;
    Descriptor fd_;
    int error_ = 0;
};

// A marked name of ours (a temporary file, a hidden folder) belongs to the live copy of the
// program that made it: the maker holds an exclusive lock (flock) on it from its making, which the
// system lets go when that copy ends, however it ends. A cleanup takes only what it can lock
// itself; on a file system without locks it takes nothing, since it cannot tell.
enum class Ownership { Ours, Others, Unknown };
// Locks the file or folder open as `fd` without waiting. Unknown: the file system has no locks.
Ownership claim(int fd);
// Whether `name` in the folder open as `folder` (AT_FDCWD: a path) still names the file open as fd.
bool stillNamed(int folder, const char* name, int fd);
// The maker's claim on what it just made under a marked name and opened as `fd`. False when a
// cleanup took it first: it is going, and the maker makes another.
bool holdMade(int fd, int folder, const char* name);
// A cleanup's opening of the marked entry `name` of the folder open as `folder`: locked, so no live
// copy owns it while it goes. -1 when one does, when no lock can be had, or it cannot be opened.
int openUnowned(int folder, const char* name, int flags);

// Where a rename is several writes (FAT, exFAT), a cut between them leaves one file or folder
// under two names that share their storage: removing, emptying or renaming over either name frees
// what both hold, and the next write takes it. A marked leftover of ours that may be such a second
// name of a standing file or folder is never taken away, and nothing more is written through
// either name until the user says the disk was checked: for a file, nothing in the folder that
// holds both names; for a folder, nothing to either name nor anything under them, while the
// folder that holds them and the rest of it stay writable (holdSecondName).
struct SecondName {
    QString folder;    // the folder that holds both names
    QString leftover;  // our marked name there
    QString standing;  // the name it may share its storage with
    bool isFolder = false;
    // What the user is told, once at the step that found it and at every write refused since.
    QString words() const;
    bool operator==(const SecondName&) const = default;
};
enum class Twin { No, Maybe, Unknown };
// The one judge, for the cleanups and the load: whether the marked entry `leftover` of `dir` may
// be a second name of one of `standing` there. Only where a rename is several writes, and only
// against the names a cut rename of it could have left: a file's target (the name it was to go to
// or was set aside from, cutRenameTarget), a hidden folder's place and the hidden folders of that
// place with its letters. A cut rename copies the directory entry with its times, and a write
// through one name changes only that name's own: a twin reads as a file with the same size,
// modification time and bytes, or a folder holding an entry alike under both names (a folder's
// own time and the entries made or replaced through one name do not tell). Inode numbers do not
// tell either: vfat gives each name its own, and exfat-fuse caches each name's listing apart, so
// nothing made under one name shows under the other. A copy of ours never reads so: it never
// carries the time of what it replaces or stands beside (stampMade, put_in_place.h). Maybe: `found`
// says which, and what it reaches is held (holdSecondName). Unknown: a read failed; held and said
// the same, since what cannot be read may be a second name all the same.
Twin judgeSecondName(const Folder& dir, const QString& leftover, const QStringList& standing,
                     std::optional<SecondName>* found = nullptr);
// Holds writes for the rest of the run (until forgetDamaged) where the finding in the folder open
// as `dir` reaches: a file's, the whole folder (its every name and all under it); a folder's, its
// two names there and everything under either, known by the names and by each one's device and
// inode (so another spelling of a name is held too). The judge holds what it finds.
void holdSecondName(const Folder& dir, const SecondName& second);
// The finding that refuses writes inside `folder` (it, or a folder above it, is held); nullopt
// when writes may go on.
std::optional<SecondName> damagedFor(const QString& folder);
// The same for the entry `name` of `folder`: also one of a folder's two names, or a held folder
// itself (removing or replacing it would free what it holds).
std::optional<SecondName> damagedFor(const QString& folder, const QString& name);
// A write into `folder` (or to its entry `name`) refused with the words of its finding; ok when
// there is none.
WriteResult refuseOnDamaged(const QString& folder, const QString& name = {});
// The user says the disk was checked: writes there go on (removeSecondName, new_folder.h, also
// takes the leftover away). Without an argument every finding goes (tests).
void forgetDamaged(const std::optional<SecondName>& which = std::nullopt);

// Single files and folders outside the data saves, through the gate: the removal of a file (a
// link itself, never what it leads to; ok when nothing stands there afterwards, a file already
// gone too; a folder is not removed) and of a folder that holds nothing. Not ok: `error` says
// why in the system's words ("Permission denied"), or gives the words of the finding that holds
// the place. FileOps (src/platform) calls these: no file of a team is removed by path elsewhere.
WriteResult removeFile(const QString& path);
WriteResult removeEmptyFolder(const QString& path);
// Makes the folder and every missing one above it (0777 less the mask), each through the gate; on
// FUSE, where a later syncfs reaches no server, each new name is synced in its folder. Failures
// say "Cannot write" of the folder that could not be made.
WriteResult makePath(const QString& folder);
// Whether a file of `bytes` bytes can be made and synced in the folder: made under a marked name
// of ours, synced and removed again. 0 or the errno of the step that failed.
int probeWrite(const QString& folder, qsizetype bytes);

}  // namespace io
}  // namespace kv
