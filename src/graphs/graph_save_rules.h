#pragma once
// The names a graph is saved under and the picture type a chosen path asks for.
#include <QString>

namespace kv {

// The longest proposed name and export title.
inline constexpr int kGraphNameLimit = 80;

// Keeps letters A to Z and a to z, digits, blanks and hyphens: a proposal made of a team name,
// a title and a game stays a plain file name in the dialog's folder.
QString graphNameCharacters(const QString& text);

// The team graph's proposed file name: team name, stat title and, unless the filtered totals
// show, the game ("Game Filter" names no game), cut to 80 characters.
QString teamGraphProposedName(const QString& teamName, const QString& chartTitle, const QString& gameText);

// The title a saved team graph carries: what follows the caption's first "-" and the one character
// after it (the whole caption when the "-" is missing or last), then "-" and the stat title.
QString teamGraphExportTitle(const QString& caption, const QString& chartTitle);

// The player graph proposes its chart title; a path separator would move the file elsewhere.
QString playerGraphProposedName(const QString& chartTitle);

// The text after the path's last ".", in upper case; empty when there is none. The picture
// types are "WMF", "BMP", "JPG" and "GIF".
QString graphFileType(const QString& path);
bool isGraphFileType(const QString& type);

}  // namespace kv
