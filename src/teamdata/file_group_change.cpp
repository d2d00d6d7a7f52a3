#include "teamdata/file_group_change.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <set>

namespace kv {

using namespace io;

namespace {

// The record's name says what a stop in the middle leaves to do: ".korvane.change", put the new
// files in place; ".korvane.undo", put the old ones back. A record that cannot be acted on is
// renamed "<record>.aside-XXXXXX".
const QString kChangeRecord = QStringLiteral(".korvane.change");
const QString kUndoRecord = QStringLiteral(".korvane.undo");
const QString kAsideMark = QStringLiteral(".aside-");
const QByteArray kRecordHeader = "korvane change 2";
constexpr qint64 kMaxRecordBytes = 1 << 20;

QString inFolder(const QString& folder, const QString& name) { return folder + QLatin1Char('/') + name; }

QString nameOf(const QString& path) { return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1); }

// A name the record may hold: one file of the folder, none of the records'.
bool isPlainName(const QString& name) {
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QChar(0)) && !name.startsWith(QLatin1String(".korvane."));
}

QByteArray encodeName(const QString& name) { return name.isEmpty() ? QByteArray("-") : native(name).toPercentEncoding(); }

QString decodeName(const QByteArray& field) {
    return field == "-" ? QString() : QFile::decodeName(QByteArray::fromPercentEncoding(field));
}

struct ChangeLine {
    QString name, temp, kept;  // plain names in the record's folder
    bool removal = false;
    bool existed = false;
    qint64 size = 0;  // the new file's, for a write
    quint32 checksum = 0;
};

QByteArray recordText(const std::vector<ChangeLine>& lines) {
    QByteArray text = kRecordHeader + '\n';
    for (const ChangeLine& l : lines) {
        text += l.removal ? 'R' : 'W';
        text += l.existed ? 'E' : 'N';
        text += ' ' + encodeName(l.name) + ' ' + encodeName(l.temp) + ' ' + encodeName(l.kept);
        if (l.removal)
            text += " - -\n";
        else
            text += ' ' + QByteArray::number(l.size) + ' ' + QByteArray::number(l.checksum, 16) + '\n';
    }
    return text;
}

// The record's lines; nullopt when it is not one the program writes. Each line names one file
// of the folder and only our own temporary names beside it, so a record moves nothing else.
std::optional<std::vector<ChangeLine>> parseRecord(const QByteArray& text) {
    const QList<QByteArray> rows = text.split('\n');
    if (rows.size() < 2 || rows.front() != kRecordHeader || !rows.back().isEmpty()) return std::nullopt;
    std::vector<ChangeLine> lines;
    std::set<QString> names;
    for (qsizetype i = 1; i + 1 < rows.size(); ++i) {
        const QList<QByteArray> f = rows[i].split(' ');
        if (f.size() != 6 || f[0].size() != 2 || !QByteArray("RW").contains(f[0][0]) ||
            !QByteArray("EN").contains(f[0][1]))
            return std::nullopt;
        ChangeLine l{decodeName(f[1]), decodeName(f[2]), decodeName(f[3]), f[0][0] == 'R', f[0][1] == 'E'};
        if (!isPlainName(l.name) || !names.insert(l.name).second) return std::nullopt;
        // A write has its new file; every file that was there has its kept copy.
        if (l.removal != l.temp.isEmpty() || l.existed == l.kept.isEmpty()) return std::nullopt;
        if (!l.temp.isEmpty() && !isTempOf(l.temp, l.name)) return std::nullopt;
        if (!l.kept.isEmpty() && !isTempOf(l.kept, l.name)) return std::nullopt;
        if (l.removal) {
            if (f[4] != "-" || f[5] != "-") return std::nullopt;
        } else {
            bool sizeOk = false, sumOk = false;
            l.size = f[4].toLongLong(&sizeOk);
            l.checksum = f[5].toUInt(&sumOk, 16);
            if (!sizeOk || !sumOk || l.size < 0) return std::nullopt;
        }
        lines.push_back(l);
    }
    if (lines.empty()) return std::nullopt;
    return lines;
}

bool isRegular(const QString& path) {
    struct stat st {};
    return ::lstat(native(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

// Whether the file (no link) holds exactly `size` bytes with the checksum.
bool holds(const QString& path, qint64 size, quint32 checksum) {
    const int fd = ::open(native(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size == size;
    if (ok) {
        Written read;
        QByteArray buffer(1 << 20, Qt::Uninitialized);
        int error = 0;
        for (;;) {
            const qint64 got = readFully(fd, buffer.data(), buffer.size(), error);
            if (got < 0) {
                ok = false;
                break;
            }
            read.add(QByteArrayView(buffer.constData(), got));
            if (got < buffer.size()) break;
        }
        ok = ok && read.size == size && read.checksum == checksum;
    }
    ::close(fd);
    return ok;
}

// The record's text; nullopt (error 0) when it is no plain file of a size we write.
std::optional<QByteArray> readRecord(const QString& path, int& error) {
    error = fileFaultAt(FileStep::Open, path);
    if (error) return std::nullopt;
    const int fd = ::open(native(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = errno == ELOOP ? 0 : errno;  // ELOOP: a link
        return std::nullopt;
    }
    struct stat st {};
    std::optional<QByteArray> text;
    if (::fstat(fd, &st) != 0) {
        error = errno;
    } else if (S_ISREG(st.st_mode) && st.st_size <= kMaxRecordBytes) {
        QByteArray bytes(st.st_size, '\0');
        const qint64 got = readFully(fd, bytes.data(), bytes.size(), error);
        if (got >= 0) text = bytes.left(got);
    }
    ::close(fd);
    return text;
}

// Gathers the failures of the steps of a recovery; each names the file and the reason.
struct Steps {
    QString folder;
    WriteResult result;
    void operator()(int error, const QString& path) {
        if (!error) return;
        result.ok = false;
        if (!result.error.isEmpty()) result.error += QLatin1Char('\n');
        result.error += describe(QStringLiteral("Cannot finish the interrupted change of"), path, reason(error));
    }
    void rename(FileStep step, const QString& from, const QString& to) {
        int error = fileFaultAt(step, to);
        if (!error && ::rename(native(from).constData(), native(to).constData()) != 0) error = errno;
        (*this)(error, to);
    }
    void remove(const QString& path) {
        int error = fileFaultAt(FileStep::Remove, path);
        if (!error) error = removeName(path);
        (*this)(error, path);
    }
    void sync() {
        int error = fileFaultAt(FileStep::SyncFolder, folder);
        if (!error) error = syncFolder(folder);
        (*this)(error, folder);
    }
};

ChangeRecovery failed(const WriteResult& result) {
    return {ChangeRecovery::Outcome::Failed, result.error};
}

// Puts every new file in place, then lets the old ones and the record go.
ChangeRecovery rollForward(const QString& folder, const QString& record, const std::vector<ChangeLine>& lines) {
    Steps step{folder, {}};
    for (const ChangeLine& l : lines) {
        const QString target = inFolder(folder, l.name);
        if (!l.removal && isRegular(inFolder(folder, l.temp)))
            step.rename(FileStep::Replace, inFolder(folder, l.temp), target);
        else if (l.removal && l.existed && present(target))
            step.remove(target);
    }
    step.sync();
    if (!step.result) return failed(step.result);
    for (const ChangeLine& l : lines)
        if (!l.kept.isEmpty()) step.remove(inFolder(folder, l.kept));
    step.remove(record);
    step.sync();
    if (!step.result) return failed(step.result);
    return {ChangeRecovery::Outcome::Finished, {}};
}

// Puts every old file back from its kept copy (one already back has none), takes away the
// files that were new, then the record.
ChangeRecovery rollBack(const QString& folder, const QString& undoRecord, const std::vector<ChangeLine>& lines) {
    Steps step{folder, {}};
    for (const ChangeLine& l : lines) {
        const QString target = inFolder(folder, l.name);
        if (l.existed && isRegular(inFolder(folder, l.kept)))
            step.rename(FileStep::Restore, inFolder(folder, l.kept), target);
        else if (!l.existed && !l.removal && present(target))
            step.remove(target);
        if (!l.temp.isEmpty() && present(inFolder(folder, l.temp))) step.remove(inFolder(folder, l.temp));
    }
    step.sync();
    if (!step.result) return failed(step.result);
    step.remove(undoRecord);
    step.sync();
    if (!step.result) return failed(step.result);
    return {ChangeRecovery::Outcome::Undone, {}};
}

// The files of a side that are not whole, by name ("stats.dax"), for the message.
QStringList missingNew(const QString& folder, const std::vector<ChangeLine>& lines) {
    QStringList missing;
    for (const ChangeLine& l : lines) {
        if (l.removal) continue;
        const QString temp = inFolder(folder, l.temp);
        const bool whole = isRegular(temp) ? holds(temp, l.size, l.checksum)
                                           : holds(inFolder(folder, l.name), l.size, l.checksum);
        if (!whole) missing << l.name;
    }
    return missing;
}

// An old file is whole while its kept copy is there, or, once being undone, when it is back.
QStringList missingOld(const QString& folder, const std::vector<ChangeLine>& lines, bool undoing) {
    QStringList missing;
    for (const ChangeLine& l : lines) {
        if (!l.existed || isRegular(inFolder(folder, l.kept))) continue;
        if (undoing && isRegular(inFolder(folder, l.name))) continue;
        missing << l.name;
    }
    return missing;
}

ChangeRecovery unusable(const QString& folder, const QStringList& records, UnusableRecord rule, const QString& why) {
    if (rule == UnusableRecord::Leave) return {ChangeRecovery::Outcome::Damaged, why};
    for (const QString& record : records) {
        const QString path = inFolder(folder, record);
        if (!present(path)) continue;
        int error = fileFaultAt(FileStep::Replace, path);
        for (int attempt = 0; !error && attempt < 100; ++attempt) {
            error = renameNoReplace(path, path + kAsideMark + randomSuffix());
            if (error != EEXIST) break;
        }
        if (error) return failed(failure(QStringLiteral("Cannot set aside"), path, error));
    }
    int error = fileFaultAt(FileStep::SyncFolder, folder);
    if (!error) error = syncFolder(folder);
    if (error) return failed(failure(QStringLiteral("Cannot set aside the record in"), folder, error));
    return {ChangeRecovery::Outcome::SetAside, why};
}

QString missingText(const QStringList& newFiles, const QStringList& oldFiles) {
    QStringList parts;
    if (!newFiles.isEmpty())
        parts << QStringLiteral("the new %1 missing or cut short").arg(newFiles.join(QStringLiteral(", ")));
    if (!oldFiles.isEmpty())
        parts << QStringLiteral("the old %1 missing").arg(oldFiles.join(QStringLiteral(", ")));
    return parts.join(QStringLiteral(", and "));
}

}  // namespace

FileGroupChange::FileGroupChange(QString folder) : folder_(absolute(std::move(folder))) {
    while (folder_.size() > 1 && folder_.endsWith(QLatin1Char('/'))) folder_.chop(1);
}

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

namespace {
bool sameFolder(const QString& a, const QString& b) {
    struct stat sa {}, sb {};
    return ::stat(native(a).constData(), &sa) == 0 && ::stat(native(b).constData(), &sb) == 0 &&
           sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}
}  // namespace

WriteResult FileGroupChange::stageWith(const QString& path, LinkRule links, const io::Filler& fill) {
    Item item;
    item.path = path;
    int error = 0;
    if (path.isEmpty())
        return {false, describe(QStringLiteral("Cannot write"), path, QStringLiteral("the folder does not exist"))};
    if (!writeTarget(path, links, item.target, error)) return failure(QStringLiteral("Cannot write"), path, error);
    // The record names files of its own folder only.
    item.name = nameOf(item.target);
    if (!isPlainName(item.name) || !sameFolder(folderOf(item.target), folder_))
        return {false, describe(QStringLiteral("Cannot write"), path,
                                QStringLiteral("it is a link to a file outside the folder %1")
                                    .arg(QDir::toNativeSeparators(folder_)))};
    if (WriteResult staged = stageTemp(path, item.target, links, fill, item.temp, &item.written); !staged)
        return staged;
    items_.push_back(item);
    return {};
}

WriteResult FileGroupChange::stageRemoval(const QString& path) {
    Item item;
    item.path = path;
    item.target = absolute(path);
    item.name = nameOf(item.target);
    item.removal = true;
    if (!isPlainName(item.name) || !sameFolder(folderOf(item.target), folder_))
        return {false, describe(QStringLiteral("Cannot delete"), path,
                                QStringLiteral("it is outside the folder %1").arg(QDir::toNativeSeparators(folder_)))};
    struct stat st {};
    if (::lstat(native(item.target).constData(), &st) == 0 && S_ISDIR(st.st_mode))
        return failure(QStringLiteral("Cannot delete"), path, EISDIR);
    items_.push_back(item);
    return {};
}

WriteResult FileGroupChange::writeJournal() {
    std::vector<ChangeLine> lines;
    for (const Item& it : items_)
        lines.push_back({it.name, nameOf(it.temp), nameOf(it.kept), it.removal, it.existed, it.written.size,
                         it.written.checksum});
    // Written beside its name and renamed there without replacing anything: a record at the
    // name (a link, or a change no one finished) is never written through or over.
    const QString record = inFolder(folder_, kChangeRecord);
    QString temp;
    if (WriteResult w = stageTemp(record, record, LinkRule::ReplaceLink, bytesFiller(record, {recordText(lines)}), temp);
        !w)
        return w;
    int error = fileFaultAt(FileStep::Replace, record);
    if (!error) error = renameNoReplace(temp, record);
    if (error) {
        removeName(temp);
        return failure(QStringLiteral("Cannot write"), record, error);
    }
    journalled_ = true;
    if (WriteResult synced = syncFolderFor(folder_, record); !synced) {
        dropJournal();
        return synced;
    }
    return {};
}

void FileGroupChange::dropJournal() {
    if (!journalled_) return;
    removeName(inFolder(folder_, kChangeRecord));
    removeName(inFolder(folder_, kUndoRecord));
    syncFolder(folder_);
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
    // A change a stop left is finished (or undone) first, by the next load: starting another
    // would mix their files and could take its record away.
    if (!journalled_ && hasUnfinishedChange(folder_))
        return {false, describe(QStringLiteral("Cannot change the files of"), folder_,
                                QStringLiteral("an earlier change of them is not finished; open the team again to "
                                               "finish it"))};
    // Every old file gets a second name first, then the record is on the disk: from then on a
    // stop leaves nothing the next load cannot finish.
    for (Item& it : items_) {
        if (it.applied || !it.kept.isEmpty()) continue;
        it.existed = present(it.target);
        if (!it.existed) continue;
        int error = fileFaultAt(FileStep::KeepOld, it.path);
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
                error = fileFaultAt(FileStep::Remove, it.path);
                if (!error) error = removeName(it.target);
            }
            if (error) {
                result = failure(QStringLiteral("Cannot delete"), it.path, error);
                break;
            }
        } else {
            error = fileFaultAt(FileStep::Replace, it.path);
            if (!error && ::rename(native(it.temp).constData(), native(it.target).constData()) != 0) error = errno;
            if (error) {
                result = failure(QStringLiteral("Cannot replace"), it.path, error);
                break;
            }
            it.temp.clear();
        }
        it.applied = true;
    }
    if (result) result = syncFolderFor(folder_, items_.empty() ? folder_ : items_.front().path);
    if (result) return result;
    if (WriteResult back = restore(); !back) result.error += QLatin1Char('\n') + back.error;
    return result;
}

WriteResult FileGroupChange::restore() {
    const bool any = std::any_of(items_.begin(), items_.end(), [](const Item& it) { return it.applied; });
    if (!any) return {};
    // From here a stop means: put the old files back.
    if (journalled_ &&
        ::rename(native(inFolder(folder_, kChangeRecord)).constData(),
                 native(inFolder(folder_, kUndoRecord)).constData()) == 0)
        syncFolder(folder_);
    WriteResult result;
    for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
        if (!it->applied) continue;
        int error = fileFaultAt(FileStep::Restore, it->path);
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
    }
    syncFolder(folder_);
    if (result) dropJournal();
    return result;
}

void FileGroupChange::finish() {
    dropJournal();  // the change stands
    bool removed = false;
    for (Item& it : items_) {
        if (!it.kept.isEmpty()) {
            ::unlink(native(it.kept).constData());
            removed = true;
        }
        if (!it.temp.isEmpty()) ::unlink(native(it.temp).constData());
    }
    items_.clear();
    if (removed) syncFolder(folder_);
}

bool hasUnfinishedChange(const QString& folder) {
    return present(inFolder(folder, kChangeRecord)) || present(inFolder(folder, kUndoRecord));
}

ChangeRecovery finishInterruptedChange(const QString& folder, UnusableRecord rule) {
    const QString changeRecord = inFolder(folder, kChangeRecord), undoRecord = inFolder(folder, kUndoRecord);
    const bool hasChange = present(changeRecord), hasUndo = present(undoRecord);
    if (!hasChange && !hasUndo) return {};
    const QStringList both{kChangeRecord, kUndoRecord};
    const QString damaged = QStringLiteral("its record is not one this program wrote");
    // The program renames one into the other: both at once it never leaves.
    if (hasChange && hasUndo) return unusable(folder, both, rule, damaged);
    const bool undoing = hasUndo;
    const QString record = undoing ? undoRecord : changeRecord;

    int error = 0;
    const std::optional<QByteArray> text = readRecord(record, error);
    if (error) return failed(failure(QStringLiteral("Cannot read"), record, error));
    const std::optional<std::vector<ChangeLine>> lines = text ? parseRecord(*text) : std::nullopt;
    if (!lines) return unusable(folder, both, rule, damaged);

    const QStringList oldMissing = missingOld(folder, *lines, undoing);
    if (undoing) {
        if (!oldMissing.isEmpty()) return unusable(folder, both, rule, missingText({}, oldMissing));
        return rollBack(folder, undoRecord, *lines);
    }
    const QStringList newMissing = missingNew(folder, *lines);
    if (newMissing.isEmpty() && oldMissing.isEmpty()) return rollForward(folder, changeRecord, *lines);
    if (!oldMissing.isEmpty()) return unusable(folder, both, rule, missingText(newMissing, oldMissing));
    // A new file is lost or cut short: the old files come back. The record says so first, so that
    // a stop while they are being put back goes on putting them back.
    Steps step{folder, {}};
    step.rename(FileStep::Replace, changeRecord, undoRecord);
    step.sync();
    if (!step.result) return failed(step.result);
    return rollBack(folder, undoRecord, *lines);
}

bool isChangeRecordName(const QString& fileName) {
    static const QRegularExpression pattern(QStringLiteral(R"(^\.korvane\.(change|undo)(\.aside-[A-Za-z0-9]{6})?$)"));
    return pattern.match(fileName).hasMatch();
}

void removeSetAsideRecords(const QString& folder) {
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (name.contains(kAsideMark) && isChangeRecordName(name)) removeName(dir.filePath(name));
}

}  // namespace kv
