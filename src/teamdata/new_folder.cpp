#include "teamdata/new_folder.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <vector>

#include "teamdata/atomic_write.h"

namespace kv {

using namespace io;

namespace {

// The marks of our hidden folders: a person naming a folder would not choose them.
const QString kNewMark = QStringLiteral(".korvane-new-");    // being filled; its maker holds its lock
const QString kOldMark = QStringLiteral(".korvane-old-");    // set aside whole: put back while its place is empty
const QString kGoneMark = QStringLiteral(".korvane-gone-");  // on its way to removal: never put back

QString hiddenName(const QString& destination, const QString& mark, const QString& suffix) {
    return folderOf(destination) + QStringLiteral("/.") + nameOf(destination) + mark + suffix;
}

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

bool isFree(const QString& path) {
    struct stat st {};
    return ::lstat(native(path).constData(), &st) != 0 && errno == ENOENT;
}

// A hidden folder of ours in a parent: its name, the place it belongs to and its mark.
struct Leftover {
    QByteArray name;
    QString place;  // the path of the folder it was made for
    QString mark;   // new, old or gone
};

std::vector<Leftover> leftoversIn(const QString& parent, int fd) {
    static const QRegularExpression pattern(QStringLiteral(R"(^\.(.+)\.korvane-(new|old|gone)-[A-Za-z0-9]{6}$)"));
    std::vector<Leftover> found;
    int error = 0;
    const std::optional<std::vector<QByteArray>> names = namesIn(fd, ".", error);
    if (!names) return found;
    for (const QByteArray& name : *names) {
        const QRegularExpressionMatch m = pattern.match(QFile::decodeName(name));
        struct stat st {};
        if (!m.hasMatch() || ::fstatat(fd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(st.st_mode))
            continue;
        found.push_back({name, parent + QLatin1Char('/') + m.captured(1), m.captured(2)});
    }
    return found;
}

// Renames a folder set aside for `place` to a name never put back, and syncs that: a folder half
// removed must not come back as a whole one. Its new path, or empty when it stays as it was.
QString markGone(const QString& at, const QString& place) {
    const QString gone = hiddenName(place, kGoneMark, randomSuffix());
    if (fileFaultAt(FileStep::RemoveTree, at) != 0 || renameNoReplace(at, gone) != 0 ||
        !syncFolderFor(folderOf(place), gone))
        return {};
    return gone;
}

// A set-aside folder goes back to its empty place unless the live copy replacing it holds it. The
// rename needs no sync of its own: lost to a cut, the folder is still set aside whole and comes
// back at the next cleanup, and a copy that later relies on its place syncs that same folder.
void putBack(const QString& parent, int fd, const Leftover& aside) {
    if (aside.mark != QLatin1String("old") || !isFree(aside.place)) return;
    const Descriptor held(openFolderAt(fd, aside.name.constData()));
    if (held.get() < 0 || claim(held.get()) == Ownership::Others) return;
    const QString from = parent + QLatin1Char('/') + QFile::decodeName(aside.name);
    if (fileFaultAt(FileStep::Restore, aside.place) == 0) (void)renameNoReplace(from, aside.place);
}

}  // namespace

WriteResult replaceable(const QString& folder) {
    struct stat st {};
    if (::stat(native(folder).constData(), &st) != 0 || writable(folder, st)) return {};
    return failure(QStringLiteral("Cannot replace"), folder, EACCES);
}

NewFolder::NewFolder(QString destination) : destination_(plainFolder(absolute(std::move(destination)))) {
    int error = fileFaultAt(FileStep::MakeFolder, destination_);
    for (int attempt = 0; !error && attempt < 100; ++attempt) {
        QByteArray pattern = native(hiddenName(destination_, kNewMark, QStringLiteral("XXXXXX")));
        if (attempt > 0 && (error = fileFaultAt(FileStep::MakeFolder, destination_)) != 0) break;
        if (!::mkdtemp(pattern.data())) {
            error = errno;
            break;
        }
        const int fd = openFolderAt(AT_FDCWD, pattern.constData());
        if (fd < 0) {
            error = errno;
            ::rmdir(pattern.constData());
            break;
        }
        // Another copy's cleanup took it between its making and the lock: that one goes.
        if (!holdMade(fd, AT_FDCWD, pattern.constData())) {
            ::close(fd);
            continue;
        }
        folder_.reset(fd);
        staging_ = QFile::decodeName(pattern);
        return;
    }
    error_ = describe(QStringLiteral("Cannot write"), destination_, reason(error ? error : EEXIST));
}

NewFolder::~NewFolder() {
    if (!staging_.isEmpty()) removeTreeAt(AT_FDCWD, native(staging_).constData(), folder_.get(), staging_, {});
}

WriteResult NewFolder::copyIn(const QString& from, const QString& name) {
    const QString path = destination_ + QLatin1Char('/') + name;
    if (staging_.isEmpty()) return {false, error_};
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
    if (out >= 0 && ::close(out) != 0 && !error) error = errno;
    ::close(in);
    if (!error) return {};
    if (readError) return failure(QStringLiteral("Cannot read"), from, error);
    return failure(QStringLiteral("Cannot write"), path, error);
}

WriteResult NewFolder::carryIn(const QString& folder, const QString& name) {
    const QString path = destination_ + QLatin1Char('/') + name;
    if (staging_.isEmpty()) return {false, error_};
    const Descriptor from(::open(native(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    const int error = from.get() < 0 ? errno : carryEntry(from.get(), folder_.get(), native(name).constData(), path);
    return error ? failure(QStringLiteral("Cannot keep"), path, error) : WriteResult{};
}

// One sync of everything written into the folder, after the last write: the file system's
// syncfs also reports a write-back that failed since the folder was opened.
WriteResult NewFolder::syncAll() {
    int error = fileFaultAt(FileStep::SyncAll, destination_);
    if (!error && ::syncfs(folder_.get()) != 0) error = errno;
    return error ? failure(QStringLiteral("Cannot write"), destination_, error) : WriteResult{};
}

WriteResult NewFolder::place() {
    if (staging_.isEmpty()) return {false, error_};
    if (WriteResult synced = syncAll(); !synced) return synced;
    // A folder made as any other: the hidden one is private until now.
    int error = fileFaultAt(FileStep::SetMode, destination_);
    if (!error && ::fchmod(folder_.get(), 0777 & ~processUmask()) != 0) error = errno;
    if (!error) error = fileFaultAt(FileStep::Replace, destination_);
    if (!error) error = renameNoReplace(staging_, destination_);
    if (error) return failure(QStringLiteral("Cannot write"), destination_, error);
    if (WriteResult synced = syncFolderFor(folderOf(destination_), destination_); !synced) {
        // Taken back, so that the failure said is what stands; where it cannot be, the folder is in
        // place and the copy done.
        int back = fileFaultAt(FileStep::Restore, destination_);
        if (!back) back = renameNoReplace(destination_, staging_);
        if (!back) return synced;
    }
    staging_.clear();
    folder_.reset();
    return {};
}

WriteResult NewFolder::replace(const std::function<void()>& removed) {
    if (staging_.isEmpty()) return {false, error_};
    const QByteArray from = native(staging_), to = native(destination_);
    // The folder there, open and locked while it is replaced: no other copy puts it back or
    // takes it meanwhile, and a removal knows it by this descriptor.
    Descriptor old(openFolderAt(AT_FDCWD, to.constData()));
    struct stat st {};
    if (old.get() < 0 || ::fstat(old.get(), &st) != 0)
        return failure(QStringLiteral("Cannot replace"), destination_, errno == ELOOP ? ENOTDIR : errno);
    if (!writable(destination_, st)) return failure(QStringLiteral("Cannot replace"), destination_, EACCES);
    if (claim(old.get()) == Ownership::Others) return failure(QStringLiteral("Cannot replace"), destination_, EBUSY);
    if (WriteResult synced = syncAll(); !synced) return synced;
    int error = fileFaultAt(FileStep::SetMode, destination_);
    if (!error && ::fchmod(folder_.get(), st.st_mode & 07777) != 0) error = errno;
    if (!error) error = fileFaultAt(FileStep::Replace, destination_);
    if (error) return failure(QStringLiteral("Cannot replace"), destination_, error);
    error = fileFaultAt(FileStep::Exchange, destination_);
    if (!error && ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_EXCHANGE) != 0)
        error = errno;
    if (error == EINVAL || error == ENOSYS || error == EOPNOTSUPP) return replaceByRenames(old, removed);
    if (error) return failure(QStringLiteral("Cannot replace"), destination_, error);
    // The old folder now lies under the hidden name.
    if (WriteResult synced = syncFolderFor(folderOf(destination_), destination_); !synced) {
        // Exchanged back and checked: the failure is said only while the old folder stands.
        int back = fileFaultAt(FileStep::Restore, destination_);
        if (!back && ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_EXCHANGE) != 0)
            back = errno;
        if (stillNamed(AT_FDCWD, to.constData(), old.get()) || !stillNamed(AT_FDCWD, to.constData(), folder_.get()))
            return synced;
        // The new folder stands: done.
    }
    const QString replaced = staging_;
    staging_.clear();
    folder_.reset();
    removeReplaced(old, replaced, false, removed);
    return {};
}

// Without an exchange: the old folder set aside, then the new one renamed in. Should the second
// rename fail, the old one is put back and checked; once the new one stands the copy is done.
WriteResult NewFolder::replaceByRenames(Descriptor& old, const std::function<void()>& removed) {
    QString aside;
    int error = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        aside = hiddenName(destination_, kOldMark, randomSuffix());
        error = fileFaultAt(FileStep::KeepOld, destination_);
        if (!error) error = renameNoReplace(destination_, aside);
        if (error != EEXIST) break;
    }
    if (error) return failure(QStringLiteral("Cannot replace"), destination_, error);
    WriteResult result = syncFolderFor(folderOf(destination_), destination_);
    if (result) {
        error = fileFaultAt(FileStep::Replace, destination_);
        if (!error) error = renameNoReplace(staging_, destination_);
        if (error) result = failure(QStringLiteral("Cannot replace"), destination_, error);
    }
    if (!result) {
        int back = fileFaultAt(FileStep::Restore, destination_);
        if (!back) back = renameNoReplace(aside, destination_);
        if (!back && !stillNamed(AT_FDCWD, native(destination_).constData(), old.get())) back = EEXIST;
        if (!back) {
            (void)syncFolderFor(folderOf(destination_), destination_);
        } else {
            result.error +=
                QStringLiteral("; the earlier folder lies whole in %1, and the next copy there puts it back")
                    .arg(QDir::toNativeSeparators(aside));
        }
        return result;
    }
    // The new folder stands: the copy is done. Should the rename not reach the disk, a stop leaves
    // the old folder set aside whole, and it comes back.
    (void)syncFolderFor(folderOf(destination_), destination_);
    staging_.clear();
    folder_.reset();
    removeReplaced(old, aside, true, removed);
    return {};
}

// The old folder goes within the copy, so that once it is done nothing more is written there.
// What a stop or a failure leaves carries our mark and goes at the next copy there or start.
void NewFolder::removeReplaced(Descriptor& old, QString at, bool setAside, const std::function<void()>& removed) {
    if (fileFaultAt(FileStep::RemoveTree, destination_) != 0) return;
    if (setAside && (at = markGone(at, destination_)).isEmpty()) return;
    removeTreeAt(AT_FDCWD, native(at).constData(), old.get(), at, removed);
}

void putBackSetAsideFolders(const QString& parent) {
    const Descriptor fd(::open(native(parent).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() < 0) return;
    for (const Leftover& l : leftoversIn(parent, fd.get())) putBack(parent, fd.get(), l);
}

int removeNewFolderLeftovers(const QString& parent) {
    const Descriptor fd(::open(native(parent).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() < 0) return 0;
    const std::vector<Leftover> found = leftoversIn(parent, fd.get());
    // A folder set aside by a replace that a stop cut short is the only whole one of its name.
    for (const Leftover& l : found) putBack(parent, fd.get(), l);
    int removed = 0;
    for (const Leftover& l : found) {
        const bool setAside = l.mark == QLatin1String("old");
        if (setAside && isFree(l.place)) continue;  // it could not be put back: it stays whole
        const Descriptor held(openUnowned(fd.get(), l.name.constData(), O_RDONLY | O_DIRECTORY));
        if (held.get() < 0) continue;  // a live copy's, or a file system that cannot tell
        QString at = parent + QLatin1Char('/') + QFile::decodeName(l.name);
        if (setAside && (at = markGone(at, l.place)).isEmpty()) continue;
        if (removeTreeAt(fd.get(), native(nameOf(at)).constData(), held.get(), at, {})) ++removed;
    }
    return removed;
}

}  // namespace kv
