#pragma once
// Reading and writing whole files of fixed-length records.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <functional>
#include <optional>
#include <span>
#include <type_traits>
#include <vector>

namespace kv {

// Counts are 16-bit: no file is read past this many records.
inline constexpr int kMaxRecords = 32767;

enum class CountRule {
    Whole,    // records up to the last complete one
    Rounded,  // length / record length rounded half to even; a part record is read, zero-filled
};

struct WriteResult {
    bool ok = true;
    QString error;  // what went wrong, for the message the caller shows
    explicit operator bool() const { return ok; }
};

// What a read or an open found. Not ok: the file is there but could not be read, so what it
// holds is unknown (not empty); error says why, in the system's words.
struct ReadResult {
    bool ok = true;
    QString error;
    explicit operator bool() const { return ok; }
};

// The steps of the file operations below, for tests that make one fail (setFileFault).
enum class FileStep {
    Open,        // opening (or creating empty) a data file to read it, or a folder to list it
    ReadSource,  // opening and reading the file a copy is made from (the path is the source)
    CreateTemp,  // creating the temporary file a write goes to
    WriteTemp,   // writing the new bytes into it
    SyncTemp,    // flushing them to the disk
    SetMode,     // giving it the permissions of the file it replaces
    KeepOld,     // keeping the old file aside while a group of files changes
    Replace,     // renaming the temporary file over the file
    SyncFolder,  // flushing the folder, so the rename itself is on the disk
    Remove,      // taking a file away (a group change that removes it)
    Restore,     // putting a kept file back after a later step failed
};

// What a write does with a symbolic link standing at its path.
enum class LinkRule {
    WriteThrough,  // the team's own files: the file the link leads to gets the bytes, the link stays
    ReplaceLink,   // copies into a folder the user chose: the link itself is replaced by a plain file
};

// The one place tests reach into the file operations: before each step the fault, when set, is
// asked with the step and the path the caller gave; a non-zero answer is an errno value with
// which the step then fails, without being done. An empty function removes the fault.
using FileFault = std::function<int(FileStep step, const QString& path)>;
void setFileFault(FileFault fault);

// The fault set for a step of a file operation made outside this file (a folder renamed into
// place): 0, or the errno the step is to fail with.
int fileFaultAt(FileStep step, const QString& path);

// Flushes a folder's entries to the disk after a rename in it; a failure is reported as that of
// the write to `path`.
WriteResult syncFolderFor(const QString& folder, const QString& path);

// A temporary file of our writes ("stats.dax.a1B2c3.tmp", or one of a change record): left behind
// only by a save that was interrupted (the program or the computer stopped), never by one that ended.
bool isWriteLeftoverName(const QString& fileName);
// Removes such leftovers (plain files only) from a folder. Returns how many went.
int removeWriteLeftovers(const QString& folder);

// Reads up to maxRecords records by the rule into the storage that storage(n) returns for n
// records (zero-filled, of n * recordLength bytes; it is asked again when the file turns out
// shorter). A missing file is created empty, as every data file open does (a failure to create
// it is no error: there was nothing to read). A path that is no regular file (a named pipe, a
// device, a folder) is never opened and reads as not ok.
ReadResult readRecordBytes(const QString& path, int recordLength, CountRule rule, int maxRecords,
                           const std::function<char*(qint64 records)>& storage);

// The records as one block of bytes; nullopt when the file could not be read.
std::optional<QByteArray> readRecordBlock(const QString& path, int recordLength, CountRule rule,
                                          int maxRecords = kMaxRecords);

// Opens the file for reading and closes it again, creating it empty when none exists. Not ok
// when it cannot be created or opened, or is no regular file (which is never opened).
ReadResult touchFile(const QString& path);

// A record type whose objects are exactly their stored bytes, so a table of them is the file's
// bytes in one piece and is read and written without a copy.
template <class R>
inline constexpr bool kBareRecord =
    sizeof(R) == R::Length&& std::is_trivially_copyable_v<R>&& std::is_standard_layout_v<R>;

// Reads straight into the table's storage (out holds exactly the records read).
template <class R>
ReadResult readRecordsInto(const QString& path, CountRule rule, std::vector<R>& out, int maxRecords = kMaxRecords) {
    static_assert(kBareRecord<R>);
    out.clear();
    return readRecordBytes(path, static_cast<int>(R::Length), rule, maxRecords, [&out](qint64 n) {
        out.resize(static_cast<std::size_t>(n));
        return reinterpret_cast<char*>(out.data());
    });
}

template <class R>
std::optional<std::vector<R>> readRecords(const QString& path, CountRule rule, int maxRecords = kMaxRecords) {
    std::vector<R> out;
    if (!readRecordsInto(path, rule, out, maxRecords)) return std::nullopt;
    return out;
}

// The records' bytes as they lie in memory, in file layout.
template <class R>
QByteArrayView recordBytes(std::span<const R> records) {
    static_assert(kBareRecord<R>);
    return {reinterpret_cast<const char*>(records.data()), static_cast<qsizetype>(records.size_bytes())};
}

// Replaces the file with exactly these bytes: written to a temporary file beside it, flushed and
// synced, then renamed over it and the folder synced. Every step is checked; on failure the file is
// left as it was and the result says why. A path that is a symbolic link is written through it
// (LinkRule::WriteThrough) or replaced as a plain file (ReplaceLink). A read-only file is not
// replaced.
WriteResult writeFileAtomic(const QString& path, QByteArrayView content, LinkRule links = LinkRule::WriteThrough);

// The same write with the bytes of another file, read as they are written: a copy is whole or the
// target is left as it was. A source that is no regular file is not read.
WriteResult copyFileAtomic(const QString& from, const QString& to, LinkRule links = LinkRule::WriteThrough);

// The plain files of a folder in name order: no hidden files, links or subfolders. nullopt, with
// the reason in *error, when the folder cannot be listed (a read error is not an empty folder).
std::optional<QStringList> listPlainFiles(const QString& folder, QString* error = nullptr);

// The bytes of records written from record 1 on into the file as it stands: an old tail past
// them is kept, as an in-place write that never shortens the file would leave it.
WriteResult writeOverHead(const QString& path, QByteArrayView head);

// Records 1..n written in place; records already in the file past n stay.
template <class R>
WriteResult writeRecordsInPlace(const QString& path, std::span<const R> records) {
    return writeOverHead(path, recordBytes(records));
}

// The file holds exactly these records afterwards (the removal write).
template <class R>
WriteResult writeRecordsExact(const QString& path, std::span<const R> records) {
    return writeFileAtomic(path, recordBytes(records));
}

// Several files changed as one: each new file is first written whole beside the one it replaces
// (stage), then all are put in place in staging order (apply). Until finish() the old files are
// kept beside them, so a later step that fails can put every one back (restore); a change
// applied and neither finished nor restored is restored when the object goes.
//
// A stop in the middle (the program killed, the power gone) cannot split the change: before the
// first file is replaced, a record of the change is written and synced in the journal folder;
// the next load runs finishInterruptedChange there first, which puts the rest of the new files in
// place (or, when the stop came while the change was being undone, the rest of the old ones back).
//
//   FileGroupChange change(teamFolder);
//   if (auto w = change.stage(a, bytesA); !w) return w;
//   if (auto w = change.stageRemoval(b); !w) return w;
//   if (auto w = change.apply(); !w) return w;      // nothing changed
//   if (!otherStep()) return change.restore();       // a and b as they were
//   change.finish();
class FileGroupChange {
public:
    explicit FileGroupChange(QString journalFolder);
    ~FileGroupChange();
    FileGroupChange(const FileGroupChange&) = delete;
    FileGroupChange& operator=(const FileGroupChange&) = delete;

    // The file will hold exactly these bytes (written through a link, as writeFileAtomic does).
    WriteResult stage(const QString& path, QByteArrayView content, LinkRule links = LinkRule::WriteThrough);
    // The file will hold a copy of another file's bytes.
    WriteResult stageCopy(const QString& path, const QString& from, LinkRule links = LinkRule::WriteThrough);
    // The file will be gone (a link itself goes, not what it leads to).
    WriteResult stageRemoval(const QString& path);
    // Puts every staged file in place. On failure what was already replaced is put back first.
    WriteResult apply();
    // Puts back every file apply() replaced or removed.
    WriteResult restore();
    // The change stands: the old files kept aside go.
    void finish();

private:
    WriteResult stageWith(const QString& path, LinkRule links, const std::function<WriteResult(int fd)>& fill);
    WriteResult writeJournal();
    void dropJournal();
    void dropKept();
    struct Item {
        QString path;    // as the caller gave it, for messages
        QString target;  // the file changed (through links for a write)
        QString temp;    // the new bytes, until they are in place
        QString kept;    // the old file, kept aside until finish()
        bool removal = false;
        bool existed = false;
        bool applied = false;
    };
    QString journalFolder_;
    std::vector<Item> items_;
    bool journalled_ = false;
};

// Finishes a change of several files in the folder that a stop cut short: afterwards each file
// is wholly new (or, for a change that was being undone, wholly old). Nothing to do is success; a
// step that fails leaves the record for the next load and says why.
WriteResult finishInterruptedChange(const QString& folder);

}  // namespace kv
