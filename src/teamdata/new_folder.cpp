#include "teamdata/new_folder.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <algorithm>
#include <utility>
#include <cerrno>
#include <climits>
#include <set>
#include <vector>

#include "teamdata/atomic_write.h"

namespace kv {

using namespace io;

namespace {

// The marks of our hidden folders: a person naming a folder would not choose them.
const QString kNewMark = QStringLiteral(".korvane-new-");      // being filled; its maker holds its lock
const QString kWholeMark = QStringLiteral(".korvane-whole-");  // synced whole: put in place while its place is empty
const QString kOldMark = QStringLiteral(".korvane-old-");      // set aside whole: put back while its place is empty
const QString kGoneMark = QStringLiteral(".korvane-gone-");    // on its way to removal: never put back


int openFolderAt(int parent, const char* name) {
    return ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// The folder a removal opened, under the name that must still be that folder.
struct Root {
    int parent;
    const char* name;
    int fd;
};

bool removeEntry(int folder, const char* name, int flags, const QString& path) {
    return fileFaultAt(FileStep::RemoveTree, path) == 0 && ::unlinkat(folder, name, flags) == 0;
}

// Removes what the folder open as `fd` (`path`) holds. A link is removed as a link, never followed;
// nothing's permissions change; what cannot go stays. Before each entry the root's name is
// checked: a folder moved since it was opened (put in place by its owner) holds nothing of ours.
bool removeContents(int fd, const QString& path, const Root& root, const std::function<void()>& each) {
    int error = 0;
    const std::optional<std::vector<QByteArray>> names = namesIn(fd, ".", error);
    if (!names) return false;
    bool all = true;
    for (const QByteArray& entry : *names) {
        if (!stillNamed(root.parent, root.name, root.fd)) {
            all = false;
            break;
        }
        const QString at = path + QLatin1Char('/') + QFile::decodeName(entry);
        struct stat st {};
        if (::fstatat(fd, entry.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            all = false;
        } else if (!S_ISDIR(st.st_mode)) {
            all = removeEntry(fd, entry.constData(), 0, at) && all;
        } else {
            const Descriptor inner(openFolderAt(fd, entry.constData()));
            all = inner.get() >= 0 && removeContents(inner.get(), at, root, {}) &&
                  removeEntry(fd, entry.constData(), AT_REMOVEDIR, at) && all;
        }
        if (each) each();
    }
    return all;
}

// Removes the folder `name` of the folder open as `parent`, open as `fd`, with all it holds, while
// that name still names it. True when it is gone.
bool removeTreeAt(int parent, const char* name, int fd, const QString& path, const std::function<void()>& each) {
    const Root root{parent, name, fd};
    return stillNamed(parent, name, fd) && removeContents(fd, path, root, each) && stillNamed(parent, name, fd) &&
           removeEntry(parent, name, AT_REMOVEDIR, path);
}

// The bytes of a regular file into an open new file: in the kernel where it can, else through
// a buffer. 0 or the errno; `readError` says which side failed.
int copyBytes(int in, int out, bool& readError) {
    readError = false;
    for (;;) {
        const ssize_t n = ::copy_file_range(in, nullptr, out, nullptr, 1 << 30, 0);
        if (n == 0) return 0;
        if (n > 0) continue;
        if (errno == EINTR) continue;
        if (errno != EXDEV && errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP && errno != EBADF) return errno;
        break;  // not between these file systems: by hand, from where it stopped
    }
    static thread_local QByteArray buffer(1 << 18, Qt::Uninitialized);
    int error = 0;
    for (;;) {
        const qint64 got = readFully(in, buffer.data(), buffer.size(), error);
        if (got < 0) {
            readError = true;
            return error;
        }
        if (got > 0 && !writeFully(out, QByteArrayView(buffer.constData(), got), error)) return error;
        if (got < buffer.size()) return 0;
    }
}

// Carries the entry `name` of the folder open as `from` into the folder open as `to`; `path` is
// where it will be once the folder is in place. 0 or the errno.
int carryEntry(int from, int to, const char* name, const QString& path) {
    if (const int fault = fileFaultAt(FileStep::CarryIn, path)) return fault;
    struct stat st {};
    if (::fstatat(from, name, &st, AT_SYMLINK_NOFOLLOW) != 0) return errno;
    if (S_ISDIR(st.st_mode)) {
        if (::mkdirat(to, name, 0700) != 0) return errno;
        const Descriptor inner(openFolderAt(from, name));
        if (inner.get() < 0) return errno;
        const Descriptor into(openFolderAt(to, name));
        if (into.get() < 0) return errno;
        int error = 0;
        if (const std::optional<std::vector<QByteArray>> names = namesIn(inner.get(), ".", error))
            for (const QByteArray& entry : *names)
                if ((error = carryEntry(inner.get(), into.get(), entry.constData(),
                                        path + QLatin1Char('/') + QFile::decodeName(entry))) != 0)
                    break;
        if (!error && ::fchmod(into.get(), st.st_mode & 07777) != 0) error = errno;
        return error;
    }
    if (::linkat(from, name, to, name, 0) == 0) return 0;
    const int linkError = errno;
    if (linkError != EPERM && linkError != EOPNOTSUPP && linkError != EMLINK && linkError != EXDEV) return linkError;
    // A file system without hard links: a copy.
    if (S_ISLNK(st.st_mode)) {
        QByteArray target(PATH_MAX, '\0');
        const ssize_t n = ::readlinkat(from, name, target.data(), static_cast<std::size_t>(target.size()));
        if (n < 0) return errno;
        target.truncate(n);
        return ::symlinkat(target.constData(), to, name) != 0 ? errno : 0;
    }
    if (!S_ISREG(st.st_mode)) return linkError;
    const int in = ::openat(from, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (in < 0) return errno;
    const int out = ::openat(to, name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, st.st_mode & 07777);
    int error = out < 0 ? errno : 0;
    bool readError = false;
    if (!error) error = copyBytes(in, out, readError);
    if (out >= 0 && ::close(out) != 0 && !error) error = errno;
    ::close(in);
    return error;
}

using Standing = Folder::Standing;

// The hidden name of ours for the place `place` (a name in its folder) with the mark.
QString hiddenName(const QString& place, const QString& mark, const QString& suffix) {
    return QLatin1Char('.') + place + mark + suffix;
}

// Syncs each file and folder below the folder open as `fd` (`path`), and the folder itself, by
// itself: where syncfs reaches no server. 0 or the errno.
int syncEach(int fd, const QString& path) {
    int error = 0;
    const std::optional<std::vector<QByteArray>> names = namesIn(fd, ".", error);
    if (!names) return error;
    for (const QByteArray& name : *names) {
        struct stat st {};
        if (::fstatat(fd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) return errno;
        if (!S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) continue;  // a link is its folder's entry
        const QString at = path + QLatin1Char('/') + QFile::decodeName(name);
        const Descriptor entry(S_ISDIR(st.st_mode)
                                   ? openFolderAt(fd, name.constData())
                                   : ::openat(fd, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        if (entry.get() < 0) return errno;
        if (S_ISDIR(st.st_mode)) {
            if ((error = syncEach(entry.get(), at)) != 0) return error;
        } else {
            if (::fsync(entry.get()) != 0) return errno;
        }
    }
    if (::fsync(fd) != 0 && errno != EINVAL) return errno;  // EINVAL: a folder that cannot be synced
    return 0;
}

// A hidden name of ours in a folder: its name, the place it belongs to (a name in that folder),
// its mark and whether it is a folder.
struct Leftover {
    QString name;
    QString place;
    QString mark;  // new, whole, old or gone
    bool folder = false;
};

std::vector<Leftover> leftoversIn(const Folder& parent) {
    static const QRegularExpression pattern(QStringLiteral(R"(^\.(.+)\.korvane-(new|whole|old|gone)-[A-Za-z0-9]{6}$)"));
    std::vector<Leftover> found;
    int error = 0;
    const std::optional<std::vector<QByteArray>> names = namesIn(parent.fd(), ".", error);
    if (!names) return found;
    for (const QByteArray& name : *names) {
        const QRegularExpressionMatch m = pattern.match(QFile::decodeName(name));
        if (!m.hasMatch()) continue;
        struct stat st {};
        const bool folder =
            ::fstatat(parent.fd(), name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode);
        found.push_back({QFile::decodeName(name), m.captured(1), m.captured(2), folder});
    }
    return found;
}

// Whether a folder of this mark holds a whole folder for its place: one put there when it is empty.
bool keepsWhole(const Leftover& l) { return l.mark == QLatin1String("old") || l.mark == QLatin1String("whole"); }

// Renames `from` to a free hidden name of ours for `place` with the mark, the step asked of the
// seam (with the place's path) before each try. 0 or the errno; `to` gets the name.
int renameToMarked(const Folder& parent, const QString& from, const QString& place, const QString& mark,
                   FileStep step, QString& to) {
    return untilFreeName([&] {
        to = hiddenName(place, mark, randomSuffix());
        const int error = fileFaultAt(step, parent.pathOf(place));
        return error ? error : parent.renameNoReplace(from, to);
    });
}

// Renames a folder kept whole for `place` to a name never put back, and syncs that: a folder half
// removed must not come back as a whole one. Its new name, or empty when it stays as it was.
QString markGone(const Folder& parent, const QString& name, const QString& place) {
    const QString gone = hiddenName(place, kGoneMark, randomSuffix());
    if (fileFaultAt(FileStep::RemoveTree, parent.pathOf(name)) != 0 || parent.renameNoReplace(name, gone) != 0 ||
        !parent.sync(parent.pathOf(gone)))
        return {};
    return gone;
}

// Removes the folder `name` of `parent`, open as `fd`, with all it holds, while that name still
// names it. True when it is gone.
bool removeTree(const Folder& parent, const QString& name, int fd, const std::function<void()>& each) {
    return removeTreeAt(parent.fd(), native(name).constData(), fd, parent.pathOf(name), each);
}

// Whether the leftover may be another name of a folder beside it: a rename on FAT cut short
// leaves one folder under two names, and removing what it holds through one empties the other.
// Every name beside it is weighed, not only its place and the other marked names of that place:
// the user may have renamed the folder at the place meanwhile. The one judge of the file layer
// tells (io::judgeSecondName); where it cannot, it may be.
bool mayHaveSecondName(const Folder& parent, const Leftover& l, std::optional<SecondName>* second) {
    int error = 0;
    const std::optional<std::vector<QByteArray>> names = namesIn(parent.fd(), ".", error);
    if (!names) return true;
    QStringList others;
    for (const QByteArray& name : *names) others << QFile::decodeName(name);
    return judgeSecondName(parent, l.name, others, second) != Twin::No;
}

// Puts a folder kept whole back in its empty place, unless a live copy holds it or no lock can
// tell (where locks fail, nothing marked is moved, as nothing marked is removed). True when it
// went back. The rename needs no sync of its own: lost to a cut, the folder is still kept whole
// and goes in at the next cleanup, and a copy that later relies on its place syncs that folder.
bool putInPlace(const Folder& parent, const Leftover& l) {
    if (!l.folder || !keepsWhole(l) || !parent.isFree(l.place)) return false;
    const Descriptor held(openFolderAt(parent.fd(), native(l.name).constData()));
    if (held.get() < 0 || claim(held.get()) != Ownership::Ours) return false;
    return fileFaultAt(FileStep::Restore, parent.pathOf(l.place)) == 0 && parent.renameNoReplace(l.name, l.place) == 0;
}

// A new folder synced whole goes in before a folder set aside: the copy that left them had
// finished the new one.
void putWholeFoldersInPlace(const Folder& parent, const std::vector<Leftover>& found) {
    for (const char* mark : {"whole", "old"})
        for (const Leftover& l : found)
            if (l.mark == QLatin1String(mark)) putInPlace(parent, l);
}

}  // namespace


WriteResult replaceable(const QString& folder) {
    struct stat st {};
    if (::stat(native(folder).constData(), &st) != 0) return {};
    const int refused = unwritable(folder, st);
    return refused ? failure(QStringLiteral("Cannot replace"), folder, refused) : WriteResult{};
}

NewFolder::NewFolder(QString destination)
    : destination_(plainFolder(absolute(std::move(destination)))),
      parent_(folderOf(destination_)),
      name_(nameOf(destination_)) {
    // Nothing is written beside a folder or file that may stand under two names until the disk
    // was checked.
    if (const WriteResult refused = refuseOnDamaged(parent_.path()); !refused) {
        error_ = refused.error;
        return;
    }
    int error = fileFaultAt(FileStep::MakeFolder, destination_);
    if (!error && !parent_.isOpen()) error = parent_.openError();
    bool first = true;
    if (!error) error = untilFreeName([&] {
        if (!std::exchange(first, false))
            if (const int fault = fileFaultAt(FileStep::MakeFolder, destination_)) return fault;
        const QString name = hiddenName(name_, kNewMark, randomSuffix());
        const QByteArray made = native(name);
        if (::mkdirat(parent_.fd(), made.constData(), 0700) != 0) return errno;
        const int fd = openFolderAt(parent_.fd(), made.constData());
        if (fd < 0) {
            const int opened = errno;
            ::unlinkat(parent_.fd(), made.constData(), AT_REMOVEDIR);
            return opened;
        }
        // Another copy's cleanup took it between its making and the lock: that one goes.
        if (!holdMade(fd, parent_.fd(), made.constData())) {
            ::close(fd);
            return EEXIST;
        }
        folder_.reset(fd);
        hidden_ = name;
        return 0;
    });
    if (!error) return;
    error_ = describe(QStringLiteral("Cannot write"), destination_, reason(error));
}

NewFolder::~NewFolder() { discard(); }

QString NewFolder::path() const { return hidden_.isEmpty() ? QString() : parent_.pathOf(hidden_); }

QString NewFolder::where(const QString& name) const { return QDir::toNativeSeparators(parent_.pathOf(name)); }

// Removes the folder not put in place; one marked whole is first renamed to a name never put in
// place. True when it is gone.
bool NewFolder::discard() {
    if (hidden_.isEmpty()) return true;
    const QString at = whole_ ? markGone(parent_, hidden_, name_) : hidden_;
    if (at.isEmpty()) return false;
    hidden_.clear();
    return removeTree(parent_, at, folder_.get(), {});
}

WriteResult NewFolder::copyIn(const QString& from, const QString& name) {
    const QString path = destination_ + QLatin1Char('/') + name;
    if (hidden_.isEmpty()) return {false, error_};
    WriteResult unread;
    const int in = openCopySource(from, &unread);
    if (in < 0) return unread;
    int error = fileFaultAt(FileStep::CreateTemp, path);
    // 0666 less the mask, as any new file.
    const int out = error ? -1
                          : ::openat(folder_.get(), native(name).constData(),
                                     O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (!error && out < 0) error = errno;
    bool readError = false;
    if (!error) error = fileFaultAt(FileStep::WriteTemp, path);
    if (!error) error = copyBytes(in, out, readError);
    struct stat st {};
    if (!error && ::fstat(out, &st) != 0) error = errno;
    if (out >= 0 && ::close(out) != 0 && !error) error = errno;
    ::close(in);
    if (!error) {
        made_[native(name)] = {S_IFREG, st.st_size};
        return {};
    }
    if (readError) return failure(QStringLiteral("Cannot read"), from, error);
    return failure(QStringLiteral("Cannot write"), path, error);
}

WriteResult NewFolder::carryIn(const QString& folder, const QString& name) {
    const QString path = destination_ + QLatin1Char('/') + name;
    if (hidden_.isEmpty()) return {false, error_};
    const QByteArray entry = native(name);
    const Descriptor from(::open(native(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    int error = from.get() < 0 ? errno : carryEntry(from.get(), folder_.get(), entry.constData(), path);
    struct stat st {};
    if (!error && ::fstatat(folder_.get(), entry.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) error = errno;
    if (error) return failure(QStringLiteral("Cannot keep"), path, error);
    made_[entry] = {st.st_mode & S_IFMT, S_ISDIR(st.st_mode) ? 0 : st.st_size};
    return {};
}

// One sync of everything written into the folder, after the last write: the file system's
// syncfs also reports a write-back that failed since the folder was opened. It reaches no FUSE
// server, so there every file and folder is synced by itself.
WriteResult NewFolder::syncAll() {
    int error = fileFaultAt(FileStep::SyncAll, destination_);
    if (!error && onFuse(parent_.path())) {
        error = syncEach(folder_.get(), path());
    } else if (!error) {
        if (::syncfs(folder_.get()) != 0) error = errno;
    }
    return error ? failure(QStringLiteral("Cannot write"), destination_, error) : WriteResult{};
}

// Whether the folder holds what was written into it, right before it is put in place: another
// copy of the program whose lock this one cannot see (two mounts of one network folder) may have
// taken from it. Listed through the open folder; a file is looked up by the name it was written
// under, as the file system reads it.
WriteResult NewFolder::checkMade() const {
    const auto wrong = [&](const QByteArray& name, const QString& why) {
        return WriteResult{false, describe(QStringLiteral("Cannot write"),
                                           destination_ + QLatin1Char('/') + QFile::decodeName(name), why)};
    };
    for (const auto& [name, kind] : made_) {
        struct stat st {};
        if (::fstatat(folder_.get(), name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno != ENOENT) return failure(QStringLiteral("Cannot write"), destination_, errno);
            return wrong(name, QStringLiteral("it went missing before the new folder was put in place"));
        }
        if ((st.st_mode & S_IFMT) != kind.first || (!S_ISDIR(st.st_mode) && st.st_size != kind.second))
            return wrong(name, QStringLiteral("it changed before the new folder was put in place (%1 bytes, not %2)")
                                   .arg(st.st_size)
                                   .arg(kind.second));
    }
    int error = 0;
    const std::optional<std::vector<QByteArray>> names = namesIn(folder_.get(), ".", error);
    if (!names) return failure(QStringLiteral("Cannot write"), destination_, error);
    if (names->size() != made_.size())
        for (const QByteArray& name : *names)
            if (!made_.count(name))
                return wrong(name, QStringLiteral("it came into the new folder from elsewhere while it was made"));
    return {};
}

// What every way of putting the folder in place does first: everything written synced, the
// folder given its permissions, and what it holds checked. `what` names a failure.
WriteResult NewFolder::readyToPlace(mode_t mode, const QString& what) {
    if (WriteResult synced = syncAll(); !synced) return synced;
    int error = fileFaultAt(FileStep::SetMode, destination_);
    if (!error && ::fchmod(folder_.get(), mode) != 0) error = errno;
    if (!error) error = fileFaultAt(FileStep::Replace, destination_);
    if (error) return failure(what, destination_, error);
    return checkMade();
}

// The one rule of what a copy says once a step at its place failed: what stands there. The new
// folder at the place: done (nullopt). What stood there before standing there again (the earlier
// folder; where there was none, the new one back under its hidden name): the failure. The earlier
// folder whole under the name it was set aside as: the failure, the new folder gone, and where
// the earlier one lies. Anything else cannot be told: said so, with `where` the folders lie, and
// nothing is removed (whichever lies under a hidden name goes at the next copy there).
std::optional<WriteResult> NewFolder::sayAfterFailedStep(WriteResult failed, const Before& before) {
    const Standing fresh = parent_.standing(name_, folder_.get());
    if (fresh == Standing::TheOpenOne) return std::nullopt;
    if (before.fd < 0) {
        if ((fresh == Standing::Nothing || fresh == Standing::Other) && before.newBack) return failed;
    } else {
        const Standing earlier = parent_.standing(name_, before.fd);
        if (earlier == Standing::TheOpenOne) return failed;
        if (earlier != Standing::Unknown && !before.aside.isEmpty() &&
            parent_.standing(before.aside, before.fd) == Standing::TheOpenOne) {
            // The new folder goes, so that no cleanup puts it in place of the earlier one; should
            // it stay, the message says so.
            const QString wholeAt = where(hidden_), asideAt = where(before.aside);
            if (discard()) {
                failed.error += QStringLiteral("; the earlier folder lies whole in %1").arg(asideAt);
                if (before.lockable) failed.error += QStringLiteral(", and the next copy there puts it back");
            } else {
                failed.error +=
                    QStringLiteral("; the new folder lies whole in %1 and the earlier one in %2").arg(wholeAt, asideAt);
                if (before.lockable) failed.error += QStringLiteral(", and the next copy there puts the new one in place");
            }
            return failed;
        }
    }
    failed.ok = false;
    failed.error += QStringLiteral("; whether the new folder is in place cannot be told: %1").arg(before.where);
    hidden_.clear();
    folder_.reset();
    return failed;
}

void NewFolder::placed() {
    hidden_.clear();
    whole_ = false;
    folder_.reset();
}

WriteResult NewFolder::place() {
    if (hidden_.isEmpty()) return {false, error_};
    // A folder made as any other: the hidden one is private until now.
    if (WriteResult isReady = readyToPlace(0777 & ~processUmask(), QStringLiteral("Cannot write")); !isReady)
        return isReady;
    if (const int error = parent_.renameNoReplace(hidden_, name_))
        return failure(QStringLiteral("Cannot write"), destination_, error);
    if (WriteResult synced = parent_.sync(destination_); !synced) {
        // Taken back, so that the failure said is what stands.
        int back = fileFaultAt(FileStep::Restore, destination_);
        if (!back) back = parent_.renameNoReplace(name_, hidden_);
        if (std::optional<WriteResult> said =
                sayAfterFailedStep(synced, {-1, {}, back == 0, false,
                                QStringLiteral("it lies in %1 or in %2").arg(where(name_), where(hidden_))}))
            return *said;
    }
    placed();
    return {};
}

WriteResult NewFolder::replace(const std::function<void()>& removed) {
    if (hidden_.isEmpty()) return {false, error_};
    // The folder there, open and locked while it is replaced: no other copy puts it back or
    // takes it meanwhile, and a removal knows it by this descriptor.
    Descriptor old(openFolderAt(parent_.fd(), native(name_).constData()));
    struct stat st {};
    if (old.get() < 0 || ::fstat(old.get(), &st) != 0)
        return failure(QStringLiteral("Cannot replace"), destination_, errno == ELOOP ? ENOTDIR : errno);
    if (const int refused = unwritable(destination_, st))
        return failure(QStringLiteral("Cannot replace"), destination_, refused);
    const Ownership held = claim(old.get());
    if (held == Ownership::Others) return failure(QStringLiteral("Cannot replace"), destination_, EBUSY);
    if (WriteResult isReady = readyToPlace(st.st_mode & 07777, QStringLiteral("Cannot replace")); !isReady)
        return isReady;
    int error = fileFaultAt(FileStep::Exchange, destination_);
    if (!error) error = parent_.exchange(hidden_, name_);
    if (error == EINVAL || error == ENOSYS || error == EOPNOTSUPP)
        return replaceByRenames(old, held == Ownership::Ours, removed);
    if (error) return failure(QStringLiteral("Cannot replace"), destination_, error);
    // The old folder now lies under the hidden name.
    if (WriteResult synced = parent_.sync(destination_); !synced) {
        // Exchanged back and checked: the failure is said only while the old folder stands.
        if (fileFaultAt(FileStep::Restore, destination_) == 0) (void)parent_.exchange(hidden_, name_);
        if (std::optional<WriteResult> said = sayAfterFailedStep(
                synced, {old.get(), {}, false, false,
                         QStringLiteral("it lies in %1 or in %2, and the earlier folder in the other")
                             .arg(where(name_), where(hidden_))}))
            return *said;
    }
    const QString replaced = hidden_;
    placed();
    removeReplaced(old, replaced, false, removed);
    return {};
}

// Without an exchange: the new folder marked synced whole, the old one set aside, then the new one
// renamed in. A rename on FAT is two writes, and a cut between them can leave neither name: the
// mark keeps the new folder from going as a stopped copy's, and the cleanup puts it in place. Should
// the rename in fail, the old one is put back; once the new one stands the copy is done.
WriteResult NewFolder::replaceByRenames(Descriptor& old, bool lockable, const std::function<void()>& removed) {
    QString whole;
    int error = renameToMarked(parent_, hidden_, name_, kWholeMark, FileStep::MarkWhole, whole);
    if (error) return failure(QStringLiteral("Cannot replace"), destination_, error);
    hidden_ = whole;
    whole_ = true;
    // Until the mark is on the disk the old folder stays where it is.
    if (WriteResult synced = parent_.sync(destination_); !synced) return synced;
    QString aside;
    if ((error = renameToMarked(parent_, name_, name_, kOldMark, FileStep::KeepOld, aside)) != 0)
        return failure(QStringLiteral("Cannot replace"), destination_, error);
    // The set-aside is on the disk before the rename in: the removals of both old names landing
    // without either new entry would leave neither folder.
    WriteResult result = parent_.sync(destination_);
    bool renamedIn = false;
    if (result) {
        error = fileFaultAt(FileStep::Replace, destination_);
        if (!error) error = parent_.renameNoReplace(hidden_, name_);
        renamedIn = !error;
        if (error) result = failure(QStringLiteral("Cannot replace"), destination_, error);
        // Should the rename not reach the disk, a stop leaves the two folders kept whole, and the
        // cleanup puts one in place.
        else if (WriteResult synced = parent_.sync(destination_); !synced)
            result = synced;
    }
    if (!result) {
        QString text;
        if (renamedIn) {
            text = QStringLiteral("it lies in %1 or in %2, and the earlier folder in %3")
                       .arg(where(name_), where(hidden_), where(aside));
        } else {
            // The earlier folder is put back.
            int back = fileFaultAt(FileStep::Restore, destination_);
            if (!back) back = parent_.renameNoReplace(aside, name_);
            if (!back) (void)parent_.sync(destination_);
            text = QStringLiteral("the earlier folder lies in %1 or in %2, the new one in %3")
                       .arg(where(name_), where(aside), where(hidden_));
        }
        if (std::optional<WriteResult> said = sayAfterFailedStep(result, {old.get(), aside, false, lockable, text}))
            return *said;
    }
    placed();
    removeReplaced(old, aside, true, removed);
    return {};
}

// The old folder goes within the copy, so that once it is done nothing more is written there.
// What a stop or a failure leaves carries our mark and goes at the next copy there or start.
void NewFolder::removeReplaced(Descriptor& old, QString at, bool setAside, const std::function<void()>& removed) {
    if (fileFaultAt(FileStep::RemoveTree, destination_) != 0) return;
    if (setAside && (at = markGone(parent_, at, name_)).isEmpty()) return;
    removeTree(parent_, at, old.get(), removed);
}

void putBackSetAsideFolders(const QString& parent) {
    const Folder folder(parent);
    if (folder.isOpen()) putWholeFoldersInPlace(folder, leftoversIn(folder));
}

int removeNewFolderLeftovers(const QString& parentPath, std::optional<SecondName>* second) {
    const Folder parent(parentPath);
    if (!parent.isOpen()) return 0;
    if (damagedFor(parent.path())) return 0;  // found so before, and said: nothing more is written there
    // A folder a stop kept whole is the only whole one of its name.
    putWholeFoldersInPlace(parent, leftoversIn(parent));
    const std::vector<Leftover> found = leftoversIn(parent);
    // Places a new folder still stands beside, once this cleanup is through with them: the
    // `-old-` folders go after the others, and one stays while its copy may not have finished.
    std::set<QString> building;
    int removed = 0;
    std::optional<SecondName> judged;
    for (const bool old : {false, true})
        for (const Leftover& l : found) {
            if (judged) {  // a folder under two names: nothing more is written beside it
                if (second) *second = judged;
                return removed;
            }
            if (!l.folder || (l.mark == QLatin1String("old")) != old) continue;
            const bool stays = [&] {
                if (keepsWhole(l) && parent.isFree(l.place)) return true;  // it could not be put in place: it stays whole
                if (old && building.count(l.place)) return true;
                const Descriptor held(openUnowned(parent.fd(), native(l.name).constData(), O_RDONLY | O_DIRECTORY));
                if (held.get() < 0) return true;  // a live copy's, or a file system that cannot tell
                if (mayHaveSecondName(parent, l, &judged)) return true;  // the disk needs a check
                QString at = l.name;
                if (keepsWhole(l) && (at = markGone(parent, at, l.place)).isEmpty()) return true;
                if (!removeTree(parent, at, held.get(), {})) return true;
                ++removed;
                return false;
            }();
            if (stays && !old) building.insert(l.place);
        }
    if (judged && second) *second = judged;
    return removed;
}

WriteResult removeSecondName(const SecondName& second) {
    const Folder parent(second.folder);
    if (!parent.isOpen()) return failure(QStringLiteral("Cannot remove"), second.folder, parent.openError());
    const QString path = parent.pathOf(second.leftover);
    int error = 0;
    const Kind kind = parent.kind(second.leftover, error);
    if (error) return failure(QStringLiteral("Cannot remove"), path, error);
    if (kind == Kind::Folder) {
        const Descriptor held(openFolderAt(parent.fd(), native(second.leftover).constData()));
        if (held.get() < 0 || !removeTree(parent, second.leftover, held.get(), {}))
            return failure(QStringLiteral("Cannot remove"), path, held.get() < 0 ? errno : EIO);
    } else if (kind != Kind::Missing) {
        if ((error = parent.remove(second.leftover)) != 0) return failure(QStringLiteral("Cannot remove"), path, error);
    }
    (void)parent.sync(path);
    forgetDamaged(second);
    return {};
}

}  // namespace kv
