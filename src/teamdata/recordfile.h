#pragma once
// Reading and writing whole files of fixed-length records.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <functional>
#include <optional>
#include <span>
#include <type_traits>
#include <vector>

#include "teamdata/atomic_write.h"

namespace kv {

// Counts are 16-bit: no file is read past this many records.
inline constexpr int kMaxRecords = 32767;

enum class CountRule {
    Whole,    // records up to the last complete one
    Rounded,  // length / record length rounded half to even; a part record is read, zero-filled
};

// Reads up to maxRecords records by the rule into the storage that storage(n) returns for n
// records (zero-filled, of n * recordLength bytes; it is asked again when the file turns out
// shorter). A missing file is created empty, as every data file open does, but where a second
// name holds the place (io::refuseOnDamaged); a failure to create it is no error: there was
// nothing to read. A path that is no regular file (a named pipe, a
// device, a folder) is never opened and reads as not ok.
ReadResult readRecordBytes(const QString& path, int recordLength, CountRule rule, int maxRecords,
                           const std::function<char*(qint64 records)>& storage);

// The records as one block of bytes; nullopt when the file could not be read.
std::optional<QByteArray> readRecordBlock(const QString& path, int recordLength, CountRule rule,
                                          int maxRecords = kMaxRecords);

// Opens the file for reading and closes it again, creating it empty when none exists. Not ok
// when it cannot be created (where a second name holds the place: with the finding's words) or
// opened, or is no regular file (which is never opened).
ReadResult touchFile(const QString& path);

// A record type whose objects are exactly their stored bytes, so a table of them is the file's
// bytes in one piece and is read and written without a copy.
template <class R>
inline constexpr bool kBareRecord =
    sizeof(R) == R::Length&& std::is_trivially_copyable_v<R>&& std::is_standard_layout_v<R>;

// Asks the system to back a table's storage of this many bytes, not yet written, with large
// pages where it can: a pass over a long season touches every record, each about a page from the
// next, and with small pages it waits on the address translation of each. Small tables are left
// as they are; nothing changes what the storage holds.
void adviseLargePages(void* storage, std::size_t bytes);

// Reads straight into the table's storage (out holds exactly the records read).
template <class R>
ReadResult readRecordsInto(const QString& path, CountRule rule, std::vector<R>& out, int maxRecords = kMaxRecords) {
    static_assert(kBareRecord<R>);
    out.clear();
    return readRecordBytes(path, static_cast<int>(R::Length), rule, maxRecords, [&out](qint64 n) {
        const auto records = static_cast<std::size_t>(n);
        if (records > out.capacity()) {
            out.reserve(records);  // made, not yet written: the advice comes before its pages
            adviseLargePages(out.data(), out.capacity() * sizeof(R));
        }
        out.resize(records);
        return reinterpret_cast<char*>(out.data());
    });
}

template <class R>
std::optional<std::vector<R>> readRecords(const QString& path, CountRule rule, int maxRecords = kMaxRecords) {
    std::vector<R> out;
    if (!readRecordsInto(path, rule, out, maxRecords)) return std::nullopt;
    return out;
}

// The records' bytes as they lie in memory, in file layout.
template <class R>
QByteArrayView recordBytes(std::span<const R> records) {
    static_assert(kBareRecord<R>);
    return {reinterpret_cast<const char*>(records.data()), static_cast<qsizetype>(records.size_bytes())};
}

// Records 1..n written in place; records already in the file past n stay.
template <class R>
WriteResult writeRecordsInPlace(const QString& path, std::span<const R> records) {
    return writeOverHead(path, recordBytes(records));
}

// The file holds exactly these records afterwards (the removal write).
template <class R>
WriteResult writeRecordsExact(const QString& path, std::span<const R> records) {
    return writeRecordFile(path, recordBytes(records));
}

}  // namespace kv
