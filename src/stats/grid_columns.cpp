/*
 * Says, for each view, which record field, header and cell kind each grid control stands for, and
 * where each cell sits in design units. The column tables are built once into function-local
 * statics and indexed by control number, with element 0 unused. The store code reads fields and
 * patterns from them; the window layout uses the left, width and row-pitch functions.
 */
#include "stats/grid_columns.h"

#include "teamdata/records.h"

namespace kv {

namespace {

using R = GameStatsRecord;

// An entry column has no pattern and is Entry unless a kind is given.
StatsGridColumn entry(const char* header, std::variant<I16Array, F32Array> field, CellKind kind = CellKind::Entry) {
    return {kind, GridColumn{QString::fromLatin1(header), field, QString()}};
}
// The pattern is what storedText formats a loaded value through.
StatsGridColumn computed(const char* header, std::variant<I16Array, F32Array> field, const char* pattern = "") {
    return {CellKind::Computed, GridColumn{QString::fromLatin1(header), field, QString::fromLatin1(pattern)}};
}

std::array<StatsGridColumn, kGridControls + 1> battingColumns() {
    std::array<StatsGridColumn, kGridControls + 1> c;
    // In batting, ab and hit are computed, and the three averages use the "000" pattern.
    c[1] = computed("ab", R::AtBats);
    c[2] = computed("hit", R::Hits);
    c[3] = entry("so", R::StrikeOuts);
    c[4] = entry("oo", R::OtherOuts);
    c[5] = entry("sac", R::Sacrifices);
    c[6] = entry("bb", R::Walks);
    c[7] = entry("bo", R::BaseOther);
    c[8] = entry("1b", R::Singles);
    c[9] = entry("2b", R::Doubles);
    c[10] = entry("3b", R::Triples);
    c[11] = entry("hr", R::HomeRuns);
    c[12] = entry("sb", R::StolenBases);
    c[13] = computed("Bavg", R::BattingAvg, "000");
    c[14] = entry("runs", R::Runs);
    c[15] = entry("rbi", R::RunsBattedIn);
    c[16] = computed("slg", R::Slugging, "000");
    c[17] = computed("oba", R::OnBase, "000");
    c[18] = entry("hp", R::HitByPitch);
    return c;
}

std::array<StatsGridColumn, kGridControls + 1> fieldingColumns() {
    std::array<StatsGridColumn, kGridControls + 1> c;
    // The at-bats cell is hidden here; the record keeps what it holds apart.
    c[1] = {CellKind::Hidden, GridColumn{QString(), R::FieldingHidden, QString()}};
    c[2] = entry("po", R::PutOuts);
    c[3] = entry("asi", R::Assists);
    c[4] = entry("err", R::Errors);
    c[5] = computed("chs", R::Chances);
    c[6] = computed("flda", R::FieldingAvg, "000");
    c[7] = entry("ip", R::InningsPitched);
    c[8] = entry("hits", R::HitsAllowed);
    c[9] = entry("bb", R::WalksAllowed);
    c[10] = entry("so", R::PitchStrikeOuts);
    c[11] = entry("er", R::EarnedRuns);
    c[12] = computed("era", R::Era, "##.00");
    // W, L and S are Mark cells, unlike the typed entries.
    c[14] = entry("W", R::Wins, CellKind::Mark);
    c[15] = entry("L", R::Losses, CellKind::Mark);
    c[16] = entry("S", R::Saves, CellKind::Mark);
    // t13, T17 and T18 stay hidden with no field.
    return c;
}

// The left edge of each control's cell, indexed by control. Control 13 (Bavg, 2130) sits left of
// control 1, and control 18 (5430) sits between controls 7 and 8.
constexpr std::array<double, kGridControls + 1> kLefts{0,    2730, 3180, 3630, 4080, 4530, 4948, 5880,  6330, 6780,
                                                       7230, 7680, 8130, 2130, 8580, 9030, 9480, 10020, 5430};

}  // namespace

// Control 13 is named in lower case; any other is "T" and its number, e.g. 7 gives "T7".
QString gridControlName(int control) {
    return control == kBavgControl ? QStringLiteral("t13") : QStringLiteral("T%1").arg(control);
}

const std::array<StatsGridColumn, kGridControls + 1>& statsGridColumns(bool fielding) {
    static const auto batting = battingColumns();
    static const auto fieldingView = fieldingColumns();
    // Each table is built on the first call, and the returned reference lasts for the program's
    // life.
    return fielding ? fieldingView : batting;
}

QString gridHeaderWord(int control, bool fielding) {
    if (control < 1 || control > kGridControls) return {};
    const auto& c = statsGridColumns(fielding)[static_cast<std::size_t>(control)];
    return c.column ? c.column->header : QString();
}

// True for controls 3 to 12, 14 to 16 and 18; false for 1, 2, 13 and 17.
bool keepsCellValue(int control) {
    return (control >= 3 && control <= 12) || control == 14 || control == 15 || control == 16 || control == 18;
}

// In the totals row the three- and four-character columns allow 5; controls 1 and 2 allow 4 in
// every row.
int gridTypingLimit(int control, bool totalsRow) {
    switch (control) {
        case 3:
        case 4:
        case 8:
        case 9:
        case 10:
        case 11:
        case 14:
        case 15:
        case 18: return totalsRow ? 5 : 3;
        case 5: return totalsRow ? 5 : 4;
        case 1:
        case 2: return 4;
        default:  // t13, T6, T7, T12, T16, T17
            return 5;
    }
}

double gridCellLeft(int control) {
    return control >= 1 && control <= kGridControls ? kLefts[static_cast<std::size_t>(control)] : 0;
}

double gridCellWidth(int control) {
    switch (control) {
        case kBavgControl: return 555;
        case 16: return 495;
        case 17: return 645;
        default: return 420;
    }
}

// From 25 players the pitch shrinks to 242.25. Row 2 then starts at 1534.5 instead of 1560.
double gridRowPitch(int playerCount) { return playerCount < 25 ? 255 : 0.95 * 255; }

double gridRowTop(int row, int playerCount) { return 1050 + gridRowPitch(playerCount) * row; }

// The label spans x 60 to 2085, just left of the Bavg cell at 2130.
QRectF playerLabelRect(int row, int playerCount) { return {60, gridRowTop(row, playerCount), 2025, 255}; }

QRectF gridCellRect(int control, int row, int playerCount) {
    return {gridCellLeft(control), gridRowTop(row, playerCount), gridCellWidth(control), kGridCellHeight};
}

}  // namespace kv
