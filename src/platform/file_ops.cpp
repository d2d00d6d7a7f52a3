#include "platform/file_ops.h"

#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

#include <QFile>
#include <QFileInfo>

#include "teamdata/recordfile.h"

namespace kv {

bool LocalFileOps::copyFile(const QString& from, const QString& to) {
    const WriteResult copied = copyFileAtomic(from, to);
    if (!copied) lastError_ = copied.error;
    return copied.ok;
}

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

}  // namespace kv
