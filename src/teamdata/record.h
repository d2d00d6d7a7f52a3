/*
 * Record<N> owns N raw bytes, and the descriptor structs are plain offsets, with widths and counts
 * where needed, that choose which get/set overload applies. Integers, floats and the date's double
 * are stored least significant byte first whatever the host order. A date is a 2-byte type code
 * followed by an 8-byte double of days. Text goes through the fixed-width helpers of text.h. No
 * call order is needed: each get or set touches only its own bytes.
 */
#pragma once
// A fixed-length record: its raw bytes exactly as stored, read and written through typed field
// descriptors at fixed offsets. Bytes that no field covers (reserved, filler) round-trip untouched.
#include <QDate>
#include <QString>
#include <QtGlobal>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <span>

#include "teamdata/oledate.h"
#include "teamdata/text.h"

namespace kv {

// A signed 16-bit integer, stored low byte first at off.
struct I16Field {
    std::size_t off;
};
struct FlagField {
    std::size_t off;
};  // 16-bit, -1 = yes, anything else no
// A 4-byte float, its bit pattern stored low byte first.
struct F32Field {
    std::size_t off;
};
struct DateField {
    std::size_t off;
};  // type code 7 + 8-byte double of days
// Exactly width bytes of text at off, with no stored length.
struct TextField {
    std::size_t off;
    std::size_t width;
};
// Arrays of equal elements; `first` is the index of the element stored first.
struct I16Array {
    std::size_t off;
    int count;
    // With first 1 and count 9, index 1 lies at off and index 9 at off + 16; index 0 is out of
    // range.
    int first = 0;
};
struct F32Array {
    std::size_t off;
    int count;
    int first = 0;
};
struct TextArray {
    std::size_t off;
    std::size_t width;
    int count;
    int first = 0;
};

// The offset just past the field's last byte, so a field fits a Record<N> when this is at most N.
constexpr std::size_t endOf(I16Field f) { return f.off + 2; }
constexpr std::size_t endOf(FlagField f) { return f.off + 2; }
constexpr std::size_t endOf(F32Field f) { return f.off + 4; }
// 10 bytes: the 2-byte type code and the 8-byte double.
constexpr std::size_t endOf(DateField f) { return f.off + 10; }
constexpr std::size_t endOf(TextField f) { return f.off + f.width; }
constexpr std::size_t endOf(I16Array a) { return a.off + 2 * static_cast<std::size_t>(a.count); }
constexpr std::size_t endOf(F32Array a) { return a.off + 4 * static_cast<std::size_t>(a.count); }
constexpr std::size_t endOf(TextArray a) { return a.off + a.width * static_cast<std::size_t>(a.count); }

inline constexpr qint16 kDateTypeCode = 7;

template <std::size_t N>
class Record {
public:
    static constexpr std::size_t Length = N;

    // Zero-initialised, so numeric fields read 0 and flags read false until they are set.
    std::array<unsigned char, N> bytes{};

    std::span<unsigned char> raw() { return bytes; }
    std::span<const unsigned char> raw() const { return bytes; }
    // Compares every byte, including filler that no field covers.
    bool operator==(const Record&) const = default;

    qint16 get(I16Field f) const { return readI16(f.off); }
    void set(I16Field f, qint16 v) { writeI16(f.off, v); }

    bool get(FlagField f) const { return readI16(f.off) == -1; }
    // Writes -1 or 0, so any other stored nonzero value, which reads as no, becomes 0 once the
    // flag is set.
    void set(FlagField f, bool v) { writeI16(f.off, v ? -1 : 0); }

    float get(F32Field f) const { return readF32(f.off); }
    void set(F32Field f, float v) { writeF32(f.off, v); }

    // The stored days (fraction included); the calendar day is dateOf().
    double get(DateField f) const {
        // Assembles the 8 bytes after the type code, the last one first; the type code itself is
        // not checked on read.
        std::uint64_t u = 0;
        for (int i = 7; i >= 0; --i) u = (u << 8) | bytes[f.off + 2 + static_cast<std::size_t>(i)];
        return std::bit_cast<double>(u);
    }
    void set(DateField f, double days) {
        // The type code is written on every set, so a date field always carries 7 after it is
        // written.
        writeI16(f.off, kDateTypeCode);
        std::uint64_t u = std::bit_cast<std::uint64_t>(days);
        for (std::size_t i = 0; i < 8; ++i) bytes[f.off + 2 + i] = static_cast<unsigned char>(u >> (8 * i));
    }
    QDate dateOf(DateField f) const { return fromOleDate(get(f)); }
    // An invalid QDate stores as 0 days, which reads back as 30 December 1899.
    void set(DateField f, const QDate& d) { set(f, toOleDate(d)); }

    // The whole field (blanks and never-written NULs included).
    QString get(TextField f) const { return readFixedText(span(f.off, f.width)); }
    // The field as shown (shownText): up to its first NUL, without the blanks around it.
    QString shown(TextField f, NulTail nuls = NulTail::Cut, OuterBlanks blanks = OuterBlanks::Trim) const {
        return shownFixedText(span(f.off, f.width), nuls, blanks);
    }
    void set(TextField f, const QString& v) { writeFixedText(span(f.off, f.width), v); }

    qint16 get(I16Array a, int i) const { return readI16(elem(a, i)); }
    void set(I16Array a, int i, qint16 v) { writeI16(elem(a, i), v); }
    float get(F32Array a, int i) const { return readF32(elem(a, i)); }
    void set(F32Array a, int i, float v) { writeF32(elem(a, i), v); }
    QString get(TextArray a, int i) const { return readFixedText(span(elem(a, i), a.width)); }
    QString shown(TextArray a, int i) const { return shownFixedText(span(elem(a, i), a.width)); }
    void set(TextArray a, int i, const QString& v) { writeFixedText(span(elem(a, i), a.width), v); }

private:
    std::span<unsigned char> span(std::size_t off, std::size_t w) { return std::span(bytes).subspan(off, w); }
    std::span<const unsigned char> span(std::size_t off, std::size_t w) const {
        return std::span(bytes).subspan(off, w);
    }
    // Q_ASSERT stops a debug build; otherwise an out-of-range index falls back to first, e.g. i 12
    // with first 1 and count 9 gives position 0.
    static std::size_t index(int i, int first, int count) {
        Q_ASSERT(i >= first && i < first + count);
        if (i < first || i >= first + count) i = first;  // never step outside the record
        return static_cast<std::size_t>(i - first);
    }
    static std::size_t elem(I16Array a, int i) { return a.off + 2 * index(i, a.first, a.count); }
    static std::size_t elem(F32Array a, int i) { return a.off + 4 * index(i, a.first, a.count); }
    static std::size_t elem(TextArray a, int i) { return a.off + a.width * index(i, a.first, a.count); }

    // The cast through quint16 gives the two's-complement sign, so the bytes FF FF read as -1.
    qint16 readI16(std::size_t off) const {
        return static_cast<qint16>(static_cast<quint16>(bytes[off] | (bytes[off + 1] << 8)));
    }
    // -1 writes FF FF, and 7 writes 07 00.
    void writeI16(std::size_t off, qint16 v) {
        const auto u = static_cast<quint16>(v);
        bytes[off] = static_cast<unsigned char>(u & 0xFF);
        bytes[off + 1] = static_cast<unsigned char>(u >> 8);
    }
    float readF32(std::size_t off) const {
        std::uint32_t u = 0;
        for (int i = 3; i >= 0; --i) u = (u << 8) | bytes[off + static_cast<std::size_t>(i)];
        return std::bit_cast<float>(u);
    }
    void writeF32(std::size_t off, float v) {
        const auto u = std::bit_cast<std::uint32_t>(v);
        for (std::size_t i = 0; i < 4; ++i) bytes[off + i] = static_cast<unsigned char>(u >> (8 * i));
    }
};

}  // namespace kv
