#pragma once
// The two settings files (Teams.ini in the program folder, pelmora.ini in the settings folder),
// read and written by a reader and writer of our own: QSettings would rewrite the layout and
// escape the backslashes that Teams.ini stores ("\Tigers\"). Every function takes the file's path.
//
// Section and key names match whatever their case; new ones are written as given. Values are
// trimmed of blanks when read, and a value in matching quotes loses them. Comment lines (";"),
// blank lines and lines without "=" are kept untouched when a key is written. The text is
// Windows-1252.
#include <QString>
#include <optional>

#include "teamdata/recordfile.h"

namespace kv {

// The value of the first matching key of the first matching section, in full; nullopt when
// the file, section or key is missing.
std::optional<QString> readIniKey(const QString& path, const QString& section, const QString& key);

// A key as the windows read it: "600" for a missing file, section or key and for an empty value
// (the callers test for that marker); otherwise the value up to any NUL, at most 127 characters.
inline const QString kIniMissing = QStringLiteral("600");
inline constexpr int kIniValueLimit = 127;
QString ReadIniValue(const QString& path, const QString& section, const QString& key);

// Writes a key, creating the file or section when missing (a new section goes at the end);
// an existing key's line is replaced in place and every other line kept. The file is replaced
// whole through a temporary file, so a failure leaves the file as it was. A missing folder is
// not created. Fails, with nothing written and the reason in the result, when the write fails,
// the file cannot be read or is larger than a settings file of ours, a name or value holds a line
// break or NUL, the key holds "=" or the section "]", or the text has no Windows-1252 form.
WriteResult writeIniKey(const QString& section, const QString& key, const QString& value, const QString& path);

// writeIniKey for the callers that carry on whatever happens: always 0.
int WriteIniValue(const QString& section, const QString& key, const QString& value, const QString& path);

}  // namespace kv
