#pragma once
// The text of a change record (file_group_change.h): which files of its folder a change of
// several files replaces or removes, the names their new and old bytes have meanwhile, and each
// new file's size and checksum. One line a file:
//
//   korvane change 3
//   WE stats.dax stats.dax.korvane~a1B2c3.tmp stats.dax.korvane~d4E5f6.tmp 3940 9c1e02aa
//   RN 12.dax - - - -
//
// W or R (a write or a removal), E or N (the file existed or not), the name, the new bytes'
// name, the old file's kept name ("-" for none; names percent-encoded), then a write's size and
// CRC-32 in hex. A record in format 2 ("korvane change 2") names its temporary files without the
// mark; team folders stopped in the middle of such a change may hold one, so it is read too and
// its change is still finished.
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
    bool operator==(const ChangeLine&) const = default;
};

// A name a change may hold: a team's data file ("*.dax", as a team copy and a team delete take
// them), plain, in the folder itself, never hidden, short enough for its temporary names.
bool isChangeFileName(const QString& name);

// The most files one change holds: a game delete's stats, schedule and lineup files. No change of
// more is begun, so a record of more lines is none the program wrote.
inline constexpr int kMaxChangeFiles = 3;
// A format 2 record may name every data file of a team (a restore wrote one such): every lineup
// file a game id can name, the team's data files and room for more.
inline constexpr int kMaxFormat2Files = 65536 + 64;
// The longest record of either format that may be read back.
qint64 maxChangeRecordBytes();

QByteArray recordText(const std::vector<ChangeLine>& lines);

// The record's lines; nullopt when it is not one the program writes. Each line names a data file
// of the folder and only our own temporary names of it, once, so a record moves nothing else.
std::optional<std::vector<ChangeLine>> parseRecord(QByteArrayView text);

}  // namespace kv
