#pragma once
// The texts of the Print Stats printouts that follow rules of their own: titles and note lines.
#include <QString>
#include <QStringList>

namespace kv {

struct StatsPrintTitleInput {
    bool fielding = false;
    bool filteredTotals = false;  // the combo's first item (the game filter) is chosen
    QString gameText, gameDate, gameTime, filterDescription;
};

// "Batting Stats for  " or "Fielding Stats for  ", then the filter description for the totals, or
// the game, two blanks, the date and, when there is a time, " at " and the time.
QString GameStatsTitle(const StatsPrintTitleInput& in);
// As GameStatsTitle, but the totals get no filter description.
QString WorksheetTitle(const StatsPrintTitleInput& in);

// The game notes as printed lines: the trimmed notes read up to position 600, line breaks, tabs
// and backspaces as blanks; a line ends after a blank past its 75th character; blank lines are
// dropped, and at most 20 lines are built.
QStringList NoteLines(const QString& notes);

}  // namespace kv
