#include "platform/file_ops.h"

#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <cstdio>

namespace kv {

QStringList folderFiles(const QString& folder, const QString& pattern) {
    const QDir dir(folder);
    QStringList names = dir.entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    if (pattern.isEmpty()) return names;
    // A team folder written elsewhere may hold names such as ADMIN.DAX.
    const QRegularExpression re(QRegularExpression::wildcardToRegularExpression(pattern),
                                QRegularExpression::CaseInsensitiveOption);
    QStringList matching;
    for (const QString& name : names)
        if (re.match(name).hasMatch()) matching << name;
    return matching;
}

bool copyFileReplacing(const QString& from, const QString& to, QString* error) {
    auto fail = [error](const QString& why) {
        if (error) *error = why;
        return false;
    };
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly)) return fail(from + QStringLiteral(": ") + source.errorString());
    QSaveFile target(to);
    target.setDirectWriteFallback(false);
    if (!target.open(QIODevice::WriteOnly)) return fail(to + QStringLiteral(": ") + target.errorString());
    char buffer[64 * 1024];
    for (;;) {
        const qint64 got = source.read(buffer, sizeof buffer);
        if (got < 0) {
            target.cancelWriting();
            return fail(from + QStringLiteral(": ") + source.errorString());
        }
        if (got == 0) break;
        if (target.write(buffer, got) != got) {
            target.cancelWriting();
            return fail(to + QStringLiteral(": ") + target.errorString());
        }
    }
    if (!target.commit()) return fail(to + QStringLiteral(": ") + target.errorString());
    return true;
}

FolderCopyResult LocalFileOps::copyFolder(const QString& from, const QString& to, const QString& pattern) {
    FolderCopyResult result;
    const QFileInfo source(from);
    if (!source.isDir()) {
        result.error = from + QStringLiteral(": no such folder");
        return result;
    }
    if (!QDir().mkpath(to)) {
        result.error = to + QStringLiteral(": the folder cannot be made");
        return result;
    }
    // Copying a folder onto itself would only rewrite every file.
    if (source.canonicalFilePath() == QFileInfo(to).canonicalFilePath()) {
        result.ok = true;
        return result;
    }
    const QDir target(to);
    for (const QString& name : folderFiles(from, pattern)) {
        QString error;
        if (!copyFileReplacing(QDir(from).filePath(name), target.filePath(name), &error)) {
            result.failedFile = name;
            result.error = error;
            return result;
        }
        result.copied << name;
    }
    result.ok = true;
    return result;
}

bool LocalFileOps::copyFile(const QString& from, const QString& to) { return copyFileReplacing(from, to); }

bool LocalFileOps::removeFile(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    // A link whose target is gone still stands at the path: lstat sees it.
    if (::lstat(name.constData(), &st) != 0 && errno == ENOENT) return true;
    if (S_ISDIR(st.st_mode)) {
        lastError_ = QString::fromLocal8Bit(std::strerror(EISDIR));
        return false;
    }
    if (::unlink(name.constData()) == 0 || errno == ENOENT) return true;
    lastError_ = QString::fromLocal8Bit(std::strerror(errno));
    return false;
}

bool LocalFileOps::removeEmptyFolder(const QString& path) {
    const QFileInfo info(path);
    if (!info.isDir() || info.isSymLink()) {
        lastError_ = QString::fromLocal8Bit(std::strerror(ENOTDIR));
        return false;
    }
    if (::rmdir(QFile::encodeName(path).constData()) == 0) return true;
    lastError_ = QString::fromLocal8Bit(std::strerror(errno));
    return false;
}

bool LocalFileOps::moveFile(const QString& from, const QString& to) {
    // rename() replaces the target in one step, so no moment passes without a file there.
    return !from.isEmpty() && !to.isEmpty() &&
           std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

}  // namespace kv
