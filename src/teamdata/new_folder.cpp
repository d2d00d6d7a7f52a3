#include "teamdata/new_folder.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <algorithm>
#include <utility>
#include <cerrno>
#include <climits>
#include <set>
#include <vector>

#include "teamdata/atomic_write.h"
#include "teamdata/put_in_place.h"

namespace kv {

using namespace io;

namespace {

// The marks of our hidden folders: a person naming a folder would not choose them.
const QString kNewMark = QStringLiteral(".korvane-new-");      // being filled; its maker holds its lock
const QString kWholeMark = QStringLiteral(".korvane-whole-");  // synced whole: put in place while its place is empty
const QString kOldMark = QStringLiteral(".korvane-old-");      // set aside whole: put back while its place is empty
const QString kGoneMark = QStringLiteral(".korvane-gone-");    // on its way to removal: never put back


// The folder a removal opened, under the name that must still be that folder.
struct Root {
    int parent;
    const char* name;
    int fd;
};

bool removeEntry(int folder, const char* name, int flags, const QString& path) {
    return fileFaultAt(FileStep::RemoveTree, path) == 0 && ::unlinkat(folder, name, flags) == 0;
}

// Removes what the folder open as `fd` (`path`) holds. A link is removed as a link, never followed;
// nothing's permissions change; what cannot go stays. Before each entry the root's name is
// checked: a folder moved since it was opened (put in place by its owner) holds nothing of ours.
bool removeContents(int fd, const QString& path, const Root& root, const std::function<void()>& each) {
    int error = 0;
    const std::optional<std::vector<QByteArray>> names = namesIn(fd, ".", error);
    if (!names) return false;
    bool all = true;
    for (const QByteArray& entry : *names) {
        if (!stillNamed(root.parent, root.name, root.fd)) {
            all = false;
            break;
        }
        const QString at = path + QLatin1Char('/') + QFile::decodeName(entry);
        struct stat st {};
        if (::fstatat(fd, entry.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            all = false;
        } else if (!S_ISDIR(st.st_mode)) {
            all = removeEntry(fd, entry.constData(), 0, at) && all;
        } else {
            const Descriptor inner(openFolderAt(fd, entry.constData()));
            all = inner.get() >= 0 && removeContents(inner.get(), at, root, {}) &&
                  removeEntry(fd, entry.constData(), AT_REMOVEDIR, at) && all;
        }
        if (each) each();
    }
    return all;
}

// Removes the folder `name` of `parent`, open as `fd`, with all it holds, while that name still
// names it. True when it is gone.
bool removeTree(const Folder& parent, const QString& name, int fd, const std::function<void()>& each) {
    if (!parent.gate(name)) return false;  // what a second name may share stays whole
    const QByteArray at = native(name);
    const Root root{parent.fd(), at.constData(), fd};
    return stillNamed(parent.fd(), at.constData(), fd) && removeContents(fd, parent.pathOf(name), root, each) &&
           stillNamed(parent.fd(), at.constData(), fd) &&
           removeEntry(parent.fd(), at.constData(), AT_REMOVEDIR, parent.pathOf(name));
}

// Carries the entry `name` of the folder open as `from` into the folder open as `to`; `path` is
// where it will be once the folder is in place. `stamp`: where a rename is several writes, a copy
// never carries the time of the entry it is made from (stampMade). 0 or the errno.
int carryEntry(int from, int to, const char* name, const QString& path, bool stamp) {
    if (const int fault = fileFaultAt(FileStep::CarryIn, path)) return fault;
    struct stat st {};
    if (::fstatat(from, name, &st, AT_SYMLINK_NOFOLLOW) != 0) return errno;
    if (S_ISDIR(st.st_mode)) {
        if (::mkdirat(to, name, 0700) != 0) return errno;
        const Descriptor inner(openFolderAt(from, name));
        if (inner.get() < 0) return errno;
        const Descriptor into(openFolderAt(to, name));
        if (into.get() < 0) return errno;
        int error = 0;
        if (const std::optional<std::vector<QByteArray>> names = namesIn(inner.get(), ".", error))
            for (const QByteArray& entry : *names)
                if ((error = carryEntry(inner.get(), into.get(), entry.constData(),
                                        path + QLatin1Char('/') + QFile::decodeName(entry), stamp)) != 0)
                    break;
        if (!error && stamp) stampMade(into.get(), from, name);
        if (!error) error = setMode(into.get(), st.st_mode & 07777, path, AskSeam::No);
        return error;
    }
    if (::linkat(from, name, to, name, 0) == 0) return 0;
    const int linkError = errno;
    if (linkError != EPERM && linkError != EOPNOTSUPP && linkError != EMLINK && linkError != EXDEV) return linkError;
    // A file system without hard links: a copy.
    if (S_ISLNK(st.st_mode)) {
        QByteArray target(PATH_MAX, '\0');
        const ssize_t n = ::readlinkat(from, name, target.data(), static_cast<std::size_t>(target.size()));
        if (n < 0) return errno;
        target.truncate(n);
        return ::symlinkat(target.constData(), to, name) != 0 ? errno : 0;
    }
    if (!S_ISREG(st.st_mode)) return linkError;
    const int in = ::openat(from, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (in < 0) return errno;
    const int out = ::openat(to, name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, st.st_mode & 07777);
    int error = out < 0 ? errno : copyBytes(in, out, path, path).code;
    if (!error && stamp) stampMade(out, from, name);
    if (out >= 0 && ::close(out) != 0 && !error) error = errno;
    ::close(in);
    return error;
}

using Standing = Folder::Standing;

// The six letters a hidden name of ours ends with.
QString lettersOf(const QString& hidden) { return hidden.right(6); }

// The hidden name of ours for the place `place` (a name in its folder) with the mark.
QString hiddenName(const QString& place, const QString& mark, const QString& suffix) {
    return QLatin1Char('.') + place + mark + suffix;
}

// A hidden name of ours in a folder: its name, the place it belongs to (a name in that folder),
// its mark and whether it is a folder.
struct Leftover {
    QString name;
    QString place;
    QString mark;  // new, whole, old or gone
    bool folder = false;
};

std::vector<Leftover> leftoversIn(const Folder& parent) {
    std::vector<Leftover> found;
    int error = 0;
    const std::optional<std::vector<QByteArray>> names = namesIn(parent.fd(), ".", error);
    if (!names) return found;
    for (const QByteArray& name : *names) {
        const std::optional<HiddenName> hidden = hiddenNameOf(QFile::decodeName(name));
        if (!hidden) continue;
        struct stat st {};
        const bool folder =
            ::fstatat(parent.fd(), name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode);
        found.push_back({QFile::decodeName(name), hidden->place, hidden->mark, folder});
    }
    return found;
}

// Whether a folder of this mark holds a whole folder for its place: one put there when it is empty.
bool keepsWhole(const Leftover& l) { return l.mark == QLatin1String("old") || l.mark == QLatin1String("whole"); }

// Renames a folder kept whole for `place` to a name never put back, and syncs that: a folder half
// removed must not come back as a whole one. Its new name, or empty when it stays as it was.
QString markGone(const Folder& parent, const QString& name, const QString& place) {
    if (fileFaultAt(FileStep::RemoveTree, parent.pathOf(name)) != 0) return {};
    QString gone;
    bool ownLetters = true;  // as a folder's other marks, unless that name is in use
    const int error = untilFreeName([&] {
        gone = hiddenName(place, kGoneMark, std::exchange(ownLetters, false) ? lettersOf(name) : randomSuffix());
        return parent.renameNoReplace(name, gone);
    });
    if (error || !parent.sync(parent.pathOf(gone))) return {};
    return gone;
}

// Whether the leftover may be another name of a folder beside it: a rename on FAT cut short
// leaves one folder under two names, and removing what it holds through one empties the other.
// The one judge of the file layer tells (io::judgeSecondName), against the names a cut rename of
// it could have left (its place, the hidden folders of that place with its letters); where it
// cannot read them, it may be.
bool mayHaveSecondName(const Folder& parent, const Leftover& l, std::optional<SecondName>* second) {
    int error = 0;
    const std::optional<std::vector<QByteArray>> names = namesIn(parent.fd(), ".", error);
    if (!names) return true;
    QStringList others;
    for (const QByteArray& name : *names) others << QFile::decodeName(name);
    return judgeSecondName(parent, l.name, others, second) != Twin::No;
}

// Puts each folder kept whole back in its empty place, a new one synced whole before a folder set
// aside (the copy that left them had finished the new one), unless a live copy holds it or no lock
// can tell (where locks fail, nothing marked is moved, as nothing marked is removed). The rename
// needs no sync of its own: lost to a cut, the folder is still kept whole and goes in at the next
// cleanup, and a copy that later relies on its place syncs that folder.
void putWholeFoldersInPlace(const Folder& parent, const std::vector<Leftover>& found) {
    for (const char* mark : {"whole", "old"})
        for (const Leftover& l : found) {
            if (l.mark != QLatin1String(mark) || !l.folder || !parent.isFree(l.place) || !parent.gate(l.name) ||
                !parent.gate(l.place))
                continue;
            const Descriptor held(openFolderAt(parent.fd(), native(l.name).constData()));
            if (held.get() >= 0 && claim(held.get()) == Ownership::Ours)
                (void)putInPlace(parent, {l.name, l.place, parent.pathOf(l.place), FileStep::Restore, Over::No,
                                          Old::Goes, Source::Goes, false});
        }
}

}  // namespace


WriteResult replaceable(const QString& folder) {
    struct stat st {};
    if (::stat(native(folder).constData(), &st) != 0) return {};
    const int refused = unwritable(folder, st);
    return refused ? failure(QStringLiteral("Cannot replace"), folder, refused) : WriteResult{};
}

NewFolder::NewFolder(QString destination)
    : destination_(plainFolder(absolute(std::move(destination)))),
      parent_(folderOf(destination_)),
      name_(nameOf(destination_)) {
    // Nothing is written through a name a second name may share, nor in a folder holding a file
    // under two names, until the disk was checked.
    if (const WriteResult refused = parent_.gate(name_); !refused) {
        error_ = refused.error;
        errorCode_ = refused.code;
        return;
    }
    int error = parent_.isOpen() ? 0 : parent_.openError();
    several_ = renameIsSeveralWrites(parent_.path());
    if (!error)
        folder_.reset(makeOurs(parent_, Made::Folder, [&] { return hiddenName(name_, kNewMark, randomSuffix()); },
                               FileStep::MakeFolder, destination_, hidden_, error));
    if (!error) return;
    errorCode_ = error;
    error_ = describe(QStringLiteral("Cannot write"), destination_, reason(error));
}

NewFolder::~NewFolder() { discard(); }

QString NewFolder::path() const { return hidden_.isEmpty() ? QString() : parent_.pathOf(hidden_); }

QString NewFolder::where(const QString& name) const { return QDir::toNativeSeparators(parent_.pathOf(name)); }

// Removes the folder not put in place; one marked whole is first renamed to a name never put in
// place. True when it is gone.
bool NewFolder::discard() {
    if (hidden_.isEmpty()) return true;
    const QString at = whole_ ? markGone(parent_, hidden_, name_) : hidden_;
    if (at.isEmpty()) return false;
    hidden_.clear();
    return removeTree(parent_, at, folder_.get(), {});
}

WriteResult NewFolder::copyIn(const QString& from, const QString& name, const io::BytesCopied& told) {
    const QString path = destination_ + QLatin1Char('/') + name;
    if (hidden_.isEmpty()) return {false, error_};
    WriteResult unread;
    const int in = openCopySource(from, &unread);
    if (in < 0) return unread;
    int error = fileFaultAt(FileStep::CreateTemp, path);
    // 0666 less the mask, as any new file.
    const int out = error ? -1
                          : ::openat(folder_.get(), native(name).constData(),
                                     O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    WriteResult copied = error || out < 0 ? failure(QStringLiteral("Cannot write"), path, error ? error : errno)
                                          : copyBytes(in, out, from, path, nullptr, told);
    // Never the time of the entry it is to replace at the place.
    if (copied && several_) stampMade(out, parent_.fd(), native(name_) + '/' + native(name));
    struct stat st {};
    if (copied && ::fstat(out, &st) != 0) copied = failure(QStringLiteral("Cannot write"), path, errno);
    if (out >= 0 && ::close(out) != 0 && copied) copied = failure(QStringLiteral("Cannot write"), path, errno);
    ::close(in);
    if (copied) made_[native(name)] = {S_IFREG, st.st_size};
    return copied;
}

WriteResult NewFolder::carryIn(const QString& name) {
    const QString path = destination_ + QLatin1Char('/') + name;
    if (hidden_.isEmpty()) return {false, error_};
    const QByteArray entry = native(name);
    const Descriptor from(openFolderAt(parent_.fd(), native(name_).constData()));
    int error = from.get() < 0 ? errno : carryEntry(from.get(), folder_.get(), entry.constData(), path, several_);
    struct stat st {};
    if (!error && ::fstatat(folder_.get(), entry.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) error = errno;
    if (error) return failure(QStringLiteral("Cannot keep"), path, error);
    made_[entry] = {st.st_mode & S_IFMT, S_ISDIR(st.st_mode) ? 0 : st.st_size};
    return {};
}

// Whether the folder holds what was written into it, right before it is put in place: another
// copy of the program whose lock this one cannot see (two mounts of one network folder) may have
// taken from it. Listed through the open folder; a file is looked up by the name it was written
// under, as the file system reads it.
WriteResult NewFolder::checkMade() const {
    const auto wrong = [&](const QByteArray& name, const QString& why) {
        return WriteResult{false, describe(QStringLiteral("Cannot write"),
                                           destination_ + QLatin1Char('/') + QFile::decodeName(name), why)};
    };
    for (const auto& [name, kind] : made_) {
        struct stat st {};
        if (::fstatat(folder_.get(), name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno != ENOENT) return failure(QStringLiteral("Cannot write"), destination_, errno);
            return wrong(name, QStringLiteral("it went missing before the new folder was put in place"));
        }
        if ((st.st_mode & S_IFMT) != kind.first || (!S_ISDIR(st.st_mode) && st.st_size != kind.second))
            return wrong(name, QStringLiteral("it changed before the new folder was put in place (%1 bytes, not %2)")
                                   .arg(st.st_size)
                                   .arg(kind.second));
    }
    int error = 0;
    const std::optional<std::vector<QByteArray>> names = namesIn(folder_.get(), ".", error);
    if (!names) return failure(QStringLiteral("Cannot write"), destination_, error);
    if (names->size() != made_.size())
        for (const QByteArray& name : *names)
            if (!made_.count(name))
                return wrong(name, QStringLiteral("it came into the new folder from elsewhere while it was made"));
    return {};
}

// What the folder gets before it is put in place: everything written synced, the permissions of
// its place, and what it holds checked. `what` names a failure.
WriteResult NewFolder::readyToPlace(mode_t mode, const QString& what) {
    if (WriteResult synced = syncNew(Made::Folder, folder_.get(), parent_, destination_); !synced)
        return synced;
    if (const int error = setMode(folder_.get(), mode, destination_)) return failure(what, destination_, error);
    return checkMade();
}

// What a copy says once a step at its place failed, by what stands there (io::Stands): the new
// folder there is done; what stood there before is the failure; the earlier folder whole under the
// name it was set aside as is the failure, the new folder gone, and where the earlier one lies.
// Anything else cannot be told: said so, with where the folders lie, and nothing is removed
// (whichever lies under a hidden name goes at the next copy there). `old`: the earlier folder,
// open (-1: none); `lockable`: the next copy can put a folder back (locks work).
WriteResult NewFolder::sayWhatStands(const Placed& p, int old, bool lockable) {
    if (p.fresh != hidden_) {  // marked whole
        hidden_ = p.fresh;
        whole_ = true;
    }
    if (p.stands == Stands::New) {
        hidden_.clear();
        whole_ = false;
        folder_.reset();
        return {};
    }
    WriteResult failed = p.failed;
    if (p.stands == Stands::Old) return failed;
    if (p.stands == Stands::Neither && !p.exchanged && !p.aside.isEmpty() &&
        parent_.standing(p.aside, old) == Standing::TheOpenOne) {
        // The new folder goes, so that no cleanup puts it in place of the earlier one; should it
        // stay, the message says so.
        const QString wholeAt = where(hidden_), asideAt = where(p.aside);
        if (discard()) {
            failed.error += QStringLiteral("; the earlier folder lies whole in %1").arg(asideAt);
            if (lockable) failed.error += QStringLiteral(", and the next copy there puts it back");
        } else {
            failed.error +=
                QStringLiteral("; the new folder lies whole in %1 and the earlier one in %2").arg(wholeAt, asideAt);
            if (lockable) failed.error += QStringLiteral(", and the next copy there puts the new one in place");
        }
        return failed;
    }
    QString lies = QStringLiteral("it lies in %1 or in %2").arg(where(name_), where(hidden_));
    if (p.exchanged)
        lies += QStringLiteral(", and the earlier folder in the other");
    else if (old >= 0 && p.movedIn)
        lies += QStringLiteral(", and the earlier folder in %1").arg(where(p.aside));
    else if (old >= 0)
        lies = QStringLiteral("the earlier folder lies in %1 or in %2, the new one in %3")
                   .arg(where(name_), where(p.aside), where(hidden_));
    failed.error += QStringLiteral("; whether the new folder is in place cannot be told: ") + lies;
    hidden_.clear();
    folder_.reset();
    return failed;
}

WriteResult NewFolder::place() {
    if (hidden_.isEmpty()) return {false, error_};
    // A folder made as any other: the hidden one is private until now.
    if (WriteResult isReady = readyToPlace(0777 & ~processUmask(), QStringLiteral("Cannot write")); !isReady)
        return isReady;
    Put put{hidden_, name_, destination_, FileStep::Replace, Over::No};
    put.what = QStringLiteral("Cannot write");
    put.fresh = folder_.get();
    return sayWhatStands(putInPlace(parent_, put), -1, false);
}

WriteResult NewFolder::replace(const std::function<void()>& removed) {
    if (hidden_.isEmpty()) return {false, error_};
    // The folder there, open and locked while it is replaced: no other copy puts it back or
    // takes it meanwhile, and a removal knows it by this descriptor.
    Descriptor old(openFolderAt(parent_.fd(), native(name_).constData()));
    struct stat st {};
    if (old.get() < 0 || ::fstat(old.get(), &st) != 0)
        return failure(QStringLiteral("Cannot replace"), destination_, errno == ELOOP ? ENOTDIR : errno);
    if (const int refused = unwritable(destination_, st))
        return failure(QStringLiteral("Cannot replace"), destination_, refused);
    const Ownership held = claim(old.get());
    if (held == Ownership::Others) return failure(QStringLiteral("Cannot replace"), destination_, EBUSY);
    if (WriteResult isReady = readyToPlace(st.st_mode & 07777, QStringLiteral("Cannot replace")); !isReady)
        return isReady;
    Put put{hidden_, name_, destination_, FileStep::Replace, Over::Yes, Old::Kept};
    put.fresh = folder_.get();
    put.stood = old.get();
    // Its letters go with it through its marks, so that the judge of second names pairs a marked
    // folder only with the names a cut rename of it could have left; a name in use takes others.
    bool ownLetters = true;
    put.wholeName = [&] {
        return hiddenName(name_, kWholeMark, std::exchange(ownLetters, false) ? lettersOf(hidden_) : randomSuffix());
    };
    put.asideName = [&] { return hiddenName(name_, kOldMark, randomSuffix()); };
    const Placed placed = putInPlace(parent_, put);
    if (WriteResult said = sayWhatStands(placed, old.get(), held == Ownership::Ours); !said) return said;
    // A folder set aside is marked gone before its removal begins; one exchanged lies under the
    // new one's hidden name, which is never put back.
    removeReplaced(old, placed.aside, !placed.exchanged, removed);
    return {};
}

// The old folder goes within the copy, so that once it is done nothing more is written there.
// What a stop or a failure leaves carries our mark and goes at the next copy there or start.
void NewFolder::removeReplaced(Descriptor& old, QString at, bool setAside, const std::function<void()>& removed) {
    if (fileFaultAt(FileStep::RemoveTree, destination_) != 0) return;
    if (setAside && (at = markGone(parent_, at, name_)).isEmpty()) return;
    removeTree(parent_, at, old.get(), removed);
}

void putBackSetAsideFolders(const QString& parent) {
    const Folder folder(parent);
    if (folder.isOpen()) putWholeFoldersInPlace(folder, leftoversIn(folder));
}

int removeNewFolderLeftovers(const QString& parentPath, std::optional<SecondName>* second) {
    const Folder parent(parentPath);
    if (!parent.isOpen()) return 0;
    if (!parent.gate()) return 0;  // found holding a file under two names, and said: nothing is written there
    // A folder a stop kept whole is the only whole one of its name.
    putWholeFoldersInPlace(parent, leftoversIn(parent));
    const std::vector<Leftover> found = leftoversIn(parent);
    // Places a new folder still stands beside, once this cleanup is through with them: the
    // `-old-` folders go after the others, and one stays while its copy may not have finished.
    std::set<QString> building;
    int removed = 0;
    std::optional<SecondName> judged;
    for (const bool old : {false, true})
        for (const Leftover& l : found) {
            if (judged) {  // a folder under two names: the cleanup stops, and it is held
                if (second) *second = judged;
                return removed;
            }
            if (!l.folder || (l.mark == QLatin1String("old")) != old) continue;
            const bool stays = [&] {
                if (!parent.gate(l.name)) return true;  // a folder's second name found before, and said
                if (keepsWhole(l) && parent.isFree(l.place)) return true;  // it could not be put in place: it stays whole
                if (old && building.count(l.place)) return true;
                const Descriptor held(openUnowned(parent.fd(), native(l.name).constData(), O_RDONLY | O_DIRECTORY));
                if (held.get() < 0) return true;  // a live copy's, or a file system that cannot tell
                if (mayHaveSecondName(parent, l, &judged)) return true;  // the disk needs a check
                QString at = l.name;
                if (keepsWhole(l) && (at = markGone(parent, at, l.place)).isEmpty()) return true;
                if (!removeTree(parent, at, held.get(), {})) return true;
                ++removed;
                return false;
            }();
            if (stays && !old) building.insert(l.place);
        }
    if (judged && second) *second = judged;
    return removed;
}

WriteResult removeSecondName(const SecondName& second) {
    // The user says the disk was checked: the hold goes first, so that the leftover can.
    forgetDamaged(second);
    const Folder parent(second.folder);
    if (!parent.isOpen()) return failure(QStringLiteral("Cannot remove"), second.folder, parent.openError());
    const QString path = parent.pathOf(second.leftover);
    int error = 0;
    const Kind kind = parent.kind(second.leftover, error);
    if (error) return failure(QStringLiteral("Cannot remove"), path, error);
    if (kind == Kind::Folder) {
        const Descriptor held(openFolderAt(parent.fd(), native(second.leftover).constData()));
        if (held.get() < 0 || !removeTree(parent, second.leftover, held.get(), {}))
            return failure(QStringLiteral("Cannot remove"), path, held.get() < 0 ? errno : EIO);
    } else if (kind != Kind::Missing) {
        if ((error = parent.remove(second.leftover)) != 0) return failure(QStringLiteral("Cannot remove"), path, error);
    }
    (void)parent.sync(path);
    return {};
}

}  // namespace kv
