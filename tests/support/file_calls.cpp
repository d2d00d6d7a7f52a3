/*
 * Stands in for the program's libc file calls through the linker's __wrap_/__real_ names, so tests
 * can watch and shape what reaches the disk. Each wrapper runs the real call, then reports every
 * successful change (create, write, rename, link, remove, sync, times) to the watch set by
 * watchFileCalls. Telling keeps the watch's own calls on the same thread from being reported.
 * setDiskUnder makes one folder act like a FAT, FUSE or link-less disk: it cuts times to the
 * clock's step, refuses links or flagged renames, and reports the file system type. setTwins
 * records groups of names; removing one, or renaming over it, while another still stands is logged
 * for takeTwinFaults.
 */
#include "support/file_calls.h"

#include <fcntl.h>
#include <limits.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <atomic>
#include <functional>
#include <mutex>
#include <utility>

#include "support/wrapped_calls.h"
#include "teamdata/file_io.h"

// The calls themselves, and the recorder that stands in for them: declared from the one list.
extern "C" {
KV_WRAPPED_CALLS(KV_DECLARE_WRAPPED)
}

namespace kv {

namespace {

// Function-local statics are built on first use, so a wrapped call made before main still finds
// the lock and the watch ready.
std::mutex& watchLock() {
    static std::mutex lock;
    return lock;
}
FileCallWatch& theWatch() {
    static FileCallWatch watch;
    return watch;
}
// Read without the lock on every call, so calls cost almost nothing when no watch is set; it is
// written only under the lock in watchFileCalls.
std::atomic<bool> watching{false};
thread_local bool inside = false;  // the watch's own calls are not told again

}  // namespace

// An empty watch turns telling off. The lock makes the swap wait for a tell in progress, because
// tell holds the same lock while the watch runs.
void watchFileCalls(FileCallWatch watch) {
    const std::lock_guard hold(watchLock());
    watching = bool(watch);
    theWatch() = std::move(watch);
}

}  // namespace kv

namespace kv::test {

namespace {

// given is the folder as passed, absolute and cleaned; real is its canonical path, so paths that
// arrive already resolved also match. Ext4 means no folder is simulated.
struct DiskRoot {
    std::mutex lock;
    QString given, real;
    Disk disk = Disk::Ext4;
};
DiskRoot& diskRoot() {
    static DiskRoot root;
    return root;
}
// Mirrors root.disk != Ext4, so every call skips the lock and the path work while nothing is
// simulated.
std::atomic<bool> otherDisk{false};

// One name of a twin as laid out: its path and the copy standing there.
struct TwinName {
    QString path;
    // The device and inode seen by lstat in setTwins identify the copy the name led to at that
    // time.
    dev_t dev = 0;
    ino_t ino = 0;
};

struct Twins {
    std::mutex lock;
    std::vector<std::vector<TwinName>> groups;
    QStringList faults;
};
Twins& theTwins() {
    static Twins t;
    return t;
}
// True once setTwins has been given at least one group; until then the rename and remove wrappers
// skip all twin work.
std::atomic<bool> anyTwins{false};

// Whether the name still names its copy: one renamed outside the recorder, or replaced, no more.
bool stands(const TwinName& name) {
    // lstat compares a link at the name itself, not its target. A rename done outside the
    // recorder, or a new file put in its place, changes the device or inode.
    struct stat st {};
    return ::lstat(QFile::encodeName(name.path).constData(), &st) == 0 && st.st_dev == name.dev &&
           st.st_ino == name.ino;
}

// A call is about to take the name `path` away (`how` says how): a fault where it is one of a
// twin's names and another of them stands.
void beforeTaking(const QString& path, const char* how) {
    if (!anyTwins.load() || path.isNull()) return;
    Twins& t = theTwins();
    const std::lock_guard hold(t.lock);
    for (const std::vector<TwinName>& group : t.groups) {
        // Only an exact path match in a group counts, and only while that name still stands, so
        // removing a name that is already gone is no fault.
        const auto it = std::find_if(group.begin(), group.end(), [&](const TwinName& n) { return n.path == path; });
        if (it == group.end() || !stands(*it)) continue;
        // Each other standing name gives one fault. Example: with {a, b} both standing, unlinking
        // a records "removes 'a' while its twin 'b' stands".
        for (const TwinName& other : group)
            if (&other != &*it && stands(other))
                t.faults << QStringLiteral("%1 '%2' while its twin '%3' stands")
                                .arg(QLatin1String(how), path, other.path);
    }
}

// A rename done: the twin names at or under `from` are now under `to`.
void carried(const QString& from, const QString& to) {
    if (!anyTwins.load() || from.isNull() || to.isNull()) return;
    Twins& t = theTwins();
    const std::lock_guard hold(t.lock);
    // Example: renaming /t/x to /t/y turns /t/x/admin.dax into /t/y/admin.dax; the added '/'
    // leaves /t/xx untouched.
    for (std::vector<TwinName>& group : t.groups)
        for (TwinName& name : group)
            if (name.path == from)
                name.path = to;
            else if (name.path.startsWith(from + QLatin1Char('/')))
                name.path = to + name.path.mid(from.size());
}

// Set while a call is to be told: a watch is set and this is no call of the watch itself.
struct Telling {
    // Decided once, at construction. Setting the thread_local flag passes every file call the
    // watch makes on this thread straight through, while other threads still tell theirs.
    bool on = !inside && watching.load();
    Telling() {
        if (on) inside = true;
    }
    // The flag is cleared only by the Telling that set it, so a nested one on the same thread
    // leaves it on.
    ~Telling() {
        if (on) inside = false;
    }
    Telling(const Telling&) = delete;
    Telling& operator=(const Telling&) = delete;
};

// A null path (a file no name leads to) is not told. The lock is held while the watch runs, so
// tells from several threads reach it one at a time.
void tell(FileCall call, const QString& path, const QString& to = {}, QByteArrayView bytes = {}) {
    if (path.isNull()) return;
    const std::lock_guard hold(watchLock());
    if (const FileCallWatch& watch = theWatch()) watch(call, path, to, bytes);
}

// The path an open file or folder has now, as the kernel knows it (after every rename); null for
// one no name leads to any more.
QString pathOf(int fd) {
    // AT_FDCWD has no entry under /proc/self/fd, so the current folder stands for it.
    if (fd == AT_FDCWD) return QDir::currentPath();
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char buffer[PATH_MAX];
    const ssize_t n = ::readlink(link, buffer, sizeof buffer);
    if (n <= 0) return {};
    const QString path = QFile::decodeName(QByteArray(buffer, n));
    // Unlinked files read with a " (deleted)" suffix, and pipes or sockets read without a leading
    // '/'; both give null.
    return path.endsWith(QLatin1String(" (deleted)")) || !path.startsWith(QLatin1Char('/')) ? QString() : path;
}

// The path of `name` in the folder open as `dir`, its folder's links resolved (not a link at the
// name itself: the calls act on the name).
QString pathAt(int dir, const char* name) {
    if (!name) return {};
    // An empty name means the descriptor itself.
    if (!*name) return pathOf(dir);  // AT_EMPTY_PATH
    QString path = QFile::decodeName(name);
    if (!path.startsWith(QLatin1Char('/'))) {
        const QString base = pathOf(dir);
        if (base.isNull()) return {};
        path = base + QLatin1Char('/') + path;
    }
    // Cleaning removes "." and ".." first, so splitting off the parent below is purely textual.
    path = QDir::cleanPath(path);
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    char real[PATH_MAX];
    // Example: for /tmp/ln/a.dax where /tmp/ln links to /data, the folder resolves to /data and
    // the result is /data/a.dax. For /x the folder is "/", which becomes empty, so the result is
    // /x and not //x.
    const QByteArray folder = QFile::encodeName(slash > 0 ? path.left(slash) : QStringLiteral("/"));
    if (::realpath(folder.constData(), real)) {
        const QString resolved = QFile::decodeName(real);
        return (resolved == QLatin1String("/") ? QString() : resolved) + path.mid(slash);
    }
    // A folder that cannot be resolved (for example one that does not exist) leaves the cleaned
    // path as it is.
    return path;
}

bool under(const QString& path, const QString& root) {
    // An empty root matches nothing, and the '/' keeps /a/bc from counting as under /a/b.
    return !root.isEmpty() && (path == root || path.startsWith(root + QLatin1Char('/')));
}

// Whether the path lies on the folder given a disk kind of that kind.
bool onDisk(Disk disk, const QString& path) {
    if (!otherDisk.load() || path.isNull()) return false;
    DiskRoot& root = diskRoot();
    const std::lock_guard hold(root.lock);
    // Both roots are checked because pathOf yields kernel-resolved paths, while a caller may name
    // the folder through a link.
    return root.disk == disk && (under(path, root.given) || under(path, root.real));
}

// otherDisk is checked first, so pathAt's readlink and realpath run only while a folder is
// simulated.
bool onDisk(Disk disk, int dir, const char* name) { return otherDisk.load() && onDisk(disk, pathAt(dir, name)); }

// Whether links made at the name are refused.
bool noLinks(int dir, const char* name) { return onDisk(Disk::Fat, dir, name) || onDisk(Disk::NoLinks, dir, name); }

// The step of the clock of the disk a path lies on, in seconds: FAT keeps even seconds, exFAT
// through FUSE whole ones; 0 where times are kept finer.
time_t stepAt(const QString& path) {
    if (onDisk(Disk::Fat, path)) return 2;
    return onDisk(Disk::Fuse, path) ? 1 : 0;
}

// Rounds down toward minus infinity and drops the nanoseconds. Examples: 1001 with step 2 gives
// 1000; -3 gives (-1+2)%2 = 1, so -4.
timespec onStep(timespec t, time_t step) { return {t.tv_sec - ((t.tv_sec % step) + step) % step, 0}; }

// The times of the file or folder open as `fd`, as its disk keeps them: cut to its clock's step.
void keepStep(int fd) {
    if (!otherDisk.load() || fd < 0) return;
    const time_t step = stepAt(pathOf(fd));
    struct stat st {};
    if (step == 0 || ::fstat(fd, &st) != 0) return;
    const timespec kept = onStep(st.st_mtim, step);
    // A time already on the step is left alone, so no call is made.
    if (kept.tv_sec == st.st_mtim.tv_sec && kept.tv_nsec == st.st_mtim.tv_nsec) return;
    // Access time is left out and only the modification time is set. The __real_ call bypasses the
    // wrapper, so the cut is neither told nor cut again.
    const timespec times[2] = {{0, UTIME_OMIT}, kept};
    __real_futimens(fd, times);
}

// The same for the name `path` of the folder open as `dir` (a link itself with AT_SYMLINK_NOFOLLOW).
void keepStepAt(int dir, const char* path, int flags) {
    if (!otherDisk.load() || !path) return;
    const time_t step = stepAt(pathAt(dir, path));
    struct stat st {};
    if (step == 0 || ::fstatat(dir, path, &st, flags & AT_SYMLINK_NOFOLLOW) != 0) return;
    const timespec times[2] = {{0, UTIME_OMIT}, onStep(st.st_mtim, step)};
    __real_utimensat(dir, path, times, flags & AT_SYMLINK_NOFOLLOW);
}

bool leavesATimeOut(const struct timespec times[2]) {
    // Null times means both are set to now, so nothing is left out.
    return times && (times[0].tv_nsec == UTIME_OMIT || times[1].tv_nsec == UTIME_OMIT);
}

int refuse(int error) {
    errno = error;
    return -1;
}

bool regular(int fd, struct stat& st) { return ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode); }

// A write at `at` into the open file: the model keeps data written at a file's end, as every
// write of the program is (it writes only files it just made).
void tellWrite(int fd, off_t at, off_t size, QByteArrayView bytes) {
    // Example: a 100-byte file written at offset 100 replays; a write at offset 40 fails the test,
    // though the write is still told.
    const QString path = pathOf(fd);
    if (at != size)
        ADD_FAILURE() << "a write inside a file, which the power-cut model cannot replay: "
                      << path.toStdString();
    tell(FileCall::Write, path, {}, bytes);
}

// existed and size are taken before the open. A file the open made is told as Create; an existing
// empty file opened with O_TRUNC passes without a failure.
int opened(int fd, int dir, const char* name, int flags, bool existed, off_t size) {
    if (fd < 0) return fd;
    if (!existed)
        tell(FileCall::Create, pathOf(fd));
    else if ((flags & O_TRUNC) && size > 0)
        ADD_FAILURE() << "a file cut to nothing by its opening, which the power-cut model cannot replay: "
                      << pathAt(dir, name).toStdString();
    return fd;
}

// A file made on a disk whose clock has a step gets a time on it.
int stepped(int fd, int flags) {
    if (flags & O_CREAT) keepStep(fd);
    return fd;
}

template <typename Open>
int openWith(int dir, const char* name, int flags, Open open) {
    const Telling telling;
    // Without O_CREAT no file can be made, so nothing is checked or told at opening.
    if (!telling.on || !(flags & O_CREAT)) return stepped(open(), flags);
    struct stat st {};
    // Existence is checked before the open, so the result shows whether this open made the file.
    // Flags 0 follows a link at the name.
    const bool existed = ::fstatat(dir, name, &st, 0) == 0;
    return opened(stepped(open(), flags), dir, name, flags, existed, st.st_size);
}

// These calls always make a new file, so Create is told without an existence check; the time step
// is kept even when nothing is told.
int made(int fd) {
    keepStep(fd);
    const Telling telling;
    if (telling.on && fd >= 0) tell(FileCall::Create, pathOf(fd));
    return fd;
}

// Nothing is told for a failed sync. An open folder synced is told as SyncFolder, whichever call
// synced it.
int synced(int fd, int result, FileCall file) {
    const Telling telling;
    if (!telling.on || result != 0) return result;
    struct stat st {};
    if (::fstat(fd, &st) == 0) tell(S_ISDIR(st.st_mode) ? FileCall::SyncFolder : file, pathOf(fd));
    return result;
}

int renamed(int fromDir, const char* from, int toDir, const char* to, unsigned flags,
            const std::function<int()>& rename) {
    // The flag checks come before any real call, so a refused rename changes nothing and is not
    // told.
    if ((flags & RENAME_EXCHANGE) && onDisk(Disk::Fat, toDir, to)) return refuse(EINVAL);
    // A FUSE server without renames that take flags (exfat-fuse, ntfs-3g): the kernel refuses both.
    if ((flags & (RENAME_NOREPLACE | RENAME_EXCHANGE)) && onDisk(Disk::Fuse, toDir, to)) return refuse(EINVAL);
    if (anyTwins.load()) {
        const QString a = pathAt(fromDir, from), b = pathAt(toDir, to);
        // A plain rename takes the target's name. NOREPLACE fails instead of replacing and
        // EXCHANGE keeps both names, so neither takes one; a rename onto itself takes nothing.
        if (!(flags & (RENAME_EXCHANGE | RENAME_NOREPLACE)) && a != b) beforeTaking(b, "renames over");
        // The lambda keeps the Telling only around the rename and its tell.
        const int result = [&] {
            const Telling telling;
            if (!telling.on) return rename();
            const int r = rename();
            if (r == 0) tell(flags & RENAME_EXCHANGE ? FileCall::Exchange : FileCall::Rename, a, b);
            return r;
        }();
        // Names are carried only after a successful move; an exchange leaves the recorded paths as
        // they were.
        if (result == 0 && !(flags & RENAME_EXCHANGE)) carried(a, b);
        return result;
    }
    const Telling telling;
    if (!telling.on) return rename();
    // Paths are resolved before the call, so a folder descriptor inside the moved tree still gives
    // the old path.
    const QString a = pathAt(fromDir, from), b = pathAt(toDir, to);
    const int result = rename();
    if (result == 0) tell(flags & RENAME_EXCHANGE ? FileCall::Exchange : FileCall::Rename, a, b);
    return result;
}

int linked(int fromDir, const char* from, int toDir, const char* to, int flags, const std::function<int()>& link) {
    // FAT and link-less disks refuse with EPERM before the real call is made.
    if (noLinks(toDir, to)) return refuse(EPERM);
    const Telling telling;
    if (!telling.on) return link();
    QString a = pathAt(fromDir, from);
    // With AT_SYMLINK_FOLLOW the new name links to what a link at the source points to, so that
    // target is told as the source.
    if (flags & AT_SYMLINK_FOLLOW) a = QFileInfo(a).canonicalFilePath();
    const QString b = pathAt(toDir, to);
    const int result = link();
    if (result == 0) tell(FileCall::Link, a, b);
    return result;
}

int symlinked(const char* target, int dir, const char* path, const std::function<int()>& link) {
    if (noLinks(dir, path)) return refuse(EPERM);
    const Telling telling;
    if (!telling.on) return link();
    const QString at = pathAt(dir, path);
    const int result = link();
    if (result == 0) tell(FileCall::Symlink, at, {}, QByteArrayView(target));
    return result;
}

int removed(int dir, const char* path, FileCall call, const std::function<int()>& remove) {
    // The check runs before the removal, while the name still stands, and runs whether or not a
    // watch is set.
    if (anyTwins.load()) beforeTaking(pathAt(dir, path), "removes");
    const Telling telling;
    if (!telling.on) return remove();
    // Resolved before the removal, while the name still exists.
    const QString at = pathAt(dir, path);
    const int result = remove();
    if (result == 0) tell(call, at);
    return result;
}

int madeFolder(int dir, const char* path, const std::function<int()>& make) {
    const int result = make();
    // The new folder gets a time on the step of its disk, as a real one of that kind would.
    if (result == 0) keepStepAt(dir, path, 0);
    const Telling telling;
    if (telling.on && result == 0) tell(FileCall::MakeFolder, pathAt(dir, path));
    return result;
}

int timed(int dir, const char* path, int flags, int result) {
    if (result != 0) return result;
    // With a null path, dir is the descriptor of a futimens call, and the times are cut through
    // it.
    if (path)
        keepStepAt(dir, path, flags);
    else
        keepStep(dir);
    const Telling telling;
    if (telling.on) tell(FileCall::Times, path ? pathAt(dir, path) : pathOf(dir));
    return result;
}

template <typename Stat>
int fileSystem(int result, struct statfs* out, Stat where) {
    // where() is called only on success with a folder simulated, so the path is resolved only
    // then.
    if (result == 0 && otherDisk.load()) {
        if (onDisk(Disk::Fuse, where())) out->f_type = kFuseMagic;
        if (onDisk(Disk::Fat, where())) out->f_type = 0x4d44;  // MSDOS_SUPER_MAGIC
    }
    return result;
}

}  // namespace

const char* nameOf(Disk disk) {
    switch (disk) {
        case Disk::Ext4: return "ext4";
        case Disk::Fat: return "FAT";
        case Disk::NoLinks: return "without links";
        case Disk::Fuse: return "FUSE";
    }
    return "?";
}

void setTwins(const std::vector<QStringList>& groups) {
    std::vector<std::vector<TwinName>> named;
    for (const QStringList& group : groups) {
        std::vector<TwinName>& names = named.emplace_back();
        for (const QString& path : group) {
            struct stat st {};
            // Names lstat cannot reach are dropped when the groups are set, so a group may hold
            // fewer names than it was given.
            if (::lstat(QFile::encodeName(path).constData(), &st) == 0) names.push_back({path, st.st_dev, st.st_ino});
        }
    }
    Twins& t = theTwins();
    const std::lock_guard hold(t.lock);
    // The stat calls above run before the lock is taken; the groups and the flag then change
    // together under it.
    anyTwins = !named.empty();
    t.groups = std::move(named);
}

std::vector<QStringList> twins() {
    Twins& t = theTwins();
    const std::lock_guard hold(t.lock);
    std::vector<QStringList> groups;
    for (const std::vector<TwinName>& group : t.groups) {
        // A group with no standing names stays as an empty list, so positions still match the
        // groups given.
        QStringList& paths = groups.emplace_back();
        for (const TwinName& name : group)
            if (stands(name)) paths << name.path;
    }
    return groups;
}

QStringList takeTwinFaults() {
    Twins& t = theTwins();
    const std::lock_guard hold(t.lock);
    // Taking empties the list, so each fault is reported once.
    return std::exchange(t.faults, {});
}

void addTwinFaults(const QStringList& faults) {
    Twins& t = theTwins();
    const std::lock_guard hold(t.lock);
    t.faults += faults;
}

void setDiskUnder(const QString& folder, Disk disk) {
    {
        DiskRoot& root = diskRoot();
        const std::lock_guard hold(root.lock);
        root.disk = disk;
        // Ext4 clears both roots, so no path matches afterwards.
        root.given = disk == Disk::Ext4 ? QString() : QDir::cleanPath(QDir(folder).absolutePath());
        root.real = disk == Disk::Ext4 ? QString() : QFileInfo(root.given).canonicalFilePath();
        otherDisk = disk != Disk::Ext4;
    }
    // What lies there already shows the times the disk keeps.
    if (disk == Disk::Ext4) return;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) keepStepAt(AT_FDCWD, QFile::encodeName(it.next()).constData(), AT_SYMLINK_NOFOLLOW);
    keepStepAt(AT_FDCWD, QFile::encodeName(folder).constData(), 0);
}

}  // namespace kv::test

using namespace kv;
using namespace kv::test;

extern "C" {

int __wrap_open(const char* path, int flags, ...) {
    mode_t mode = 0;
    // open has a third argument only with O_CREAT or O_TMPFILE, so the mode is read only then.
    if (flags & (O_CREAT | O_TMPFILE)) {
        va_list args;
        va_start(args, flags);
        mode = va_arg(args, mode_t);
        va_end(args);
    }
    return openWith(AT_FDCWD, path, flags, [&] { return __real_open(path, flags, mode); });
}

int __wrap_openat(int dir, const char* path, int flags, ...) {
    mode_t mode = 0;
    if (flags & (O_CREAT | O_TMPFILE)) {
        va_list args;
        va_start(args, flags);
        mode = va_arg(args, mode_t);
        va_end(args);
    }
    return openWith(dir, path, flags, [&] { return __real_openat(dir, path, flags, mode); });
}

int __wrap_creat(const char* path, mode_t mode) {
    // creat is open with these flags, so it gets the same creation check and report.
    return openWith(AT_FDCWD, path, O_CREAT | O_WRONLY | O_TRUNC, [&] { return __real_creat(path, mode); });
}

int __wrap_mkstemp(char* pattern) { return made(__real_mkstemp(pattern)); }
int __wrap_mkstemps(char* pattern, int suffix) { return made(__real_mkstemps(pattern, suffix)); }
int __wrap_mkostemp(char* pattern, int flags) { return made(__real_mkostemp(pattern, flags)); }
int __wrap_mkostemps(char* pattern, int suffix, int flags) { return made(__real_mkostemps(pattern, suffix, flags)); }

ssize_t __wrap_write(int fd, const void* bytes, size_t size) {
    const Telling telling;
    struct stat st {};
    // Without a watch, or for a pipe, socket or terminal, the data is just written; a write that
    // wrote bytes still gets its time stepped.
    if (!telling.on || !regular(fd, st)) {
        const ssize_t n = __real_write(fd, bytes, size);
        if (n > 0) keepStep(fd);
        return n;
    }
    // O_APPEND writes at the end whatever the offset, so the size read before the write is the
    // offset; otherwise the current offset is used.
    const off_t at = (::fcntl(fd, F_GETFL) & O_APPEND) ? st.st_size : ::lseek(fd, 0, SEEK_CUR);
    const ssize_t n = __real_write(fd, bytes, size);
    if (n > 0) keepStep(fd);
    // Only the n bytes actually written are told.
    if (n > 0) tellWrite(fd, at, st.st_size, QByteArrayView(static_cast<const char*>(bytes), n));
    return n;
}

ssize_t __wrap_pwrite(int fd, const void* bytes, size_t size, off_t at) {
    const Telling telling;
    struct stat st {};
    if (!telling.on || !regular(fd, st)) {
        const ssize_t n = __real_pwrite(fd, bytes, size, at);
        if (n > 0) keepStep(fd);
        return n;
    }
    const ssize_t n = __real_pwrite(fd, bytes, size, at);
    if (n > 0) keepStep(fd);
    if (n > 0) tellWrite(fd, at, st.st_size, QByteArrayView(static_cast<const char*>(bytes), n));
    return n;
}

// The bytes never pass through the program: they are read back from the source for the watch.
ssize_t __wrap_copy_file_range(int in, off_t* inAt, int out, off_t* outAt, size_t size, unsigned flags) {
    const Telling telling;
    struct stat st {};
    if (!telling.on || !regular(out, st)) {
        const ssize_t n = __real_copy_file_range(in, inAt, out, outAt, size, flags);
        if (n > 0) keepStep(out);
        return n;
    }
    // A null offset pointer means the call uses and moves the descriptor's own offset, so both
    // offsets are read before the copy.
    const off_t from = inAt ? *inAt : ::lseek(in, 0, SEEK_CUR);
    const off_t at = outAt ? *outAt : ::lseek(out, 0, SEEK_CUR);
    const ssize_t n = __real_copy_file_range(in, inAt, out, outAt, size, flags);
    if (n > 0) keepStep(out);
    if (n > 0) {
        QByteArray copied(n, Qt::Uninitialized);
        // pread does not move the source's offset; a short read shortens the told bytes, and a
        // failed one empties them.
        copied.truncate(std::max<ssize_t>(0, ::pread(in, copied.data(), static_cast<size_t>(n), from)));
        tellWrite(out, at, st.st_size, copied);
    }
    return n;
}

int __wrap_fsync(int fd) { return synced(fd, __real_fsync(fd), FileCall::SyncFile); }
int __wrap_fdatasync(int fd) { return synced(fd, __real_fdatasync(fd), FileCall::SyncFile); }

int __wrap_syncfs(int fd) {
    const int result = __real_syncfs(fd);
    const Telling telling;
    // Told with the path of whatever the descriptor is open on, file or folder.
    if (telling.on && result == 0) tell(FileCall::SyncFs, pathOf(fd));
    return result;
}

int __wrap_rename(const char* from, const char* to) {
    return renamed(AT_FDCWD, from, AT_FDCWD, to, 0, [&] { return __real_rename(from, to); });
}
int __wrap_renameat(int fromDir, const char* from, int toDir, const char* to) {
    return renamed(fromDir, from, toDir, to, 0, [&] { return __real_renameat(fromDir, from, toDir, to); });
}
int __wrap_renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned flags) {
    return renamed(fromDir, from, toDir, to, flags,
                   [&] { return __real_renameat2(fromDir, from, toDir, to, flags); });
}

int __wrap_link(const char* from, const char* to) {
    return linked(AT_FDCWD, from, AT_FDCWD, to, 0, [&] { return __real_link(from, to); });
}
int __wrap_linkat(int fromDir, const char* from, int toDir, const char* to, int flags) {
    return linked(fromDir, from, toDir, to, flags, [&] { return __real_linkat(fromDir, from, toDir, to, flags); });
}
int __wrap_symlink(const char* target, const char* path) {
    return symlinked(target, AT_FDCWD, path, [&] { return __real_symlink(target, path); });
}
int __wrap_symlinkat(const char* target, int dir, const char* path) {
    return symlinked(target, dir, path, [&] { return __real_symlinkat(target, dir, path); });
}

int __wrap_unlink(const char* path) {
    return removed(AT_FDCWD, path, FileCall::Unlink, [&] { return __real_unlink(path); });
}
int __wrap_unlinkat(int dir, const char* path, int flags) {
    // AT_REMOVEDIR makes this a folder removal, told as RemoveFolder.
    return removed(dir, path, flags & AT_REMOVEDIR ? FileCall::RemoveFolder : FileCall::Unlink,
                   [&] { return __real_unlinkat(dir, path, flags); });
}
int __wrap_rmdir(const char* path) {
    return removed(AT_FDCWD, path, FileCall::RemoveFolder, [&] { return __real_rmdir(path); });
}

int __wrap_mkdir(const char* path, mode_t mode) {
    return madeFolder(AT_FDCWD, path, [&] { return __real_mkdir(path, mode); });
}
int __wrap_mkdirat(int dir, const char* path, mode_t mode) {
    return madeFolder(dir, path, [&] { return __real_mkdirat(dir, path, mode); });
}
char* __wrap_mkdtemp(char* pattern) {
    char* made = __real_mkdtemp(pattern);
    const Telling telling;
    // The made folder is resolved from the returned name, relative to the current folder.
    if (telling.on && made) tell(FileCall::MakeFolder, pathAt(AT_FDCWD, made));
    return made;
}

// A FUSE server on libfuse 2 (exfat-fuse, fusefat) answers a time change that leaves one time out
// with success and changes nothing.
int __wrap_futimens(int fd, const struct timespec times[2]) {
    // Returns success without calling, as such a server does. otherDisk is checked before pathOf
    // so its readlink is skipped when nothing is simulated.
    if (leavesATimeOut(times) && otherDisk.load() && onDisk(Disk::Fuse, pathOf(fd))) return 0;
    return timed(fd, nullptr, 0, __real_futimens(fd, times));
}
int __wrap_utimensat(int dir, const char* path, const struct timespec times[2], int flags) {
    if (leavesATimeOut(times) && path && onDisk(Disk::Fuse, dir, path)) return 0;
    return timed(dir, path, flags, __real_utimensat(dir, path, times, flags));
}

int __wrap_statfs(const char* path, struct statfs* out) {
    // Passed as a lambda, so the path is resolved only when a folder is simulated.
    return fileSystem(__real_statfs(path, out), out, [&] { return pathAt(AT_FDCWD, path); });
}
int __wrap_fstatfs(int fd, struct statfs* out) {
    return fileSystem(__real_fstatfs(fd, out), out, [&] { return pathOf(fd); });
}

}  // extern "C"
