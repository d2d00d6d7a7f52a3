#include "teamdata/file_io.h"

#include "teamdata/put_in_place.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstring>
#include <memory>
#include <mutex>

namespace kv {
namespace {

// A seam set by one thread while a copy runs on another: each step asks the function that was
// set when it began, and one set anew never goes while a step still runs it.
template <class F>
class Seam {
public:
    void set(F f) {
        auto next = f ? std::make_shared<const F>(std::move(f)) : nullptr;
        const std::lock_guard lock(mutex_);
        current_.swap(next);
    }
    std::shared_ptr<const F> get() const {
        const std::lock_guard lock(mutex_);
        return current_;
    }

private:
    mutable std::mutex mutex_;
    std::shared_ptr<const F> current_;
};

Seam<FileFault>& fileFault() {
    static Seam<FileFault> fault;
    return fault;
}

}  // namespace

void setFileFault(FileFault fault) { fileFault().set(std::move(fault)); }

int fileFaultAt(FileStep step, const QString& path) {
    const std::shared_ptr<const FileFault> fault = fileFault().get();
    return fault ? (*fault)(step, path) : 0;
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

namespace {
// The path an open file or folder has now; null where the system does not say.
QString pathOf(int fd) {
    if (fd == AT_FDCWD) return QDir::currentPath();
    QByteArray buffer(PATH_MAX, '\0');
    const QByteArray link = "/proc/self/fd/" + QByteArray::number(fd);
    const ssize_t n = ::readlink(link.constData(), buffer.data(), static_cast<std::size_t>(buffer.size()));
    return n > 0 ? QFile::decodeName(buffer.left(n)) : QString();
}
}  // namespace

WriteResult makeFolder(const QString& folder, bool* made) {
    if (made) *made = false;
    const QString plain = io::plainFolder(folder);
    const io::Folder above(io::folderOf(plain));
    if (WriteResult refused = above.gate(io::nameOf(plain)); !refused) return refused;
    int error = fileFaultAt(FileStep::MakeFolder, folder);
    if (!error && ::mkdir(io::native(folder).constData(), 0777) != 0) {
        error = errno;
        int seen = 0;
        if (error == EEXIST && io::kindOf(folder, seen, io::Follow::Yes) == io::Kind::Folder && !seen) error = 0;
    } else if (!error && made) {
        *made = true;
    }
    if (error) return io::failure(QStringLiteral("Cannot write"), folder, error);
    return above.sync(folder, QStringLiteral("Cannot write"));
}

namespace io {

QByteArray native(const QString& path) { return QFile::encodeName(path); }

QString reason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

QString describe(const QString& what, const QString& path, const QString& why) {
    return QStringLiteral("%1 %2: %3").arg(what, QDir::toNativeSeparators(path), why);
}

WriteResult failure(const QString& what, const QString& path, int error) {
    return {false, describe(what, path, reason(error)), error};
}

QString folderOf(const QString& path) {
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash < 0) return QStringLiteral(".");
    return slash == 0 ? QStringLiteral("/") : path.left(slash);
}

QString absolute(const QString& path) {
    return QDir::isAbsolutePath(path) ? path : QDir::current().absoluteFilePath(path);
}

QString nameOf(const QString& path) { return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1); }

QString plainFolder(QString folder) {
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/'))) folder.chop(1);
    return folder;
}

namespace {
// kindOf, with the name the system knows the path by (a name as a listing gave it, whatever its
// bytes).
Kind kindAt(const QString& path, const QByteArray& name, int& error, Follow follow, int at = AT_FDCWD) {
    error = fileFaultAt(FileStep::Status, path);
    if (error) return Kind::Other;
    struct stat st {};
    if (::fstatat(at, name.constData(), &st, follow == Follow::Yes ? 0 : AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno == ENOENT) return Kind::Missing;
        error = errno;
        return Kind::Other;
    }
    if (S_ISREG(st.st_mode)) return Kind::File;
    if (S_ISLNK(st.st_mode)) return Kind::Link;
    return S_ISDIR(st.st_mode) ? Kind::Folder : Kind::Other;
}
}  // namespace

Kind kindOf(const QString& path, int& error, Follow follow) { return kindAt(path, native(path), error, follow); }

std::optional<std::vector<QByteArray>> namesIn(int at, const QByteArray& name, int& error) {
    const int fd = ::openat(at, name.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* dir = fd < 0 ? nullptr : ::fdopendir(fd);
    if (!dir) {
        error = errno;
        if (fd >= 0) ::close(fd);
        return std::nullopt;
    }
    std::vector<QByteArray> names;
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(dir);
        if (!entry) break;
        const QByteArray entryName(entry->d_name);
        if (entryName != "." && entryName != "..") names.push_back(entryName);
    }
    error = errno;
    ::closedir(dir);
    if (error) return std::nullopt;
    return names;
}

// A status that cannot be read is said, never taken for a missing file.
std::optional<std::vector<Entry>> entriesIn(const QString& folder, QString* error) {
    const QByteArray base = native(folder);
    int failed = fileFaultAt(FileStep::Open, folder);
    const std::optional<std::vector<QByteArray>> names = failed ? std::nullopt : namesIn(AT_FDCWD, base, failed);
    if (!names) {
        if (error) *error = describe(QStringLiteral("Cannot read"), folder, reason(failed));
        return std::nullopt;
    }
    std::vector<Entry> entries;
    for (const QByteArray& name : *names) {
        Entry e{QFile::decodeName(name)};
        const QString path = folder + QLatin1Char('/') + e.name;
        const QByteArray at = base + '/' + name;
        e.kind = kindAt(path, at, e.error, Follow::No);
        if (e.kind == Kind::Missing || e.error == ENOENT) continue;  // gone since it was listed
        if (e.kind == Kind::Link) {
            e.leadsTo = kindAt(path, at, e.error, Follow::Yes);
            if (e.error == ELOOP || e.error == ENOTDIR) {
                e.leadsTo = Kind::Missing;
                e.error = 0;
            }
        }
        entries.push_back(e);
    }
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });
    return entries;
}

namespace {
const QString kTempMark = QStringLiteral(".korvane~");
const QString kTempEnd = QStringLiteral(".tmp");
const QString kSetAsideEnd = QStringLiteral(".old");
const QString kPlacingMark = QStringLiteral(".korvane.placing");
constexpr int kSuffixLength = 6;

bool isSuffix(QStringView letters) {
    if (letters.size() != kSuffixLength) return false;
    for (const QChar c : letters)
        if (c.unicode() > 127 || !std::isalnum(static_cast<unsigned char>(c.unicode()))) return false;
    return true;
}
}  // namespace


QString tempNameOf(const QString& target) { return target + kTempMark + randomSuffix() + kTempEnd; }

QString setAsideNameOf(const QString& target) { return target + kTempMark + randomSuffix() + kSetAsideEnd; }

bool isTempName(const QString& name) {
    const qsizetype mark = name.lastIndexOf(kTempMark);
    return mark > 0 && name.size() == mark + kTempMark.size() + kSuffixLength + kTempEnd.size() &&
           (name.endsWith(kTempEnd) || name.endsWith(kSetAsideEnd)) &&
           isSuffix(QStringView(name).sliced(mark + kTempMark.size(), kSuffixLength));
}

bool isSetAsideName(const QString& name) { return isTempName(name) && name.endsWith(kSetAsideEnd); }

QString placingNameOf(const QString& target) {
    // A name too long for the disk with both marks keeps the bare one.
    if (native(target).size() > 200) return kPlacingMark;
    return QLatin1Char('.') + target + kPlacingMark;
}

std::optional<HiddenName> hiddenNameOf(const QString& name) {
    static const QRegularExpression pattern(
        QStringLiteral(R"(^\.(.+)\.korvane-(new|whole|old|gone)-([A-Za-z0-9]{6})$)"));
    const QRegularExpressionMatch m = pattern.match(name);
    if (!m.hasMatch()) return std::nullopt;
    return HiddenName{m.captured(1), m.captured(2), m.captured(3)};
}

QString cutRenameTarget(const QString& marked) {
    if (!isTempName(marked)) return {};
    const QString name = marked.chopped(kTempMark.size() + kSuffixLength + kTempEnd.size());
    if (!name.endsWith(kPlacingMark)) return name;
    // ".<target>.korvane.placing"; the bare mark names no target.
    const qsizetype length = name.size() - 1 - kPlacingMark.size();
    return length > 0 && name.startsWith(QLatin1Char('.')) ? name.mid(1, length) : QString();
}

bool isTempOf(const QString& name, const QString& target) {
    return name.size() == target.size() + kTempMark.size() + kSuffixLength + kTempEnd.size() &&
           name.startsWith(target) && isTempName(name) && QStringView(name).sliced(target.size()).startsWith(kTempMark);
}

bool isOldTempOf(const QString& name, const QString& target) {
    return name.size() == target.size() + 1 + kSuffixLength + kTempEnd.size() && name.startsWith(target) &&
           name[target.size()] == QLatin1Char('.') && name.endsWith(kTempEnd) &&
           isSuffix(QStringView(name).sliced(target.size() + 1, kSuffixLength));
}

qint64 readFully(int fd, char* to, qint64 want, int& error) {
    qint64 got = 0;
    while (got < want) {
        const ssize_t n = ::read(fd, to + got, static_cast<std::size_t>(std::min<qint64>(want - got, 1 << 30)));
        if (n < 0) {
            if (errno == EINTR) continue;
            error = errno;
            return -1;
        }
        if (n == 0) break;
        got += n;
    }
    return got;
}

bool writeFully(int fd, QByteArrayView bytes, int& error) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done,
                                  static_cast<std::size_t>(std::min<qsizetype>(bytes.size() - done, 1 << 30)));
        if (n < 0) {
            if (errno == EINTR) continue;
            error = errno;
            return false;
        }
        done += n;
    }
    return true;
}

// Opening a pipe waits for a writer that never comes, and a device may act on being opened.
int openRegular(const QByteArray& name, int& error, struct stat& st, Follow follow) {
    // O_NONBLOCK: should the path be a pipe, the open does not wait.
    const int fd =
        ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | (follow == Follow::No ? O_NOFOLLOW : 0));
    if (fd < 0) {
        error = follow == Follow::No && errno == ELOOP ? 0 : errno;  // ELOOP: a link
        return -1;
    }
    error = ::fstat(fd, &st) != 0 ? errno : 0;
    if (error || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

int openRegularForReading(const QByteArray& name, int& error, struct stat& st) {
    if ((error = fileFaultAt(FileStep::Status, QFile::decodeName(name))) != 0) return -1;
    if (::stat(name.constData(), &st) != 0) {
        error = errno;
        return -1;
    }
    if (!S_ISREG(st.st_mode)) {
        error = 0;
        return -1;
    }
    return openRegular(name, error, st, Follow::Yes);
}

WriteResult unopened(const QString& what, const QString& path, int error) {
    return error ? failure(what, path, error) : WriteResult{false, describe(what, path, kNotRegular)};
}

int openCopySource(const QString& from, WriteResult* failed) {
    int error = fileFaultAt(FileStep::ReadSource, from);
    struct stat st {};
    const int in = error ? -1 : openRegularForReading(native(from), error, st);
    if (in < 0) *failed = unopened(QStringLiteral("Cannot read"), from, error);
    return in;
}

int openFolderAt(int parent, const char* name) {
    return ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

namespace {
int syncOpenFolder(int fd) {
    if (::fsync(fd) != 0 && errno != EINVAL) return errno;  // EINVAL: a folder that cannot be synced
    return 0;
}
}  // namespace


Folder::Folder(QString path)
    : path_(std::move(path)), fd_(::open(native(path_).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    if (fd_.get() < 0) error_ = errno;
}

QString Folder::pathOf(const QString& name) const {
    return path_ == QLatin1String("/") ? path_ + name : path_ + QLatin1Char('/') + name;
}

int Folder::renameNoReplace(const QString& from, const QString& to) const {
    if (!gate(from) || !gate(to)) return EIO;
    const QByteArray a = native(from), b = native(to);
    if (::renameat2(fd(), a.constData(), fd(), b.constData(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
    // A file system that cannot refuse to replace: the name was free a moment ago. A status that
    // cannot be read is said as it is, never taken for a name in use.
    int error = 0;
    if (kind(to, error) != Kind::Missing) return error ? error : EEXIST;
    return ::renameat(fd(), a.constData(), fd(), b.constData()) == 0 ? 0 : errno;
}

int Folder::rename(const QString& from, const QString& to) const {
    if (!gate(from) || !gate(to)) return EIO;
    return ::renameat(fd(), native(from).constData(), fd(), native(to).constData()) == 0 ? 0 : errno;
}

int Folder::remove(const QString& name) const {
    if (!gate(name)) return EIO;
    if (::unlinkat(fd(), native(name).constData(), 0) != 0) return errno == ENOENT ? 0 : errno;
    return 0;
}

int Folder::link(const QString& from, const QString& to) const {
    if (!gate(from) || !gate(to)) return EIO;
    return ::linkat(fd(), native(from).constData(), fd(), native(to).constData(), 0) == 0 ? 0 : errno;
}

Kind Folder::kind(const QString& name, int& error) const {
    return kindAt(pathOf(name), native(name), error, Follow::No, fd());
}

int Folder::exchange(const QString& a, const QString& b) const {
    if (!gate(a) || !gate(b)) return EIO;
    return ::renameat2(fd(), native(a).constData(), fd(), native(b).constData(), RENAME_EXCHANGE) == 0 ? 0 : errno;
}

WriteResult Folder::sync(const QString& path, const QString& what) const {
    int error = fileFaultAt(FileStep::SyncFolder, path);
    if (!error) error = isOpen() ? syncOpenFolder(fd()) : error_;
    return error ? failure(what, path, error) : WriteResult{};
}

int Folder::flush() const { return syncOpenFolder(fd()); }

Folder::Standing Folder::standing(const QString& name, int other) const {
    if (fileFaultAt(FileStep::Status, pathOf(name)) != 0) return Standing::Unknown;
    struct stat named {};
    struct stat opened {};
    if (::fstatat(fd(), native(name).constData(), &named, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT ? Standing::Nothing : Standing::Unknown;
    if (::fstat(other, &opened) != 0) return Standing::Unknown;
    return named.st_dev == opened.st_dev && named.st_ino == opened.st_ino ? Standing::TheOpenOne : Standing::Other;
}

bool Folder::isFree(const QString& name) const {
    struct stat st {};
    return ::fstatat(fd(), native(name).constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 && errno == ENOENT;
}

QString randomSuffix() {
    static const char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString s;
    for (int i = 0; i < 6; ++i) s += QLatin1Char(kChars[QRandomGenerator::global()->bounded(62)]);
    return s;
}

int untilFreeName(const std::function<int()>& attempt) {
    int error = EEXIST;
    for (int tries = 0; tries < 100 && error == EEXIST; ++tries) error = attempt();
    return error;
}

int unwritable(const QString& path, const struct stat& st) {
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return EACCES;
    if (const int fault = fileFaultAt(FileStep::Status, path)) return fault;
    return ::access(native(path).constData(), W_OK) == 0 ? 0 : errno;
}

void Descriptor::reset(int fd) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
}

Ownership claim(int fd) {
    int error = fileFault().get() ? fileFaultAt(FileStep::Lock, pathOf(fd)) : 0;
    while (!error) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return Ownership::Ours;
        if (errno != EINTR) error = errno;
    }
    // ENOLCK, EOPNOTSUPP, EINVAL (a network or FUSE file system without locks) and the like.
    return error == EWOULDBLOCK ? Ownership::Others : Ownership::Unknown;
}

bool stillNamed(int folder, const char* name, int fd) {
    struct stat named {
    }, opened{};
    return ::fstatat(folder, name, &named, AT_SYMLINK_NOFOLLOW) == 0 && ::fstat(fd, &opened) == 0 &&
           named.st_dev == opened.st_dev && named.st_ino == opened.st_ino;
}

bool holdMade(int fd, int folder, const char* name) {
    switch (claim(fd)) {
        case Ownership::Others: return false;
        case Ownership::Unknown: return true;  // no cleanup here takes it either
        case Ownership::Ours: break;
    }
    // A cleanup may have locked it, removed it and let go between its making and the lock.
    return stillNamed(folder, name, fd);
}

int openUnowned(int folder, const char* name, int flags) {
    const int fd = ::openat(folder, name, flags | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return -1;
    if (claim(fd) == Ownership::Ours && stillNamed(folder, name, fd)) return fd;
    ::close(fd);
    return -1;
}

namespace {

bool sameTimes(const struct stat& a, const struct stat& b) {
    return a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

// Whether two regular files read the same; nullopt when one cannot be read.
std::optional<bool> sameBytes(int atA, const QByteArray& a, int atB, const QByteArray& b) {
    const Descriptor fa(::openat(atA, a.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    const Descriptor fb(::openat(atB, b.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (fa.get() < 0 || fb.get() < 0) return std::nullopt;
    QByteArray ba(1 << 16, Qt::Uninitialized), bb(1 << 16, Qt::Uninitialized);
    int error = 0;
    for (;;) {
        const qint64 na = readFully(fa.get(), ba.data(), ba.size(), error);
        const qint64 nb = error ? -1 : readFully(fb.get(), bb.data(), bb.size(), error);
        if (na < 0 || nb < 0) return std::nullopt;
        if (na != nb || std::memcmp(ba.constData(), bb.constData(), static_cast<std::size_t>(na)) != 0) return false;
        if (na < ba.size()) return true;
    }
}

constexpr int kDeepestTwin = 8;  // folders inside a folder twin judged this deep

// Whether the entry `a` of the folder open as `atA` and `b` of `atB` read as one directory entry
// under two names; nullopt when that cannot be told. A cut rename copies the entry with its times,
// and a folder's entries are the same entries under both its names; a write through one name
// changes that name's own entry only (a folder's time, an entry added or replaced through it), so a
// folder is judged by what both still hold alike, never by its own time. A file of ours is never
// made with the time of what it replaces or stands beside (stampMade), nor is one of a hidden folder
// of ours with that of the entry of the folder at its place. `top`: the names themselves, where an
// empty file holds no storage to share; inside a folder it is an entry of the shared storage.
std::optional<bool> readAlike(int atA, const QByteArray& a, int atB, const QByteArray& b, bool top, int depth) {
    struct stat sa {}, sb {};
    if (::fstatat(atA, a.constData(), &sa, AT_SYMLINK_NOFOLLOW) != 0 ||
        ::fstatat(atB, b.constData(), &sb, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT ? std::optional<bool>(false) : std::nullopt;
    if ((sa.st_mode & S_IFMT) != (sb.st_mode & S_IFMT)) return false;
    if (S_ISREG(sa.st_mode)) {
        // A hard link is no cut's: FAT and exFAT have none (a kept old file where links exist, an
        // entry a copy carried in by a link).
        if (sa.st_nlink > 1 || sb.st_nlink > 1) return false;
        if (sa.st_size != sb.st_size || !sameTimes(sa, sb) || (top && sa.st_size == 0)) return false;
        return sa.st_size == 0 ? std::optional<bool>(true) : sameBytes(atA, a, atB, b);
    }
    if (!S_ISDIR(sa.st_mode) || depth > kDeepestTwin) return false;
    const Descriptor da(openFolderAt(atA, a.constData())), db(openFolderAt(atB, b.constData()));
    if (da.get() < 0 || db.get() < 0) return std::nullopt;
    int error = 0;
    auto na = namesIn(da.get(), ".", error);
    auto nb = error ? std::nullopt : namesIn(db.get(), ".", error);
    if (!na || !nb) return std::nullopt;
    // Nothing in either: only its own time can tell, nothing having been written through it.
    if (na->empty() && nb->empty()) return sameTimes(sa, sb);
    std::sort(nb->begin(), nb->end());
    bool unknown = false;
    for (const QByteArray& name : *na) {
        if (!std::binary_search(nb->begin(), nb->end(), name)) continue;  // made through one name
        const std::optional<bool> alike = readAlike(da.get(), name, db.get(), name, false, depth + 1);
        if (!alike)
            unknown = true;
        else if (*alike)
            return true;
    }
    return unknown ? std::nullopt : std::optional<bool>(false);
}

// The names among `names` that a cut rename of the marked `leftover` could have left beside it:
// for a file, the name it was to go to or was set aside from; for a hidden folder, its place and
// the hidden folders of that place carrying its letters (a folder keeps them through its marks).
// A copy made under the earlier unnamed placing mark may have gone to any name.
QStringList partnersOf(const QString& leftover, const QStringList& names) {
    QStringList partners;
    if (isTempName(leftover)) {
        const QString target = cutRenameTarget(leftover);
        for (const QString& name : names)
            if (target.isEmpty() ? name != leftover : name == target) partners << name;
        return partners;
    }
    const std::optional<HiddenName> m = hiddenNameOf(leftover);
    if (!m) return names;
    for (const QString& name : names) {
        if (name == leftover) continue;
        const std::optional<HiddenName> n = hiddenNameOf(name);
        if (name == m->place || (n && n->place == m->place && n->letters == m->letters)) partners << name;
    }
    return partners;
}

// Holds what the finding of `leftover` beside `other` reaches (holdSecondName) and tells it.
void holdFound(const Folder& dir, const QString& leftover, const QString& other, std::optional<SecondName>* found) {
    struct stat st {};
    const bool isFolder =
        ::fstatat(dir.fd(), native(leftover).constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode);
    const SecondName second{plainFolder(dir.path()), leftover, other, isFolder};
    holdSecondName(dir, second);
    if (found) *found = second;
}

}  // namespace

QString SecondName::words() const {
    const QString where = QDir::toNativeSeparators(folder);
    return QStringLiteral("An interrupted write may have damaged the disk that holds the folder %1: %2 there may "
                          "share its storage with %3. Check the disk with the system's disk check before anything "
                          "more is written there. If the check finds nothing, or has mended the disk, %2 can go.")
        .arg(where, leftover, standing);
}

Twin judgeSecondName(const Folder& dir, const QString& leftover, const QStringList& standing,
                     std::optional<SecondName>* found) {
    if (!renameIsSeveralWrites(dir.path())) return Twin::No;
    QString unread;
    for (const QString& other : partnersOf(leftover, standing)) {
        // A status read like any other (FileStep::Status): one that fails tells nothing.
        const std::optional<bool> alike =
            fileFaultAt(FileStep::Status, dir.pathOf(other)) != 0
                ? std::nullopt
                : readAlike(dir.fd(), native(leftover), dir.fd(), native(other), true, 0);
        if (!alike && unread.isEmpty()) unread = other;
        if (!alike || !*alike) continue;
        holdFound(dir, leftover, other, found);
        return Twin::Maybe;
    }
    // What cannot be read may be a second name all the same.
    if (unread.isEmpty()) return Twin::No;
    holdFound(dir, leftover, unread, found);
    return Twin::Unknown;
}

}  // namespace io
}  // namespace kv
