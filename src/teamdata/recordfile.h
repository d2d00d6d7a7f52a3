#pragma once
// Reading and writing whole files of fixed-length records.
#include <QByteArray>
#include <QString>
#include <optional>
#include <span>
#include <vector>

namespace kv {

// Counts are 16-bit: no file is read past this many records.
inline constexpr int kMaxRecords = 32767;

enum class CountRule {
    Whole,    // records up to the last complete one
    Rounded,  // length / record length rounded half to even; a part record is read, zero-filled
};

struct WriteResult {
    bool ok = true;
    QString error;  // what went wrong, for the message the caller shows
    explicit operator bool() const { return ok; }
};

// Opens the file (creating it empty when missing, as every data file open does) and reads
// up to maxRecords records by the rule, as one block of whole records (a part record
// zero-filled). nullopt when the file cannot be opened.
std::optional<QByteArray> readRecordBlock(const QString& path, int recordLength, CountRule rule,
                                          int maxRecords = kMaxRecords);

// Creates an empty file when none exists. False when it cannot be created or opened.
bool touchFile(const QString& path);

// Replaces the file with exactly these bytes: written to a temporary file in the same folder,
// flushed and synced, then renamed over the original. On failure the file is left as it was.
WriteResult writeFileAtomic(const QString& path, const QByteArray& content);

// The bytes of records written from record 1 on into the file as it stands: an old tail past
// them is kept, as an in-place write that never shortens the file would leave it.
WriteResult writeOverHead(const QString& path, const QByteArray& head);

template <class R>
std::optional<std::vector<R>> readRecords(const QString& path, CountRule rule, int maxRecords = kMaxRecords) {
    auto block = readRecordBlock(path, static_cast<int>(R::Length), rule, maxRecords);
    if (!block) return std::nullopt;
    const auto* p = reinterpret_cast<const unsigned char*>(block->constData());
    std::vector<R> out(static_cast<std::size_t>(block->size()) / R::Length);
    for (std::size_t i = 0; i < out.size(); ++i) std::copy_n(p + i * R::Length, R::Length, out[i].bytes.begin());
    return out;
}

template <class R>
QByteArray joinRecords(std::span<const R> records) {
    QByteArray out;
    out.reserve(static_cast<qsizetype>(records.size() * R::Length));
    for (const R& r : records) out.append(reinterpret_cast<const char*>(r.bytes.data()), R::Length);
    return out;
}

// Records 1..n written in place; records already in the file past n stay.
template <class R>
WriteResult writeRecordsInPlace(const QString& path, std::span<const R> records) {
    return writeOverHead(path, joinRecords(records));
}

// The file holds exactly these records afterwards (the removal write).
template <class R>
WriteResult writeRecordsExact(const QString& path, std::span<const R> records) {
    return writeFileAtomic(path, joinRecords(records));
}

}  // namespace kv
