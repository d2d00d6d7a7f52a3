#pragma once
// Single-byte text as the data files and settings files store it (Windows-1252).
#include <QByteArray>
#include <QString>
#include <cstddef>
#include <span>

namespace kv {

// Windows-1252 bytes <-> text. Characters with no Windows-1252 byte become '?'.
QString fromCp1252(std::span<const unsigned char> bytes);
QString fromCp1252(const QByteArray& bytes);
QByteArray toCp1252(const QString& text);

// Whether single-byte text holds the character, so it reads back as itself (Ł does not: it
// would be stored as '?').
bool isStorable(QChar c);
// The characters of a text that single-byte text cannot hold, each once, in the order they come
// (a character outside the 16-bit range as its pair); empty when all of it can be stored.
QString unstorableCharacters(QStringView text);

// Fixed-width text field: the text cut to the width, then blank-padded.
void writeFixedText(std::span<unsigned char> field, const QString& text);
// The whole field as text (NULs and blanks included, so nothing of the stored bytes is lost).
QString readFixedText(std::span<const unsigned char> field);

// Leading and trailing blanks removed (blanks only: NUL characters stay; the cut at a NUL is a rule
// of its own).
QString trimBlanks(const QString& text);

// What shownText keeps of a stored text besides its words.
enum class NulTail { Cut, Keep };       // Keep: the NULs of a never-written field stay
enum class OuterBlanks { Trim, Keep };  // Keep: the blank padding stays

// A stored text field as shown: it ends at its first NUL (a field never written holds NULs, and
// a box or list row ends its text there), and the blanks around it are trimmed. A caller keeps
// a part only where something relies on it, and says what at the call.
QString shownText(const QString& stored, NulTail nuls = NulTail::Cut, OuterBlanks blanks = OuterBlanks::Trim);
// The same, read straight from a stored field's bytes.
QString shownFixedText(std::span<const unsigned char> field, NulTail nuls = NulTail::Cut,
                       OuterBlanks blanks = OuterBlanks::Trim);
// The bytes of the field that shownFixedText decodes. Two fields show the same text exactly when
// these bytes are the same: each byte reads as a character of its own.
std::span<const unsigned char> shownBytes(std::span<const unsigned char> field, NulTail nuls = NulTail::Cut,
                                          OuterBlanks blanks = OuterBlanks::Trim);

// A text whose first character is NUL counts as empty (a never-written field).
bool isBlankName(const QString& text);

}  // namespace kv
