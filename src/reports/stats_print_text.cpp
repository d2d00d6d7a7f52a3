/*
 * Builds the texts of the Print Stats printouts that follow rules of their own. The two titles
 * share an opening and a game part and differ only for filtered totals, where the worksheet gets
 * no description. NoteLines breaks the game notes into printed lines.
 */
#include "reports/stats_print_text.h"

#include "teamdata/text.h"

namespace kv {

namespace {

QString titleOpening(bool fielding) {
    return fielding ? QStringLiteral("Fielding Stats for  ") : QStringLiteral("Batting Stats for  ");
}

QString gamePart(const StatsPrintTitleInput& in) {
    // The game text is trimmed, but the date is kept as given. The time is added only when it is
    // non-blank after trimming, yet it is appended untrimmed.
    QString t = trimBlanks(in.gameText) + QStringLiteral("  ") + in.gameDate;
    if (!trimBlanks(in.gameTime).isEmpty()) t += QStringLiteral(" at ") + in.gameTime;
    return t;
}

}  // namespace

QString GameStatsTitle(const StatsPrintTitleInput& in) {
    return titleOpening(in.fielding) + (in.filteredTotals ? trimBlanks(in.filterDescription) : gamePart(in));
}

QString WorksheetTitle(const StatsPrintTitleInput& in) {
    return titleOpening(in.fielding) + (in.filteredTotals ? QString() : gamePart(in));
}

QStringList NoteLines(const QString& notes) {
    constexpr int kPositions = 600;
    constexpr int kLineLength = 75;
    constexpr int kMaxLines = 20;
    const QString text = trimBlanks(notes);
    QStringList out;
    QString current;
    int length = 0;
    int built = 0;
    // The loop runs over a fixed 600 positions, not over the text length. Past the end of the text
    // no character is added but length still grows. A trailing partial line is therefore flushed
    // only at position 599: notes "abc" come out as one line "abc" at that point.
    for (int pos = 0; pos < kPositions && built < kMaxLines; ++pos) {
        bool blank = false;
        if (pos < text.size()) {
            QChar c = text.at(pos);
            if (c == u'\r' || c == u'\n' || c == u'\b' || c == u'\t') c = u' ';
            blank = c == u' ';
            current += c;
        }
        ++length;
        // A line ends on a blank only once it is longer than 75 characters, and the blank is kept
        // at the line's end.
        if ((blank && length > kLineLength) || pos == kPositions - 1) {
            // A line that was dropped as blank still counts toward the 20 line limit.
            ++built;
            if (!trimBlanks(current).isEmpty()) out << current;
            current.clear();
            length = 0;
        }
        if (pos >= text.size() && current.isEmpty()) break;  // the notes are used up
    }
    return out;
}

}  // namespace kv
