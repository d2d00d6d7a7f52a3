#pragma once
// The texts and the month geometry of the schedule printouts.
#include <QString>

#include "teamdata/records.h"

namespace kv {

// "Schedule for", two blanks and the team name, trimmed.
QString ScheduleTitle(const QString& teamName);
// The season record as the Schedule Manager's record labels show it, each caption trimmed.
QString SeasonRecordLine(const QString& wins, const QString& losses, const QString& ties, const QString& winPercent);

// "Schedule for", two blanks, the team name, four blanks and the month caption, trimmed.
QString MonthTitle(const QString& teamName, const QString& monthCaption);

// The month page, in twips, from the printable width and height: seven columns and six rows of
// boxes whose grid starts at (1000, 2000).
struct MonthGeometry {
    static constexpr double GridLeft = 1000;
    static constexpr double GridTop = 2000;
    static constexpr double TextLeft = 1100;
    static constexpr double WeekdayY = 1650;
    static constexpr double TextTop = 2100;

    double cellWidth = 0;   // (width - 2000) / 7, to the nearest twip (a half to the even one)
    double cellHeight = 0;  // (height - 3000) / 6, likewise
    double gridRight = 0;   // width - 1000, to the nearest twip

    static MonthGeometry of(double printableWidth, double printableHeight);
    // Where the text of cell k (0 to 36) starts.
    double textX(int cell) const { return TextLeft + (cell % 7) * cellWidth; }
    double textY(int cell) const { return TextTop + (cell / 7) * cellHeight; }
    double gridBottom() const { return GridTop + 6 * cellHeight; }
};

inline const QString kWeekdayNames[7] = {
    QStringLiteral("SUNDAY"),   QStringLiteral("MONDAY"), QStringLiteral("TUESDAY"), QStringLiteral("WEDNESDAY"),
    QStringLiteral("THURSDAY"), QStringLiteral("FRIDAY"), QStringLiteral("SATURDAY")};

// What a marked day says beside its number: "- Practice", or "Home Game" / "Away Game" (home
// only when HomeGame is 1).
QString PracticeLabel();
QString GameLabel(const ScheduleEntry& e);

}  // namespace kv
