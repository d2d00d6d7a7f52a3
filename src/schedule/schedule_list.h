#pragma once
// The schedule as fixed-width text rows: one 98-character row per entry (date, time, teams,
// location, score, result), the texts the printout and the page reuse, and the season record.
#include <QChar>
#include <QString>
#include <QStringList>
#include <array>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "schedule/season_record.h"
#include "teamdata/records.h"

namespace kv {

// The time field holds 10 letters; its column is one wider, so a full time keeps a blank
// before the teams.
inline constexpr std::array<int, 6> kScheduleColumnWidths{12, 11, 40, 19, 6, 10};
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

// The heading over the list's rows: "Date" over the dates, "Time" over the times and the teams,
// "Location" over the locations and the scores, then "Result".
QString ScheduleListHeading();

// "Practice" for a practice, else visitor " at " home team (our team visits when HomeGame is 0).
QString TeamsText(const ScheduleEntry& e);
// "DEF -" for a default, " " when the opponent's score is 1000, else visitor's runs "-" home
// team's runs. A practice shows no score (empty).
QString ScoreText(const ScheduleEntry& e);

// The schedule as the list shows it: the rows and the texts beside them (index 0 is entry 1)
// are made when asked for, so that a list of 32767 entries opens at once; the season record is
// counted when the listing is made. Copies share one source.
class ScheduleListing {
public:
    ScheduleListing() = default;
    // Over its own copy of the entries.
    explicit ScheduleListing(std::span<const ScheduleEntry> entries);
    // Over the first count entries of a table that outlives the listing, as the table stands
    // when asked (the team's table: every change to it makes a new listing).
    static ScheduleListing over(const std::vector<ScheduleEntry>& table, qsizetype count);
    // The same with the season record known (an edit of one entry: the old record with that
    // entry's result changed), so that the 32767 entries are not counted again.
    static ScheduleListing over(const std::vector<ScheduleEntry>& table, qsizetype count, SeasonRecord known);

    qsizetype size() const { return count_; }
    // Exactly as the list shows it; empty past the end.
    QString row(qsizetype i) const;
    // The first count rows (fewer when the listing is shorter).
    QStringList rows(qsizetype count) const;
    // The teams text, the trimmed location, and the trimmed score, two blanks and the result
    // word; each empty past the end.
    QString teams(qsizetype i) const;
    QString location(qsizetype i) const;
    QString result(qsizetype i) const;

    SeasonRecord record;

    // What the editor's list boxes offer: each opponent, time and location once, as shown, in the
    // order of first use; no empty text. Made on the first call.
    const QStringList& pickOpponents() const;
    const QStringList& pickTimes() const;
    const QStringList& pickLocations() const;

private:
    struct Source;
    const ScheduleEntry* at(qsizetype i) const;
    std::shared_ptr<Source> source_;
    qsizetype count_ = 0;
};
ScheduleListing BuildScheduleListing(std::span<const ScheduleEntry> entries);

}  // namespace kv
