#include "teamdata/new_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QThreadPool>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "teamdata/atomic_write.h"

namespace kv {

using namespace io;

namespace {

// The marks of our hidden folders: a person naming a folder would not choose them.
const QString kNewMark = QStringLiteral(".korvane-new-");
const QString kOldMark = QStringLiteral(".korvane-old-");

QString nameOf(const QString& path) { return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1); }

QString hiddenName(const QString& destination, const QString& mark, const QString& suffix) {
    return folderOf(destination) + QStringLiteral("/.") + nameOf(destination) + mark + suffix;
}

std::vector<QByteArray> entriesOf(DIR* dir) {
    std::vector<QByteArray> names;
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..") names.push_back(name);
    }
    return names;
}

// Removes the folder `name` of the folder open as `parent` with all it holds. A link is removed
// as a link, never followed; nothing's permissions change; what cannot go stays.
bool removeTreeAt(int parent, const char* name) {
    const int fd = ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return false;
    }
    bool all = true;
    for (const QByteArray& entry : entriesOf(dir)) {
        struct stat st {};
        if (::fstatat(fd, entry.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            all = false;
            continue;
        }
        if (S_ISDIR(st.st_mode))
            all = removeTreeAt(fd, entry.constData()) && all;
        else if (::unlinkat(fd, entry.constData(), 0) != 0)
            all = false;
    }
    ::closedir(dir);
    return all && ::unlinkat(parent, name, AT_REMOVEDIR) == 0;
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

// Carries the entry `name` of the folder open as `from` into the folder open as `to`. 0 or the errno.
int carryEntry(int from, int to, const char* name) {
    struct stat st {};
    if (::fstatat(from, name, &st, AT_SYMLINK_NOFOLLOW) != 0) return errno;
    if (S_ISDIR(st.st_mode)) {
        if (::mkdirat(to, name, 0700) != 0) return errno;
        const int inner = ::openat(from, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (inner < 0) return errno;
        const int into = ::openat(to, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (into < 0) {
            const int error = errno;
            ::close(inner);
            return error;
        }
        DIR* dir = ::fdopendir(inner);
        int error = dir ? 0 : errno;
        if (dir) {
            for (const QByteArray& entry : entriesOf(dir))
                if ((error = carryEntry(inner, into, entry.constData())) != 0) break;
            ::closedir(dir);
        } else {
            ::close(inner);
        }
        if (!error && ::fchmod(into, st.st_mode & 07777) != 0) error = errno;
        ::close(into);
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
        return ::symlinkat(target.constData(), to, name) == 0 ? 0 : errno;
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

// The folders being removed in the background, by the folder they lie in.
std::mutex removalsLock;
std::condition_variable removalsDone;
std::vector<QString> removalsPending;

// Removes a replaced folder in the background: the copy is whole once the new folder is in
// place, and on some file systems removing the old one takes longer than writing the new.
// What a stop leaves carries our mark and goes at the next start or copy there.
void removeInBackground(const QString& folder) {
    {
        const std::lock_guard<std::mutex> lock(removalsLock);
        removalsPending.push_back(QDir::cleanPath(folderOf(folder)));
    }
    QThreadPool::globalInstance()->start([folder] {
        removeFolderTree(folder);
        const std::lock_guard<std::mutex> lock(removalsLock);
        removalsPending.erase(
            std::find(removalsPending.begin(), removalsPending.end(), QDir::cleanPath(folderOf(folder))));
        removalsDone.notify_all();
    });
}

}  // namespace

void waitForFolderRemovals(const QString& parent) {
    const QString in = parent.isEmpty() ? QString() : QDir::cleanPath(absolute(parent));
    std::unique_lock<std::mutex> lock(removalsLock);
    removalsDone.wait(lock, [&] {
        return in.isEmpty() ? removalsPending.empty()
                            : std::find(removalsPending.begin(), removalsPending.end(), in) == removalsPending.end();
    });
}

mode_t processUmask() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (!line.startsWith("Umask:")) continue;
            bool ok = false;
            const uint mask = line.mid(6).trimmed().toUInt(&ok, 8);
            if (ok && mask <= 0777) return static_cast<mode_t>(mask);
        }
    }
    return 022;  // the usual mask, where the system does not say
}

NewFolder::NewFolder(QString destination) : destination_(absolute(std::move(destination))) {
    while (destination_.size() > 1 && destination_.endsWith(QLatin1Char('/'))) destination_.chop(1);
    QByteArray pattern = native(hiddenName(destination_, kNewMark, QStringLiteral("XXXXXX")));
    int error = fileFaultAt(FileStep::CreateTemp, destination_);
    if (!error && !::mkdtemp(pattern.data())) error = errno;
    if (error) {
        error_ = describe(QStringLiteral("Cannot write"), destination_, reason(error));
        return;
    }
    staging_ = QFile::decodeName(pattern);
    folderFd_ = ::open(pattern.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folderFd_ < 0) {
        error_ = describe(QStringLiteral("Cannot write"), destination_, reason(errno));
        ::rmdir(pattern.constData());
        staging_.clear();
    }
}

NewFolder::~NewFolder() {
    if (folderFd_ >= 0) ::close(folderFd_);
    if (!staging_.isEmpty()) removeFolderTree(staging_);
}

WriteResult NewFolder::copyIn(const QString& from, const QString& name) {
    const QString path = destination_ + QLatin1Char('/') + name;
    if (staging_.isEmpty()) return {false, error_};
    WriteResult unread;
    const int in = openCopySource(from, &unread);
    if (in < 0) return unread;
    int error = fileFaultAt(FileStep::CreateTemp, path);
    const int out = error ? -1
                          : ::openat(folderFd_, native(name).constData(),
                                     O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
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
    int error = fileFaultAt(FileStep::KeepOld, path);
    if (!error) {
        const int from = ::open(native(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (from < 0) {
            error = errno;
        } else {
            error = carryEntry(from, folderFd_, native(name).constData());
            ::close(from);
        }
    }
    return error ? failure(QStringLiteral("Cannot keep"), path, error) : WriteResult{};
}

// One sync of everything written into the folder, after the last write: the file system's
// syncfs also reports a write-back that failed since the folder was opened.
WriteResult NewFolder::syncAll() {
    int error = fileFaultAt(FileStep::SyncTemp, destination_);
    if (!error && ::syncfs(folderFd_) != 0) error = errno;
    return error ? failure(QStringLiteral("Cannot write"), destination_, error) : WriteResult{};
}

WriteResult NewFolder::place() {
    if (staging_.isEmpty()) return {false, error_};
    if (WriteResult synced = syncAll(); !synced) return synced;
    // A folder made as any other: the hidden one is private until now.
    int error = fileFaultAt(FileStep::SetMode, destination_);
    if (!error && ::fchmod(folderFd_, 0777 & ~processUmask()) != 0) error = errno;
    if (!error) error = fileFaultAt(FileStep::Replace, destination_);
    if (!error) error = renameNoReplace(staging_, destination_);
    if (error) return failure(QStringLiteral("Cannot write"), destination_, error);
    if (WriteResult synced = syncFolderFor(folderOf(destination_), destination_); !synced) {
        if (::rename(native(destination_).constData(), native(staging_).constData()) != 0) staging_.clear();
        return synced;
    }
    staging_.clear();
    return {};
}

WriteResult NewFolder::replace() {
    if (staging_.isEmpty()) return {false, error_};
    struct stat old {};
    if (::lstat(native(destination_).constData(), &old) != 0)
        return failure(QStringLiteral("Cannot replace"), destination_, errno);
    if (!S_ISDIR(old.st_mode)) return failure(QStringLiteral("Cannot replace"), destination_, ENOTDIR);
    if (WriteResult synced = syncAll(); !synced) return synced;
    int error = fileFaultAt(FileStep::SetMode, destination_);
    if (!error && ::fchmod(folderFd_, old.st_mode & 07777) != 0) error = errno;
    if (!error) error = fileFaultAt(FileStep::Replace, destination_);
    if (error) return failure(QStringLiteral("Cannot replace"), destination_, error);
    const QByteArray from = native(staging_), to = native(destination_);
    QString aside;  // where the old folder is set aside when the two cannot be exchanged
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_EXCHANGE) != 0) {
        error = errno;
        if (error != EINVAL && error != ENOSYS && error != EOPNOTSUPP)
            return failure(QStringLiteral("Cannot replace"), destination_, error);
        for (int attempt = 0; attempt < 100; ++attempt) {
            aside = hiddenName(destination_, kOldMark, randomSuffix());
            if ((error = renameNoReplace(destination_, aside)) != EEXIST) break;
        }
        if (!error) error = syncFolder(folderOf(destination_));
        if (!error && (error = renameNoReplace(staging_, destination_)) != 0)
            ::rename(native(aside).constData(), to.constData());
        if (error) return failure(QStringLiteral("Cannot replace"), destination_, error);
        staging_ = aside;
    }
    // The old folder now lies under the hidden name.
    if (WriteResult synced = syncFolderFor(folderOf(destination_), destination_); !synced) {
        if (aside.isEmpty()) ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_EXCHANGE);
        return synced;
    }
    const QString replaced = staging_;
    staging_.clear();
    // A removal that cannot start leaves the marked folder for the next start or copy there.
    if (fileFaultAt(FileStep::Remove, destination_) == 0) removeInBackground(replaced);
    return {};
}

bool removeFolderTree(const QString& folder) {
    const int parent = ::open(native(folderOf(folder)).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (parent < 0) return false;
    errno = 0;
    const bool gone = removeTreeAt(parent, native(nameOf(folder)).constData());
    const int error = errno;
    ::close(parent);
    errno = error;
    return gone;
}

int removeNewFolderLeftovers(const QString& parent) {
    waitForFolderRemovals(parent);
    static const QRegularExpression pattern(QStringLiteral(R"(^\.(.+)\.korvane-(new|old)-[A-Za-z0-9]{6}$)"));
    const int fd = ::open(native(parent).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return 0;
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return 0;
    }
    std::vector<QByteArray> names = entriesOf(dir);
    int removed = 0;
    // A folder set aside for a replace that a stop cut short is the only whole one of its name.
    for (const QByteArray& name : names) {
        const QRegularExpressionMatch m = pattern.match(QFile::decodeName(name));
        if (!m.hasMatch() || m.captured(2) != QLatin1String("old")) continue;
        struct stat st {};
        if (::fstatat(fd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(st.st_mode)) continue;
        const QByteArray own = native(m.captured(1));
        if (::fstatat(fd, own.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 || errno != ENOENT) continue;
        if (::renameat2(fd, name.constData(), fd, own.constData(), RENAME_NOREPLACE) == 0 ||
            ((errno == EINVAL || errno == ENOSYS) && ::renameat(fd, name.constData(), fd, own.constData()) == 0))
            ::fsync(fd);
    }
    for (const QByteArray& name : names) {
        const QRegularExpressionMatch m = pattern.match(QFile::decodeName(name));
        if (!m.hasMatch()) continue;
        struct stat st {};
        if (::fstatat(fd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(st.st_mode)) continue;
        // One set aside stays while it could not be put back.
        if (m.captured(2) == QLatin1String("old") &&
            ::fstatat(fd, native(m.captured(1)).constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        if (removeTreeAt(fd, name.constData())) ++removed;
    }
    ::closedir(dir);
    return removed;
}

}  // namespace kv
