// The gate every write of the file layer passes (declared in file_io.h): what a finding of a
// second name holds, and the single removals and makings of folders that callers outside the file
// layer ask for, each through it.
#include "teamdata/file_io.h"

#include "teamdata/put_in_place.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <algorithm>
#include <cerrno>
#include <mutex>

namespace kv::io {
namespace {

using Id = std::pair<dev_t, ino_t>;

// What one finding holds: with no names the whole folder (a file under two names: any write
// there may take what both share), else the folder's two names and every folder under either.
struct Hold {
    Id folder;
    QStringList names;
    std::vector<Id> within;
    SecondName second;
    bool holdsAll(const Id& id) const {
        return (names.isEmpty() && folder == id) || std::find(within.begin(), within.end(), id) != within.end();
    }
};

struct Holds {
    std::mutex lock;
    std::vector<Hold> held;
};
Holds& holds() {
    static Holds h;
    return h;
}

// A copy, read without the lock: the status reads of a question go on outside it.
std::vector<Hold> heldNow() {
    Holds& h = holds();
    const std::lock_guard hold(h.lock);
    return h.held;
}

std::optional<Id> idAt(int at, const QByteArray& name, int flags) {
    struct stat st {};
    if (::fstatat(at, name.constData(), &st, flags) != 0) return std::nullopt;
    return Id{st.st_dev, st.st_ino};
}

// The finding that reaches the entry `name` (none when empty; `entry` its device and inode) of
// the folder at `path` (`folder` its own), or anything inside that folder: the entry is one of a
// folder's two names or a held folder itself, or the folder or one above it is held whole or is
// one of such names in the folder above.
std::optional<SecondName> reach(const std::vector<Hold>& held, const QString& path, std::optional<Id> folder,
                                const QString& name, std::optional<Id> entry) {
    if (!name.isEmpty())
        for (const Hold& h : held)
            if ((folder && h.folder == *folder && h.names.contains(name)) || (entry && h.holdsAll(*entry)))
                return h.second;
    QString level = QDir::cleanPath(absolute(path));
    std::optional<Id> id = folder;
    for (;;) {
        for (const Hold& h : held)
            if (id && h.holdsAll(*id)) return h.second;
        const QString above = folderOf(level);
        if (above == level) return std::nullopt;
        const std::optional<Id> aboveId = idAt(AT_FDCWD, native(above), 0);
        for (const Hold& h : held)
            if (aboveId && h.folder == *aboveId && h.names.contains(nameOf(level))) return h.second;
        level = above;
        id = aboveId;
    }
}

WriteResult refusal(const std::optional<SecondName>& held) {
    return held ? WriteResult{false, held->words(), EIO} : WriteResult{};
}

// The system's reason alone, as FileOps tells it.
WriteResult failed(int error) { return {false, reason(error), error}; }

}  // namespace

void holdSecondName(const Folder& dir, const SecondName& second) {
    const std::optional<Id> folder =
        dir.isOpen() ? idAt(dir.fd(), ".", 0) : idAt(AT_FDCWD, native(plainFolder(absolute(dir.path()))), 0);
    if (!folder) return;  // no disk answers there: every write fails of itself
    Hold h{*folder, {}, {}, second};
    if (second.isFolder) {
        h.names = {second.leftover, second.standing};
        for (const QString& name : h.names)
            if (const std::optional<Id> id = idAt(dir.fd(), native(name), 0)) h.within.push_back(*id);
    }
    Holds& all = holds();
    const std::lock_guard hold(all.lock);
    if (std::none_of(all.held.begin(), all.held.end(), [&](const Hold& o) { return o.second == second; }))
        all.held.push_back(std::move(h));
}

std::optional<SecondName> damagedFor(const QString& folder) { return damagedFor(folder, QString()); }

std::optional<SecondName> damagedFor(const QString& folder, const QString& name) {
    const std::vector<Hold> held = heldNow();
    if (held.empty()) return std::nullopt;
    const QByteArray at = native(plainFolder(absolute(folder)));
    const std::optional<Id> entry =
        name.isEmpty() ? std::nullopt : idAt(AT_FDCWD, at + '/' + native(name), AT_SYMLINK_NOFOLLOW);
    return reach(held, folder, idAt(AT_FDCWD, at, 0), name, entry);
}

WriteResult refuseOnDamaged(const QString& folder, const QString& name) { return refusal(damagedFor(folder, name)); }

WriteResult Folder::gate(const QString& name) const {
    const std::vector<Hold> held = heldNow();
    if (held.empty()) return {};
    if (!isOpen()) return refuseOnDamaged(path_, name);
    const std::optional<Id> entry = name.isEmpty() ? std::nullopt : idAt(fd(), native(name), AT_SYMLINK_NOFOLLOW);
    return refusal(reach(held, path_, idAt(fd(), ".", 0), name, entry));
}

void forgetDamaged(const std::optional<SecondName>& which) {
    Holds& h = holds();
    const std::lock_guard hold(h.lock);
    if (!which)
        h.held.clear();
    else
        std::erase_if(h.held, [&](const Hold& o) { return o.second == *which; });
}

WriteResult removeFile(const QString& path) {
    const QString at = absolute(path);
    const Folder dir(folderOf(at));
    const QString name = nameOf(at);
    if (WriteResult refused = dir.gate(name); !refused) return refused;
    if (!dir.isOpen()) return dir.openError() == ENOENT ? WriteResult{} : failed(dir.openError());
    int error = 0;
    const Kind kind = dir.kind(name, error);
    if (error) return failed(error);
    if (kind == Kind::Missing) return {};
    if (kind == Kind::Folder) return failed(EISDIR);
    if ((error = dir.remove(name)) != 0) return failed(error);
    return {};
}

WriteResult removeEmptyFolder(const QString& path) {
    const QString at = plainFolder(absolute(path));
    const Folder dir(folderOf(at));
    const QString name = nameOf(at);
    if (WriteResult refused = dir.gate(name); !refused) return refused;
    if (!dir.isOpen()) return failed(dir.openError() == ENOENT ? ENOTDIR : dir.openError());
    int error = 0;
    if (dir.kind(name, error) != Kind::Folder) return failed(error ? error : ENOTDIR);  // a link to one is none
    if (::unlinkat(dir.fd(), native(name).constData(), AT_REMOVEDIR) != 0) return failed(errno);
    return {};
}

WriteResult makePath(const QString& folder) {
    const QString plain = plainFolder(absolute(folder));
    struct stat st {};
    if (::stat(native(plain).constData(), &st) == 0) return {};
    if (errno != ENOENT) return failure(QStringLiteral("Cannot write"), plain, errno);  // unread is not missing
    const QString above = folderOf(plain);
    if (above != plain)
        if (WriteResult made = makePath(above); !made) return made;
    const Folder in(above);
    if (WriteResult refused = in.gate(nameOf(plain)); !refused) return refused;
    if (!in.isOpen()) return failure(QStringLiteral("Cannot write"), plain, in.openError());
    if (::mkdirat(in.fd(), native(nameOf(plain)).constData(), 0777) == 0) {
        if (onFuse(above)) return in.sync(plain, QStringLiteral("Cannot write"));
    } else if (errno != EEXIST) {
        return failure(QStringLiteral("Cannot write"), plain, errno);
    }
    return {};
}

int probeWrite(const QString& folder, qsizetype bytes) {
    const Folder dir(folder);
    if (!dir.isOpen()) return dir.openError();
    const QString probe = QStringLiteral("korvane.lock");
    QString made;
    int error = 0;
    const int fd = makeOurs(
        dir, Made::File, [&] { return tempNameOf(probe); }, FileStep::CreateTemp, dir.pathOf(probe), made, error);
    if (fd < 0) return error;
    if (writeFully(fd, QByteArray(bytes, 'x'), error) && ::fsync(fd) != 0) error = errno;
    if (::close(fd) != 0 && !error) error = errno;
    dir.remove(made);
    return error;
}

}  // namespace kv::io
