#pragma once
// Several files of one folder changed as one, and what happens after a crash in the middle of
// such a change: finishInterruptedChange, run before a team is read, finishes it or undoes it
// with the same two routines the change itself uses to go forward and to go back.
#include <QByteArrayView>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "teamdata/atomic_write.h"
#include "teamdata/change_record.h"

namespace kv {

// Each new file is first written whole beside the one it replaces (stage), then all are put in
// place in staging order (apply). Until finish() the old files are kept beside them, so a later
// step that fails can put every one back (restore); a change applied and neither finished nor
// restored is restored when the object goes.
//
// A stop in the middle (the program killed, the power gone) cannot split the change: before the
// first file is replaced, a record of the change is written and synced in the folder, saying to
// put the old files back; once every new file is in place it is renamed to say the change
// stands. A failure or a stop before that ends with the old files, at the latest at the next
// load, whatever calls fail after it (a disk gone away). The record names the files by their
// plain names in that folder, so the folder can be copied or renamed and the change is still
// finished there, and it holds each new file's size and checksum, so a new file lost or cut
// short since is found before anything is put in place.
//
// Links: a change only ever changes names inside its own folder. A write through a link
// (LinkRule::WriteThrough) goes to the file the link leads to and is refused unless that file
// lies in the same folder; a write that replaces links (ReplaceLink) and a removal change the
// name itself, link or not, and its old self (the link) is kept and put back by an undo.
//
//   FileGroupChange change(teamFolder);
//   if (auto w = change.stage(a, bytesA); !w) return w;
//   if (auto w = change.stageRemoval(b); !w) return w;
//   if (auto w = change.apply(); !w) return w;      // nothing changed
//   if (!otherStep()) return change.restore();       // a and b as they were
//   change.finish();
class FileGroupChange {
public:
    explicit FileGroupChange(QString folder);
    ~FileGroupChange();
    FileGroupChange(const FileGroupChange&) = delete;
    FileGroupChange& operator=(const FileGroupChange&) = delete;

    // The file will hold exactly these bytes. They are synced at apply(), with the other staged
    // files of the change.
    WriteResult stage(const QString& path, QByteArrayView content, LinkRule links = LinkRule::WriteThrough);
    // The name will be gone (a link itself goes, not what it leads to).
    WriteResult stageRemoval(const QString& path);
    // Puts every staged file in place. On failure what was already replaced is put back, or, should
    // that fail too, the record left says to put it back at the next load: the change is undone.
    // (Only when the change was in place and its record could not be made to say so again does
    // it stand, and apply() says it succeeded.) Refused while the folder holds a change that a
    // stop left unfinished.
    WriteResult apply();
    // Puts back every file apply() replaced or removed. Should its first step fail (the record
    // renamed to say the undo), the change stands and the next load finishes it; should a later
    // step fail, the record left says to put the old files back, and the next load does. No save
    // goes on meanwhile.
    WriteResult restore();
    // The change stands: the record goes, then the old files kept aside.
    void finish();

private:
    WriteResult stageWith(const QString& path, LinkRule links, const io::Filler& fill);
    WriteResult add(const QString& path, ChangeLine line);
    WriteResult syncStaged();
    WriteResult writeRecord();
    void dropUnapplied();
    // Undoing: the record says to put the old files back (while they are being replaced, or after
    // an undo that failed). Applied: every new file is in place and the record says so. Stands:
    // the same, after an undo that could not begin.
    enum class State { Staged, Undoing, Applied, Stands, Done };
    QString folder_;
    io::Folder dir_;  // the folder, open from the start: every name the change renames or removes, through it
    std::vector<QString> paths_;  // as the caller gave them, for messages
    std::vector<ChangeLine> lines_;
    QSet<QString> names_;
    State state_ = State::Staged;
};

// What finishInterruptedChange found and did. True when the folder's files are whole and no
// record is left to act on: no change was pending, or it was finished or undone.
struct ChangeRecovery {
    enum class Outcome {
        Nothing,   // no change was left unfinished
        Finished,  // every new file is in place
        Undone,    // every old file is back
        Damaged,   // the record is not one the program wrote, or neither side is whole: nothing was done
        SetAside,  // the same, and the record now lies under another name, never to be acted on
        Failed,    // a step (a status read too) failed: everything stays for the next try
    };
    Outcome outcome = Outcome::Nothing;
    QString why;  // Damaged, SetAside: what was wrong; Failed: the system's reason
    // Failed since a marked file there may share its storage with a file of the change (a rename
    // on FAT cut short): nothing was done, and `why` holds the words.
    std::optional<io::SecondName> secondName;
    explicit operator bool() const {
        return outcome == Outcome::Nothing || outcome == Outcome::Finished || outcome == Outcome::Undone;
    }
    bool failed() const { return outcome == Outcome::Failed; }
};

enum class UnusableRecord { SetAside, Leave };

// Finishes a change of several files that a stop cut short in `folder`, from that folder's own
// new and kept files. When every new file is whole the change is finished, whatever is left of
// the old side; when a new file is missing or cut short, or the change was being undone, every
// old file comes back. A record that is not one the program wrote, names anything but files and
// links, or whose old and new files are both incomplete, is never acted on: by the rule it is
// set aside (renamed, so the team opens) or left where it is.
ChangeRecovery finishInterruptedChange(const QString& folder, UnusableRecord unusable = UnusableRecord::SetAside);
// The same in the folder open where the work on it began: whatever it is called meanwhile, the
// change is finished in it alone.
ChangeRecovery finishInterruptedChange(const io::Folder& folder, UnusableRecord unusable = UnusableRecord::SetAside);

// Whether the folder holds a change left unfinished (its record, whatever it holds). A folder
// whose records cannot be looked for counts as holding one.
bool hasUnfinishedChange(const QString& folder);
// Refuses, saying why, while the folder holds a change left unfinished: nothing is written over
// it until it is finished.
WriteResult requireNoUnfinishedChange(const QString& folder);

// The hidden files of changes: the records and those set aside. They go with the team.
bool isChangeRecordName(const QString& fileName);

// A data file of a team folder that is missing while marked copies of it lie beside it: a save
// of it stopped in the middle of its rename (on a file system where a rename is two writes, a
// FAT or exFAT disk, a cut can take the old name before the new one is made), or one this
// cleanup could not judge. The copies stay where they are.
struct KeptCopies {
    QString name;
    QStringList copies;
    bool operator==(const KeptCopies&) const = default;
};

struct TeamLeftovers {
    int removed = 0;                  // leftovers taken away
    QStringList putInPlace;           // missing data files put in place from a save's whole copy
    std::vector<KeptCopies> missing;  // missing data files whose copies were kept
    // A leftover that may share its storage with a standing file (io::judgeSecondName): it and
    // every leftover after it stay, and nothing more is written in the folder.
    std::optional<io::SecondName> secondName;
};

// The leftovers of stopped writes in a team folder (removeWriteLeftovers), but none a record,
// pending or set aside, names: those stay until the team is restored over or deleted. While a
// record cannot be read, the temporary names of data files stay (any of them it may name), and
// only they.
//
// A marked copy whose data file is missing is never taken away. The name of a file every save
// replaces (`recordLength` gives its record length; 0 for any other file) can only be missing
// once its save's rename has begun, and that begins only after the copy was synced whole: the
// newest copy holding whole records is put in place, else the newest old file such a save set
// aside ("<name>.korvane~XXXXXX.old"); the others stay until the next cleanup. Where a rename may
// be separate writes a copy of it goes in, so that a cut in that rename loses nothing. Any other missing file (one a save may have been making anew, its copy perhaps cut
// short), one whose copies are all cut short or tie for newest, one a record may name, or where
// copies cannot be locked, keeps every copy and is listed in `missing`. Copies a live copy of the
// program holds are its write in progress and stay, unlisted.
TeamLeftovers removeTeamLeftovers(const QString& folder,
                                  const std::function<int(const QString& name)>& recordLength = {});
TeamLeftovers removeTeamLeftovers(const io::Folder& folder,
                                  const std::function<int(const QString& name)>& recordLength = {});

}  // namespace kv
