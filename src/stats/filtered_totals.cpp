#include "stats/filtered_totals.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <system_error>
#include <thread>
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
constexpr std::size_t kSlots = R::Slots;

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

constexpr std::size_t kIds = 65536;
std::size_t idKey(qint16 id) { return static_cast<quint16>(id); }

// A figure of a record as a number of the host: records hold them little-endian.
template <class T>
T figureAt(const unsigned char* p) {
    std::array<unsigned char, sizeof(T)> b;
    std::memcpy(b.data(), p, sizeof b);
    if constexpr (std::endian::native == std::endian::big) std::reverse(b.begin(), b.end());
    return std::bit_cast<T>(b);
}

// A summed column as a walk reads it: where its slots lie in a record.
struct Column {
    std::size_t control, off, end;
    bool single, f32;  // summed as a 32-bit float; stored as one, else as a 16-bit integer
};

std::vector<Column> columnsOf(bool fielding) {
    std::vector<Column> out;
    for (const SumColumn& col : sumColumns(fielding))
        std::visit(
            [&](auto f) {
                constexpr bool f32 = std::is_same_v<decltype(f), F32Array>;
                out.push_back({static_cast<std::size_t>(col.control), f.off, endOf(f), col.single, f32});
            },
            col.field);
    std::sort(out.begin(), out.end(), [](const Column& a, const Column& b) { return a.off < b.off; });
    return out;
}

// Each player's sums by control. Rows that share a player id always take the same slots, so
// they share sums too.
struct PlayerSums {
    std::array<qint64, kGridControls + 1> whole{};
    std::array<float, kGridControls + 1> single{};
};

constexpr std::size_t kMaxColumns = 15;  // the most columns a view adds up

// Adds up some columns over the chosen games, in list order. Consecutive games whose records
// hold the same ids in the same slots add slot by slot, so each array adds up as one vector; the
// float lanes start from the players' sums and take the games in turn, so float sums keep the
// order of the list. Walks run side by side: each keeps its figures on cache lines of its own.
class alignas(64) ColumnWalk {
public:
    ColumnWalk(std::span<const Column> columns, const std::vector<int>& playerOfId) : playerOfId_(playerOfId) {
        reads(R::PlayerIds.off, endOf(R::PlayerIds));
        for (const Column& c : columns) {
            if (c.single)
                single_.push(c);
            else
                whole_.push(c);
            reads(c.off, c.end);
        }
    }

    // Notes a part of each record the walk reads besides its columns; parts come in the order
    // they lie in the record.
    void reads(std::size_t from, std::size_t to) {
        if (reads_ > 0 && from <= ranges_[reads_ - 1].second + 64)
            ranges_[reads_ - 1].second = std::max(ranges_[reads_ - 1].second, to);
        else
            ranges_.at(reads_++) = {from, to};
    }

    // Asks for the cache lines the walk will read of a record, a few games before its turn: the
    // parts one walk reads of a record are too short for the processor to fetch ahead by itself.
    void fetch(const GameStatsRecord& rec) const {
        const auto base = reinterpret_cast<std::uintptr_t>(rec.bytes.data());
        for (std::size_t i = 0; i < reads_; ++i)
            for (std::uintptr_t a = (base + ranges_[i].first) & ~std::uintptr_t{63}; a < base + ranges_[i].second;
                 a += 64)
                __builtin_prefetch(reinterpret_cast<const void*>(a));
    }

    void add(const GameStatsRecord& rec) {
        const unsigned char* bytes = rec.bytes.data();
        if (games_ == 0 || games_ == kMaxGames ||
            std::memcmp(bytes + R::PlayerIds.off, ids_.data(), ids_.size()) != 0) {
            close();
            open(rec);
        }
        ++games_;
        for (std::size_t i = 0; i < whole_.count; ++i) {
            const unsigned char* p = bytes + whole_.columns[i].off;
            auto& lanes = whole_.lanes[i];
            for (std::size_t k = 0; k < kSlots; ++k) lanes[k] += figureAt<qint16>(p + 2 * k);
        }
        for (std::size_t i = 0; i < single_.count; ++i) {
            const unsigned char* p = bytes + single_.columns[i].off;
            auto& lanes = single_.lanes[i];
            if (single_.columns[i].f32)
                for (std::size_t k = 0; k < kSlots; ++k) lanes[k] += figureAt<float>(p + 4 * k);
            else
                for (std::size_t k = 0; k < kSlots; ++k) lanes[k] += float(figureAt<qint16>(p + 2 * k));
        }
    }

    // Hands the run's sums to the players.
    void close() {
        if (games_ == 0) return;
        for (std::size_t i = 0; i < whole_.count; ++i)
            for (std::size_t t = 0; t < takers_; ++t) whole_.sums[i][player_[t]] += whole_.lanes[i][slot_[t]];
        for (std::size_t i = 0; i < single_.count; ++i)
            for (std::size_t t = 0; t < takers_; ++t) single_.sums[i][player_[t]] = single_.lanes[i][slot_[t]];
        games_ = 0;
    }

    // Copies the sums of this walk's columns.
    void giveTo(std::vector<PlayerSums>& to) const {
        for (std::size_t p = 0; p < to.size(); ++p) {
            for (std::size_t i = 0; i < whole_.count; ++i) to[p].whole[whole_.columns[i].control] = whole_.sums[i][p];
            for (std::size_t i = 0; i < single_.count; ++i)
                to[p].single[single_.columns[i].control] = single_.sums[i][p];
        }
    }

private:
    // The whole lanes take at most this many games: 32768 x 65535 still fits 32 bits.
    static constexpr int kMaxGames = 65535;

    void open(const GameStatsRecord& rec) {
        std::memcpy(ids_.data(), rec.bytes.data() + R::PlayerIds.off, ids_.size());
        std::uint32_t taken = 0;
        takers_ = 0;
        for (std::size_t k = 0; k < kSlots; ++k) {
            const int p = playerOfId_[idKey(figureAt<qint16>(ids_.data() + 2 * k))];
            // A player takes the first slot of its id.
            if (p < 0 || (taken >> p & 1) != 0) continue;
            taken |= std::uint32_t{1} << p;
            slot_[takers_] = k;
            player_[takers_++] = static_cast<std::size_t>(p);
        }
        for (std::size_t i = 0; i < whole_.count; ++i) whole_.lanes[i].fill(0);
        for (std::size_t i = 0; i < single_.count; ++i) {
            single_.lanes[i].fill(0.0f);
            for (std::size_t t = 0; t < takers_; ++t) single_.lanes[i][slot_[t]] = single_.sums[i][player_[t]];
        }
    }

    template <class Lane, class Sum>
    struct Columns {
        std::array<Column, kMaxColumns> columns{};
        std::size_t count = 0;
        std::array<std::array<Lane, kSlots>, kMaxColumns> lanes{};
        std::array<std::array<Sum, kGridPlayerRows>, kMaxColumns> sums{};  // by player

        void push(const Column& c) { columns.at(count++) = c; }
    };

    const std::vector<int>& playerOfId_;
    std::array<std::pair<std::size_t, std::size_t>, kMaxColumns + 2> ranges_{};
    std::size_t reads_ = 0;
    Columns<qint32, qint64> whole_;
    Columns<float, float> single_;
    std::array<unsigned char, 2 * kSlots> ids_{};
    // The slots that feed a player, and the player each feeds.
    std::array<std::size_t, kGridPlayerRows> slot_{}, player_{};
    std::size_t takers_ = 0;
    int games_ = 0;
};

// Both line scores' sums and the games won, lost and tied.
struct LineSums {
    std::array<qint64, kLineCells + 1> ours{}, theirs{};
    qint16 wins = 0, losses = 0, ties = 0;

    void add(const GameStatsRecord& rec) {
        const unsigned char* ourLine = rec.bytes.data() + R::TeamLine.off;
        const unsigned char* theirLine = rec.bytes.data() + R::OpponentLine.off;
        for (std::size_t c = 1; c <= kLineCells; ++c) {
            ours[c] += figureAt<qint16>(ourLine + 2 * (c - 1));
            theirs[c] += figureAt<qint16>(theirLine + 2 * (c - 1));
        }
        const auto ourRuns = figureAt<qint16>(ourLine + 2 * (kRunsCell - 1));
        const auto theirRuns = figureAt<qint16>(theirLine + 2 * (kRunsCell - 1));
        if (ourRuns > theirRuns)
            ++wins;
        else if (ourRuns < theirRuns)
            ++losses;
        else
            ++ties;
    }
};

// The records of the games that pass, each game's first record of its id, in list order.
std::vector<const GameStatsRecord*> chosenRecords(const TeamState& s, const GameFilterValue& filter) {
    std::vector<const GameStatsRecord*> chosen;
    const auto from = filterDate(filter.from);
    const auto to = filterDate(filter.to);
    if (!from || !to) return chosen;
    const double typeWanted = valOf(filter.gameType);
    const bool everyType = typeWanted == 0;
    const QString opponent = filter.opponent.trimmed();
    const bool everyOpponent = opponent == QLatin1String("ALL TEAMS");
    const qint64 first = from->toJulianDay(), last = to->toJulianDay();

    const auto records = s.gameStatsRecords();
    std::vector<int> recordOf(kIds, -1);
    for (std::size_t i = records.size(); i-- > 0;) recordOf[idKey(records[i].get(R::GameId))] = static_cast<int>(i);

    const auto games = std::span(s.StatsGames.items())
                           .first(static_cast<std::size_t>(std::clamp<int>(s.StatsGameCount, 0, s.StatsGames.size())));
    for (const StatsGameEntry& e : games) {
        const int at = recordOf[idKey(e.GameId)];
        if (at < 0) continue;
        if (!everyType && e.GameType != typeWanted) continue;
        const qint64 day = fromOleDate(e.GameDate).toJulianDay();
        if (day < first || day > last) continue;
        if (!everyOpponent && e.Opponent.trimmed() != opponent) continue;
        chosen.push_back(&records[static_cast<std::size_t>(at)]);
    }
    return chosen;
}

// How many threads walk the records: the walk waits on memory, and several walks in parallel
// fetch more at once. A short list stays on this thread.
std::size_t walkersFor(std::size_t games) {
    if (games < 2048) return 1;
    return std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 4);
}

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

    // The distinct player ids of the rows.
    std::vector<int> playerOfId(kIds, -1), playerOfRow(static_cast<std::size_t>(players) + 1, -1);
    int distinct = 0;
    for (int r = 1; r <= players; ++r) {
        int& p = playerOfId[idKey(rowPlayerIds[static_cast<std::size_t>(r - 1)])];
        if (p < 0) p = distinct++;
        playerOfRow[static_cast<std::size_t>(r)] = p;
    }

    // Each walker adds up its own columns over every chosen game in list order, so a column's
    // sums are the same whichever walker adds them up. The first also adds up the line scores,
    // which weigh about two columns.
    const std::vector<const GameStatsRecord*> chosen = chosenRecords(s, filter);
    const std::vector<Column> columns = columnsOf(fielding);
    const std::size_t walkers = walkersFor(chosen.size());
    constexpr std::size_t kLineWeight = 2;
    const std::size_t weight = columns.size() + kLineWeight;
    std::vector<ColumnWalk> walks;
    walks.reserve(walkers);
    for (std::size_t w = 0; w < walkers; ++w) {
        const std::size_t from = std::max(weight * w / walkers, kLineWeight) - kLineWeight;
        const std::size_t to = std::max(weight * (w + 1) / walkers, kLineWeight) - kLineWeight;
        walks.emplace_back(std::span(columns).subspan(from, to - from), playerOfId);
    }
    LineSums lineSums;
    walks[0].reads(R::TeamLine.off, endOf(R::OpponentLine));
    constexpr std::size_t kAhead = 8;
    auto walk = [&](std::size_t w) {
        ColumnWalk& run = walks[w];
        for (std::size_t g = 0; g < chosen.size(); ++g) {
            if (g + kAhead < chosen.size()) run.fetch(*chosen[g + kAhead]);
            run.add(*chosen[g]);
            if (w == 0) lineSums.add(*chosen[g]);
        }
        run.close();
    };
    {
        std::vector<std::jthread> helpers;
        for (std::size_t w = 1; w < walkers; ++w) {
            try {
                helpers.emplace_back(walk, w);
            } catch (const std::system_error&) {
                walk(w);  // no thread to spare
            }
        }
        walk(0);
    }
    std::vector<PlayerSums> sums(static_cast<std::size_t>(distinct));
    for (const ColumnWalk& run : walks) run.giveTo(sums);

    // Each row's sums by control, from its player's; the last is the totals row.
    std::vector<PlayerSums> rowSums(static_cast<std::size_t>(players) + 2);
    for (int r = 1; r <= players; ++r)
        rowSums[static_cast<std::size_t>(r)] = sums[static_cast<std::size_t>(playerOfRow[static_cast<std::size_t>(r)])];
    out.wins = lineSums.wins;
    out.losses = lineSums.losses;
    out.ties = lineSums.ties;

    // The totals row adds up the rows, so players gone from the roster count nowhere.
    const int totalsRow = players + 1;
    PlayerSums& total = rowSums[static_cast<std::size_t>(totalsRow)];
    for (int r = 1; r <= players; ++r)
        for (std::size_t c = 0; c <= kGridControls; ++c) {
            total.whole[c] += rowSums[static_cast<std::size_t>(r)].whole[c];
            total.single[c] += rowSums[static_cast<std::size_t>(r)].single[c];
        }

    for (int r = 1; r <= totalsRow; ++r) {
        auto& cells = out.cells[static_cast<std::size_t>(r)];
        const PlayerSums& row = rowSums[static_cast<std::size_t>(r)];
        for (const SumColumn& col : sumColumns(fielding)) {
            const auto c = static_cast<std::size_t>(col.control);
            cells[c] = col.single ? shortestFloatText(row.single[c]) : QString::number(row.whole[c]);
        }
        applyFormulas(cells, fielding, s.effectiveInnings());
    }

    if (!chosen.empty())
        for (std::size_t c = 1; c <= kLineCells; ++c) {
            out.ours[c] = QString::number(lineSums.ours[c]);
            out.theirs[c] = QString::number(lineSums.theirs[c]);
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
