#include "teamdata/recordfile.h"

#include <fcntl.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace kv {
namespace {

qint64 roundedCount(qint64 length, int recordLength) {
    const qint64 whole = length / recordLength;
    const qint64 rest = length % recordLength;
    const qint64 twice = 2 * rest;
    if (twice > recordLength) return whole + 1;
    if (twice == recordLength) return (whole % 2 == 0) ? whole : whole + 1;  // halves to even
    return whole;
}

QString describe(const QString& what, const QString& path, const QString& why) {
    return QStringLiteral("%1 %2: %3").arg(what, QDir::toNativeSeparators(path), why);
}

void syncFolder(const QString& folder) {
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

bool touchFile(const QString& path) {
    if (path.isEmpty()) return false;
    QFile f(path);
    if (f.exists()) return f.open(QIODevice::ReadOnly);
    return f.open(QIODevice::ReadWrite);
}

std::optional<QByteArray> readRecordBlock(const QString& path, int recordLength, CountRule rule, int maxRecords) {
    if (path.isEmpty() || recordLength <= 0) return std::nullopt;
    QFile f(path);
    if (!f.exists() && !f.open(QIODevice::ReadWrite)) return std::nullopt;
    if (!f.isOpen() && !f.open(QIODevice::ReadOnly)) return std::nullopt;
    const qint64 length = f.size();
    qint64 n = rule == CountRule::Whole ? length / recordLength : roundedCount(length, recordLength);
    n = std::min<qint64>(n, maxRecords);
    QByteArray block = f.read(n * recordLength);
    if (block.size() < n * recordLength) {
        if (rule == CountRule::Whole)
            block.truncate(block.size() - block.size() % recordLength);
        else
            block.append(QByteArray(n * recordLength - block.size(), '\0'));
    }
    return block;
}

WriteResult writeFileAtomic(const QString& path, const QByteArray& content) {
    const QFileInfo target(path);
    const QString folder = target.absolutePath();
    if (path.isEmpty() || !QFileInfo(folder).isDir())
        return {false, describe(QStringLiteral("Cannot write"), path, QStringLiteral("the folder does not exist"))};

    QTemporaryFile tmp(folder + QLatin1Char('/') + target.fileName() + QStringLiteral(".XXXXXX.tmp"));
    tmp.setAutoRemove(true);
    if (!tmp.open()) return {false, describe(QStringLiteral("Cannot write"), path, tmp.errorString())};
    if (tmp.write(content) != content.size() || !tmp.flush())
        return {false, describe(QStringLiteral("Cannot write"), path, tmp.errorString())};
    if (::fsync(tmp.handle()) != 0)
        return {false, describe(QStringLiteral("Cannot write"), path, QString::fromLocal8Bit(std::strerror(errno)))};
    // Keep the permissions the file had; a new file gets the usual ones.
    const QFileDevice::Permissions perms = target.exists() ? QFile::permissions(path)
                                                           : QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                                 QFileDevice::ReadGroup | QFileDevice::ReadOther;
    tmp.setPermissions(perms);
    tmp.close();
    if (std::rename(QFile::encodeName(tmp.fileName()).constData(), QFile::encodeName(path).constData()) != 0)
        return {false, describe(QStringLiteral("Cannot replace"), path, QString::fromLocal8Bit(std::strerror(errno)))};
    tmp.setAutoRemove(false);  // renamed away: nothing left to remove
    syncFolder(folder);
    return {};
}

WriteResult writeOverHead(const QString& path, const QByteArray& head) {
    QByteArray content = head;
    QFile old(path);
    if (old.exists()) {
        if (!old.open(QIODevice::ReadOnly))
            return {false, describe(QStringLiteral("Cannot read"), path, old.errorString())};
        if (old.size() > head.size()) {
            old.seek(head.size());
            const QByteArray tail = old.readAll();
            if (tail.size() != old.size() - head.size())
                return {false, describe(QStringLiteral("Cannot read"), path, old.errorString())};
            content.append(tail);
        }
    }
    return writeFileAtomic(path, content);
}

}  // namespace kv
