#include "teamdata/file_io.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstring>

namespace kv {
namespace {

FileFault& fileFault() {
    static FileFault fault;
    return fault;
}

}  // namespace

void setFileFault(FileFault fault) { fileFault() = std::move(fault); }

int fileFaultAt(FileStep step, const QString& path) {
    const FileFault& fault = fileFault();
    return fault ? fault(step, path) : 0;
}

namespace {
FileCallWatch& fileCallWatch() {
    static FileCallWatch watch;
    return watch;
}
}  // namespace

void watchFileCalls(FileCallWatch watch) { fileCallWatch() = std::move(watch); }

void noteFileCall(FileCall call, const QString& path, const QString& to, QByteArrayView bytes) {
    if (const FileCallWatch& watch = fileCallWatch()) watch(call, path, to, bytes);
}

void noteFileCallOn(FileCall call, int fd, QByteArrayView bytes) {
    const FileCallWatch& watch = fileCallWatch();
    if (!watch) return;
    QByteArray buffer(PATH_MAX, '\0');
    const QByteArray link = "/proc/self/fd/" + QByteArray::number(fd);
    const ssize_t n = ::readlink(link.constData(), buffer.data(), static_cast<std::size_t>(buffer.size()));
    if (n > 0) watch(call, QFile::decodeName(buffer.left(n)), QString(), bytes);
}

WriteResult syncFolderFor(const QString& folder, const QString& path) {
    int error = fileFaultAt(FileStep::SyncFolder, path);
    if (!error) error = io::syncFolder(folder);
    return error ? io::failure(QStringLiteral("Cannot replace"), path, error) : WriteResult{};
}

std::optional<QStringList> listPlainFiles(const QString& folder, QString* error, LinkedFiles links) {
    const QByteArray name = io::native(folder);
    int opened = fileFaultAt(FileStep::Open, folder);
    DIR* dir = opened ? nullptr : ::opendir(name.constData());
    if (!dir) {
        if (error) *error = io::describe(QStringLiteral("Cannot read"), folder, io::reason(opened ? opened : errno));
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
        if (::lstat(path.constData(), &st) != 0) continue;
        if (S_ISLNK(st.st_mode) && links == LinkedFiles::Follow && ::stat(path.constData(), &st) != 0) continue;
        if (S_ISREG(st.st_mode)) files << QFile::decodeName(entry->d_name);
    }
    const int readError = errno;
    ::closedir(dir);
    if (readError != 0) {
        if (error) *error = io::describe(QStringLiteral("Cannot read"), folder, io::reason(readError));
        return std::nullopt;
    }
    files.sort();
    return files;
}

namespace io {

QByteArray native(const QString& path) { return QFile::encodeName(path); }

QString reason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

QString describe(const QString& what, const QString& path, const QString& why) {
    return QStringLiteral("%1 %2: %3").arg(what, QDir::toNativeSeparators(path), why);
}

WriteResult failure(const QString& what, const QString& path, int error) {
    return {false, describe(what, path, reason(error))};
}

QString folderOf(const QString& path) {
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash < 0) return QStringLiteral(".");
    return slash == 0 ? QStringLiteral("/") : path.left(slash);
}

QString absolute(const QString& path) {
    return QDir::isAbsolutePath(path) ? path : QDir::current().absoluteFilePath(path);
}

Kind kindOf(const QString& path, int& error, Follow follow) {
    error = fileFaultAt(FileStep::Status, path);
    if (error) return Kind::Other;
    struct stat st {};
    const QByteArray name = native(path);
    if ((follow == Follow::Yes ? ::stat(name.constData(), &st) : ::lstat(name.constData(), &st)) != 0) {
        if (errno == ENOENT) return Kind::Missing;
        error = errno;
        return Kind::Other;
    }
    if (S_ISREG(st.st_mode)) return Kind::File;
    if (S_ISLNK(st.st_mode)) return Kind::Link;
    return S_ISDIR(st.st_mode) ? Kind::Folder : Kind::Other;
}

namespace {
const QString kTempMark = QStringLiteral(".korvane~");
const QString kTempEnd = QStringLiteral(".tmp");
constexpr int kSuffixLength = 6;

bool isSuffix(QStringView letters) {
    if (letters.size() != kSuffixLength) return false;
    for (const QChar c : letters)
        if (c.unicode() > 127 || !std::isalnum(static_cast<unsigned char>(c.unicode()))) return false;
    return true;
}
}  // namespace

QByteArray tempPattern(const QString& target) { return native(target + kTempMark) + "XXXXXX.tmp"; }

QString tempNameOf(const QString& target) { return target + kTempMark + randomSuffix() + kTempEnd; }

bool isTempName(const QString& name) {
    const qsizetype mark = name.lastIndexOf(kTempMark);
    return mark > 0 && name.size() == mark + kTempMark.size() + kSuffixLength + kTempEnd.size() &&
           name.endsWith(kTempEnd) && isSuffix(QStringView(name).sliced(mark + kTempMark.size(), kSuffixLength));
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
    noteFileCallOn(FileCall::Write, fd, bytes);
    return true;
}

// Opening a pipe waits for a writer that never comes, and a device may act on being opened.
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

int openCopySource(const QString& from, WriteResult* failed) {
    int error = fileFaultAt(FileStep::ReadSource, from);
    struct stat st {};
    const int in = error ? -1 : openRegularForReading(native(from), error, st);
    if (in < 0)
        *failed = error ? failure(QStringLiteral("Cannot read"), from, error)
                        : WriteResult{false, describe(QStringLiteral("Cannot read"), from, kNotRegular)};
    return in;
}

int syncFolder(const QString& folder) {
    const int fd = ::open(native(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    int error = 0;
    if (::fsync(fd) == 0)
        noteFileCall(FileCall::SyncFolder, folder);
    else if (errno != EINVAL)  // EINVAL: a folder that cannot be synced
        error = errno;
    ::close(fd);
    return error;
}

int removeName(const QString& path) {
    if (::unlink(native(path).constData()) != 0) return errno == ENOENT ? 0 : errno;
    noteFileCall(FileCall::Unlink, path);
    return 0;
}

QString randomSuffix() {
    static const char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString s;
    for (int i = 0; i < 6; ++i) s += QLatin1Char(kChars[QRandomGenerator::global()->bounded(62)]);
    return s;
}

}  // namespace io
}  // namespace kv
