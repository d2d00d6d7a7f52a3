#pragma once
// The text of a change record (file_group_change.h): which files of its folder a change of
// several files replaces or removes, the names their new and old bytes have meanwhile, each new
// file's size and checksum and each old one's. A header giving the count of lines and their
// CRC-32, then one line a file:
//
//   korvane change 4 3 d07cb811
//   WE stats.dax stats.dax.korvane~a1B2c3.tmp stats.dax.korvane~d4E5f6.tmp 3940 9c1e02aa 3547 77aa0011
//   RL 12.dax - 12.dax.korvane~gh1J78.tmp - - 14 badf00d
//   WN 7.dax 7.dax.korvane~zzzzzz.tmp - 0 0 - -
//
// W or R (a write or a removal); E, L or N (a file stood at the name, a link, or nothing); the
// name, the new bytes' name, the old file's kept name ("-" for none; names percent-encoded);
// then a write's size and CRC-32 in hex, and the old file's (a link's: of the text it holds).
// The header makes a record cut short, at a line's end too, no record. Team folders stopped in
// the middle of a change may hold a record in an older format, read too, so that the files it
// names are kept: format 3 ("korvane change 3", no header count and no old file's size) and
// format 2 (its temporary names without the mark). No change of theirs is acted on: nothing
// tells one cut at a line's end from a smaller change, and a format 2 name may be a user's file.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>
#include <vector>

namespace kv {

struct ChangeLine {
    QString name, temp, kept;  // plain names in the record's folder; temp and kept empty when none
    bool removal = false;
    bool existed = false;
    qint64 size = 0;  // the new file's, for a write
    quint32 checksum = 0;
    // The old file's, where it existed: a link's of the text it holds. oldSize is -1 where the
    // record holds none (the older formats).
    bool oldIsLink = false;
    qint64 oldSize = -1;
    quint32 oldChecksum = 0;
    bool operator==(const ChangeLine&) const = default;
};

// A name a change may hold: a team's data file ("*.dax", as a team copy and a team delete take
// them), plain, in the folder itself, never hidden, with no control character (a line break),
// short enough for its temporary names.
bool isChangeFileName(const QString& name);

// The most files one change holds: a game delete's stats, schedule and lineup files. No change of
// more is begun, so a record of more lines is none the program wrote.
inline constexpr int kMaxChangeFiles = 3;
// A format 2 record may name every data file of a team (a restore wrote one such): every lineup
// file a game id can name, the team's data files and room for more.
inline constexpr int kMaxFormat2Files = 65536 + 64;
// The longest record of any format that may be read back.
qint64 maxChangeRecordBytes();

QByteArray recordText(const std::vector<ChangeLine>& lines);

// The record's lines; nullopt when it is not one the program writes, or not whole (its count or
// checksum fails). Each line names a data file of the folder and only our own temporary names of
// it, once, so a record moves nothing else.
std::optional<std::vector<ChangeLine>> parseRecord(QByteArrayView text);
// Whether the text is a whole record of the current format, whose header vouches for its lines:
// the only kind a change is finished or undone by.
bool isCheckedRecord(QByteArrayView text);

}  // namespace kv
