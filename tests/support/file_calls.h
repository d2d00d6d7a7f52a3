#pragma once
// The test programs' recorder of the system calls that change the disk. Every test program is
// linked with the libc calls below wrapped (the linker's --wrap): the program's files, built into
// static libraries, reach the disk only through them. While a watch is set (watchFileCalls,
// teamdata/file_io.h) each call that succeeded is told to it, as the kernel did it: a test sees
// what the program does, not what it says it did. With no watch and no disk kind set the calls
// pass straight through.
//
// The calls wrapped are listed once, in wrapped_calls.h (open, openat and creat count as a new
// file with O_CREAT). Calls made inside Qt or inside libc itself are not seen: the program makes
// its file calls itself.
#include <QString>
#include <QStringList>
#include <vector>

namespace kv::test {

// What kind of disk a folder lies on, as far as a power cut and the program can tell.
enum class Disk {
    Ext4,  // a name reaches the disk with a sync of its folder, data with a sync of its file or the
           // file system (syncfs); a rename is one step
    Fat,   // FAT and exFAT: a rename is two writes (the new entry, the old one's removal; over a
           // name, that name's removal first) that a cut may split any way, one file then standing
           // under both names or neither; no exchange of two names (EINVAL), no hard or symbolic
           // links (EPERM); times kept in even seconds
    NoLinks,  // as ext4, but with no hard or symbolic links (EPERM), as a network share may be
    Fuse,  // a FUSE file system: syncfs never reaches its server, so it flushes nothing; statfs
           // says FUSE (f_type 0x65735546); a rename with flags (no replace, exchange) is refused
           // (EINVAL), as by a server without them (exfat-fuse, ntfs-3g); times kept in whole
           // seconds (exfat-fuse)
};

// The disk's name, for a test's trace.
const char* nameOf(Disk disk);

// Makes the folder and all below it behave as the kind of disk says (the refusals of a FAT
// disk, the file system type a FUSE one reports, the step of its clock: the time a file gets as
// it is made, written or given a time, and a folder as it is made, is cut to it), until set back
// to Ext4 (the disk the tests run on). One folder at a time.
void setDiskUnder(const QString& folder, Disk disk);

// Names a cut left on one file or folder (a rename on FAT split between its writes), laid out as
// a copy each: each group holds the canonical paths of one node's names, a folder's entries under
// each of its names too. While set, a call that removes one of them, or renames something over
// it, while another of its group still stands is a fault: on the disk that frees what the other
// name holds. A name stands while its path holds the copy laid out there; the recorded renames
// carry it along. Set by the power-cut model around each check; a nested run restores it.
void setTwins(const std::vector<QStringList>& groups);
std::vector<QStringList> twins();  // the names that stand
// The faults seen since the last call, taken; and put back.
QStringList takeTwinFaults();
void addTwinFaults(const QStringList& faults);

// The type statfs and fstatfs give a FUSE file system.
inline constexpr long kFuseMagic = 0x65735546;

}  // namespace kv::test
