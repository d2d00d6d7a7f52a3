#pragma once
// A folder that appears whole or not at all, new or in place of another, and the removal of the
// hidden folders a stop left: only folders that carry our mark, never through a link.
#include <sys/types.h>
#include <QString>

#include "teamdata/file_io.h"

namespace kv {

// A folder filled under a hidden name beside its place (".<name>.korvane-new-XXXXXX") and put
// there in one step: renamed into place, never over anything (place), or exchanged with the
// folder there, which then goes (replace). Files are written into it without a sync of their
// own: placing it syncs them all at once, before it becomes visible. A folder not put in place
// is removed when the object goes; a stop leaves it for removeNewFolderLeftovers.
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
    // it into place, never over anything that is there.
    WriteResult place();
    // Syncs what was written and exchanges the folder with the folder at its place in one step,
    // taking that one's permissions; the old folder, now under the hidden name, is then removed
    // in the background (waitForFolderRemovals), not waited for. A file
    // system that cannot exchange gets two renames, the old folder set aside under a name of our
    // own first (".<name>.korvane-old-XXXXXX"), which removeNewFolderLeftovers puts back should
    // a stop come between them.
    WriteResult replace();

private:
    WriteResult syncAll();
    QString destination_, staging_, error_;
    int folderFd_ = -1;  // the hidden folder, open from its making, so its sync reports every write
};

// Removes from `parent` the hidden folders of new folders a stop left (our mark only, no link),
// after putting back under its own name a folder set aside by a replace that a stop cut short.
// Waits for the background removals in `parent` first. Returns how many went.
int removeNewFolderLeftovers(const QString& parent);

// Removes a folder and all it holds without following a link or changing a permission; what
// cannot be removed stays. True when it is gone.
bool removeFolderTree(const QString& folder);

// Waits until the replaced folders being removed in the background in `parent` (every folder
// when empty) are gone, or have stayed where they could not go.
void waitForFolderRemovals(const QString& parent = {});

// The process's file mode mask, read without changing it.
mode_t processUmask();

}  // namespace kv
