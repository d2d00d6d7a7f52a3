#pragma once
// The texts of the team printouts: the contact list's lines and the player information sheet's
// lines, notes wrapping included. Every stored field is printed trimmed.
#include <QString>
#include <QStringList>
#include <array>

#include "teamdata/records.h"

namespace kv {

// The Team Manager's team boxes as they stand when the printout runs, saved or not.
struct TeamSheetHeads {
    QString teamName;
    QString headCoach, headPhone;
    QString assistant1, assistant1Phone;
    QString assistant2, assistant2Phone;
};

QString ContactListTitle(const QString& teamName);
QString PlayerInformationTitle(const QString& teamName);

// The three coach lines: head coach, then the two assistants.
std::array<QString, 3> CoachLines(const TeamSheetHeads& heads);

inline constexpr std::array<double, 4> kContactColumnX{1100, 4000, 7500, 9500};
inline const std::array<QString, 4> kContactHeads{QStringLiteral("PLAYER"), QStringLiteral("CONTACT NAME"),
                                                  QStringLiteral("PHONE #1"), QStringLiteral("PHONE #2")};
inline const QString kContactRule(120, QLatin1Char('-'));
// A player's contact-list line, column by column (each started at its column's x).
std::array<QString, 4> ContactColumns(const PlayerRecord& p);
// An empty line follows every third player line.
inline bool GapAfterContactLine(int n) { return n % 3 == 0; }

// Players 8, 16, 24 (and 32) start a new page of the information sheets.
inline bool StartsSheetPage(int n) { return n > 0 && n % 8 == 0; }
inline constexpr double kSheetX = 1200;

// The bold first line of a player: name, address, jersey number.
QString PlayerHeadLine(const PlayerRecord& p);
QString PlayerContactLine(const PlayerRecord& p);
QString PlayerBirthLine(const PlayerRecord& p);
// "Equipment Issued:" and the words of the ticked items. The Bat box prints as "Pads"; Balls
// is not printed.
QString EquipmentLine(const PlayerRecord& p);
inline const QString kNotesHead = QStringLiteral("PLAYER NOTES:");

// The notes as printed: at most four lines, each broken at a blank once it holds 76 characters
// or more (the blank ends the line), the position running on across the lines up to character
// 600. Line breaks, backspaces and tabs count as blanks. Lines that would print as blanks only
// are left out; the others keep their blanks.
QStringList NotesLines(const QString& notes);

}  // namespace kv
