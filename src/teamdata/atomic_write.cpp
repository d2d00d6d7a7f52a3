#include "teamdata/atomic_write.h"

#include "teamdata/put_in_place.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>
#include <zlib.h>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <algorithm>
#include <cerrno>
#include <climits>

namespace kv {

using namespace io;

namespace {

constexpr int kMaxLinkHops = 40;

QString linkTarget(const QString& link) {
    QByteArray buffer(PATH_MAX, '\0');
    const ssize_t n = ::readlink(native(link).constData(), buffer.data(), static_cast<std::size_t>(buffer.size()));
    if (n <= 0) return QString();
    const QString target = QFile::decodeName(buffer.left(n));
    return target.startsWith(QLatin1Char('/')) ? target : folderOf(link) + QLatin1Char('/') + target;
}

// The file is about to be replaced: its cached pages are let go before the new copy is written,
// so writing a large file takes one copy's memory, not two (the new copy reuses the old one's
// pages). Nothing changes on the disk.
void dropCachedPages(const Folder& dir, const QString& name) {
    const Descriptor fd(::openat(dir.fd(), native(name).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    if (fd.get() >= 0) ::posix_fadvise(fd.get(), 0, 0, POSIX_FADV_DONTNEED);
}

// Takes a leftover of ours away: a file, or a link itself (a kept second name of a link), never
// what a link leads to; a folder or what could not be seen stays, and no permission changes. A
// temporary file that another live copy's write holds stays (openUnowned).
bool removeLeftover(const Folder& dir, const QString& name) {
    int error = 0;
    const Kind kind = dir.kind(name, error);
    if (kind == Kind::Link) return dir.remove(name) == 0;
    if (kind != Kind::File) return false;
    const Descriptor held(openUnowned(dir.fd(), native(name).constData(), O_RDONLY | O_NONBLOCK));
    return held.get() >= 0 && dir.remove(name) == 0;
}

// Each of `going` (marked names of the folder) judged against the folder's names without the
// mark: the first that may be a second name of one (or whose likeness cannot be read), else
// nullopt. Those that differ go into `distinct`.
std::optional<SecondName> judgeLeftovers(const Folder& dir, const QStringList& going, const QStringList& standing,
                                         QStringList* distinct) {
    std::optional<SecondName> found;
    for (const QString& name : going) {
        if (judgeSecondName(dir, name, standing, &found) != Twin::No) return found;
        if (distinct) *distinct << name;
    }
    return std::nullopt;
}

// The folder's names: our leftovers that `wanted` takes (every one without it), and those without
// our mark. Nothing where the folder cannot be listed.
struct MarkedNames {
    QStringList marked, standing;
};
std::optional<MarkedNames> markedNamesIn(const Folder& dir, const std::function<bool(const QString& name)>& wanted) {
    int error = 0;
    const std::optional<std::vector<QByteArray>> names = namesIn(dir.fd(), ".", error);
    if (!names) return std::nullopt;
    MarkedNames split;
    for (const QByteArray& entry : *names) {
        const QString name = QFile::decodeName(entry);
        if (!isWriteLeftoverName(name))
            split.standing << name;
        else if (!wanted || wanted(name))
            split.marked << name;
    }
    return split;
}

// The leftovers of ours in the folder whose names `wanted` takes; how many went. One that may be
// a second name of a standing file (judgeSecondName) stops the cleanup, told in `second`: nothing
// more is written in that folder.
int removeLeftoversIn(const Folder& dir, const std::function<bool(const QString& name)>& wanted,
                      std::optional<SecondName>* second) {
    const std::optional<MarkedNames> names = markedNamesIn(dir, wanted);
    if (!names) return 0;
    QStringList distinct;
    if (const std::optional<SecondName> found = judgeLeftovers(dir, names->marked, names->standing, &distinct)) {
        if (second) *second = found;
        return 0;
    }
    int removed = 0;
    for (const QString& name : distinct) removed += removeLeftover(dir, name);
    return removed;
}


enum class Leftovers { Leave, Remove };

WriteResult writeWith(const QString& path, LinkRule links, const Filler& fill, Leftovers leftovers) {
    if (path.isEmpty())
        return {false, describe(QStringLiteral("Cannot write"), path, QStringLiteral("the folder does not exist"))};
    QString target, temp;
    int error = 0;
    if (!writeTarget(path, links, target, error)) return failure(QStringLiteral("Cannot write"), path, error);
    // Opened once, before the copy is made: every step after it goes through this folder.
    const Folder dir(folderOf(target));
    // Nothing is written through a name a second name may share, nor in a folder holding a file
    // under two names, until the disk is checked (the gate); nor in a folder whose earlier writes
    // left a leftover that may be such a name, judged before this write sets the old file aside
    // and takes it away.
    if (WriteResult refused = dir.gate(nameOf(target)); !refused) return refused;
    if (leftovers == Leftovers::Remove && dir.isOpen()) {
        std::optional<SecondName> second;
        removeLeftoversIn(dir, [&](const QString& entry) { return isTempOf(entry, nameOf(target)); }, &second);
        if (second) return {false, second->words(), EIO};
    }
    Descriptor held;  // the temporary file's lock, until it is in place
    const QString name = nameOf(target);
    if (WriteResult staged = stageTemp(dir, path, name, links, fill, temp, nullptr, SyncNow::Yes, &held); !staged)
        return staged;
    const QString& tempName = temp;
    // The old file is kept until the new one is on the disk, and put back should a step fail.
    Put put{tempName, name, path};
    put.old = Old::Kept;
    put.fresh = held.get();
    put.judge = Judge::ByTheCalls;
    const Placed placed = putInPlace(dir, put);
    if (placed.stands == Stands::New) {
        if (!placed.aside.isEmpty()) dir.remove(placed.aside);
        return {};
    }
    WriteResult said = placed.failed;
    if (placed.stands == Stands::Old) {
        dir.remove(placed.fresh);
        return said;
    }
    // The old file set aside could not be put back: what stands is said, and the new copy stays, as
    // it then holds the whole new bytes.
    const QString& kept = placed.aside;
    int statusError = 0;
    const Kind atName = dir.kind(name, statusError);
    const Kind oldKind = statusError ? Kind::Other : dir.kind(kept, statusError);
    const Kind newKind = statusError ? Kind::Other : dir.kind(tempName, statusError);
    if (!statusError && atName == Kind::Missing) {
        QStringList lying;
        if (oldKind == Kind::File) lying << QStringLiteral("the old file lies whole as %1").arg(kept);
        if (newKind == Kind::File) lying << QStringLiteral("the new one as %1").arg(tempName);
        said.error += QStringLiteral(". Neither stands under its name: ") +
                      (lying.isEmpty() ? QStringLiteral("nothing of it is left") : lying.join(QStringLiteral(", "))) +
                      QStringLiteral(", beside it.");
    } else if (statusError) {
        said.error += QStringLiteral(". What stands there cannot be told: the old file may lie as %1, and the new one "
                                     "as %2, beside it.")
                          .arg(kept, tempName);
    }
    return said;
}

}  // namespace

namespace io {

quint32 checksumOf(QByteArrayView bytes, quint32 from) {
    return static_cast<quint32>(
        ::crc32_z(from, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<z_size_t>(bytes.size())));
}

void Written::add(QByteArrayView bytes) {
    size += bytes.size();
    checksum = checksumOf(bytes, checksum);
}

// In the kernel where it can (unless the bytes are counted), else through a buffer, from where it
// stopped.
WriteResult copyBytes(int in, int out, const QString& from, const QString& path, Written* written,
                      const BytesCopied& copied) {
    int error = fileFaultAt(FileStep::WriteTemp, path);
    // Someone watching gets a word every few megabytes, not once for a file of hundreds.
    const size_t piece = copied ? size_t{1} << 22 : size_t{1} << 30;
    while (!error && !written) {
        const ssize_t n = ::copy_file_range(in, nullptr, out, nullptr, piece, 0);
        if (n == 0) return {};
        if (n > 0 && copied) copied(n);
        if (n > 0 || errno == EINTR) continue;
        // Not between these file systems: by hand.
        if (errno != EXDEV && errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP && errno != EBADF) error = errno;
        break;
    }
    if (error) return failure(QStringLiteral("Cannot write"), path, error);
    static thread_local QByteArray buffer(1 << 18, Qt::Uninitialized);
    for (;;) {
        const qint64 got = readFully(in, buffer.data(), buffer.size(), error);
        if (got < 0) return failure(QStringLiteral("Cannot read"), from, error);
        const QByteArrayView chunk(buffer.constData(), got);
        if (!writeFully(out, chunk, error)) return failure(QStringLiteral("Cannot write"), path, error);
        if (written) written->add(chunk);
        if (copied && got > 0) copied(got);
        if (got < buffer.size()) return {};
    }
}

Filler bytesFiller(const QString& path, std::initializer_list<QByteArrayView> parts) {
    std::vector<QByteArrayView> all(parts);
    return [path, all](int fd, Written* written) -> WriteResult {
        int error = 0;
        for (const QByteArrayView part : all) {
            if ((error = fileFaultAt(FileStep::WriteTemp, path)) != 0)
                return failure(QStringLiteral("Cannot write"), path, error);
            if (!writeFully(fd, part, error)) return failure(QStringLiteral("Cannot write"), path, error);
            if (written) written->add(part);
        }
        return {};
    };
}

Filler copyFiller(const QString& path, const QString& from) {
    return [path, from](int fd, Written* written) -> WriteResult {
        WriteResult unread;
        const int in = openCopySource(from, &unread);
        if (in < 0) return unread;
        const WriteResult result = copyBytes(in, fd, from, path, written);
        ::close(in);
        return result;
    };
}

// The head, then the old file's bytes past it, read as they are written: a file of any size
// takes one buffer of memory.
Filler headFiller(const QString& path, const QString& target, QByteArrayView head) {
    return [path, target, head](int fd, Written* written) -> WriteResult {
        if (WriteResult w = bytesFiller(path, {head})(fd, written); !w) return w;
        int error = 0;
        struct stat st {};
        const int in = target.isEmpty() ? -1 : openRegularForReading(native(target), error, st);
        if (in < 0) {
            if (error == ENOENT || target.isEmpty()) return {};  // a new file: no tail
            return unopened(QStringLiteral("Cannot read"), path, error);
        }
        WriteResult result;
        if (st.st_size > head.size()) {
            if (::lseek(in, head.size(), SEEK_SET) < 0)
                result = failure(QStringLiteral("Cannot read"), path, errno);
            else
                result = copyBytes(in, fd, path, path, written);
        }
        ::close(in);
        return result;
    };
}

// Through a chain of links, so that the link stays and what it leads to gets the new bytes.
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

// A new file, or one that replaces a link, gets the usual permissions. `path` is the caller's
// name, for messages.
WriteResult stageTemp(const Folder& dir, const QString& path, const QString& name, LinkRule links, const Filler& fill,
                      QString& temp, Written* written, SyncNow sync, Descriptor* held, const QString& source) {
    // A folder whose status cannot be read may well be there: its reason is said.
    int error = 0;
    const Kind folder = kindOf(dir.path(), error, Follow::Yes);
    if (error && error != ENOTDIR) return failure(QStringLiteral("Cannot write"), path, error);
    if (folder != Kind::Folder)
        return {false, describe(QStringLiteral("Cannot write"), path, QStringLiteral("the folder does not exist"))};
    if (!dir.isOpen()) return failure(QStringLiteral("Cannot write"), path, dir.openError());
    struct stat st {};
    const bool exists = ::fstatat(dir.fd(), native(name).constData(), &st,
                                  links == LinkRule::ReplaceLink ? AT_SYMLINK_NOFOLLOW : 0) == 0;
    if (exists && S_ISDIR(st.st_mode)) return failure(QStringLiteral("Cannot write"), path, EISDIR);
    // A device, a pipe or a socket stays what it is: renaming a file over it would take it from
    // every program that uses it.
    if (exists && !S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode))
        return {false, describe(QStringLiteral("Cannot write"), path, kNotRegular)};
    const bool regular = exists && S_ISREG(st.st_mode);
    if (const int refused = regular ? unwritable(dir.pathOf(name), st) : 0)
        return failure(QStringLiteral("Cannot write"), path, refused);

    if (regular) dropCachedPages(dir, name);

    const int fd = makeOurs(dir, Made::File, [&] { return tempNameOf(name); }, FileStep::CreateTemp, path, temp, error);
    if (fd < 0) return failure(QStringLiteral("Cannot write"), path, error);
    const auto fail = [&](const WriteResult& why) {
        ::close(fd);
        dir.remove(temp);
        temp.clear();
        return why;
    };
    if (WriteResult filled = fill(fd, written); !filled) return fail(filled);
    // Where a cut rename can leave two names, the copy never reads as a second name of its target.
    if (renameIsSeveralWrites(dir.path())) stampMade(fd, dir.fd(), native(cutRenameTarget(temp)), native(source));
    if (sync == SyncNow::Yes)
        if (WriteResult synced = syncNew(Made::File, fd, dir, path); !synced) return fail(synced);
    if ((error = setMode(fd, regular ? (st.st_mode & 07777) : 0666 & ~processUmask(), path)) != 0)
        return fail(failure(QStringLiteral("Cannot write"), path, error));
    // The lock is the open file's: it stays while the copy is open.
    if (held) held->reset(::fcntl(fd, F_DUPFD_CLOEXEC, 0));
    if (::close(fd) != 0) {
        error = errno;
        if (held) held->reset();
        dir.remove(temp);
        temp.clear();
        return failure(QStringLiteral("Cannot write"), path, error);
    }
    return {};
}

// Under the second name the old file stays when the new file is renamed over it. A link gets a
// second name as a link (linkat does not follow it): the link is the old file. Without hard links
// on the file system, the second name gets a copy with the old file's permissions.
bool keepOld(const Folder& dir, const QString& name, QString& kept, int& error) {
    const QByteArray from = native(name);
    const int linkError = untilFreeName([&] {
        const QString second = tempNameOf(name);
        if (const int failed = dir.link(name, second)) return failed;
        kept = second;
        return 0;
    });
    if (linkError == 0) return true;
    // The old file opened to be copied, through the seam as any data file read (FileStep::Open). A
    // file that cannot be opened or seen says its own reason, not the refused link's; ELOOP is a
    // link, which no copy would be.
    struct stat st {};
    int openError = fileFaultAt(FileStep::Open, dir.pathOf(name));
    const Descriptor in(
        openError ? -1 : ::openat(dir.fd(), from.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (in.get() < 0 && !openError && errno != ELOOP) openError = errno;
    if (in.get() >= 0 && ::fstat(in.get(), &st) != 0) openError = errno;
    if (openError) {
        error = openError;
        return false;
    }
    if (in.get() < 0 || !S_ISREG(st.st_mode)) {
        error = linkError;  // no regular file of its own (a link, a device): nothing to copy
        return false;
    }
    QString copy;
    Descriptor out(makeOurs(dir, Made::File, [&] { return tempNameOf(name); }, FileStep::CreateTemp, dir.pathOf(name),
                            copy, error));
    if (out.get() < 0) return false;
    const WriteResult copied = copyBytes(in.get(), out.get(), dir.pathOf(name), dir.pathOf(name), nullptr);
    bool ok = copied.ok;
    if (!ok) error = copied.code ? copied.code : EIO;  // a full disk, a refused write: the system's own reason
    if (ok && renameIsSeveralWrites(dir.path())) stampMade(out.get(), dir.fd(), from);
    if (ok && (error = setMode(out.get(), st.st_mode & 07777, dir.pathOf(name), AskSeam::No)) != 0) ok = false;
    if (ok && ::fsync(out.get()) != 0) {
        error = errno;
        ok = false;
    }
    out.reset();
    if (ok)
        kept = copy;
    else
        dir.remove(copy);
    return ok;
}

}  // namespace io

bool isWriteLeftoverName(const QString& fileName) { return isTempName(fileName); }

int removeWriteLeftovers(const QString& folder, const std::function<bool(const QString&)>& keep) {
    const Folder dir(folder);
    return dir.isOpen() ? removeWriteLeftovers(dir, keep) : 0;
}

std::optional<SecondName> leftoverSecondName(const Folder& dir) {
    if (!renameIsSeveralWrites(dir.path())) return std::nullopt;
    const std::optional<MarkedNames> names = markedNamesIn(dir, nullptr);
    return names ? judgeLeftovers(dir, names->marked, names->standing, nullptr) : std::nullopt;
}

int removeWriteLeftovers(const Folder& dir, const std::function<bool(const QString&)>& keep,
                         std::optional<SecondName>* second) {
    return removeLeftoversIn(dir, [&](const QString& name) { return !keep || !keep(name); }, second);
}

WriteResult writeFileAtomic(const QString& path, QByteArrayView content, LinkRule links) {
    return writeWith(path, links, bytesFiller(path, {content}), Leftovers::Remove);
}

WriteResult writeRecordFile(const QString& path, QByteArrayView content) {
    return writeWith(path, LinkRule::WriteThrough, bytesFiller(path, {content}), Leftovers::Leave);
}

WriteResult copyFileAtomic(const QString& from, const QString& to, LinkRule links) {
    return writeWith(to, links, copyFiller(to, from), Leftovers::Leave);
}

WriteResult writeOverHead(const QString& path, QByteArrayView head) {
    QString target;
    int error = 0;
    if (!path.isEmpty() && !writeTarget(path, LinkRule::WriteThrough, target, error))
        return failure(QStringLiteral("Cannot write"), path, error);
    return writeWith(path, LinkRule::WriteThrough, headFiller(path, target, head), Leftovers::Leave);
}

}  // namespace kv
