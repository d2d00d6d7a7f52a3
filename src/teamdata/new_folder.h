#pragma once
// A folder that appears whole or not at all, new or in place of another, and the removal of the
// hidden folders a stop left: only folders that carry our mark and no live copy owns, never
// through a link.
#include <sys/types.h>
#include <QString>
#include <functional>

#include "teamdata/file_io.h"

namespace kv {

// A folder filled under a hidden name beside its place (".<name>.korvane-new-XXXXXX") and put
// there in one step: renamed into place, never over anything (place), or exchanged with the
// folder there, which then goes (replace). Files are written into it without a sync of their
// own: placing it syncs them all at once, before it becomes visible. While the object lives it
// holds the folder's lock (io::holdMade), so no other copy's cleanup takes it. A folder not put in
// place is removed when the object goes; a stop leaves it for removeNewFolderLeftovers.
class NewFolder {
public:
    explicit NewFolder(QString destination);
    ~NewFolder();
    NewFolder(const NewFolder&) = delete;
    NewFolder& operator=(const NewFolder&) = delete;

    // Empty when the hidden folder could not be made (error() says why).
    QString path() const { return staging_; }
    QString error() const { return error_; }
    QString destination() const { return destination_; }

    // A new file `name` in the folder with the bytes of `from` (a regular file, read through a
    // link). Failures name the file as it will be at its place.
    WriteResult copyIn(const QString& from, const QString& name);
    // The entry `name` of `folder` (a file, a link, a folder with all it holds) carried into the
    // folder as it is: hard links where the file system has them, else copies. `folder` stays
    // as it was.
    WriteResult carryIn(const QString& folder, const QString& name);

    // Syncs what was written, gives the folder the permissions of one made as usual and renames
    // it into place, never over anything that is there. Fails only when nothing was placed.
    WriteResult place();
    // Syncs what was written and exchanges the folder with the folder at its place in one step,
    // taking that one's permissions, then removes the old folder, telling `removed` after each of
    // its entries. A file system that cannot exchange gets two renames, the old folder set aside
    // under a name of our own first (".<name>.korvane-old-XXXXXX"), put back should the second
    // fail, and by removeNewFolderLeftovers should a stop come between them. Fails only when the
    // old folder stands (or, if it could not be put back, says where it lies). A read-only folder
    // is not replaced (replaceable).
    WriteResult replace(const std::function<void()>& removed = {});

private:
    WriteResult syncAll();
    WriteResult replaceByRenames(io::Descriptor& old, const std::function<void()>& removed);
    void removeReplaced(io::Descriptor& old, QString at, bool setAside, const std::function<void()>& removed);
    QString destination_, staging_, error_;
    io::Descriptor folder_;  // the hidden folder, open (and locked) from its making: its sync reports every write
};

// Whether a copy may put a new folder in place of `folder`: not when the user made it read-only,
// as a read-only file is not replaced behind their back.
WriteResult replaceable(const QString& folder);

// Puts back under its own name, when that is free, a folder a replace set aside and a stop kept
// from going back. Before a folder's teams are listed or read: a backup a stop set aside is there.
void putBackSetAsideFolders(const QString& parent);

// Removes from `parent` the hidden folders a stop left (our mark only, no link, none a live copy
// owns: one that holds its lock, or any on a file system without locks), after putting back
// set-aside folders (putBackSetAsideFolders). Returns how many went.
int removeNewFolderLeftovers(const QString& parent);

}  // namespace kv
