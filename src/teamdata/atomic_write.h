#pragma once
// The one checked atomic write: every file the program writes goes through it. The new bytes go
// into a temporary file beside the file, are synced, get the old file's permissions and are put in
// its place (io::putInPlace), the folder synced. A failure at any step leaves the old file whole
// and says why.
#include <QByteArrayView>
#include <QString>
#include <functional>

#include "teamdata/file_io.h"

namespace kv {

// What a write does with a symbolic link standing at its path.
enum class LinkRule {
    WriteThrough,  // the team's own files: the file the link leads to gets the bytes, the link stays
    ReplaceLink,   // copies into a folder the user chose: the link itself is replaced by a plain file
};

// Replaces the file with exactly these bytes. A path that is a symbolic link is written through it
// (LinkRule::WriteThrough) or replaced as a plain file (ReplaceLink). A read-only file is not
// replaced, and neither is anything that is no regular file (a device, a pipe, a folder). The
// temporary files an earlier write of this file left behind (a stop in the middle) go.
WriteResult writeFileAtomic(const QString& path, QByteArrayView content, LinkRule links = LinkRule::WriteThrough);

// The same write for a team's record files, whose folder the load clears of leftovers (a team
// folder holds a file for every game, too many to list at each save).
WriteResult writeRecordFile(const QString& path, QByteArrayView content);

// The same write with the bytes of another file, read as they are written: a copy is whole or the
// target is left as it was. A source that is no regular file is not read.
WriteResult copyFileAtomic(const QString& from, const QString& to, LinkRule links = LinkRule::WriteThrough);

// The bytes of records written from record 1 on into the file as it stands: an old tail past
// them is kept, as an in-place write that never shortens the file would leave it. The tail is
// copied through the temporary file, never held in memory whole.
WriteResult writeOverHead(const QString& path, QByteArrayView head);

// A temporary or kept file of our writes ("stats.dax.korvane~a1B2c3.tmp", or one of a change
// record): left behind only by a save that was interrupted (the program or the computer stopped),
// never by one that ended. A name without the mark is never ours.
bool isWriteLeftoverName(const QString& fileName);
// Removes such leftovers from a folder, but those `keep` holds on to: files and links themselves
// only, never what a link leads to, and no permission is changed. Returns how many went.
int removeWriteLeftovers(const QString& folder, const std::function<bool(const QString& name)>& keep = {});
// The same in a folder already open. Where a rename is several writes, a leftover that may be a
// second name of a standing file (io::judgeSecondName) stops it: nothing more goes there, and
// `second` says which.
int removeWriteLeftovers(const io::Folder& folder, const std::function<bool(const QString& name)>& keep = {},
                         std::optional<io::SecondName>* second = nullptr);

// Where a rename is several writes: the first marked file of the folder that may be a second name
// of a file there without the mark (io::judgeSecondName), held damaged; nullopt for none.
std::optional<io::SecondName> leftoverSecondName(const io::Folder& folder);

// The steps of the write, for the change of several files (file_group_change.cpp).
namespace io {

// Size and checksum of the bytes a write put into its temporary file, when asked for.
struct Written {
    qint64 size = 0;
    quint32 checksum = 0;
    void add(QByteArrayView bytes);
};
quint32 checksumOf(QByteArrayView bytes, quint32 from = 0);

// Told the bytes copied since it was last told, a piece at a time, within a large file too.
using BytesCopied = std::function<void(qint64 bytes)>;
// Copies what is left of the open file `in` into `out` (FileStep::WriteTemp, asked with `path`);
// a failure names `from` or `path`, the side that failed.
WriteResult copyBytes(int in, int out, const QString& from, const QString& path, Written* written = nullptr,
                      const BytesCopied& copied = {});
// Puts the new bytes into the open temporary file; the failure names the file it concerns.
using Filler = std::function<WriteResult(int fd, Written* written)>;
Filler bytesFiller(const QString& path, std::initializer_list<QByteArrayView> parts);
Filler copyFiller(const QString& path, const QString& from);
// The head, then the bytes of `target` past its length (the head's view must outlive the filler).
Filler headFiller(const QString& path, const QString& target, QByteArrayView head);

// The file a write lands in: the path itself, or with WriteThrough the file a link there leads to.
bool writeTarget(const QString& path, LinkRule links, QString& target, int& error);
// Whether a staged file is synced at once, or later with the others of its change (which then
// syncs them all before anything relies on them).
enum class SyncNow { Yes, Later };
// Writes a new temporary file beside the folder's file `name`, made through the folder's handle
// (`temp`: its name there), with the permissions the file has (a new one those of any new file),
// synced (io::syncNew) unless told to leave that to the caller. With `held`, the temporary file's
// lock stays held there (holdMade) until the caller lets it go. `path` names the file in failures.
// `source`: the folder's file it is a copy of, whose time it never carries (stampMade).
WriteResult stageTemp(const Folder& dir, const QString& path, const QString& name, LinkRule links, const Filler& fill,
                      QString& temp, Written* written = nullptr, SyncNow sync = SyncNow::Yes,
                      Descriptor* held = nullptr, const QString& source = QString());
// Gives the old file `name` of the folder a second name beside it (a temporary name, given in
// `kept`): a link keeps its own second name as a link.
bool keepOld(const Folder& dir, const QString& name, QString& kept, int& error);

}  // namespace io
}  // namespace kv
