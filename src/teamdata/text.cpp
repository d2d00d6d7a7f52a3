#include "teamdata/text.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace kv {
namespace {

// Unicode code points of bytes 0x80..0x9F; 0 where Windows-1252 leaves the byte undefined
// (those bytes map to the same-numbered C1 control, as Windows does).
constexpr std::array<char16_t, 32> kHigh = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                            0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                            0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                            0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

QChar decodeByte(unsigned char b) {
    if (b >= 0x80 && b <= 0x9F && kHigh[b - 0x80] != 0) return QChar(kHigh[b - 0x80]);
    return QChar(char16_t(b));
}

unsigned char encodeChar(QChar c) {
    const char16_t u = c.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return static_cast<unsigned char>(u);
    for (std::size_t i = 0; i < kHigh.size(); ++i) {
        if (kHigh[i] == u) return static_cast<unsigned char>(0x80 + i);
        if (kHigh[i] == 0 && u == 0x80 + i) return static_cast<unsigned char>(u);
    }
    return '?';
}

}  // namespace

bool isStorable(QChar c) { return c == u'?' || encodeChar(c) != '?'; }

QString unstorableCharacters(QStringView text) {
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (isStorable(text[i])) continue;
        const qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
        const QStringView character = text.mid(i, length);
        if (!out.contains(character)) out += character;
        i += length - 1;
    }
    return out;
}

QString fromCp1252(std::span<const unsigned char> bytes) {
    // Most stored texts hold no byte from 0x80 to 0x9F, the only ones that read otherwise than
    // in Latin-1: those go through Qt's own Latin-1 reading, many bytes at a time.
    bool other = false;  // a plain loop, which the compiler runs over many bytes at a time
    for (const unsigned char b : bytes) other |= b >= 0x80 && b <= 0x9F;
    if (!other && !bytes.empty())
        return QString::fromLatin1(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
    QString out(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    QChar* d = out.data();
    for (std::size_t i = 0; i < bytes.size(); ++i) d[i] = decodeByte(bytes[i]);
    return out;
}

QString fromCp1252(const QByteArray& bytes) {
    return fromCp1252(std::span<const unsigned char>(reinterpret_cast<const unsigned char*>(bytes.constData()),
                                                     static_cast<std::size_t>(bytes.size())));
}

QByteArray toCp1252(const QString& text) {
    QByteArray out;
    out.reserve(text.size());
    for (QChar c : text) out.append(static_cast<char>(encodeChar(c)));
    return out;
}

void writeFixedText(std::span<unsigned char> field, const QString& text) {
    std::size_t i = 0;
    for (; i < field.size() && i < static_cast<std::size_t>(text.size()); ++i)
        field[i] = encodeChar(text[static_cast<qsizetype>(i)]);
    for (; i < field.size(); ++i) field[i] = ' ';
}

QString readFixedText(std::span<const unsigned char> field) { return fromCp1252(field); }

QString trimBlanks(const QString& text) {
    qsizetype a = 0, b = text.size();
    while (a < b && text[a] == QLatin1Char(' ')) ++a;
    while (b > a && text[b - 1] == QLatin1Char(' ')) --b;
    return text.mid(a, b - a);
}

QString shownText(const QString& stored, NulTail nuls, OuterBlanks blanks) {
    QString text = stored;
    if (nuls == NulTail::Cut) {
        const qsizetype nul = text.indexOf(QChar(0));
        if (nul >= 0) text.truncate(nul);
    }
    return blanks == OuterBlanks::Trim ? trimBlanks(text) : text;
}

QString shownFixedText(std::span<const unsigned char> field, NulTail nuls, OuterBlanks blanks) {
    return fromCp1252(shownBytes(field, nuls, blanks));
}

std::span<const unsigned char> shownBytes(std::span<const unsigned char> field, NulTail nuls, OuterBlanks blanks) {
    // Only byte 0 reads as NUL and only byte 32 as a blank, so cutting and trimming the bytes
    // gives what cutting and trimming the decoded text gives, without decoding what goes.
    std::size_t end = field.size();
    if (nuls == NulTail::Cut) {
        if (const void* nul = std::memchr(field.data(), 0, end)) end = static_cast<std::size_t>(static_cast<const unsigned char*>(nul) - field.data());
    }
    std::size_t begin = 0;
    if (blanks == OuterBlanks::Trim) {
        while (begin < end && field[begin] == ' ') ++begin;
        // A field's padding is most of it: eight blanks at a time, then one at a time.
        constexpr std::uint64_t kEightBlanks = 0x2020202020202020;
        for (std::uint64_t eight = 0; end - begin >= 8; end -= 8) {
            std::memcpy(&eight, field.data() + end - 8, 8);
            if (eight != kEightBlanks) break;
        }
        while (end > begin && field[end - 1] == ' ') --end;
    }
    return field.subspan(begin, end - begin);
}

bool isBlankName(const QString& text) { return text.isEmpty() || text[0] == QChar(0); }

}  // namespace kv
