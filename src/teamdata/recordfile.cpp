#include "teamdata/recordfile.h"

#include <dirent.h>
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

bool present(const QString& path) {
    struct stat st {};
    return ::lstat(native(path).constData(), &st) == 0;
}

// Flushes the folder's entries (a rename or a removal in it) to the disk; 0 or the errno.
int syncFolder(const QString& folder) {
    const int fd = ::open(native(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    int error = 0;
    if (::fsync(fd) != 0 && errno != EINVAL) error = errno;  // EINVAL: a folder that cannot be synced
    ::close(fd);
    return error;
}

QString linkTarget(const QString& link) {
    QByteArray buffer(PATH_MAX, '\0');
    const ssize_t n = ::readlink(native(link).constData(), buffer.data(), static_cast<std::size_t>(buffer.size()));
    if (n <= 0) return QString();
    const QString target = QFile::decodeName(buffer.left(n));
    return target.startsWith(QLatin1Char('/')) ? target : folderOf(link) + QLatin1Char('/') + target;
}

QString absolute(const QString& path) {
    return QDir::isAbsolutePath(path) ? path : QDir::current().absoluteFilePath(path);
}

// The file a write lands in: the path itself, or with WriteThrough the file a link there leads
// to (through a chain of links), so that the link stays and what it leads to gets the new bytes.
bool writeTarget(const QString& path, LinkRule links, QString& target, int& error) {
    QString p = absolute(path);
    if (links == LinkRule::ReplaceLink) {
        target = p;
        return true;
    }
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

// Whether `name` is one of the temporary names createTemp gives beside `target`.
bool isTempOf(const QString& name, const QString& target) {
    static const QRegularExpression suffix(QStringLiteral(R"(^\.[A-Za-z0-9]{6}\.tmp$)"));
    return name.startsWith(target) && suffix.match(name.mid(target.size())).hasMatch();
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

// Puts the new bytes into the open temporary file; the failure names the file it concerns.
using Filler = std::function<WriteResult(int fd)>;

Filler bytesFiller(const QString& path, std::initializer_list<QByteArrayView> parts) {
    std::vector<QByteArrayView> all(parts);
    return [path, all](int fd) -> WriteResult {
        int error = 0;
        for (const QByteArrayView part : all) {
            if ((error = injected(FileStep::WriteTemp, path)) != 0) return failure(QStringLiteral("Cannot write"), path, error);
            if (!writeFully(fd, part, error)) return failure(QStringLiteral("Cannot write"), path, error);
        }
        return {};
    };
}

Filler copyFiller(const QString& path, const QString& from) {
    return [path, from](int fd) -> WriteResult {
        int error = injected(FileStep::ReadSource, from);
        if (error) return failure(QStringLiteral("Cannot read"), from, error);
        struct stat st {};
        const int in = openRegularForReading(native(from), error, st);
        if (in < 0) {
            if (error == 0) return {false, describe(QStringLiteral("Cannot read"), from, kNotRegular)};
            return failure(QStringLiteral("Cannot read"), from, error);
        }
        QByteArray buffer(1 << 20, Qt::Uninitialized);
        WriteResult result;
        for (;;) {
            const qint64 got = readFully(in, buffer.data(), buffer.size(), error);
            if (got < 0) {
                result = failure(QStringLiteral("Cannot read"), from, error);
                break;
            }
            if (got > 0) {
                if ((error = injected(FileStep::WriteTemp, path)) != 0 ||
                    !writeFully(fd, QByteArrayView(buffer.constData(), got), error)) {
                    result = failure(QStringLiteral("Cannot write"), path, error);
                    break;
                }
            }
            if (got < buffer.size()) break;
        }
        ::close(in);
        return result;
    };
}

// Writes a new temporary file beside `target`, synced and with the permissions the file has (a
// new file, or one that replaces a link, gets the usual ones). `path` is the caller's name, for
// messages.
WriteResult stageTemp(const QString& path, const QString& target, LinkRule links, const Filler& fill, QString& temp) {
    struct stat st {};
    const QString folder = folderOf(target);
    if (::stat(native(folder).constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return {false, describe(QStringLiteral("Cannot write"), path, QStringLiteral("the folder does not exist"))};
    const bool exists = links == LinkRule::ReplaceLink ? ::lstat(native(target).constData(), &st) == 0
                                                       : ::stat(native(target).constData(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode)) return failure(QStringLiteral("Cannot write"), path, EISDIR);
    const bool regular = exists && S_ISREG(st.st_mode);
    if (regular && !writable(target, st)) return failure(QStringLiteral("Cannot write"), path, EACCES);

    if (regular) dropCachedPages(target);

    int error = injected(FileStep::CreateTemp, path);
    const int fd = error ? -1 : createTemp(target, temp, error);
    if (fd < 0) return failure(QStringLiteral("Cannot write"), path, error);
    const auto fail = [&](const WriteResult& why) {
        ::close(fd);
        ::unlink(native(temp).constData());
        temp.clear();
        return why;
    };
    if (WriteResult filled = fill(fd); !filled) return fail(filled);
    if ((error = injected(FileStep::SyncTemp, path)) != 0) return fail(failure(QStringLiteral("Cannot write"), path, error));
    if (::fsync(fd) != 0) return fail(failure(QStringLiteral("Cannot write"), path, errno));
    error = injected(FileStep::SetMode, path);
    if (!error && ::fchmod(fd, regular ? (st.st_mode & 07777) : 0644) != 0) error = errno;
    if (error) return fail(failure(QStringLiteral("Cannot write"), path, error));
    if (::close(fd) != 0) {
        error = errno;
        ::unlink(native(temp).constData());
        temp.clear();
        return failure(QStringLiteral("Cannot write"), path, error);
    }
    return {};
}

// The folder holding `target` synced; a failure is that of `path`'s write.
WriteResult syncFolderOf(const QString& path, const QString& target) {
    int error = injected(FileStep::SyncFolder, path);
    if (!error) error = syncFolder(folderOf(target));
    return error ? failure(QStringLiteral("Cannot replace"), path, error) : WriteResult{};
}

WriteResult writeWith(const QString& path, LinkRule links, const Filler& fill) {
    if (path.isEmpty())
        return {false, describe(QStringLiteral("Cannot write"), path, QStringLiteral("the folder does not exist"))};
    QString target, temp;
    int error = 0;
    if (!writeTarget(path, links, target, error)) return failure(QStringLiteral("Cannot write"), path, error);
    if (WriteResult staged = stageTemp(path, target, links, fill, temp); !staged) return staged;
    // A second name for the old file, so that a rename the disk could not record is taken back.
    const bool existed = present(target);
    QString kept;
    const QString keptName = target + QLatin1Char('.') + randomSuffix() + QStringLiteral(".tmp");
    if (::link(native(target).constData(), native(keptName).constData()) == 0) kept = keptName;
    error = injected(FileStep::Replace, path);
    if (!error && ::rename(native(temp).constData(), native(target).constData()) != 0) error = errno;
    if (error) {
        ::unlink(native(temp).constData());
        if (!kept.isEmpty()) ::unlink(native(kept).constData());
        return failure(QStringLiteral("Cannot replace"), path, error);
    }
    if (WriteResult synced = syncFolderOf(path, target); !synced) {
        if (!kept.isEmpty())
            ::rename(native(kept).constData(), native(target).constData());
        else if (!existed)
            ::unlink(native(target).constData());
        syncFolder(folderOf(target));
        return synced;
    }
    if (!kept.isEmpty()) ::unlink(native(kept).constData());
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

// The record of a change of several files: which file gets which new file, and where each old
// one is kept. Its name says what a stop in the middle leaves to do: ".korvane.change", put the
// new files in place; ".korvane.undo", put the old ones back.
const QString kChangeRecord = QStringLiteral(".korvane.change");
const QString kUndoRecord = QStringLiteral(".korvane.undo");
const QByteArray kRecordHeader = "korvane change 1";

QString inFolder(const QString& folder, const QString& name) { return QDir(folder).filePath(name); }

QByteArray encodePath(const QString& path) {
    return path.isEmpty() ? QByteArray("-") : native(path).toPercentEncoding();
}

QString decodePath(const QByteArray& field) {
    return field == "-" ? QString() : QFile::decodeName(QByteArray::fromPercentEncoding(field));
}

struct ChangeLine {
    QString target, temp, kept;
    bool removal = false;
    bool existed = false;
};

QByteArray recordText(const std::vector<ChangeLine>& lines) {
    QByteArray text = kRecordHeader + '\n';
    for (const ChangeLine& l : lines) {
        text += l.removal ? 'R' : 'W';
        text += l.existed ? 'E' : 'N';
        text += ' ' + encodePath(l.target) + ' ' + encodePath(l.temp) + ' ' + encodePath(l.kept) + '\n';
    }
    return text;
}

// The record's lines; nullopt when it is not one of ours as we write them. Only our own
// temporary names beside each file are accepted, so a record can never move other files.
std::optional<std::vector<ChangeLine>> parseRecord(const QByteArray& text) {
    QList<QByteArray> rows = text.split('\n');
    if (rows.isEmpty() || rows.front() != kRecordHeader || !rows.back().isEmpty()) return std::nullopt;
    std::vector<ChangeLine> lines;
    for (qsizetype i = 1; i + 1 < rows.size(); ++i) {
        const QList<QByteArray> f = rows[i].split(' ');
        if (f.size() != 4 || f[0].size() != 2 || !QByteArray("RW").contains(f[0][0]) ||
            !QByteArray("EN").contains(f[0][1]))
            return std::nullopt;
        ChangeLine l{decodePath(f[1]), decodePath(f[2]), decodePath(f[3]), f[0][0] == 'R', f[0][1] == 'E'};
        if (l.target.isEmpty() || !QDir::isAbsolutePath(l.target)) return std::nullopt;
        if (!l.temp.isEmpty() && !isTempOf(l.temp, l.target)) return std::nullopt;
        if (!l.kept.isEmpty() && !isTempOf(l.kept, l.target)) return std::nullopt;
        lines.push_back(l);
    }
    return lines;
}

// 0 when the file is gone (or was not there), else the errno.
int removeName(const QString& path) {
    return ::unlink(native(path).constData()) == 0 || errno == ENOENT ? 0 : errno;
}

}  // namespace

void setFileFault(FileFault fault) { fileFault() = std::move(fault); }

int fileFaultAt(FileStep step, const QString& path) { return injected(step, path); }

WriteResult syncFolderFor(const QString& folder, const QString& path) {
    int error = injected(FileStep::SyncFolder, path);
    if (!error) error = syncFolder(folder);
    return error ? failure(QStringLiteral("Cannot replace"), path, error) : WriteResult{};
}

bool isWriteLeftoverName(const QString& fileName) {
    static const QRegularExpression pattern(QStringLiteral(R"(^.+\.dax\.[A-Za-z0-9]{6}\.tmp$)"),
                                            QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression record(QStringLiteral(R"(^\.korvane\.change\.[A-Za-z0-9]{6}\.tmp$)"));
    return pattern.match(fileName).hasMatch() || record.match(fileName).hasMatch();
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

WriteResult writeFileAtomic(const QString& path, QByteArrayView content, LinkRule links) {
    return writeWith(path, links, bytesFiller(path, {content}));
}

WriteResult copyFileAtomic(const QString& from, const QString& to, LinkRule links) {
    return writeWith(to, links, copyFiller(to, from));
}

std::optional<QStringList> listPlainFiles(const QString& folder, QString* error) {
    const QByteArray name = native(folder);
    int opened = injected(FileStep::Open, folder);
    DIR* dir = opened ? nullptr : ::opendir(name.constData());
    if (!dir) {
        if (error) *error = describe(QStringLiteral("Cannot read"), folder, reason(opened ? opened : errno));
        return std::nullopt;
    }
    QStringList files;
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(dir);
        if (!entry) break;
        if (entry->d_name[0] == '.') continue;  // hidden, and the folder and its parent
        const QByteArray path = name + '/' + entry->d_name;
        struct stat st {};
        if (::lstat(path.constData(), &st) == 0 && S_ISREG(st.st_mode)) files << QFile::decodeName(entry->d_name);
    }
    const int readError = errno;
    ::closedir(dir);
    if (readError != 0) {
        if (error) *error = describe(QStringLiteral("Cannot read"), folder, reason(readError));
        return std::nullopt;
    }
    files.sort();
    return files;
}

WriteResult writeOverHead(const QString& path, QByteArrayView head) {
    QString target;
    int error = 0;
    if (!path.isEmpty() && !writeTarget(path, LinkRule::WriteThrough, target, error))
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
    return writeWith(path, LinkRule::WriteThrough, bytesFiller(path, {head, tail}));
}

FileGroupChange::FileGroupChange(QString journalFolder) : journalFolder_(std::move(journalFolder)) {}

FileGroupChange::~FileGroupChange() {
    // A restore that could not put every old file back leaves them, and the record, for the
    // next load.
    if (!restore()) return;
    for (const Item& it : items_) {
        if (!it.temp.isEmpty()) ::unlink(native(it.temp).constData());
        if (!it.kept.isEmpty()) ::unlink(native(it.kept).constData());
    }
    dropJournal();
}

WriteResult FileGroupChange::stage(const QString& path, QByteArrayView content, LinkRule links) {
    return stageWith(path, links, bytesFiller(path, {content}));
}

WriteResult FileGroupChange::stageCopy(const QString& path, const QString& from, LinkRule links) {
    return stageWith(path, links, copyFiller(path, from));
}

WriteResult FileGroupChange::stageWith(const QString& path, LinkRule links,
                                       const std::function<WriteResult(int fd)>& fill) {
    Item item;
    item.path = path;
    int error = 0;
    if (path.isEmpty())
        return {false, describe(QStringLiteral("Cannot write"), path, QStringLiteral("the folder does not exist"))};
    if (!writeTarget(path, links, item.target, error)) return failure(QStringLiteral("Cannot write"), path, error);
    if (WriteResult staged = stageTemp(path, item.target, links, fill, item.temp); !staged) return staged;
    items_.push_back(item);
    return {};
}

WriteResult FileGroupChange::stageRemoval(const QString& path) {
    Item item;
    item.path = path;
    item.target = absolute(path);
    item.removal = true;
    struct stat st {};
    if (::lstat(native(item.target).constData(), &st) == 0 && S_ISDIR(st.st_mode))
        return failure(QStringLiteral("Cannot delete"), path, EISDIR);
    items_.push_back(item);
    return {};
}

WriteResult FileGroupChange::writeJournal() {
    std::vector<ChangeLine> lines;
    for (const Item& it : items_) lines.push_back({it.target, it.temp, it.kept, it.removal, it.existed});
    const QString record = inFolder(journalFolder_, kChangeRecord);
    if (WriteResult w = writeFileAtomic(record, recordText(lines)); !w) return w;
    journalled_ = true;
    return {};
}

void FileGroupChange::dropJournal() {
    if (!journalled_) return;
    removeName(inFolder(journalFolder_, kChangeRecord));
    removeName(inFolder(journalFolder_, kUndoRecord));
    syncFolder(journalFolder_);
    journalled_ = false;
}

void FileGroupChange::dropKept() {
    for (Item& it : items_) {
        if (it.applied || it.kept.isEmpty()) continue;
        ::unlink(native(it.kept).constData());
        it.kept.clear();
    }
}

WriteResult FileGroupChange::apply() {
    // Every old file gets a second name first, then the record is on the disk: from then on a
    // stop leaves nothing the next load cannot finish.
    for (Item& it : items_) {
        if (it.applied || !it.kept.isEmpty()) continue;
        it.existed = present(it.target);
        if (!it.existed) continue;
        int error = injected(FileStep::KeepOld, it.path);
        if (!error) keepOld(it.target, it.kept, error);
        if (error) {
            dropKept();
            return failure(it.removal ? QStringLiteral("Cannot delete") : QStringLiteral("Cannot replace"), it.path,
                           error);
        }
    }
    if (WriteResult recorded = writeJournal(); !recorded) {
        dropKept();
        return recorded;
    }

    WriteResult result;
    for (Item& it : items_) {
        if (it.applied) continue;
        int error = 0;
        if (it.removal) {
            if (it.existed) {
                error = injected(FileStep::Remove, it.path);
                if (!error) error = removeName(it.target);
            }
            if (error) {
                result = failure(QStringLiteral("Cannot delete"), it.path, error);
                break;
            }
        } else {
            error = injected(FileStep::Replace, it.path);
            if (!error && ::rename(native(it.temp).constData(), native(it.target).constData()) != 0) error = errno;
            if (error) {
                result = failure(QStringLiteral("Cannot replace"), it.path, error);
                break;
            }
            it.temp.clear();
        }
        it.applied = true;
    }
    if (result) {
        std::set<QString> folders;
        for (const Item& it : items_) {
            if (!folders.insert(folderOf(it.target)).second) continue;
            if (WriteResult synced = syncFolderOf(it.path, it.target); !synced) {
                result = synced;
                break;
            }
        }
    }
    if (result) return result;
    if (WriteResult back = restore(); !back) result.error += QLatin1Char('\n') + back.error;
    return result;
}

WriteResult FileGroupChange::restore() {
    const bool any = std::any_of(items_.begin(), items_.end(), [](const Item& it) { return it.applied; });
    if (!any) return {};
    // From here a stop means: put the old files back.
    if (journalled_ &&
        ::rename(native(inFolder(journalFolder_, kChangeRecord)).constData(),
                 native(inFolder(journalFolder_, kUndoRecord)).constData()) == 0)
        syncFolder(journalFolder_);
    WriteResult result;
    std::set<QString> folders;
    for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
        if (!it->applied) continue;
        int error = injected(FileStep::Restore, it->path);
        if (!error) {
            if (!it->kept.isEmpty()) {
                if (::rename(native(it->kept).constData(), native(it->target).constData()) != 0) error = errno;
            } else if (!it->removal) {
                error = removeName(it->target);  // a file that was not there before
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
    if (result) dropJournal();
    return result;
}

void FileGroupChange::finish() {
    dropJournal();  // the change stands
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

WriteResult finishInterruptedChange(const QString& folder) {
    const QString changeRecord = inFolder(folder, kChangeRecord), undoRecord = inFolder(folder, kUndoRecord);
    const bool undoing = present(undoRecord);
    const QString record = undoing ? undoRecord : changeRecord;
    if (!undoing && !present(changeRecord)) return {};
    const auto damaged = [&] {
        return WriteResult{false, describe(QStringLiteral("Cannot finish the interrupted change"), record,
                                           QStringLiteral("its record is damaged"))};
    };
    const std::optional<QByteArray> text = readRecordBlock(record, 1, CountRule::Whole, INT_MAX);
    if (!text) return failure(QStringLiteral("Cannot read"), record, EIO);
    const std::optional<std::vector<ChangeLine>> lines = parseRecord(*text);
    if (!lines) return damaged();

    WriteResult result;
    const auto step = [&](int error, const QString& path) {
        if (!error) return;
        result.ok = false;
        if (!result.error.isEmpty()) result.error += QLatin1Char('\n');
        result.error += describe(QStringLiteral("Cannot finish the interrupted change of"), path, reason(error));
    };
    std::set<QString> folders{folder};
    for (const ChangeLine& l : *lines) {
        folders.insert(folderOf(l.target));
        if (undoing) {
            if (!l.kept.isEmpty() && present(l.kept))
                step(::rename(native(l.kept).constData(), native(l.target).constData()) == 0 ? 0 : errno, l.target);
            else if (!l.removal && !l.existed)
                step(removeName(l.target), l.target);
            if (!l.temp.isEmpty()) step(removeName(l.temp), l.temp);
        } else {
            if (!l.removal && !l.temp.isEmpty() && present(l.temp))
                step(::rename(native(l.temp).constData(), native(l.target).constData()) == 0 ? 0 : errno, l.target);
            else if (l.removal && l.existed)
                step(removeName(l.target), l.target);
        }
    }
    for (const QString& f : folders) step(syncFolder(f), f);
    if (!result) return result;  // the record stays for the next try
    // Done: the old copies (or the unused new ones) go, then the record.
    for (const ChangeLine& l : *lines) {
        if (!undoing && !l.kept.isEmpty()) removeName(l.kept);
    }
    step(removeName(changeRecord), changeRecord);
    step(removeName(undoRecord), undoRecord);
    step(syncFolder(folder), folder);
    return result;
}

}  // namespace kv
