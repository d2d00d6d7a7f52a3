/*
 * Builds the title and record lines of the schedule printouts and the fixed twip layout of the
 * month page, which DrawMonthBody reads.
 */
#include "schedule/printout_text.h"

#include "teamdata/numbers.h"
#include "teamdata/text.h"

namespace kv {

QString ScheduleTitle(const QString& teamName) { return trimBlanks(QStringLiteral("Schedule for  ") + teamName); }

QString SeasonRecordLine(const QString& wins, const QString& losses, const QString& ties, const QString& winPercent) {
    const QString two(2, QLatin1Char(' '));
    const QString five(5, QLatin1Char(' '));
    // With wins 3, losses 2, ties 0 and "0.600" the line reads "Wins  3     Losses  2     Ties  0
    // Win%  0.600".
    return QStringLiteral("Wins") + two + trimBlanks(wins) + five + QStringLiteral("Losses") + two +
           trimBlanks(losses) + five + QStringLiteral("Ties") + two + trimBlanks(ties) + QString(10, QLatin1Char(' ')) +
           QStringLiteral("Win%") + two + trimBlanks(winPercent);
}

QString MonthTitle(const QString& teamName, const QString& monthCaption) {
    return trimBlanks(QStringLiteral("Schedule for  ") + trimBlanks(teamName) + QString(4, QLatin1Char(' ')) +
                      trimBlanks(monthCaption));
}

MonthGeometry MonthGeometry::of(double printableWidth, double printableHeight) {
    MonthGeometry g;
    // A printable area of 14400 by 10800 gives cells of 1771 (12400 / 7 = 1771.4) by 1300, and a
    // right edge at 13400.
    g.cellWidth = roundHalfEven((printableWidth - 2000) / 7);
    g.cellHeight = roundHalfEven((printableHeight - 3000) / 6);
    g.gridRight = roundHalfEven(printableWidth - 1000);
    return g;
}

QString PracticeLabel() { return QStringLiteral("- Practice"); }

QString GameLabel(const ScheduleEntry& e) {
    // Any HomeGame value but 1 reads as Away.
    return (e.get(ScheduleEntry::HomeGame) == 1 ? QStringLiteral("Home") : QStringLiteral("Away")) +
           QStringLiteral(" Game");
}

}  // namespace kv
