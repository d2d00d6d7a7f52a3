/*
 * Builds the Lineup Summary from the board as displayed. Each batting slot is matched by its shown
 * name to a bench row, and that row's grid gives the slot's code for innings 1 to 9. The same pass
 * counts, for each inning, the slots holding a position, and writes the slot's list, summary and
 * batting-order lines. Innings with fewer holders than positions are then flagged. The printout
 * titles and the summary header are built here too.
 */
#include "lineup/lineup_summary.h"

#include <algorithm>

#include "lineup/lineup_file.h"
#include "teamdata/text.h"

namespace kv {

namespace {

// The width is forced to four characters, padded or cut, so the name column starts at the same
// place in every line.
QString jerseyField(const PlayerRecord& p) {
    // All four characters as stored, blanks kept; a field never written shows blanks.
    return p.shown(PlayerRecord::JerseyNumber, NulTail::Cut, OuterBlanks::Keep)
        .leftJustified(4, QLatin1Char(' '), true);
}

}  // namespace

// For example, 7 gives " 7 " and 12 gives " 12", both three characters.
QString SlotNumberField(int slot) {
    QString field = QLatin1Char(' ') + QString::number(slot);
    if (slot < 10) field += QLatin1Char(' ');
    return field;
}

LineupSummary BuildLineupSummary(const TeamState& s, const LineupBoard& board) {
    LineupSummary out;
    const int k = s.effectiveInnings();
    out.innings = std::min(k, kGridInnings);
    out.positionLimit = s.UseFloat != 0 ? 10 : 9;
    out.gameTitle = s.SummaryGameTitle;
    out.dateTime = s.SummaryGameDate + QStringLiteral(" at ") + s.SummaryGameTime;

    // The slots are bounded by both the board's rows and the roster's size.
    const int pc = std::min(board.rows(), s.Roster.size());
    out.summaryLines.assign(static_cast<std::size_t>(pc) + 1, QString());
    out.battingLines.assign(static_cast<std::size_t>(pc) + 1, QString());
    // Each inning starts at the slot count and loses one for each slot showing "--". Index 0 is
    // unused and set to 0.
    out.filled.fill(pc);
    out.filled[0] = 0;

    const QString blankLine(kSummaryLineWidth, QLatin1Char(' '));
    for (int slot = 1; slot <= pc; ++slot) {
        const QString name = shownText(board.slot(slot));
        int row = 0;
        // The first bench row whose shown name equals the slot's name is used. An empty name or a
        // name not on the bench leaves row 0, so every inning reads "--" for that slot.
        for (int r = 1; r <= pc && row == 0 && !name.isEmpty(); ++r)
            if (shownText(board.bench(r)) == name) row = r;

        std::array<QString, kGridInnings + 1> codes;
        for (int n = 1; n <= kGridInnings; ++n) {
            const QString code = row ? shownText(board.grid(n, row)) : QString();
            codes[static_cast<std::size_t>(n)] = code.isEmpty() ? kNoPosition : code;
            // For example, 12 slots with three "--" in inning 2 leave filled[2] at 9.
            if (codes[static_cast<std::size_t>(n)] == kNoPosition) --out.filled[static_cast<std::size_t>(n)];
        }

        const auto at = static_cast<std::size_t>(slot);
        if (name.isEmpty()) {
            out.listItems << blankLine;
            out.summaryLines[at] = blankLine;
            out.battingLines[at] = blankLine;
            continue;
        }
        // Such a slot still counts in filled, but it adds no list item and leaves its lines empty,
        // so listItems can be shorter than the slot count.
        if (k < 5 || k > 9) continue;  // no line layout for such a game

        const QString number = SlotNumberField(slot);
        const QString jersey = row ? jerseyField(s.Roster(row)) : QString(4, QLatin1Char(' '));
        // A longer name is cut, so the codes stay under their inning numbers.
        QString line = number + QLatin1Char(' ') + jersey + QLatin1Char(' ') +
                       name.leftJustified(kSummaryNameWidth, QLatin1Char(' '), true) + codes[1].leftJustified(2);
        // Every inning after the first adds two blanks and a two-wide code. With a one-digit slot,
        // the first code starts at column 34, so nine innings reach 68 characters before padding
        // to 100.
        for (int n = 2; n <= k; ++n) line += QStringLiteral("  ") + codes[static_cast<std::size_t>(n)].leftJustified(2);
        line = line.leftJustified(kSummaryLineWidth, QLatin1Char(' '), true);
        out.listItems << line;
        out.summaryLines[at] = line;
        // The batting line puts no blank between the jersey and the name, and it keeps the whole
        // name.
        out.battingLines[at] = number + QLatin1Char(' ') + jersey + name;
    }

    for (int n = 1; n <= out.innings; ++n) {
        // For example, with a limit of 9 and 8 holders, the inning is marked unfilled and the
        // notice is shown. Only innings 1 to out.innings are checked.
        const bool short_ = out.filled[static_cast<std::size_t>(n)] < out.positionLimit;
        out.unfilled[static_cast<std::size_t>(n)] = short_;
        if (short_) out.noticeShown = true;
    }
    return out;
}

QString LineupSheetTitle(const QString& game, const QString& date, const QString& time) {
    return trimBlanks(QStringLiteral("Lineup for ") + trimBlanks(game) + QStringLiteral(" on ") + trimBlanks(date) +
                      QStringLiteral(" at ") + trimBlanks(time));
}

QString LineupSummaryTitle(const QString& gameTitle, const QString& dateTime) {
    return trimBlanks(QStringLiteral("Lineup for ") + trimBlanks(gameTitle) + QStringLiteral(" on ") +
                      trimBlanks(dateTime));
}

QString BattingOrderTitle(const QString& gameTitle, const QString& dateTime) {
    return trimBlanks(QStringLiteral("Batting Order for ") + trimBlanks(gameTitle) + QStringLiteral(" on ") +
                      trimBlanks(dateTime));
}

QString SummaryPrintHeader() {
    QString header = QStringLiteral("Bats #    Player                   ");
    // Inning numbers 1 to 8 are each followed by three blanks, and 9 ends the header.
    for (int n = 1; n <= 8; ++n) header += QString::number(n) + QStringLiteral("   ");
    return header + QStringLiteral("9");
}

}  // namespace kv
