#pragma once
// Several files of one folder changed as one, and what happens after a crash in the middle of
// such a change: finishInterruptedChange, run before a team is read, finishes it or undoes it.
#include <QByteArrayView>
#include <QString>
#include <vector>

#include "teamdata/atomic_write.h"

namespace kv {

// Each new file is first written whole beside the one it replaces (stage), then all are put in
// place in staging order (apply). Until finish() the old files are kept beside them, so a later
// step that fails can put every one back (restore); a change applied and neither finished nor
// restored is restored when the object goes.
//
// A stop in the middle (the program killed, the power gone) cannot split the change: before the
// first file is replaced, a record of the change is written and synced in the folder. It names
// the files by their plain names in that folder, so the folder can be copied or renamed and the
// change is still finished there, and it holds each new file's size and checksum, so a new file
// lost or cut short since is found before anything is put in place.
//
//   FileGroupChange change(teamFolder);
//   if (auto w = change.stage(a, bytesA); !w) return w;
//   if (auto w = change.stageRemoval(b); !w) return w;
//   if (auto w = change.apply(); !w) return w;      // nothing changed
//   if (!otherStep()) return change.restore();       // a and b as they were
//   change.finish();
class FileGroupChange {
public:
    // Every file of the change lies in `folder`; a file elsewhere (a link out of it) is refused.
    explicit FileGroupChange(QString folder);
    ~FileGroupChange();
    FileGroupChange(const FileGroupChange&) = delete;
    FileGroupChange& operator=(const FileGroupChange&) = delete;

    // The file will hold exactly these bytes (written through a link in the folder, as
    // writeFileAtomic does).
    WriteResult stage(const QString& path, QByteArrayView content, LinkRule links = LinkRule::WriteThrough);
    // The file will hold a copy of another file's bytes.
    WriteResult stageCopy(const QString& path, const QString& from, LinkRule links = LinkRule::WriteThrough);
    // The file will be gone (a link itself goes, not what it leads to).
    WriteResult stageRemoval(const QString& path);
    // Puts every staged file in place. On failure what was already replaced is put back first.
    // Refused while the folder holds a change that a stop left unfinished.
    WriteResult apply();
    // Puts back every file apply() replaced or removed.
    WriteResult restore();
    // The change stands: the old files kept aside go.
    void finish();

private:
    WriteResult stageWith(const QString& path, LinkRule links, const io::Filler& fill);
    WriteResult writeJournal();
    void dropJournal();
    void dropKept();
    struct Item {
        QString path;    // as the caller gave it, for messages
        QString name;    // the file's name in the folder
        QString target;  // the file changed
        QString temp;    // the new bytes, until they are in place
        QString kept;    // the old file, kept aside until finish()
        io::Written written;
        bool removal = false;
        bool existed = false;
        bool applied = false;
    };
    QString folder_;
    std::vector<Item> items_;
    bool journalled_ = false;
};

// What finishInterruptedChange found and did.
struct ChangeRecovery {
    enum class Outcome {
        Nothing,   // no change was left unfinished
        Finished,  // every new file is in place
        Undone,    // every old file is back
        Damaged,   // the record is not one the program wrote, or neither side is whole: nothing was done
        SetAside,  // the same, and the record now lies under another name, never to be acted on
        Failed,    // a step failed: the record stays for the next try
    };
    Outcome outcome = Outcome::Nothing;
    QString why;  // Damaged, SetAside: what was wrong; Failed: the system's reason
    explicit operator bool() const { return outcome != Outcome::Failed; }
};

enum class UnusableRecord { SetAside, Leave };

// Finishes a change of several files that a stop cut short in `folder`, from that folder's own
// new and kept files: afterwards each file is wholly new or, when a new file is missing or cut
// short or the change was being undone, wholly old. A record that is not one the program wrote,
// or one whose old and new files are both incomplete, is never acted on: by the rule it is set
// aside (renamed, so the team opens) or left where it is.
ChangeRecovery finishInterruptedChange(const QString& folder, UnusableRecord unusable = UnusableRecord::SetAside);

// Whether the folder holds a change left unfinished (its record, whatever it holds).
bool hasUnfinishedChange(const QString& folder);

// The hidden files of changes: the records and those set aside. They go with the team.
bool isChangeRecordName(const QString& fileName);
// Removes the records set aside in a folder (a restore replaced the files they spoke of).
void removeSetAsideRecords(const QString& folder);

}  // namespace kv
