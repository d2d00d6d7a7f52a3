#pragma once
// The Lineup Summary's table, built from the Lineup Manager's board as it shows the game: one
// line per batting slot with the batter's jersey, name and position code in each inning, the
// batting-order lines, and which innings have fewer batters holding a position than there are
// positions. The texts of the lineup printouts live here too.
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

#include "lineup/lineup_board.h"
#include "teamdata/state.h"

namespace kv {

// A slot line is this long, padded with blanks.
inline constexpr int kSummaryLineWidth = 100;
// The name column of a slot line.
inline constexpr int kSummaryNameWidth = 25;
// A slot without a position code in an inning.
inline const QString kNoPosition = QStringLiteral("--");

struct LineupSummary {
    int innings = 0;        // the inning labels shown: K, at most 9
    int positionLimit = 9;  // 10 with Float
    // Per inning 1 to 9: the batting slots whose batter holds a position, and whether that is
    // fewer than the positions (the inning number shows red and blinks).
    std::array<int, kGridInnings + 1> filled{};
    std::array<bool, kGridInnings + 1> unfilled{};
    bool noticeShown = false;
    QStringList listItems;  // Lst1, top to bottom
    // Entries 1 to the slot count (0 unused): the printouts' rows.
    std::vector<QString> summaryLines;
    std::vector<QString> battingLines;
    QString gameTitle;  // l2
    QString dateTime;   // l3
};

// The slot number field: a blank, the number, and one more blank below 10.
QString SlotNumberField(int slot);

// Reads the board as displayed: the batting slots, the bench rows and the grid columns. A caption
// up to its first NUL is what shows: a code field never written holds no position.
LineupSummary BuildLineupSummary(const TeamState& s, const LineupBoard& board);

// The printouts' titles: "Lineup for " game " on " date " at " time, trimmed.
QString LineupSheetTitle(const QString& game, const QString& date, const QString& time);
QString LineupSummaryTitle(const QString& gameTitle, const QString& dateTime);
QString BattingOrderTitle(const QString& gameTitle, const QString& dateTime);
// The summary printout's header (always nine innings).
QString SummaryPrintHeader();
inline const QString kBattingOrderHeader = QStringLiteral("Bats  #     Player    ");

}  // namespace kv
