#pragma once
// The schedule as fixed-width text rows: one 97-character row per entry (date, time, teams,
// location, score, result), the texts the printout and the page reuse, and the season record.
#include <QChar>
#include <QString>
#include <QStringList>
#include <array>
#include <span>

#include "schedule/season_record.h"
#include "teamdata/records.h"

namespace kv {

inline constexpr std::array<int, 6> kScheduleColumnWidths{12, 10, 40, 19, 6, 10};
inline constexpr QChar kColumnDelimiter = u'|';

// True when the text holds exactly one delimiter per column.
bool ColumnCountOk(const QString& text, QChar delimiter, std::span<const int> widths);
// Text i is what lies before the (i + 1)-th delimiter after the i-th; text after the last is ignored.
QStringList SplitColumns(const QString& text, std::span<const int> widths, QChar delimiter);
// Blank-padded to the width, or cut to it.
QString AlignLeft(const QString& text, int width);
// Every column ends with the delimiter; the aligned columns joined, or empty text when the
// delimiters do not match the widths (a field holding "|" blanks its row). The style has no effect.
QString FormatColumns(const QString& astring, QChar delimiter, const QString& formatstyle, std::span<const int> widths);

// "Practice" for a practice, else visitor " at " home team (our team visits when HomeGame is 0).
QString TeamsText(const ScheduleEntry& e);
// "DEF -" for a default, " " when the opponent's score is 1000, else visitor's runs "-" home
// team's runs. A practice shows no score (empty).
QString ScoreText(const ScheduleEntry& e);

// One pass over the schedule: the list rows and the arrays beside them (index 0 is entry 1),
// the season record, and the texts the editor's list boxes offer.
struct ScheduleListing {
    QStringList rows;       // exactly as the list shows them
    QStringList teams;      // the teams text
    QStringList locations;  // the trimmed location
    QStringList results;    // trimmed score, two blanks, result word
    SeasonRecord record;
    // Each opponent, time and location once, as shown, in the order of first use; no empty text.
    QStringList pickOpponents, pickTimes, pickLocations;
};
ScheduleListing BuildScheduleListing(std::span<const ScheduleEntry> entries);

}  // namespace kv
