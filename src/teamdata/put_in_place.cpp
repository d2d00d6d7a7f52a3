#include "teamdata/put_in_place.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <time.h>
#include <unistd.h>
#include <QFile>
#include <cerrno>
#include <algorithm>
#include <optional>
#include <vector>

#include "teamdata/atomic_write.h"

namespace kv::io {

namespace {
constexpr long kFat = 0x4d44, kExFat = 0x2011BAB0, kFuse = 0x65735546;  // statfs's f_type

// The folder's file system type; nullopt where statfs cannot tell.
std::optional<long> fileSystemOf(const QString& folder) {
    struct statfs fs {};
    if (::statfs(native(folder).constData(), &fs) != 0) return std::nullopt;
    return static_cast<long>(fs.f_type);
}

// Syncs each file and folder below the folder open as `fd`, and the folder itself, by itself.
// 0 or the errno.
int syncEach(int fd) {
    int error = 0;
    const std::optional<std::vector<QByteArray>> names = namesIn(fd, ".", error);
    if (!names) return error;
    for (const QByteArray& name : *names) {
        struct stat st {};
        if (::fstatat(fd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) return errno;
        if (!S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) continue;  // a link is its folder's entry
        const Descriptor entry(S_ISDIR(st.st_mode)
                                   ? openFolderAt(fd, name.constData())
                                   : ::openat(fd, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        if (entry.get() < 0) return errno;
        if (S_ISDIR(st.st_mode)) {
            if ((error = syncEach(entry.get())) != 0) return error;
        } else if (::fsync(entry.get()) != 0) {
            return errno;
        }
    }
    if (::fsync(fd) != 0 && errno != EINVAL) return errno;  // EINVAL: a folder that cannot be synced
    return 0;
}

// The entry open, to know it by wherever it goes: a file or folder for reading, a link itself.
int openEntry(const Folder& dir, const QString& name) {
    const QByteArray at = native(name);
    const int fd = ::openat(dir.fd(), at.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    return fd >= 0 || errno != ELOOP ? fd : ::openat(dir.fd(), at.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
}

// What stands once a step failed, `back` when its take-back is done. The new one at the place is
// read first: a take-back that failed may have left it there.
Stands standingAfter(const Folder& dir, const Put& p, const Placed& r, int fresh, int stood, bool back) {
    if (back) return Stands::Old;
    const Folder::Standing atPlace = dir.standing(p.to, fresh);
    if (atPlace == Folder::Standing::TheOpenOne) return Stands::New;
    if (stood >= 0) {
        const Folder::Standing old = dir.standing(p.to, stood);
        if (old == Folder::Standing::TheOpenOne) return Stands::Old;
        return old == Folder::Standing::Unknown ? Stands::Unknown : Stands::Neither;
    }
    if (atPlace == Folder::Standing::Unknown) return Stands::Unknown;
    return dir.standing(r.fresh, fresh) == Folder::Standing::TheOpenOne ? Stands::Old : Stands::Neither;
}
}  // namespace

bool onFuse(const QString& folder) { return fileSystemOf(folder) == kFuse; }

bool renameIsSeveralWrites(const QString& folder) {
    const std::optional<long> type = fileSystemOf(folder);
    return !type || *type == kFat || *type == kExFat || *type == kFuse;  // unknown: the safe answer
}

int setMode(int fd, mode_t mode, const QString& path, AskSeam seam) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return errno;
    if ((st.st_mode & 07777) == mode) return 0;
    int error = seam == AskSeam::Yes ? fileFaultAt(FileStep::SetMode, path) : 0;
    if (!error && ::fchmod(fd, mode) != 0) error = errno;
    if (error == ENOSYS || error == EOPNOTSUPP) return 0;
    if (error == EPERM) {
        struct statfs fs {};
        if (::fstatfs(fd, &fs) == 0 && (fs.f_type == kFat || fs.f_type == kExFat)) return 0;
    }
    return error;
}

WriteResult syncNew(Made made, int fd, const Folder& in, const QString& path) {
    const QString what = QStringLiteral("Cannot write");
    int error = fileFaultAt(made == Made::File ? FileStep::SyncTemp : FileStep::SyncAll, path);
    if (error) return failure(what, path, error);
    if (made == Made::Folder) {
        // syncfs reaches no FUSE server: the kernel does not pass it on.
        if (onFuse(in.path()))
            error = syncEach(fd);
        else if (::syncfs(fd) != 0)
            error = errno;
        return error ? failure(what, path, error) : WriteResult{};
    }
    if (::fsync(fd) != 0) return failure(what, path, errno);
    return renameIsSeveralWrites(in.path()) ? in.sync(path, what) : WriteResult{};
}

void stampMade(int fd, int besideAt, const QByteArray& beside, const QByteArray& source) {
    constexpr time_t kStep = 2;
    const auto stepOf = [&](time_t seconds) { return seconds - ((seconds % kStep) + kStep) % kStep; };
    std::vector<time_t> taken;
    for (const QByteArray* name : {&beside, &source}) {
        struct stat st {};
        if (!name->isEmpty() && ::fstatat(besideAt, name->constData(), &st, AT_SYMLINK_NOFOLLOW) == 0)
            taken.push_back(stepOf(st.st_mtim.tv_sec));
    }
    timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    time_t at = stepOf(now.tv_sec) - kStep;
    while (std::find(taken.begin(), taken.end(), at) != taken.end()) at -= kStep;
    // Both times given: a FUSE server on libfuse 2 (exfat-fuse, fusefat) answers a time left out
    // (UTIME_OMIT) with success and keeps the old ones.
    struct stat own {};
    const timespec accessed = ::fstat(fd, &own) == 0 ? own.st_atim : now;
    const timespec times[2] = {accessed, {at, 0}};
    // A disk that refuses the time leaves the present one: at worst a copy read as a possible
    // twin and held, never a twin missed, so the write goes on.
    (void)::futimens(fd, times);
}

int makeOurs(const Folder& dir, Made made, const std::function<QString()>& nameFor, FileStep step,
             const QString& path, QString& name, int& error) {
    int fd = -1;
    error = untilFreeName([&] {
        if (const int fault = fileFaultAt(step, path)) return fault;
        const QString next = nameFor();
        if (!dir.gate(next)) return EIO;  // nothing is made where a second name holds the place
        const QByteArray at = native(next);
        if (made == Made::Folder) {
            if (::mkdirat(dir.fd(), at.constData(), 0700) != 0) return errno;
            if ((fd = openFolderAt(dir.fd(), at.constData())) < 0) {
                const int opened = errno;
                ::unlinkat(dir.fd(), at.constData(), AT_REMOVEDIR);
                return opened;
            }
        } else if ((fd = ::openat(dir.fd(), at.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600)) <
                   0) {
            return errno;
        }
        // Another copy's cleanup took it between its making and the lock: another one.
        if (!holdMade(fd, dir.fd(), at.constData())) {
            ::close(fd);
            fd = -1;
            return EEXIST;
        }
        name = next;
        return 0;
    });
    return error ? -1 : fd;
}

Placed putInPlace(const Folder& dir, const Put& p) {
    Placed r;
    r.fresh = p.from;
    const bool several = renameIsSeveralWrites(dir.path());
    const QString cannot = QStringLiteral("Cannot replace");
    const auto fail = [&](int error, const QString& what) -> Placed& {
        r.failed = failure(what, p.path, error);
        r.stands = Stands::Old;
        return r;
    };
    const bool taken = p.over == Over::Yes && !dir.isFree(p.to);
    // What stands after a failed step is read by the new one and what stood, open from the start.
    Descriptor ownFresh, ownStood;
    int fresh = p.fresh, stood = taken ? p.stood : -1;
    if ((p.sync || p.old == Old::Kept) && fresh < 0) fresh = (ownFresh.reset(openEntry(dir, p.from)), ownFresh.get());
    if (taken && p.old == Old::Kept && stood < 0) {
        stood = (ownStood.reset(openEntry(dir, p.to)), ownStood.get());
        if (stood >= 0) (void)claim(stood);  // no other copy's cleanup takes it while it lies aside
    }
    const auto after = [&](const WriteResult& failed, bool back) -> Placed& {
        r.failed = failed;
        // Where a rename is one write, one not taken back stands, as the next load reads it.
        if (!back && r.movedIn && !several && p.judge == Judge::ByTheCalls) return r;
        r.stands = standingAfter(dir, p, r, fresh, stood, back);
        return r;
    };
    // What goes in decides how: a status that cannot be read is the failure, with its own reason
    // (taken for a file, a folder's rename over a folder would say it is not empty).
    int error = 0;
    const Kind kind = dir.kind(p.from, error);
    if (error) return fail(error, p.what);
    const bool folder = kind == Kind::Folder;
    const bool keep = taken && p.old == Old::Kept;

    if (keep && folder && !several) {
        error = fileFaultAt(p.step, p.path);
        if (!error) error = fileFaultAt(FileStep::Exchange, p.path);
        if (!error) error = dir.exchange(p.from, p.to);
        if (!error) {
            r.movedIn = r.exchanged = true;
            r.aside = p.from;
            const WriteResult synced = p.sync ? dir.sync(p.path) : WriteResult{};
            if (synced) return r;
            const bool back = fileFaultAt(FileStep::Restore, p.path) == 0 && dir.exchange(p.from, p.to) == 0;
            if (back) r.aside.clear();
            return after(synced, back);
        }
        // EINVAL: a file system that cannot exchange: the renames below.
        if (error != EINVAL && error != ENOSYS && error != EOPNOTSUPP) return fail(error, p.what);
    } else if (!keep || !several) {
        if ((error = fileFaultAt(p.step, p.path)) != 0) return fail(error, p.what);
        // The old file keeps a second name while the new one is renamed over it.
        if (const QString second = keep ? tempNameOf(p.to) : QString();
            keep && dir.link(p.to, second) == 0)
            r.aside = second;
        Descriptor copyHeld;  // the copy's lock, until it is in place
        QString from = p.from;
        if (p.source == Source::Needed && several && kind == Kind::File) {
            // Under a name of no data file, which names its place: while it is written no cleanup takes it
            // for a save's copy, and the judge of second names weighs it against its place alone.
            QString temp;
            const WriteResult staged =
                stageTemp(dir, p.path, placingNameOf(p.to), LinkRule::ReplaceLink,
                          copyFiller(p.path, dir.pathOf(from)), temp, nullptr, SyncNow::Yes, &copyHeld, from);
            if (!staged) return fail(staged.code ? staged.code : EIO, p.what);
            from = temp;
            r.copied = true;
        }
        error = p.over == Over::Yes ? dir.rename(from, p.to) : dir.renameNoReplace(from, p.to);
        if (error) {
            for (const QString& spare : {r.copied ? from : QString(), r.aside})
                if (!spare.isEmpty()) dir.remove(spare);
            r.copied = false;
            r.aside.clear();
            return fail(error, p.what);
        }
        r.movedIn = true;
        const WriteResult synced = p.sync ? dir.sync(p.path) : WriteResult{};
        if (synced) return r;
        // Taken back: the old file's second name renamed over the new one; where nothing stood, the
        // new one back under its name. What a rename replaced without one is gone.
        bool back = (!taken || !r.aside.isEmpty()) && fileFaultAt(FileStep::Restore, p.path) == 0;
        if (back) back = taken ? dir.rename(r.aside, p.to) == 0 : dir.renameNoReplace(p.to, from) == 0;
        if (back) {
            (void)dir.flush();
            r.aside.clear();
        }
        return after(synced, back);
    }
    // A folder is marked whole first: a cut in the set-aside may leave the earlier one under no name,
    // and the mark keeps the new one from going as a stopped copy's; the cleanup puts it in place.
    QString from = p.from;
    if (folder && p.wholeName) {
        QString whole;
        error = untilFreeName([&] {
            whole = p.wholeName();
            const int e = fileFaultAt(FileStep::MarkWhole, p.path);
            return e ? e : dir.renameNoReplace(from, whole);
        });
        if (error) return fail(error, cannot);
        r.fresh = from = whole;
        // Until the mark is on the disk what stands at the place stays there.
        if (WriteResult synced = dir.sync(p.path); !synced) return after(synced, true);
    }
    error = untilFreeName([&] {
        const QString aside = p.asideName ? p.asideName() : setAsideNameOf(p.to);
        int e = fileFaultAt(FileStep::KeepOld, p.path);
        if (!e) e = dir.renameNoReplace(p.to, aside);
        if (!e) r.aside = aside;
        return e;
    });
    if (error) return fail(error, cannot);
    // The set-aside is on the disk before the move in: both removals landing without either new
    // entry would leave neither.
    WriteResult result = dir.sync(p.path);
    if (result) {
        error = fileFaultAt(p.step, p.path);
        if (!error) error = dir.renameNoReplace(from, p.to);
        if (error) result = failure(p.what, p.path, error);
        r.movedIn = !error;
        if (!error && (result = p.sync ? dir.sync(p.path) : WriteResult{})) return r;
    }
    bool back = false;
    if (!r.movedIn) {
        // The place is free: what stood there goes back.
        back = fileFaultAt(FileStep::Restore, p.path) == 0 && dir.renameNoReplace(r.aside, p.to) == 0;
        if (back) {
            (void)dir.flush();
            r.aside.clear();
        }
    } else if (!folder) {
        // Renamed over the new one, the only old copy could end under neither name: a copy goes in,
        // and the old one goes once that is on the disk. A folder stays where it lies.
        back = bool(putInPlace(dir, {r.aside, p.to, p.path, FileStep::Restore, Over::Yes, Old::Goes, Source::Needed,
                                     false}));
        if (back && dir.flush() == 0 && dir.remove(r.aside) == 0) r.aside.clear();
    }
    return after(result, back);
}

}  // namespace kv::io
