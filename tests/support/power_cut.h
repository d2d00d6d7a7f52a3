#pragma once
// A change of files cut by a power cut between any two of its calls: what a cut keeps is only
// what a sync made durable, which a kill (stopped_change.h) cannot show, since the page cache
// outlives a process.
#include <QString>
#include <functional>
#include <vector>

#include "support/file_calls.h"

namespace kv::test {

// One state a power cut can leave, laid out at the root when the check sees it.
struct CutState {
    int after = 0;  // the calls made before the cut
    int calls = 0;  // the calls the change made in all
    int marks = 0;  // the points the change had marked (markPoint) before the cut
    QString what;   // the cut and what it kept, for a failure's message
    bool twins = false;  // it left a file or folder under two names (a rename on FAT cut between its writes)
    // The change had made every call: it had returned.
    bool ended() const { return after == calls; }
};

// Runs `change` once, recording every call under `root` that changes the disk (the system calls
// themselves, file_calls.h), then, for the point before each call and the one after the last, lays
// out at `root` every state a power cut there can leave and lets `check` look at it. `root` behaves
// as the disk kind says throughout, the change and each check alike.
//
// The disk keeps a file's data once a sync of the file (or of its file system, but on FUSE) flushed
// it, and a name (made, renamed, linked, taken away) once a sync of its folder did; the rest may or
// may not have reached it, in any order. So the names are tried with every combination of the
// writes not yet synced (past six of them: none, all, each alone and all but each); on FAT a rename
// is two such writes, the new name and the old one's removal, and three over a name, whose removal
// comes first. A cut that keeps the new name but not the old one's removal leaves one file or
// folder under both names (a twin): it is laid out as a copy under each name with the node's one
// time, each name then keeping its own times, which a write through it changes, and the check
// fails where it removes one of them, or renames something over it, while the other stands
// (setTwins, file_calls.h). A file whose data was not synced is tried as written, with its bytes
// as last synced (none for a new file), empty and cut short; its time goes with its data.
// Times are the disk's, cut to its clock's step (setDiskUnder): on FAT and FUSE what lies at
// `root` before the run is made an hour old, as a user's files are, and the run's calls are not
// spaced, so what it makes within one step reads alike, as on the disk.
// Returns how many distinct states were checked.
int cutAtEachFileCall(const QString& root, const std::function<void()>& change,
                      const std::function<void(const CutState& state)>& check, Disk disk = Disk::Ext4);

// Lays out `second` as a second name of the file or folder `standing`, as the model does for one a
// cut on FAT left under two names: a copy with the same times (both given them again, as the disk
// keeps them), each file and folder of it. Returns
// the groups of names of one node (the folder's, and each of its entries'), canonical, for setTwins.
std::vector<QStringList> layOutTwin(const QString& standing, const QString& second);

// Within the change cutAtEachFileCall runs: marks the point it has reached (where it said it was
// done), so that a check tells the cuts after it from those before (CutState::marks). A state a
// cut can leave on both sides of a mark is checked on each.
void markPoint();

}  // namespace kv::test
