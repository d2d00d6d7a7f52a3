#pragma once
// A folder that appears whole or not at all, new or in place of another, and the removal of the
// hidden folders a stop left: only folders that carry our mark and no live copy owns, never
// through a link.
#include <sys/types.h>
#include <QString>
#include <functional>
#include <map>
#include <optional>
#include <utility>

#include "teamdata/atomic_write.h"
#include "teamdata/file_io.h"
#include "teamdata/put_in_place.h"

namespace kv {

// A folder filled under a hidden name beside its place (".<name>.korvane-new-XXXXXX") and put
// there in one step: renamed into place, never over anything (place), or exchanged with the
// folder there, which then goes (replace). Files are written into it without a sync of their
// own: placing it syncs them all at once, before it becomes visible (on FUSE, where syncfs reaches
// no server, each file and folder of it by itself). Right before it is put in place its entries
// are checked against what was written into it (names, kinds, sizes): a copy whose lock another
// copy could not see may have taken from it. While the object lives it holds the folder's lock
// (io::holdMade), so no other copy's cleanup takes it. A folder not put in place is removed when
// the object goes; a stop leaves it for removeNewFolderLeftovers.
class NewFolder {
public:
    explicit NewFolder(QString destination);
    ~NewFolder();
    NewFolder(const NewFolder&) = delete;
    NewFolder& operator=(const NewFolder&) = delete;

    // Empty when the hidden folder could not be made (error() says why).
    QString path() const;
    QString error() const { return error_; }
    int errorCode() const { return errorCode_; }  // the system's error number behind error(), where one was
    QString destination() const { return destination_; }

    // A new file `name` in the folder with the bytes of `from` (a regular file, read through a
    // link), telling `copied` as they go. Failures name the file as it will be at its place.
    WriteResult copyIn(const QString& from, const QString& name, const io::BytesCopied& copied = {});
    // The entry `name` of the folder at its place (a file, a link, a folder with all it holds),
    // opened through the folder both lie in, carried into the new folder as it is: hard links where
    // the file system has them, else copies. The folder at the place stays as it was.
    WriteResult carryIn(const QString& name);

    // Syncs what was written, gives the folder the permissions of one made as usual and renames
    // it into place, never over anything that is there. Fails only when nothing was placed, or
    // says that it cannot be told (the disk no longer answers) and where the folder lies.
    WriteResult place();
    // Syncs what was written and puts the folder in place of the folder there (io::putInPlace):
    // exchanged with it in one step,
    // taking that one's permissions, then removes the old folder, telling `removed` after each of
    // its entries. A file system that cannot exchange gets renames: the new folder marked synced
    // whole first (".<name>.korvane-whole-XXXXXX"), the old folder set aside under a name of our
    // own (".<name>.korvane-old-XXXXXX"), then the new one renamed in; the old one is put back
    // should that fail, and removeNewFolderLeftovers puts one of them in place should a stop come
    // between them. Fails only when the old folder stands, or says where it lies (or that it
    // cannot be told). A read-only folder is not replaced (replaceable).
    WriteResult replace(const std::function<void()>& removed = {});

private:
    WriteResult checkMade() const;
    WriteResult readyToPlace(mode_t mode, const QString& what);
    WriteResult sayWhatStands(const io::Placed& placed, int old, bool lockable);
    QString where(const QString& name) const;
    void removeReplaced(io::Descriptor& old, QString at, bool setAside, const std::function<void()>& removed);
    bool discard();
    QString destination_;  // the place, for messages and the seam
    io::Folder parent_;    // the folder it is put in, open from the start: every step at the place goes through it
    QString name_;         // the place's name there
    QString hidden_;       // the hidden folder's name there; empty when there is none
    QString error_;
    int errorCode_ = 0;
    io::Descriptor folder_;  // the hidden folder, open (and locked) from its making: its sync reports every write
    bool whole_ = false;     // hidden_ carries the mark of a folder synced whole
    bool several_ = false;   // a rename at the place may be several writes (io::renameIsSeveralWrites)
    // What was written into it, by name: the kind (S_IFMT) and, for a file or a link, the size.
    std::map<QByteArray, std::pair<mode_t, off_t>> made_;
};


// Whether a copy may put a new folder in place of `folder`: not when the user made it read-only,
// as a read-only file is not replaced behind their back.
WriteResult replaceable(const QString& folder);

// Puts in place, where its place is empty, a folder a replace stopped between its renames left
// whole beside it: the new one synced whole, else the old one set aside. Only one this copy can
// lock: none a live copy holds, and none on a file system without locks. Before a folder's teams
// are listed or read: a backup a stop set aside is there.
void putBackSetAsideFolders(const QString& parent);

// Removes from `parent` the hidden folders a stop left (our mark only, no link, none a live copy
// owns: one that holds its lock, or any on a file system without locks), after putting whole ones
// in place (putBackSetAsideFolders). A folder that may be another's second name (a rename on FAT
// cut short leaves two names for one folder; io::judgeSecondName) stops the cleanup there, told in
// `second`; in a folder found holding a file under two names before (already said) nothing goes,
// and a name found so before stays, unsaid, while the rest of the folder is cleared. A set-aside
// one stays while a new folder of its place stands. Returns how many went.
int removeNewFolderLeftovers(const QString& parent, std::optional<io::SecondName>* second = nullptr);

// The user's answer once the disk check found nothing or mended the disk: writes there go on and
// the leftover goes (a file, or a folder with all it holds).
WriteResult removeSecondName(const io::SecondName& second);

}  // namespace kv
