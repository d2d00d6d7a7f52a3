#include "stats/filtered_totals.h"

#include <bit>
#include <cstdint>
#include <type_traits>
#include <variant>

#include "stats/filter_count.h"
#include "stats/line_score.h"
#include "stats/stat_formulas.h"
#include "stats/stat_numbers.h"
#include "stats/stats_grid.h"
#include "teamdata/numbers.h"
#include "teamdata/oledate.h"

namespace kv {

namespace {

using R = GameStatsRecord;

// A column the totals add up: its control, the record's field and whether the sum is a 32-bit
// float (at bats, base other or innings pitched, stolen bases), else a whole number.
struct SumColumn {
    int control;
    std::variant<I16Array, F32Array> field;
    bool single;
};

const std::vector<SumColumn>& sumColumns(bool fielding) {
    static const std::vector<SumColumn> batting{
        {1, R::AtBats, true},      {2, R::Hits, false},          {3, R::StrikeOuts, false}, {4, R::OtherOuts, false},
        {5, R::Sacrifices, false}, {6, R::Walks, false},         {7, R::BaseOther, true},   {8, R::Singles, false},
        {9, R::Doubles, false},    {10, R::Triples, false},      {11, R::HomeRuns, false},  {12, R::StolenBases, true},
        {14, R::Runs, false},      {15, R::RunsBattedIn, false}, {18, R::HitByPitch, false}};
    static const std::vector<SumColumn> fieldingView{
        {1, R::FieldingHidden, true}, {2, R::PutOuts, false},         {3, R::Assists, false},
        {4, R::Errors, false},        {5, R::Chances, false},         {7, R::InningsPitched, true},
        {8, R::HitsAllowed, false},   {9, R::WalksAllowed, false},    {10, R::PitchStrikeOuts, false},
        {11, R::EarnedRuns, false},   {14, R::Wins, false},           {15, R::Losses, false},
        {16, R::Saves, false},        {18, R::FieldingHidden2, false}};
    return fielding ? fieldingView : batting;
}

struct RowSums {
    std::array<qint64, kGridControls + 1> whole{};
    std::array<float, kGridControls + 1> single{};
};

constexpr std::size_t kIds = 65536;
std::size_t idKey(qint16 id) { return static_cast<quint16>(id); }

void applyFormulas(std::array<QString, kGridControls + 1>& c, bool fielding, int innings) {
    auto v = [&](int control) { return valOf(c[static_cast<std::size_t>(control)]); };
    auto put = [&](int control, const QString& text) { c[static_cast<std::size_t>(control)] = text; };
    put(17, OnBaseAvgText(v(2), v(6), v(18), v(1), v(5)));
    if (!fielding) put(16, SluggingText(v(8), v(9), v(10), v(11), v(1)));
    // Both the hits and the at bats must be above 0: the at bats are the divisor.
    const double atBats = v(1), hits = v(2);
    put(kBavgControl, atBats - v(4) > 0 && hits > 0 && atBats > 0
                          ? formatPattern(valOf(thousandths(hits / atBats)), QStringLiteral("000"))
                          : QString());
    if (fielding) {
        put(6, FieldingAvgText(v(2), v(3), v(5)));
        put(12, EraText(v(7), v(11), innings));
    }
    // Zero figures show empty; the batting average keeps what its rule gave.
    for (int control = 1; control <= kGridControls; ++control) {
        if (control == kBavgControl) continue;
        auto& text = c[static_cast<std::size_t>(control)];
        const QString read = control == 17 ? text.trimmed() : text;
        if (valOf(read) == 0) text.clear();
    }
}

}  // namespace

std::vector<qint16> RowPlayerIds(const TeamState& s) {
    std::vector<qint16> ids;
    const auto players = s.rosterRecords();
    const std::size_t n = std::min<std::size_t>(players.size(), kGridPlayerRows);
    for (std::size_t i = 0; i < n; ++i) ids.push_back(players[i].get(PlayerRecord::PlayerId));
    return ids;
}

FilteredTotals ComputeFilteredTotals(const TeamState& s, std::span<const qint16> rowPlayerIds,
                                     const GameFilterValue& filter) {
    const int players = static_cast<int>(std::min<std::size_t>(rowPlayerIds.size(), kGridPlayerRows));
    const bool fielding = filter.view == ManagerView::Fielding;
    FilteredTotals out;
    out.cells.resize(static_cast<std::size_t>(players) + 2);
    std::vector<RowSums> sums(static_cast<std::size_t>(players) + 2);
    std::array<qint64, kLineCells + 1> ours{}, theirs{};
    bool anyGame = false;

    const auto from = filterDate(filter.from);
    const auto to = filterDate(filter.to);
    if (from && to) {
        const double typeWanted = valOf(filter.gameType);
        const bool everyType = typeWanted == 0;
        const QString opponent = filter.opponent.trimmed();
        const bool everyOpponent = opponent == QLatin1String("ALL TEAMS");
        const qint64 first = from->toJulianDay(), last = to->toJulianDay();

        // Each game id's first record, and the rows of each player id, found once per run.
        const auto records = s.gameStatsRecords();
        std::vector<int> recordOf(kIds, -1);
        for (std::size_t i = records.size(); i-- > 0;) recordOf[idKey(records[i].get(R::GameId))] = static_cast<int>(i);
        std::vector<int> firstRow(kIds, 0), nextRow(static_cast<std::size_t>(players) + 1, 0);
        for (int r = players; r >= 1; --r) {
            const std::size_t key = idKey(rowPlayerIds[static_cast<std::size_t>(r - 1)]);
            nextRow[static_cast<std::size_t>(r)] = firstRow[key];
            firstRow[key] = r;
        }
        std::vector<int> seenIn(kIds, -1);  // the game whose record last used the id's first slot
        // Where each summed figure of a slot lies in the record's bytes.
        struct Place {
            std::size_t control, off, size;
            int first;
            bool single;
        };
        std::vector<Place> places;
        for (const SumColumn& col : sumColumns(fielding))
            std::visit(
                [&](auto f) {
                    constexpr std::size_t size = std::is_same_v<decltype(f), F32Array> ? 4 : 2;
                    places.push_back({static_cast<std::size_t>(col.control), f.off, size, f.first, col.single});
                },
                col.field);

        std::vector<std::pair<int, int>> takers;  // (slot, row)
        const int n = std::min<int>(s.StatsGameCount, s.StatsGames.size());
        for (int g = 1; g <= n; ++g) {
            const StatsGameEntry& e = s.StatsGames(g);
            const int at = recordOf[idKey(e.GameId)];
            if (at < 0) continue;
            if (!everyType && e.GameType != typeWanted) continue;
            const qint64 day = fromOleDate(e.GameDate).toJulianDay();
            if (day < first || day > last) continue;
            if (!everyOpponent && e.Opponent.trimmed() != opponent) continue;
            const GameStatsRecord& rec = records[static_cast<std::size_t>(at)];

            anyGame = true;
            for (int c = 1; c <= kLineCells; ++c) {
                ours[static_cast<std::size_t>(c)] += rec.get(R::TeamLine, c);
                theirs[static_cast<std::size_t>(c)] += rec.get(R::OpponentLine, c);
            }
            const qint16 ourRuns = rec.get(R::TeamLine, kRunsCell), theirRuns = rec.get(R::OpponentLine, kRunsCell);
            if (ourRuns > theirRuns)
                ++out.wins;
            else if (ourRuns < theirRuns)
                ++out.losses;
            else
                ++out.ties;

            // The rows each slot feeds, then each figure column by column: a column's slots lie
            // side by side in the record.
            takers.clear();
            for (int slot = 1; slot <= R::Slots; ++slot) {
                const std::size_t key = idKey(rec.get(R::PlayerIds, slot));
                if (seenIn[key] == g) continue;  // a row takes the first slot of its id
                seenIn[key] = g;
                for (int r = firstRow[key]; r != 0; r = nextRow[static_cast<std::size_t>(r)])
                    takers.push_back({slot, r});
            }
            for (const Place& p : places) {
                const unsigned char* column = rec.bytes.data() + p.off;
                for (const auto& [slot, r] : takers) {
                    RowSums& row = sums[static_cast<std::size_t>(r)];
                    const unsigned char* b = column + static_cast<std::size_t>(slot - p.first) * p.size;
                    if (p.size == 4) {
                        const std::uint32_t u = std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 |
                                                std::uint32_t(b[2]) << 16 | std::uint32_t(b[3]) << 24;
                        row.single[p.control] += std::bit_cast<float>(u);
                    } else {
                        const auto v = static_cast<qint16>(static_cast<quint16>(b[0] | b[1] << 8));
                        if (p.single)
                            row.single[p.control] += float(v);
                        else
                            row.whole[p.control] += v;
                    }
                }
            }
        }
    }

    // The totals row adds up the rows, so players gone from the roster count nowhere.
    const int totalsRow = players + 1;
    RowSums& total = sums[static_cast<std::size_t>(totalsRow)];
    for (int r = 1; r <= players; ++r)
        for (std::size_t c = 0; c <= kGridControls; ++c) {
            total.whole[c] += sums[static_cast<std::size_t>(r)].whole[c];
            total.single[c] += sums[static_cast<std::size_t>(r)].single[c];
        }

    for (int r = 1; r <= totalsRow; ++r) {
        auto& cells = out.cells[static_cast<std::size_t>(r)];
        const RowSums& row = sums[static_cast<std::size_t>(r)];
        for (const SumColumn& col : sumColumns(fielding)) {
            const auto c = static_cast<std::size_t>(col.control);
            cells[c] = col.single ? shortestFloatText(row.single[c]) : QString::number(row.whole[c]);
        }
        applyFormulas(cells, fielding, s.effectiveInnings());
    }

    if (anyGame)
        for (int c = 1; c <= kLineCells; ++c) {
            out.ours[static_cast<std::size_t>(c)] = QString::number(ours[static_cast<std::size_t>(c)]);
            out.theirs[static_cast<std::size_t>(c)] = QString::number(theirs[static_cast<std::size_t>(c)]);
        }
    // R follows the innings and X.
    for (auto* line : {&out.theirs, &out.ours}) {
        WholeSum runs;
        for (int c = 1; c <= kExtraInningsCell; ++c) runs.add(valOf((*line)[static_cast<std::size_t>(c)]));
        (*line)[kRunsCell] = runs.text();
    }
    return out;
}

void ShowFilteredTotals(StatsGrid& grid, LineScore& lineScore, const FilteredTotals& totals) {
    TeamState& s = grid.state;
    s.TotalsLoading = 1;
    for (int c = 1; c <= kLineCells; ++c) {
        lineScore.setText(LineRow::Ours, c, totals.ours[static_cast<std::size_t>(c)]);
        lineScore.setText(LineRow::Theirs, c, totals.theirs[static_cast<std::size_t>(c)]);
    }
    auto writeRow = [&](int gridRow, int fromRow) {
        if (fromRow < 1 || fromRow > totals.totalsRow()) return;
        for (int control = 1; control <= kGridControls; ++control)
            grid.setText(control, gridRow,
                         totals.cells[static_cast<std::size_t>(fromRow)][static_cast<std::size_t>(control)]);
    };
    const int players = std::min(grid.playerRows(), totals.totalsRow() - 1);
    for (int r = 1; r <= players; ++r) writeRow(r, r);
    for (int r = players + 1; r <= grid.playerRows(); ++r)
        for (int control = 1; control <= kGridControls; ++control) grid.setText(control, r, QString());
    writeRow(grid.totalsRow(), totals.totalsRow());
    s.GridLoading = 0;
    s.TotalsLoading = 0;
    s.DataChanged = 0;
}

}  // namespace kv
