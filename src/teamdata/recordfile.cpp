#include "teamdata/recordfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <set>

namespace kv {
namespace {

constexpr int kMaxLinkHops = 40;

FileFault& fileFault() {
    static FileFault fault;
    return fault;
}

int injected(FileStep step, const QString& path) {
    const FileFault& fault = fileFault();
    return fault ? fault(step, path) : 0;
}

QString reason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

const QString kNotRegular = QStringLiteral("it is not a regular file");

QString describe(const QString& what, const QString& path, const QString& why) {
    return QStringLiteral("%1 %2: %3").arg(what, QDir::toNativeSeparators(path), why);
}

WriteResult failure(const QString& what, const QString& path, int error) {
    return {false, describe(what, path, reason(error))};
}

QByteArray native(const QString& path) { return QFile::encodeName(path); }

QString folderOf(const QString& path) {
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash < 0) return QStringLiteral(".");
    return slash == 0 ? QStringLiteral("/") : path.left(slash);
}

qint64 roundedCount(qint64 length, int recordLength) {
    const qint64 whole = length / recordLength;
    const qint64 rest = length % recordLength;
    const qint64 twice = 2 * rest;
    if (twice > recordLength) return whole + 1;
    if (twice == recordLength) return (whole % 2 == 0) ? whole : whole + 1;  // halves to even
    return whole;
}

qint64 countFor(qint64 length, int recordLength, CountRule rule, int maxRecords) {
    const qint64 n = rule == CountRule::Whole ? length / recordLength : roundedCount(length, recordLength);
    return std::min<qint64>(n, maxRecords);
}

// Bytes read until `want` or the end of the file; -1 (error set) on a read error.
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

// Creates the file empty; never through a link (a link that leads nowhere stays as it is).
bool createEmpty(const QByteArray& name, int& error) {
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        error = errno;
        return false;
    }
    ::close(fd);
    return true;
}

// Opens a regular file for reading. A named pipe or a device is never opened: opening a pipe
// waits for a writer that never comes, and a device may act on being opened.
int openRegularForReading(const QByteArray& name, int& error, struct stat& st) {
    if (::stat(name.constData(), &st) != 0) {
        error = errno;
        return -1;
    }
    if (!S_ISREG(st.st_mode)) {
        error = 0;
        return -1;
    }
    // O_NONBLOCK: should the path have become a pipe since, the open does not wait.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = errno;
        return -1;
    }
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        error = 0;
        return -1;
    }
    return fd;
}

void syncFolder(const QString& folder) {
    const int fd = ::open(native(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

QString linkTarget(const QString& link) {
    QByteArray buffer(PATH_MAX, '\0');
    const ssize_t n = ::readlink(native(link).constData(), buffer.data(), static_cast<std::size_t>(buffer.size()));
    if (n <= 0) return QString();
    const QString target = QFile::decodeName(buffer.left(n));
    return target.startsWith(QLatin1Char('/')) ? target : folderOf(link) + QLatin1Char('/') + target;
}

// The file a write lands in: the path, or the file a link there leads to (through a chain of
// links), so that the link stays and what it leads to gets the new bytes.
bool writeTarget(const QString& path, QString& target, int& error) {
    QString p = QDir::isAbsolutePath(path) ? path : QDir::current().absoluteFilePath(path);
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        struct stat st {};
        if (::lstat(native(p).constData(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            target = p;
            return true;
        }
        p = linkTarget(p);
        if (p.isEmpty()) {
            error = EINVAL;
            return false;
        }
    }
    error = ELOOP;
    return false;
}

// Someone marked the file read-only: it is not replaced behind their back.
bool writable(const QString& file, const struct stat& st) {
    return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0 && ::access(native(file).constData(), W_OK) == 0;
}

QString randomSuffix() {
    static const char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString s;
    for (int i = 0; i < 6; ++i) s += QLatin1Char(kChars[QRandomGenerator::global()->bounded(62)]);
    return s;
}

// A new temporary file beside `target`, open for writing. -1 with error set when it cannot be made.
int createTemp(const QString& target, QString& temp, int& error) {
    QByteArray pattern = native(target) + ".XXXXXX.tmp";
    const int fd = ::mkstemps(pattern.data(), 4);
    if (fd < 0) {
        error = errno;
        return -1;
    }
    temp = QFile::decodeName(pattern);
    return fd;
}

// The file is about to be replaced: its cached pages are let go before the new copy is written,
// so writing a large file takes one copy's memory, not two (the new copy reuses the old one's
// pages). Nothing changes on the disk.
void dropCachedPages(const QString& file) {
    const int fd = ::open(native(file).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return;
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    ::close(fd);
}

// Writes the parts into a new temporary file beside `target`, synced and with the permissions
// the file has (a new file gets the usual ones). `path` is the caller's name, for messages.
WriteResult stageTemp(const QString& path, const QString& target, std::initializer_list<QByteArrayView> parts,
                      QString& temp) {
    struct stat st {};
    const QString folder = folderOf(target);
    if (::stat(native(folder).constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return {false, describe(QStringLiteral("Cannot write"), path, QStringLiteral("the folder does not exist"))};
    const bool exists = ::stat(native(target).constData(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode)) return failure(QStringLiteral("Cannot write"), path, EISDIR);
    if (exists && S_ISREG(st.st_mode) && !writable(target, st))
        return failure(QStringLiteral("Cannot write"), path, EACCES);

    if (exists && S_ISREG(st.st_mode)) dropCachedPages(target);

    int error = injected(FileStep::CreateTemp, path);
    const int fd = error ? -1 : createTemp(target, temp, error);
    if (fd < 0) return failure(QStringLiteral("Cannot write"), path, error);
    const auto fail = [&](int e) {
        ::close(fd);
        ::unlink(native(temp).constData());
        temp.clear();
        return failure(QStringLiteral("Cannot write"), path, e);
    };
    for (const QByteArrayView part : parts) {
        if ((error = injected(FileStep::WriteTemp, path)) != 0) return fail(error);
        if (!writeFully(fd, part, error)) return fail(error);
    }
    if ((error = injected(FileStep::SyncTemp, path)) != 0) return fail(error);
    if (::fsync(fd) != 0) return fail(errno);
    ::fchmod(fd, exists && S_ISREG(st.st_mode) ? (st.st_mode & 07777) : 0644);
    if (::close(fd) != 0) {
        error = errno;
        ::unlink(native(temp).constData());
        temp.clear();
        return failure(QStringLiteral("Cannot write"), path, error);
    }
    return {};
}

WriteResult writeParts(const QString& path, std::initializer_list<QByteArrayView> parts) {
    if (path.isEmpty())
        return {false, describe(QStringLiteral("Cannot write"), path, QStringLiteral("the folder does not exist"))};
    QString target, temp;
    int error = 0;
    if (!writeTarget(path, target, error)) return failure(QStringLiteral("Cannot write"), path, error);
    if (WriteResult staged = stageTemp(path, target, parts, temp); !staged) return staged;
    error = injected(FileStep::Replace, path);
    if (!error && ::rename(native(temp).constData(), native(target).constData()) != 0) error = errno;
    if (error) {
        ::unlink(native(temp).constData());
        return failure(QStringLiteral("Cannot replace"), path, error);
    }
    syncFolder(folderOf(target));
    return {};
}

// Gives the old file a second name beside it, under which it stays when the new file is renamed
// over it. Without hard links on the file system, the second name gets a copy.
bool keepOld(const QString& target, QString& kept, int& error) {
    const QByteArray from = native(target);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString name = target + QLatin1Char('.') + randomSuffix() + QStringLiteral(".tmp");
        if (::link(from.constData(), native(name).constData()) == 0) {
            kept = name;
            return true;
        }
        if (errno != EEXIST) break;
    }
    const int linkError = errno;
    struct stat st {};
    const int in = openRegularForReading(from, error, st);
    if (in < 0) {
        if (error == 0) error = linkError;  // no regular file: nothing to copy
        return false;
    }
    QString copy;
    const int out = createTemp(target, copy, error);
    bool ok = out >= 0;
    if (ok) {
        QByteArray buffer(1 << 20, Qt::Uninitialized);
        for (;;) {
            const qint64 got = readFully(in, buffer.data(), buffer.size(), error);
            if (got < 0 || (got > 0 && !writeFully(out, QByteArrayView(buffer.constData(), got), error))) {
                ok = false;
                break;
            }
            if (got < buffer.size()) break;
        }
        if (ok && ::fsync(out) != 0) {
            error = errno;
            ok = false;
        }
        ::close(out);
        if (ok)
            kept = copy;
        else
            ::unlink(native(copy).constData());
    }
    ::close(in);
    return ok;
}

// Takes the file away under a temporary name beside it, from where it can come back.
bool moveAside(const QString& target, QString& kept, int& error) {
    QString name;
    const int fd = createTemp(target, name, error);
    if (fd < 0) return false;
    ::close(fd);
    if (::rename(native(target).constData(), native(name).constData()) != 0) {
        error = errno;
        ::unlink(native(name).constData());
        return false;
    }
    kept = name;
    return true;
}

}  // namespace

void setFileFault(FileFault fault) { fileFault() = std::move(fault); }

bool isWriteLeftoverName(const QString& fileName) {
    static const QRegularExpression pattern(QStringLiteral(R"(^.+\.dax\.[A-Za-z0-9]{6}\.tmp$)"),
                                            QRegularExpression::CaseInsensitiveOption);
    return pattern.match(fileName).hasMatch();
}

int removeWriteLeftovers(const QString& folder) {
    const QDir dir(folder);
    int removed = 0;
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (!isWriteLeftoverName(name)) continue;
        const QByteArray path = native(dir.filePath(name));
        struct stat st {};
        if (::lstat(path.constData(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        if (::unlink(path.constData()) == 0) ++removed;
    }
    return removed;
}

ReadResult readRecordBytes(const QString& path, int recordLength, CountRule rule, int maxRecords,
                           const std::function<char*(qint64 records)>& storage) {
    storage(0);
    if (path.isEmpty() || recordLength <= 0) return {false, reason(ENOENT)};
    if (const int error = injected(FileStep::Open, path)) return {false, reason(error)};
    const QByteArray name = native(path);
    int error = 0;
    struct stat st {};
    const int fd = openRegularForReading(name, error, st);
    if (fd < 0) {
        if (error == ENOENT) {
            // Missing: created empty, as every data file open does. Should that fail (a folder
            // that cannot be written), there was still nothing to read.
            createEmpty(name, error);
            return {};
        }
        return {false, error ? reason(error) : kNotRegular};
    }
    const qint64 n = countFor(st.st_size, recordLength, rule, maxRecords);
    const qint64 want = n * recordLength;
    const qint64 got = readFully(fd, storage(n), want, error);
    ::close(fd);
    if (got < 0) {
        storage(0);
        return {false, reason(error)};
    }
    // Shorter than its size said (it changed meanwhile): the rule applies to what came. Bytes
    // past it stay zero, which is how a part record is filled.
    if (got < want) storage(countFor(got, recordLength, rule, maxRecords));
    return {};
}

std::optional<QByteArray> readRecordBlock(const QString& path, int recordLength, CountRule rule, int maxRecords) {
    QByteArray block;
    const ReadResult r = readRecordBytes(path, recordLength, rule, maxRecords, [&](qint64 n) {
        block.resize(n * recordLength, '\0');
        return block.data();
    });
    if (!r) return std::nullopt;
    return block;
}

ReadResult touchFile(const QString& path) {
    if (path.isEmpty()) return {false, reason(ENOENT)};
    if (const int error = injected(FileStep::Open, path)) return {false, reason(error)};
    const QByteArray name = native(path);
    int error = 0;
    struct stat st {};
    const int fd = openRegularForReading(name, error, st);
    if (fd >= 0) {
        ::close(fd);
        return {};
    }
    if (error != ENOENT) return {false, error ? reason(error) : kNotRegular};
    if (::lstat(name.constData(), &st) == 0)
        return {false, QStringLiteral("it is a link to a file that does not exist")};
    if (!createEmpty(name, error)) return {false, reason(error)};
    return {};
}

WriteResult writeFileAtomic(const QString& path, QByteArrayView content) { return writeParts(path, {content}); }

WriteResult writeOverHead(const QString& path, QByteArrayView head) {
    QString target;
    int error = 0;
    if (!path.isEmpty() && !writeTarget(path, target, error))
        return failure(QStringLiteral("Cannot write"), path, error);
    QByteArray tail;
    struct stat st {};
    if (!target.isEmpty() && ::stat(native(target).constData(), &st) == 0 && S_ISREG(st.st_mode) &&
        st.st_size > head.size()) {
        const int fd = openRegularForReading(native(target), error, st);
        if (fd < 0) return failure(QStringLiteral("Cannot read"), path, error ? error : EINVAL);
        tail.resize(st.st_size > head.size() ? st.st_size - head.size() : 0, '\0');
        qint64 got = 0;
        if (::lseek(fd, head.size(), SEEK_SET) < 0) {
            error = errno;
            got = -1;
        } else {
            got = readFully(fd, tail.data(), tail.size(), error);
        }
        ::close(fd);
        if (got < 0) return failure(QStringLiteral("Cannot read"), path, error);
        tail.truncate(got);
    }
    return writeParts(path, {head, tail});
}

FileGroupChange::~FileGroupChange() {
    restore();
    for (const Item& it : items_)
        if (!it.temp.isEmpty()) ::unlink(native(it.temp).constData());
}

WriteResult FileGroupChange::stage(const QString& path, QByteArrayView content) {
    Item item;
    item.path = path;
    int error = 0;
    if (path.isEmpty())
        return {false, describe(QStringLiteral("Cannot write"), path, QStringLiteral("the folder does not exist"))};
    if (!writeTarget(path, item.target, error)) return failure(QStringLiteral("Cannot write"), path, error);
    if (WriteResult staged = stageTemp(path, item.target, {content}, item.temp); !staged) return staged;
    items_.push_back(item);
    return {};
}

WriteResult FileGroupChange::stageRemoval(const QString& path) {
    Item item;
    item.path = path;
    item.target = QDir::isAbsolutePath(path) ? path : QDir::current().absoluteFilePath(path);
    item.removal = true;
    struct stat st {};
    if (::lstat(native(item.target).constData(), &st) == 0 && S_ISDIR(st.st_mode))
        return failure(QStringLiteral("Cannot delete"), path, EISDIR);
    items_.push_back(item);
    return {};
}

WriteResult FileGroupChange::apply() {
    std::set<QString> folders;
    WriteResult result;
    for (Item& it : items_) {
        if (it.applied) continue;
        struct stat st {};
        it.existed = ::lstat(native(it.target).constData(), &st) == 0;
        int error = 0;
        if (it.removal) {
            if (it.existed) {
                error = injected(FileStep::Remove, it.path);
                if (!error) moveAside(it.target, it.kept, error);
            }
            if (error) {
                result = failure(QStringLiteral("Cannot delete"), it.path, error);
                break;
            }
        } else {
            if (it.existed) {
                error = injected(FileStep::KeepOld, it.path);
                if (!error) keepOld(it.target, it.kept, error);
            }
            if (!error) error = injected(FileStep::Replace, it.path);
            if (!error && ::rename(native(it.temp).constData(), native(it.target).constData()) != 0) error = errno;
            if (error) {
                // The old file is still in place: its second name goes.
                if (!it.kept.isEmpty()) ::unlink(native(it.kept).constData());
                it.kept.clear();
                result = failure(QStringLiteral("Cannot replace"), it.path, error);
                break;
            }
            it.temp.clear();
        }
        it.applied = true;
        folders.insert(folderOf(it.target));
    }
    for (const QString& folder : folders) syncFolder(folder);
    if (result) return result;
    if (WriteResult back = restore(); !back) result.error += QLatin1Char('\n') + back.error;
    return result;
}

WriteResult FileGroupChange::restore() {
    WriteResult result;
    std::set<QString> folders;
    for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
        if (!it->applied) continue;
        int error = injected(FileStep::Restore, it->path);
        if (!error) {
            if (!it->kept.isEmpty()) {
                if (::rename(native(it->kept).constData(), native(it->target).constData()) != 0) error = errno;
            } else if (!it->removal && ::unlink(native(it->target).constData()) != 0 && errno != ENOENT) {
                error = errno;  // a file that was not there before
            }
        }
        if (error) {
            result.ok = false;
            if (!result.error.isEmpty()) result.error += QLatin1Char('\n');
            result.error += describe(QStringLiteral("Cannot put back"), it->path, reason(error));
            continue;
        }
        it->kept.clear();
        it->applied = false;
        folders.insert(folderOf(it->target));
    }
    for (const QString& folder : folders) syncFolder(folder);
    return result;
}

void FileGroupChange::finish() {
    std::set<QString> folders;
    for (Item& it : items_) {
        if (!it.kept.isEmpty()) {
            ::unlink(native(it.kept).constData());
            folders.insert(folderOf(it.target));
        }
        if (!it.temp.isEmpty()) ::unlink(native(it.temp).constData());
    }
    items_.clear();
    for (const QString& folder : folders) syncFolder(folder);
}

}  // namespace kv
