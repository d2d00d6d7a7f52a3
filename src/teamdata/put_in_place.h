#pragma once
// The one way a new file or folder is put at its place in the folder it lies in, the place empty
// or taken, with one rule for each kind of disk and one for what stands once a step failed. The
// save, the change of several files and its recovery, the load's repair and the folder copies and
// their cleanups all put things in place through it.
#include <QString>
#include <functional>

#include "teamdata/file_io.h"

namespace kv::io {

// Whether a rename in the folder may reach the disk as separate writes (FAT and exFAT, and any
// FUSE file system, which may be one of them; one statfs cannot name too): until the folder is
// synced a cut may then land them in any order, taking away the name a rename moves or replaces,
// or leaving one file or folder under both names.
bool renameIsSeveralWrites(const QString& folder);
// Whether the folder lies on a FUSE file system (statfs says so), where syncfs reaches no server.
bool onFuse(const QString& folder);

// Gives the file or folder open as `fd` the permissions `mode` (through the seam as
// FileStep::SetMode, asked with `path`, when `seam`), unless it has them already. A file system
// that keeps no permissions cannot be given any: it answers ENOSYS or EOPNOTSUPP (a FUSE server
// without them), or EPERM where statfs says FAT or exFAT. There the permissions it shows stand and
// the write goes on; any other failure, and EPERM where permissions are kept, is the write's. 0 or
// the errno.
enum class AskSeam { No, Yes };
int setMode(int fd, mode_t mode, const QString& path, AskSeam seam = AskSeam::Yes);

// Makes what was written durable before it is put in place. A new file (open as `fd`, lying in
// the folder `in`): its bytes, and where a rename is several writes its name too, so that a cut
// taking the old name away alone leaves the whole copy for the load (FileStep::SyncTemp,
// SyncFolder). A new folder (open as `fd`, its place in the folder `in`): everything written into
// it by one syncfs, which also reports a write-back that failed since it was opened; on FUSE each
// file and folder by itself (FileStep::SyncAll). A failure says "Cannot write" of `path`.
enum class Made { File, Folder };
WriteResult syncNew(Made made, int fd, const Folder& in, const QString& path);

// Gives a file or folder of ours, just written (open as `fd`), a time of last change that a second
// name of the entries `beside` and `source` (of the folder open as `besideAt`: what it replaces or
// stands beside, and what it is a copy of) can never show, so that the judge of second names
// (io::judgeSecondName) never takes it for one: an even second before the present two seconds (the
// coarsest step of a disk's clock, FAT's; exFAT and FUSE keep whole seconds), and not in the step of
// either's time. A write killed before this leaves the time of the present step, which nothing of
// ours carries. Only where a rename is several writes (the caller knows); a time that cannot be set
// leaves the copy's own, at worst a needless disk check.
void stampMade(int fd, int besideAt, const QByteArray& beside, const QByteArray& source = {});

// Makes a new file (open for writing) or folder of ours in the folder under a fresh marked name
// (`nameFor`; `name` gets it), locked from its making (holdMade), so no other copy's cleanup takes
// it; the seam is asked before each try (`step`, with `path`). Close-on-exec, as every descriptor of
// ours: a program started meanwhile would hold the lock on. -1 with error set when it cannot be made.
int makeOurs(const Folder& dir, Made made, const std::function<QString()>& nameFor, FileStep step,
             const QString& path, QString& name, int& error);

// Over what stands at the place, or only where nothing does (EEXIST).
enum class Over { No, Yes };
// What stands at the place: gone once the new one is in (the caller keeps what it needs of it
// elsewhere), or kept whole under a name of ours (Placed::aside) until the caller lets it go, and put
// back should a later step fail.
enum class Old { Goes, Kept };
// Whether what goes in is still needed under its own name (a kept old file, a record, a copy a
// later load may want): where a rename is several writes a cut may lose the name a rename moves,
// so a synced copy of a file goes in instead and the source stays.
enum class Source { Goes, Needed };

// How what stands is known once a step failed: read by the open new one and what stood (where the
// read fails too, it cannot be told), or, where a rename is one write, from the calls: a move in
// not taken back stands, as the next load finds it.
enum class Judge { Read, ByTheCalls };

struct Put {
    QString from;  // what goes in, a name of the folder: whole and durable (syncNew)
    QString to;    // its place, a name of the folder
    QString path;  // the caller's name of the place: the seam's and the messages'
    FileStep step = FileStep::Replace;  // asked of the seam before each move in
    Over over = Over::Yes;
    Old old = Old::Goes;
    Source source = Source::Goes;
    bool sync = true;  // the folder synced after the move in, and the move taken back should that fail
    QString what = QStringLiteral("Cannot replace");  // names a failed move in
    Judge judge = Judge::Read;
    int fresh = -1, stood = -1;  // the new one and what stands at the place, open: -1, opened here
    // Old::Kept of a folder where a rename is several writes: the marked names of ours for the new
    // one once synced whole, and for what stood at the place once set aside. A file's old copy is
    // set aside as io::setAsideNameOf says.
    std::function<QString()> wholeName = {}, asideName = {};
};

// What stands once putInPlace ends, read by the open new one and what stood at the place.
enum class Stands {
    New,      // the new one at the place: done
    Old,      // what stood there stands there again (nothing: the new one is back under its name):
              // the failure
    Neither,  // neither of them at the place: the failure, and where each lies is the caller's to say
    Unknown,  // what stands cannot be read (a disk gone away)
};
struct Placed {
    Stands stands = Stands::New;
    WriteResult failed;      // the step that failed, but for New
    QString fresh;           // where the new one lies while it is not in place (its name, or marked whole)
    QString aside;           // where what stood at the place lies while it is not there (Old::Kept)
    bool movedIn = false;    // the new one was renamed or exchanged in before a later step failed
    bool exchanged = false;  // by an exchange: what stood lies under the new one's name
    bool copied = false;     // Source::Needed: a copy went in, and the source stands still
    explicit operator bool() const { return stands == Stands::New; }
};

// Puts `from` at `to` through the folder's handle. Where a rename is one write (ext4) a folder kept
// is exchanged with what stands there, and a file is renamed over it, a kept one keeping a second
// name (a link). Where a rename is several writes (FAT, exFAT, FUSE), or the file system cannot
// exchange, no rename takes away the only name of what is needed: a folder is first renamed to a
// mark saying it is whole (its name synced), what stands at the place and is kept is set aside under
// a name of ours (synced) and the new one renamed to the free place; a source still needed goes in
// as a copy. A step that fails is taken back where that moves nothing needed by its only name: what
// stood put back (after the move in, on such disks, a file as a copy, a folder not at all), or the
// new one renamed back. What stands afterwards is then known as `put.judge` says (Placed::stands).
Placed putInPlace(const Folder& dir, const Put& put);

}  // namespace kv::io
