#include "teamdata/file_group_change.h"

#include "teamdata/put_in_place.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <map>
#include <mutex>

namespace kv {

using namespace io;

namespace {

// The record's name says what a stop in the middle leaves to do: ".korvane.undo", put the old
// files back; ".korvane.change", put the new ones in place. A change is recorded as the first
// and renamed the second once every new file is in place, so a failure or a stop before that
// ends with the old files. A record that cannot be acted on is renamed "<record>.aside-XXXXXX".
const QString kChangeRecord = QStringLiteral(".korvane.change");
const QString kUndoRecord = QStringLiteral(".korvane.undo");
const QString kAsideMark = QStringLiteral(".aside-");

// The steps of playing a change forward or back, each through the fault seam, stopping at the
// first that fails. Every name is changed through the folder's open handle, so a change only ever
// changes names of the folder it began in. In the change itself a failure names the caller's file
// with the step's own words; in a recovery every failure is one of finishing the interrupted change.
struct ChangeSteps {
    const Folder& dir;
    const std::vector<QString>* paths = nullptr;  // the caller's names of the lines' files, or none
    WriteResult result;

    bool ok() const { return result.ok; }
    QString at(const QString& name) const { return dir.pathOf(name); }
    QString pathOf(std::size_t i, const ChangeLine& l) const { return paths ? (*paths)[i] : at(l.name); }
    bool fail(const QString& words, const QString& path, int error) {
        result.ok = false;
        if (!result.error.isEmpty()) result.error += QLatin1Char('\n');
        result.error +=
            describe(paths ? words : QStringLiteral("Cannot finish the interrupted change of"), path, reason(error));
        return false;
    }
    // Puts the folder's `from` at `to`, over what stands there, with no sync of its own: a source
    // still needed goes in as a copy where a rename could lose it. The names are the folder's.
    bool put(FileStep step, const QString& words, const QString& from, const QString& to, const QString& path,
             Source source = Source::Goes) {
        const Placed placed = putInPlace(dir, {from, to, path, step, Over::Yes, Old::Goes, source, false});
        return placed || fail(words, path, placed.failed.code);
    }
    bool remove(FileStep step, const QString& words, const QString& name, const QString& path) {
        int error = fileFaultAt(step, path);
        if (!error) error = dir.remove(name);
        return !error || fail(words, path, error);
    }
    bool sync(const QString& words, const QString& path) {
        const WriteResult synced = dir.sync(path);
        return synced || fail(words, path, synced.code);
    }
    // Gives the record `from` the name `to`, which is free, and syncs the folder. Where a rename may
    // be separate writes a cut in it could leave neither name: the record goes in anew as a copy,
    // then `from` goes, so a cut leaves one of them or both (both: the change record holds). A
    // failure before `from` goes takes `to` away again where it can (NotDone), else says BothStand;
    // Unsynced: `to` alone stands but the last sync failed.
    enum class Switch { Done, NotDone, BothStand, Unsynced };
    Switch switchRecord(const QString& words, const QString& from, const QString& to) {
        const Placed placed = putInPlace(dir, {from, to, at(to), FileStep::Replace, Over::No, Old::Goes,
                                               Source::Needed, false});
        if (!placed) {
            fail(words, at(to), placed.failed.code);
            return Switch::NotDone;
        }
        if (!placed.copied) return sync(words, at(to)) ? Switch::Done : Switch::Unsynced;
        // The first record's going is synced too: the second one's later going must never reach
        // the disk alone.
        if (sync(words, at(to)) && remove(FileStep::Remove, words, from, at(from)))
            return sync(words, at(from)) ? Switch::Done : Switch::Unsynced;
        // What stands is what is said: `from` alone once `to` is gone (a cut before that sync may
        // still leave both, which the next load finishes as the change).
        if (!remove(FileStep::Remove, words, to, at(to))) return Switch::BothStand;
        (void)dir.sync(dir.path());
        return Switch::NotDone;
    }
    Kind kind(const QString& name, const QString& path) {
        int error = 0;
        const Kind k = dir.kind(name, error);
        if (error) fail(QStringLiteral("Cannot read"), path, error);
        return k;
    }
};

// The size and checksum of what is left of the open file; nullopt, error set, on a read error.
std::optional<Written> contentOf(int fd, qint64 expected, int& error) {
    Written read;
    QByteArray buffer(static_cast<qsizetype>(std::clamp<qint64>(expected + 1, 4096, 1 << 20)), Qt::Uninitialized);
    for (;;) {
        const qint64 got = readFully(fd, buffer.data(), buffer.size(), error);
        if (got < 0) return std::nullopt;
        read.add(QByteArrayView(buffer.constData(), got));
        if (got < buffer.size()) return read;
    }
}

// Whether the file (no link) holds exactly `size` bytes with the checksum. nullopt, error set,
// when it could not be read: what it holds is unknown.
std::optional<bool> fileMatches(const QString& path, qint64 size, quint32 checksum, int& error) {
    if ((error = fileFaultAt(FileStep::Open, path)) != 0) return std::nullopt;
    struct stat st {};
    const Descriptor fd(openRegular(native(path), error, st, Follow::No));
    if (fd.get() < 0) {
        if (error != 0 && error != ENOENT) return std::nullopt;
        error = 0;
        return false;  // nothing, or no regular file of its own (a link is never a new file)
    }
    if (st.st_size != size) return false;
    const std::optional<Written> read = contentOf(fd.get(), size, error);
    if (!read) return std::nullopt;
    return read->size == size && read->checksum == checksum;
}

// The text of the link at the path; nullopt with error 0 when no link stands there.
std::optional<QByteArray> linkText(const QString& path, int& error) {
    QByteArray text(PATH_MAX, '\0');
    const ssize_t n = ::readlink(native(path).constData(), text.data(), static_cast<std::size_t>(text.size()));
    if (n < 0) {
        error = errno == EINVAL || errno == ENOENT || errno == ENOTDIR ? 0 : errno;
        return std::nullopt;
    }
    text.truncate(n);
    return text;
}

// The old file of a line, read from where it stands: a file's bytes, or a link's text. False,
// error set, when it could not be read.
bool printOld(const QString& path, const QString& callersPath, ChangeLine& l, int& error) {
    if ((error = fileFaultAt(FileStep::Open, callersPath)) != 0) return false;
    const Kind kind = kindOf(path, error);
    if (error) return false;
    Written print;
    if (kind == Kind::Link) {
        const std::optional<QByteArray> text = linkText(path, error);
        if (!text) {
            if (!error) error = EINVAL;
            return false;
        }
        print.add(*text);
    } else {
        struct stat st {};
        const Descriptor fd(openRegular(native(path), error, st, Follow::No));
        if (fd.get() < 0) {
            if (!error) error = EINVAL;
            return false;
        }
        const std::optional<Written> read = contentOf(fd.get(), st.st_size, error);
        // Its pages go again, as they went before the new copy was written (stageTemp): a large
        // change takes one copy's memory, not two.
        ::posix_fadvise(fd.get(), 0, 0, POSIX_FADV_DONTNEED);
        if (!read) return false;
        print = *read;
    }
    l.oldIsLink = kind == Kind::Link;
    l.oldSize = print.size;
    l.oldChecksum = print.checksum;
    return true;
}

// The prints of the files the last changes put in place, by their status: the next change of
// such a file takes its old print from here, not from a read of the whole file (a season's stats
// file is a hundred megabytes). Any write changes the file's modification and change times.
struct KnownPrint {
    qint64 size;
    timespec modified, changed;
    quint32 checksum;
};
std::mutex knownMutex;
std::map<std::pair<dev_t, ino_t>, KnownPrint>& knownPrints() {
    static std::map<std::pair<dev_t, ino_t>, KnownPrint> known;
    return known;
}
bool sameTime(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

void remember(const struct stat& st, qint64 size, quint32 checksum) {
    const std::lock_guard lock(knownMutex);
    auto& known = knownPrints();
    if (known.size() >= 64) known.clear();  // a team has a handful of files a change rewrites
    known[{st.st_dev, st.st_ino}] = {size, st.st_mtim, st.st_ctim, checksum};
}

// A write in place within the clock tick of our rename would leave the times as they are;
// every writer of team files renames a new file in, which a new inode tells.
void rememberPrint(const Folder& dir, const QString& name, qint64 size, quint32 checksum) {
    struct stat st {};
    if (::fstatat(dir.fd(), native(name).constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
        st.st_size == size)
        remember(st, size, checksum);
}

// The print of the plain file with this status, where a change of ours put it there as it is.
bool knownPrint(const struct stat& st, ChangeLine& l) {
    if (!S_ISREG(st.st_mode)) return false;
    const std::lock_guard lock(knownMutex);
    const auto& known = knownPrints();
    const auto it = known.find({st.st_dev, st.st_ino});
    if (it == known.end() || it->second.size != st.st_size || !sameTime(it->second.modified, st.st_mtim) ||
        !sameTime(it->second.changed, st.st_ctim))
        return false;
    l.oldIsLink = false;
    l.oldSize = it->second.size;
    l.oldChecksum = it->second.checksum;
    return true;
}

// Reads the print of the plain file at the path while its pages are still cached (the write of
// its new copy lets them go), so the change that replaces it knows it. A file that cannot be read
// whole and unchanged is left: the change reads its kept name then.
void learnPrint(const QString& path) {
    struct stat st {};
    ChangeLine known;
    if (::lstat(native(path).constData(), &st) != 0 || !S_ISREG(st.st_mode) || knownPrint(st, known)) return;
    int error = 0;
    struct stat opened {}, after {};
    const Descriptor fd(openRegular(native(path), error, opened, Follow::No));
    if (fd.get() < 0) return;
    const std::optional<Written> read = contentOf(fd.get(), opened.st_size, error);
    if (read && ::fstat(fd.get(), &after) == 0 && after.st_ino == opened.st_ino && after.st_size == read->size &&
        sameTime(after.st_mtim, opened.st_mtim) && sameTime(after.st_ctim, opened.st_ctim))
        remember(after, read->size, read->checksum);
}

// Whether the line's old file stands at the path (a link as the link). nullopt, error set, when
// it could not be read. Without a print of it (no record acted on lacks one) nothing is.
std::optional<bool> holdsOld(const QString& path, const ChangeLine& l, int& error) {
    if (l.oldSize < 0) return false;
    if (!l.oldIsLink) return fileMatches(path, l.oldSize, l.oldChecksum, error);
    if ((error = fileFaultAt(FileStep::Open, path)) != 0) return std::nullopt;
    const std::optional<QByteArray> text = linkText(path, error);
    if (error) return std::nullopt;
    return text && text->size() == l.oldSize && checksumOf(*text) == l.oldChecksum;
}

// Puts lines [from, to) in place: a new file renamed over its name (one already there, whole,
// is left), a removed name taken away, link or not. Then the folder is synced.
bool playForward(ChangeSteps& play, const std::vector<ChangeLine>& lines, std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to && play.ok(); ++i) {
        const ChangeLine& l = lines[i];
        const QString path = play.pathOf(i, l);
        if (l.removal) {
            if (l.existed) play.remove(FileStep::Remove, QStringLiteral("Cannot delete"), l.name, path);
            continue;
        }
        const Kind k = play.kind(l.temp, path);
        if (!play.ok()) break;
        if (k == Kind::Missing) {
            // Put in place before a stop; it must be the new file, whole.
            int error = 0;
            const std::optional<bool> whole = fileMatches(play.at(l.name), l.size, l.checksum, error);
            if (!whole)
                play.fail(QStringLiteral("Cannot read"), path, error);
            else if (!*whole)
                play.fail(QStringLiteral("Cannot replace"), path, ENOENT);
            continue;
        }
        play.put(FileStep::Replace, QStringLiteral("Cannot replace"), l.temp, l.name, path);
    }
    return play.ok() && play.sync(QStringLiteral("Cannot replace"), play.paths ? play.paths->front() : play.dir.path());
}

// The kept old files and the new files not put in place, once no record names them: a stop
// before they go leaves them to the load's cleanup (they carry our mark).
void dropSpares(ChangeSteps& play, const std::vector<ChangeLine>& lines) {
    for (const ChangeLine& l : lines)
        for (const QString& spare : {l.kept, l.temp}) {
            if (spare.isEmpty()) continue;
            if (fileFaultAt(FileStep::Remove, play.at(spare)) == 0) (void)play.dir.remove(spare);
        }
}

// The change stands: the record goes first, so that from then on nothing depends on the old side.
// Only the old files of removed names go before it (and are synced gone): with no record left, a
// marked file beside a missing name is always the new bytes of a save whose rename was cut short,
// and the load puts it in place (removeTeamLeftovers).
bool finishForward(ChangeSteps& play, const std::vector<ChangeLine>& lines) {
    const QString words = QStringLiteral("Cannot finish"), record = play.at(kChangeRecord), undo = play.at(kUndoRecord);
    // An undo record beside it (a switch of records cut short) goes first: alone it would undo.
    if (play.kind(kUndoRecord, undo) != Kind::Missing &&
        !(play.remove(FileStep::Remove, words, kUndoRecord, undo) && play.sync(words, undo)))
        return false;
    if (!play.ok()) return false;
    bool removals = false;
    for (const ChangeLine& l : lines) {
        if (!l.removal || l.kept.isEmpty()) continue;
        if (!play.remove(FileStep::Remove, words, l.kept, play.at(l.kept))) return false;
        removals = true;
    }
    if (removals && !play.sync(words, record)) return false;
    // Its going is synced: brought back by a cut beside the next change's record, the two would
    // be no program's and both set aside.
    if (!play.remove(FileStep::Remove, words, kChangeRecord, record)) return false;
    if (!play.sync(words, record)) return false;
    dropSpares(play, lines);
    return true;
}

// Puts every old file back under its name (a kept link is put back as the link; one already
// back has no kept name left), takes away the files that were new, then the undo record and what
// is spare.
bool playBack(ChangeSteps& play, const std::vector<ChangeLine>& lines) {
    for (std::size_t i = lines.size(); i-- > 0;) {
        const ChangeLine& l = lines[i];
        const QString path = play.pathOf(i, l);
        if (l.existed) {
            const Kind k = play.kind(l.kept, path);
            if (!play.ok()) continue;
            if (k != Kind::Missing) {
                // Where a rename may be separate writes a copy of the kept file goes in, and the
                // kept one stays until the record is gone.
                play.put(FileStep::Restore, QStringLiteral("Cannot put back"), l.kept, l.name, path, Source::Needed);
                continue;
            }
            // Put back before a stop; it must be the old file, not the new one with the old gone.
            int error = 0;
            const std::optional<bool> back = holdsOld(play.at(l.name), l, error);
            if (!back)
                play.fail(QStringLiteral("Cannot read"), path, error);
            else if (!*back)
                play.fail(QStringLiteral("Cannot put back"), path, ENOENT);
        } else if (!l.removal) {
            play.remove(FileStep::Restore, QStringLiteral("Cannot put back"), l.name, path);
        }
    }
    if (!play.ok() || !play.sync(QStringLiteral("Cannot put back"), play.dir.path())) return false;
    // Its going needs no sync: a record a cut brings back finds the old files back.
    if (!play.remove(FileStep::Remove, QStringLiteral("Cannot finish"), kUndoRecord, play.at(kUndoRecord)))
        return false;
    dropSpares(play, lines);
    return true;
}

ChangeRecovery failed(const WriteResult& result) { return {ChangeRecovery::Outcome::Failed, result.error, {}}; }

// The record's text; nullopt (error 0) when it is no plain file of a size the program writes.
std::optional<QByteArray> readRecord(const QString& path, int& error) {
    error = fileFaultAt(FileStep::Open, path);
    if (error) return std::nullopt;
    struct stat st {};
    const int fd = openRegular(native(path), error, st, Follow::No);
    if (fd < 0) return std::nullopt;  // error 0: a link, or no regular file
    std::optional<QByteArray> text;
    if (st.st_size <= maxChangeRecordBytes()) {
        QByteArray bytes(st.st_size, '\0');
        const qint64 got = readFully(fd, bytes.data(), bytes.size(), error);
        if (got >= 0) text = bytes.left(got);
    }
    ::close(fd);
    return text;
}

ChangeRecovery unusable(const Folder& dir, UnusableRecord rule, const QString& why) {
    if (rule == UnusableRecord::Leave) return {ChangeRecovery::Outcome::Damaged, why, {}};
    for (const QString& record : {kChangeRecord, kUndoRecord}) {
        const QString path = dir.pathOf(record);
        int error = 0;
        if (dir.kind(record, error) == Kind::Missing) continue;
        QString aside;
        if (!error) error = untilFreeName([&] {
            aside = record + kAsideMark + randomSuffix();
            int status = 0;
            return dir.kind(aside, status) == Kind::Missing ? status : EEXIST;
        });
        if (error) return failed(failure(QStringLiteral("Cannot set aside"), path, error));
        // Synced by the switch, so that no cut brings the record back beside the next change's.
        ChangeSteps play{dir, nullptr, {}};
        if (play.switchRecord(QString(), record, aside) != ChangeSteps::Switch::Done) return failed(play.result);
    }
    return {ChangeRecovery::Outcome::SetAside, why, {}};
}

QString missingText(const QStringList& newFiles, const QStringList& oldFiles) {
    QStringList parts;
    if (!newFiles.isEmpty())
        parts << QStringLiteral("the new %1 missing or cut short").arg(newFiles.join(QStringLiteral(", ")));
    if (!oldFiles.isEmpty()) parts << QStringLiteral("the old %1 missing").arg(oldFiles.join(QStringLiteral(", ")));
    return parts.join(QStringLiteral(", and "));
}

// What stands at each name a record gives: a name or a kept file may be a file or a link, a new
// file only a file; anything else (a folder, a pipe) is no part of a change.
struct Found {
    std::vector<Kind> name, temp, kept;
    QString strange;  // the first name that is neither
};

std::optional<Found> look(ChangeSteps& play, const std::vector<ChangeLine>& lines) {
    Found found;
    for (const ChangeLine& l : lines) {
        const auto at = [&](const QString& name, bool linkToo) {
            if (name.isEmpty()) return Kind::Missing;
            const Kind k = play.kind(name, play.at(name));
            const bool fits = k == Kind::Missing || k == Kind::File || (linkToo && k == Kind::Link);
            if (play.ok() && !fits && found.strange.isEmpty()) found.strange = name;
            return k;
        };
        found.name.push_back(at(l.name, true));
        found.temp.push_back(at(l.temp, false));
        found.kept.push_back(at(l.kept, true));
        if (!play.ok()) return std::nullopt;
    }
    return found;
}

}  // namespace

FileGroupChange::FileGroupChange(QString folder) : folder_(plainFolder(absolute(std::move(folder)))), dir_(folder_) {}

FileGroupChange::~FileGroupChange() {
    if (state_ == State::Applied) restore();  // a failure leaves its record for the next load
    if (state_ == State::Staged) dropUnapplied();
}

void FileGroupChange::dropUnapplied() {
    for (ChangeLine& l : lines_) {
        for (QString* spare : {&l.temp, &l.kept}) {
            if (!spare->isEmpty()) dir_.remove(*spare);
            spare->clear();
        }
    }
    state_ = State::Done;
}

WriteResult FileGroupChange::stage(const QString& path, QByteArrayView content, LinkRule links) {
    return stageWith(path, links, bytesFiller(path, {content}));
}

namespace {
// Whether two paths are one folder; error set when either cannot be seen.
bool sameFolder(const QString& a, const QString& b, int& error) {
    struct stat sa {};
    struct stat sb {};
    if (::stat(native(a).constData(), &sa) != 0 || ::stat(native(b).constData(), &sb) != 0) {
        error = errno;
        return false;
    }
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

WriteResult outside(const QString& what, const QString& path, const QString& why, const QString& folder) {
    return {false, describe(what, path, why.arg(QDir::toNativeSeparators(folder)))};
}
}  // namespace

// A name of the folder that a record may hold, once.
WriteResult FileGroupChange::add(const QString& path, ChangeLine line) {
    const QString what = line.removal ? QStringLiteral("Cannot delete") : QStringLiteral("Cannot write");
    if (!isChangeFileName(line.name))
        return {false, describe(what, path, QStringLiteral("it is not a data file of a team"))};
    if (names_.contains(line.name)) return {false, describe(what, path, QStringLiteral("the change holds it twice"))};
    if (state_ != State::Staged) return {false, describe(what, path, QStringLiteral("the change is already made"))};
    names_.insert(line.name);
    paths_.push_back(path);
    lines_.push_back(std::move(line));
    return {};
}

WriteResult FileGroupChange::stageWith(const QString& path, LinkRule links, const io::Filler& fill) {
    if (path.isEmpty())
        return {false, describe(QStringLiteral("Cannot write"), path, QStringLiteral("the folder does not exist"))};
    if (WriteResult refused = dir_.gate(nameOf(absolute(path))); !refused) return refused;
    QString target;
    int error = 0;
    if (!writeTarget(path, links, target, error)) return failure(QStringLiteral("Cannot write"), path, error);
    if (!sameFolder(folderOf(target), folder_, error)) {
        if (error) return failure(QStringLiteral("Cannot write"), path, error);
        return outside(QStringLiteral("Cannot write"), path,
                       QStringLiteral("it is a link to a file outside the folder %1"), folder_);
    }
    ChangeLine line;
    line.name = nameOf(target);
    if (!isChangeFileName(line.name) || names_.contains(line.name)) return add(path, line);  // refused, with the reason
    learnPrint(target);
    QString temp;
    Written written;
    if (WriteResult staged = stageTemp(dir_, path, line.name, links, fill, temp, &written, SyncNow::Later); !staged)
        return staged;
    line.temp = temp;
    line.size = written.size;
    line.checksum = written.checksum;
    if (WriteResult added = add(path, line); !added) {
        dir_.remove(temp);
        return added;
    }
    return {};
}

WriteResult FileGroupChange::stageRemoval(const QString& path) {
    if (WriteResult refused = dir_.gate(nameOf(absolute(path))); !refused) return refused;
    ChangeLine line;
    const QString target = absolute(path);
    line.name = nameOf(target);
    line.removal = true;
    int error = 0;
    if (!sameFolder(folderOf(target), folder_, error)) {
        if (error) return failure(QStringLiteral("Cannot delete"), path, error);
        return outside(QStringLiteral("Cannot delete"), path, QStringLiteral("it is outside the folder %1"), folder_);
    }
    const Kind k = kindOf(target, error);
    if (error) return failure(QStringLiteral("Cannot delete"), path, error);
    if (k == Kind::Folder) return failure(QStringLiteral("Cannot delete"), path, EISDIR);
    return add(path, line);
}

// The staged files were written without a sync each: each is synced here, before the record
// says it is there.
WriteResult FileGroupChange::syncStaged() {
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (lines_[i].removal) continue;
        int error = fileFaultAt(FileStep::SyncTemp, paths_[i]);
        const Descriptor fd(error ? -1
                                  : ::openat(dir_.fd(), native(lines_[i].temp).constData(),
                                             O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        if (fd.get() < 0) return failure(QStringLiteral("Cannot write"), paths_[i], error ? error : errno);
        if (::fsync(fd.get()) != 0) return failure(QStringLiteral("Cannot write"), paths_[i], errno);
    }
    return {};
}

WriteResult FileGroupChange::writeRecord() {
    // Written beside its name and renamed there without replacing anything: a record at the
    // name (a link, or a change no one finished) is never written through or over. It says to
    // put the old files back until every new one is in place.
    const QString record = dir_.pathOf(kUndoRecord);
    QString temp;
    if (WriteResult w =
            stageTemp(dir_, record, kUndoRecord, LinkRule::ReplaceLink, bytesFiller(record, {recordText(lines_)}), temp);
        !w)
        return w;
    Put put{temp, kUndoRecord, record, FileStep::Replace, Over::No};
    put.what = QStringLiteral("Cannot write");
    const Placed placed = putInPlace(dir_, put);
    if (placed.stands == Stands::Old) dir_.remove(temp);
    return placed ? WriteResult{} : placed.failed;
}

WriteResult FileGroupChange::apply() {
    if (state_ != State::Staged || lines_.empty()) return {};
    if (!dir_.isOpen()) {
        dropUnapplied();
        return failure(QStringLiteral("Cannot change the files of"), folder_, dir_.openError());
    }
    // A change a stop left is finished (or undone) first, by the next load: starting another
    // would mix their files and could take its record away.
    if (WriteResult free = requireNoUnfinishedChange(folder_); !free) return free;
    if (lines_.size() > std::size_t(kMaxChangeFiles))
        return {false, describe(QStringLiteral("Cannot change the files of"), folder_,
                                QStringLiteral("one change holds at most %1 files").arg(kMaxChangeFiles))};
    const auto undoStaging = [this](const WriteResult& why) {
        dropUnapplied();
        return why;
    };
    if (WriteResult synced = syncStaged(); !synced) return undoStaging(synced);
    // Every old file gets a second name first, then the record is on the disk: from then on a
    // stop or a failure leaves nothing the next load cannot undo.
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        ChangeLine& l = lines_[i];
        const QString what = l.removal ? QStringLiteral("Cannot delete") : QStringLiteral("Cannot replace");
        int error = 0;
        l.existed = dir_.kind(l.name, error) != Kind::Missing;
        if (!error && l.existed) error = fileFaultAt(FileStep::KeepOld, paths_[i]);
        // Its status before a second name changes it: a file one of our changes put there as it
        // is has its print known.
        struct stat before {};
        const bool known = !error && l.existed &&
                           ::fstatat(dir_.fd(), native(l.name).constData(), &before, AT_SYMLINK_NOFOLLOW) == 0 &&
                           knownPrint(before, l);
        QString kept;
        if (!error && l.existed) keepOld(dir_, l.name, kept, error);
        l.kept = kept;
        // What the old file holds goes into the record: an undo resumed after its kept name went
        // tells the old file from the new one at the name.
        if (!error && l.existed && !known) printOld(dir_.pathOf(kept), paths_[i], l, error);
        if (error) return undoStaging(failure(what, paths_[i], error));
    }
    // The names of the new and kept files need no sync before the record: the record's own sync
    // makes them durable before any old file is replaced, and a cut before it leaves every old
    // file at its name, which the undo knows by its print.
    if (WriteResult recorded = writeRecord(); !recorded) return undoStaging(recorded);
    state_ = State::Undoing;

    // Only with every new file in place does the record say the change stands: until then the
    // next load puts the old files back, whatever a failure left undone (a disk gone away).
    ChangeSteps play{dir_, &paths_, {}};
    if (playForward(play, lines_, 0, lines_.size())) {
        switch (play.switchRecord(QStringLiteral("Cannot replace"), kUndoRecord, kChangeRecord)) {
            case ChangeSteps::Switch::Done:
                state_ = State::Applied;
                for (const ChangeLine& l : lines_)
                    if (!l.removal) rememberPrint(dir_, l.name, l.size, l.checksum);
                return {};
            case ChangeSteps::Switch::BothStand: state_ = State::Stands; return {};  // the change record holds
            case ChangeSteps::Switch::Unsynced: state_ = State::Applied; break;
            case ChangeSteps::Switch::NotDone: break;
        }
    }
    WriteResult result = play.result;
    const WriteResult back = restore();
    // The record said the change stands and could not be taken back: it does.
    if (state_ == State::Stands) return {};
    if (!back) result.error += QLatin1Char('\n') + back.error;
    return result;
}

WriteResult FileGroupChange::restore() {
    if (state_ != State::Applied && state_ != State::Undoing) return {};
    ChangeSteps play{dir_, &paths_, {}};
    if (state_ == State::Applied) {
        // From here a stop means: put the old files back. A record that cannot be renamed still
        // says the change stands, and the next load finishes it: so it does.
        const ChangeSteps::Switch switched =
            play.switchRecord(QStringLiteral("Cannot put back"), kChangeRecord, kUndoRecord);
        // A record not switched still says the change stands, and the next load finishes it: so
        // it does.
        state_ = switched == ChangeSteps::Switch::Done || switched == ChangeSteps::Switch::Unsynced ? State::Undoing
                                                                                                  : State::Stands;
        if (switched != ChangeSteps::Switch::Done) return play.result;
    }
    if (playBack(play, lines_)) state_ = State::Done;
    return play.result;
}

void FileGroupChange::finish() {
    if (state_ == State::Applied || state_ == State::Stands) {
        ChangeSteps play{dir_, &paths_, {}};
        // Should the record stay, the change is still whole: the next load finishes it.
        finishForward(play, lines_);
        state_ = State::Done;
    } else if (state_ == State::Staged) {
        dropUnapplied();
    }
}

bool hasUnfinishedChange(const QString& folder) { return !requireNoUnfinishedChange(folder); }

WriteResult requireNoUnfinishedChange(const QString& teamFolder) {
    const QString folder = plainFolder(teamFolder);
    for (const QString& record : {kChangeRecord, kUndoRecord}) {
        int error = 0;
        const Kind k = kindOf(folder + QLatin1Char('/') + record, error);
        if (error) return failure(QStringLiteral("Cannot change the files of"), folder, error);
        if (k != Kind::Missing)
            return {false, describe(QStringLiteral("Cannot change the files of"), folder,
                                    QStringLiteral("an earlier change of them is not finished; open the team again "
                                                   "to finish it"))};
    }
    return {};
}

ChangeRecovery finishInterruptedChange(const QString& folder, UnusableRecord rule) {
    return finishInterruptedChange(Folder(plainFolder(folder)), rule);
}

ChangeRecovery finishInterruptedChange(const Folder& dir, UnusableRecord rule) {
    if (!dir.isOpen()) {
        if (dir.openError() == ENOENT) return {};  // no folder, no change
        return failed(failure(QStringLiteral("Cannot read"), dir.path(), dir.openError()));
    }
    const QString changeRecord = dir.pathOf(kChangeRecord), undoRecord = dir.pathOf(kUndoRecord);
    int error = 0;
    const Kind change = dir.kind(kChangeRecord, error);
    if (error) return failed(failure(QStringLiteral("Cannot read"), changeRecord, error));
    Kind undo = dir.kind(kUndoRecord, error);
    if (error) return failed(failure(QStringLiteral("Cannot read"), undoRecord, error));
    if (change == Kind::Missing && undo == Kind::Missing) return {};
    // A rename of the change or of an earlier recovery cut between its writes may have left a file
    // under a marked name and its own: renaming over the one or taking the other away would free
    // what both hold. Nothing is done until the disk was checked.
    if (std::optional<SecondName> second; (second = leftoverSecondName(dir)) || (second = damagedFor(dir.path()))) {
        ChangeRecovery stopped = failed({false, second->words(), EIO});
        stopped.secondName = second;
        return stopped;
    }
    const QString damaged = QStringLiteral("its record is not one this program wrote");
    // A record of an earlier format holds no check: cut at a line's end it reads as a smaller
    // change, and its names may be a user's files. The files stay as they are.
    const QString unchecked =
        QStringLiteral("its record was written by an earlier version of this program and cannot be checked");
    if (change != Kind::Missing && undo != Kind::Missing) {
        // Where a rename may be separate writes the program switches records by writing the other
        // anew before the first goes (switchRecord): a cut between leaves both, the same text.
        // Every switch begins with each new file in place and synced and no old file put back yet,
        // so the change record holds: the undo name goes first, synced, so that no later cut leaves
        // it alone. Two records that differ are no program's.
        const std::optional<QByteArray> changeText = readRecord(changeRecord, error);
        if (error) return failed(failure(QStringLiteral("Cannot read"), changeRecord, error));
        const std::optional<QByteArray> undoText = readRecord(undoRecord, error);
        if (error) return failed(failure(QStringLiteral("Cannot read"), undoRecord, error));
        if (!changeText || !undoText || *changeText != *undoText || !parseRecord(*changeText))
            return unusable(dir, rule, damaged);
        if (!isCheckedRecord(*changeText)) return unusable(dir, rule, unchecked);
        ChangeSteps play{dir, nullptr, {}};
        // Its going needs no sync of its own: a cut that brings it back leaves both again.
        if (!play.remove(FileStep::Remove, QString(), kUndoRecord, undoRecord)) return failed(play.result);
        undo = Kind::Missing;
    }
    const bool undoing = undo != Kind::Missing;
    const QString record = undoing ? undoRecord : changeRecord;

    const std::optional<QByteArray> text = readRecord(record, error);
    if (error) return failed(failure(QStringLiteral("Cannot read"), record, error));
    const std::optional<std::vector<ChangeLine>> parsed = text ? parseRecord(*text) : std::nullopt;
    if (!parsed || parsed->empty()) return unusable(dir, rule, damaged);
    const std::vector<ChangeLine>& lines = *parsed;

    ChangeSteps play{dir, nullptr, {}};
    const std::optional<Found> found = look(play, lines);
    if (!found) return failed(play.result);
    if (!found->strange.isEmpty())
        return unusable(dir, rule, QStringLiteral("it names %1, which is not a file").arg(found->strange));
    if (!isCheckedRecord(*text)) return unusable(dir, rule, unchecked);

    // An old file is whole while its kept name is there or, once being undone, when it is back:
    // what stands at its name is the old file, not the new one with the kept name gone.
    QStringList oldMissing, newMissing;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const ChangeLine& l = lines[i];
        if (!l.existed || found->kept[i] != Kind::Missing) continue;
        std::optional<bool> back = false;
        if (undoing && found->name[i] != Kind::Missing) back = holdsOld(dir.pathOf(l.name), l, error);
        if (!back) return failed(failure(QStringLiteral("Cannot read"), dir.pathOf(l.name), error));
        if (!*back) oldMissing << l.name;
    }
    if (undoing) {
        if (!oldMissing.isEmpty()) return unusable(dir, rule, missingText({}, oldMissing));
        if (!playBack(play, lines)) return failed(play.result);
        return {ChangeRecovery::Outcome::Undone, {}, {}};
    }
    // A new file is whole beside its name or, once put in place, under it.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const ChangeLine& l = lines[i];
        if (l.removal) continue;
        const QString at = dir.pathOf(found->temp[i] == Kind::File ? l.temp : l.name);
        const std::optional<bool> whole = fileMatches(at, l.size, l.checksum, error);
        if (!whole) return failed(failure(QStringLiteral("Cannot read"), at, error));
        if (!*whole) newMissing << l.name;
    }
    if (newMissing.isEmpty()) {
        if (!playForward(play, lines, 0, lines.size()) || !finishForward(play, lines))
            return failed(play.result);
        return {ChangeRecovery::Outcome::Finished, {}, {}};
    }
    if (!oldMissing.isEmpty()) return unusable(dir, rule, missingText(newMissing, oldMissing));
    // A new file is lost or cut short: the old files come back. The record says so first, so that
    // a stop while they are being put back goes on putting them back.
    if (play.switchRecord(QString(), kChangeRecord, kUndoRecord) != ChangeSteps::Switch::Done ||
        !playBack(play, lines))
        return failed(play.result);
    return {ChangeRecovery::Outcome::Undone, {}, {}};
}

bool isChangeRecordName(const QString& fileName) {
    static const QRegularExpression pattern(QStringLiteral(R"(^\.korvane\.(change|undo)(\.aside-[A-Za-z0-9]{6})?$)"));
    return pattern.match(fileName).hasMatch();
}

namespace {

// A marked copy of a missing data file, open and locked while it is judged.
struct Copy {
    QString name;
    Descriptor fd;
    struct stat st {};
};

enum class Judged { PutInPlace, Kept, Live };

// Puts the newest copy of whole records in place of the missing file `name`, while every copy
// is held; Kept when none may be.
Judged putNewestInPlace(const Folder& dir, const QString& name, const QStringList& copyNames, int recordLength) {
    std::vector<Copy> copies(static_cast<std::size_t>(copyNames.size()));
    for (std::size_t i = 0; i < copies.size(); ++i) {
        Copy& c = copies[i];
        c.name = copyNames[static_cast<qsizetype>(i)];
        const QByteArray path = native(c.name);
        c.fd.reset(::openat(dir.fd(), path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        if (c.fd.get() < 0 || ::fstat(c.fd.get(), &c.st) != 0 || !S_ISREG(c.st.st_mode)) return Judged::Kept;
        switch (claim(c.fd.get())) {
            case Ownership::Others: return Judged::Live;
            case Ownership::Unknown: return Judged::Kept;  // whose it is cannot be told
            case Ownership::Ours: break;
        }
        if (!stillNamed(dir.fd(), path.constData(), c.fd.get())) return Judged::Kept;
    }
    const auto newer = [](const struct stat& a, const struct stat& b) {
        return a.st_mtim.tv_sec != b.st_mtim.tv_sec ? a.st_mtim.tv_sec > b.st_mtim.tv_sec
                                                    : a.st_mtim.tv_nsec > b.st_mtim.tv_nsec;
    };
    // The newest whole copy of new bytes; else the newest old file a save set aside (its new copy
    // was lost with the rename).
    const auto newestOf = [&](bool setAside) -> const Copy* {
        const Copy* newest = nullptr;
        bool tie = false;
        for (const Copy& c : copies) {
            if (isSetAsideName(c.name) != setAside || c.st.st_size % recordLength != 0) continue;
            if (newest && !newer(c.st, newest->st) && !newer(newest->st, c.st)) tie = true;
            if (!newest || newer(c.st, newest->st)) {
                newest = &c;
                tie = false;
            }
        }
        return tie ? nullptr : newest;
    };
    if (recordLength <= 0) return Judged::Kept;
    const bool anyNew = std::any_of(copies.begin(), copies.end(), [&](const Copy& c) {
        return !isSetAsideName(c.name) && c.st.st_size % recordLength == 0;
    });
    const Copy* newest = newestOf(!anyNew);
    if (!newest) return Judged::Kept;
    // Where a rename may lose both names to a cut, a copy of it goes in, and it stays until the next
    // cleanup.
    const QString target = dir.pathOf(name);
    if (!putInPlace(dir, {newest->name, name, target, FileStep::Replace, Over::No, Old::Goes, Source::Needed, false}))
        return Judged::Kept;
    // Should the sync fail, a cut may undo the rename, and the next load puts it in place again.
    (void)dir.sync(target);
    return Judged::PutInPlace;
}

}  // namespace

TeamLeftovers removeTeamLeftovers(const QString& folder, const std::function<int(const QString&)>& recordLength) {
    return removeTeamLeftovers(Folder(folder), recordLength);
}

TeamLeftovers removeTeamLeftovers(const Folder& dir, const std::function<int(const QString&)>& recordLength) {
    if (!dir.isOpen()) return {};
    TeamLeftovers result;
    // Found holding a file under two names (and said so then): nothing is written there until the
    // disk was checked.
    if (damagedFor(dir.path())) return result;
    int listError = 0;
    const std::optional<std::vector<QByteArray>> listed = namesIn(dir.fd(), ".", listError);
    if (!listed) return {};
    std::vector<QString> marked;  // our marked names, in name order
    QSet<QString> named;
    bool unread = false;
    for (const QByteArray& entry : *listed) {
        const QString name = QFile::decodeName(entry);
        if (isWriteLeftoverName(name)) marked.push_back(name);
        if (!isChangeRecordName(name)) continue;
        int error = 0;
        const std::optional<QByteArray> text = readRecord(dir.pathOf(name), error);
        const std::optional<std::vector<ChangeLine>> lines = text ? parseRecord(*text) : std::nullopt;
        if (!lines) {
            unread = true;
            continue;
        }
        for (const ChangeLine& l : *lines) named << l.temp << l.kept;
    }
    // The data file a marked name of ours is a copy of; empty for none.
    const auto dataFileOf = [](const QString& name) {
        static const qsizetype markLength = tempNameOf(QString()).size();
        const QString file = name.chopped(std::min(markLength, name.size()));
        return isWriteLeftoverName(name) && isChangeFileName(file) ? file : QString();
    };
    // The copies of each data file that no record names, by the file.
    std::map<QString, QStringList> copiesOf;
    std::sort(marked.begin(), marked.end());
    for (const QString& name : marked)
        if (const QString file = dataFileOf(name); !file.isEmpty() && !named.contains(name)) copiesOf[file] << name;

    QSet<QString> kept;
    for (const auto& [file, names] : copiesOf) {
        int error = 0;
        const Kind kind = dir.kind(file, error);
        if (error) {
            kept.unite(QSet<QString>(names.begin(), names.end()));  // whether it is missing is unknown
            continue;
        }
        if (kind != Kind::Missing) continue;
        // Only a plain file is a copy of new bytes (a marked link is a kept old link).
        QStringList plain;
        bool unseen = false;  // a copy whose status cannot be read stays, and nothing is put in place
        for (const QString& name : names) {
            const bool regular = dir.kind(name, error) == Kind::File;
            unseen |= error != 0;
            if (regular || error) plain << name;
        }
        if (plain.isEmpty()) continue;
        const int length = unread || unseen || !recordLength ? 0 : recordLength(file);
        const Judged judged = length > 0 ? putNewestInPlace(dir, file, plain, length) : Judged::Kept;
        if (judged == Judged::PutInPlace)
            result.putInPlace << file;
        else if (judged == Judged::Kept)
            result.missing.push_back({file, plain});
        kept.unite(QSet<QString>(plain.begin(), plain.end()));
    }
    // A record that cannot be read may name the temporary or kept file of any data file: those
    // stay, and only they. (Temporary names of other files no record holds.)
    result.removed = removeWriteLeftovers(
        dir,
        [&](const QString& name) {
            return named.contains(name) || kept.contains(name) || (unread && !dataFileOf(name).isEmpty());
        },
        &result.secondName);
    return result;
}

}  // namespace kv
