#pragma once
// The least a save that cannot tear does, for benchmarks to hold the program's writer against.
#include <fcntl.h>
#include <unistd.h>

#include <QByteArrayView>
#include <QFile>
#include <QString>
#include <chrono>

namespace kv::bench {

// The least a save that cannot tear does (a new file beside the target, written, fsynced, renamed
// over the target, the folder fsynced), with the program writer's further steps added one at a
// time: its old file's cached pages let go first, its permissions set after the sync, a second
// name for the old file kept across the rename and removed after.
struct WriteSteps {
    bool dropPages = false, setMode = false, keepOld = false;
};

inline double tearProofSeconds(const QString& target, QByteArrayView bytes, WriteSteps steps) {
    const QByteArray file = QFile::encodeName(target), fresh = file + ".new", kept = file + ".kept";
    const QByteArray folder = QFile::encodeName(target.left(target.lastIndexOf(QLatin1Char('/'))));
    const auto start = std::chrono::steady_clock::now();
    if (steps.dropPages) {
        const int old = ::open(file.constData(), O_RDONLY | O_CLOEXEC);
        if (old >= 0) {
            ::posix_fadvise(old, 0, 0, POSIX_FADV_DONTNEED);
            ::close(old);
        }
    }
    const int fd = ::open(fresh.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return -1;
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, static_cast<std::size_t>(bytes.size() - done));
        if (n <= 0) break;
        done += n;
    }
    bool ok = done == bytes.size() && ::fsync(fd) == 0;
    if (ok && steps.setMode) ok = ::fchmod(fd, 0644) == 0;
    ::close(fd);
    if (ok && steps.keepOld) ok = ::link(file.constData(), kept.constData()) == 0;
    if (!ok || ::rename(fresh.constData(), file.constData()) != 0) return -1;
    const int dir = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return -1;
    ok = ::fsync(dir) == 0;
    ::close(dir);
    if (steps.keepOld) ::unlink(kept.constData());
    return ok ? std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() : -1;
}

}  // namespace kv::bench
