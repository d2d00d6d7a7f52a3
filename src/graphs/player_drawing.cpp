#include "graphs/player_drawing.h"

#include <QtEndian>
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "teamdata/dates.h"
#include "teamdata/numbers.h"
#include "teamdata/oledate.h"
#include "teamdata/record_walk.h"
#include "teamdata/state.h"

namespace kv {

namespace {

using R = GameStatsRecord;
using SlotInt = std::function<long long(const R&, int)>;

enum class Footer { Total, PlateAppearances, CurrentAverage, BattingAverage, FieldingAverage, EarnedRunAverage };

struct Row {
    const char* title;
    std::optional<I16Array> whole;   // an Integer field
    std::optional<F32Array> single;  // a Single field
    Footer footer = Footer::Total;
    const char* label = "";
    SlotInt numerator;
    SlotInt denominator;
    bool axisOne = false;
    std::vector<I16Array> reads;  // the fields the numerator and the denominator read
};

long long plateAppearances(const R& r, int s) {
    return static_cast<long long>(r.get(R::AtBats, s)) + r.get(R::Sacrifices, s) + r.get(R::Walks, s) +
           r.get(R::HitByPitch, s);
}

Row makeRow(const char* title, std::optional<I16Array> whole, std::optional<F32Array> single,
            Footer footer = Footer::Total, const char* label = "", SlotInt numerator = {}, SlotInt denominator = {},
            bool axisOne = false, std::vector<I16Array> reads = {}) {
    return Row{title,   whole,           single, footer, label, std::move(numerator), std::move(denominator),
               axisOne, std::move(reads)};
}

Row total(const char* title, I16Array field) { return makeRow(title, field, std::nullopt); }

std::optional<Row> battingRow(qint16 index) {
    switch (index) {
        case 0:
            return makeRow(
                "BATTING AVERAGE - ", R::BattingAvg, std::nullopt, Footer::BattingAverage,
                "Current Batting Average = ", [](const R& r, int s) { return r.get(R::Hits, s); },
                [](const R& r, int s) { return r.get(R::AtBats, s); }, false, {R::Hits, R::AtBats});
        case 1: return total("AT BATS - ", R::AtBats);
        case 2: return total("HITS - ", R::Hits);
        case 3: return total("STRIKE OUTS - ", R::StrikeOuts);
        case 4: return total("OTHER OUTS - ", R::OtherOuts);
        case 5: return total("SACRIFICES - ", R::Sacrifices);
        case 6: return total("BASE ON BALLS - ", R::Walks);
        case 7: return total("BASE OTHER - ", R::BaseOther);
        case 8: return total("SINGLES - ", R::Singles);
        case 9: return total("DOUBLES - ", R::Doubles);
        case 10: return total("TRIPLES - ", R::Triples);
        case 11: return total("HOME RUNS - ", R::HomeRuns);
        case 12: return total("STOLEN BASES - ", R::StolenBases);
        case 14: return total("RUNS SCORED - ", R::Runs);
        case 15: return total("RUNS BATTED IN - ", R::RunsBattedIn);
        case 16:
            return makeRow(
                "SLUGGING AVERAGE - ", std::nullopt, R::Slugging, Footer::CurrentAverage, "Current Slugging Average = ",
                [](const R& r, int s) {
                    return static_cast<long long>(r.get(R::Singles, s)) + 2LL * r.get(R::Doubles, s) +
                           3LL * r.get(R::Triples, s) + 4LL * r.get(R::HomeRuns, s);
                },
                [](const R& r, int s) { return r.get(R::AtBats, s); }, false,
                {R::Singles, R::Doubles, R::Triples, R::HomeRuns, R::AtBats});
        case 17:
            return makeRow(
                "ON BASE AVERAGE - ", std::nullopt, R::OnBase, Footer::CurrentAverage, "Current On Base Average = ",
                [](const R& r, int s) {
                    return static_cast<long long>(r.get(R::Hits, s)) + r.get(R::Walks, s) + r.get(R::HitByPitch, s);
                },
                plateAppearances, false, {R::Hits, R::Walks, R::HitByPitch, R::AtBats, R::Sacrifices});
        case 18: return total("HIT BY PITCH - ", R::HitByPitch);
        case 19: return makeRow("PLATE APPEARANCES - ", std::nullopt, std::nullopt, Footer::PlateAppearances);
        default: return std::nullopt;
    }
}

std::optional<Row> fieldingRow(qint16 index) {
    switch (index) {
        case 2: return total("PUT OUTS - ", R::PutOuts);
        case 3: return total("ASSISTS - ", R::Assists);
        case 4: return total("ERRORS - ", R::Errors);
        case 5: return total("CHANCES - ", R::Chances);
        case 6:
            return makeRow(
                "FIELDING AVERAGE - ", std::nullopt, R::FieldingAvg, Footer::FieldingAverage, "Average = ",
                [](const R& r, int s) { return static_cast<long long>(r.get(R::PutOuts, s)) + r.get(R::Assists, s); },
                [](const R& r, int s) { return r.get(R::Chances, s); }, false, {R::PutOuts, R::Assists, R::Chances});
        case 8: return makeRow("INNINGS PITCHED - ", std::nullopt, R::InningsPitched);
        case 9: return total("HITS - ", R::HitsAllowed);
        case 10: return total("BASE ON BALLS - ", R::WalksAllowed);
        case 11: return total("STRIKE OUTS - ", R::PitchStrikeOuts);
        case 12: return total("EARNED RUNS - ", R::EarnedRuns);
        case 14:
            return makeRow("EARNED RUN AVERAGE - ", std::nullopt, R::Era, Footer::EarnedRunAverage, "Average = ", {},
                           {}, false, {R::EarnedRuns});
        case 15: return makeRow("WINS - ", R::Wins, std::nullopt, Footer::Total, "", {}, {}, true);
        case 16: return makeRow("LOSSES - ", R::Losses, std::nullopt, Footer::Total, "", {}, {}, true);
        case 17: return makeRow("SAVES - ", R::Saves, std::nullopt, Footer::Total, "", {}, {}, true);
        default: return std::nullopt;
    }
}

std::optional<Row> rowOf(qint16 index, qint16 managerState) {
    return managerState == ManagerView::Fielding ? fieldingRow(index) : battingRow(index);
}

// The slots a roster fills: the axis spans these in every record.
constexpr int kRosterSlots = 25;

// Slot s (1 to Slots) of a field of a stats record, read from its bytes as get() reads it. Every
// slot field of the record holds the slots 1 to Slots, so the pass over a season, which reads 55
// slots of every record, checks no slot number but in a debug build.
static_assert(kRosterSlots <= R::Slots);
qint16 slotValue(const R& r, const I16Array& f, int s) {
    Q_ASSERT(f.first == 1 && s >= 1 && s <= f.count);
    return qFromLittleEndian<qint16>(r.bytes.data() + f.off + 2 * static_cast<std::size_t>(s - 1));
}
float slotValue(const R& r, const F32Array& f, int s) {
    Q_ASSERT(f.first == 1 && s >= 1 && s <= f.count);
    return std::bit_cast<float>(qFromLittleEndian<quint32>(r.bytes.data() + f.off + 4 * static_cast<std::size_t>(s - 1)));
}

// The first and last byte of each field a pass reads in a record.
class Ahead {
public:
    void add(std::size_t offset, std::size_t length) {
        if (count_ + 2 > at_.size()) return;
        at_[count_++] = offset;
        at_[count_++] = offset + length - 1;
    }
    void add(const std::optional<I16Array>& f) {
        if (f) add(f->off, 2 * static_cast<std::size_t>(f->count));
    }
    void add(const std::optional<F32Array>& f) {
        if (f) add(f->off, 4 * static_cast<std::size_t>(f->count));
    }
    void fetch(const R& r) const {
        for (std::size_t i = 0; i < count_; ++i) __builtin_prefetch(r.bytes.data() + at_[i]);
    }

private:
    std::array<std::size_t, 24> at_{};
    std::size_t count_ = 0;
};

// The number a Single is drawn at: its own shortest text read back, not the double it widens
// to. A season repeats few values (the averages of a few at bats), so each is worked out once a
// drawing rather than once a game.
class SingleValues {
public:
    double operator()(float v) {
        quint32 bits = 0;
        std::memcpy(&bits, &v, sizeof bits);
        Entry& e = table_[(bits * 2654435761u) >> (32 - kBits)];
        if (!e.used || e.bits != bits) e = Entry{bits, valOf(shortestFloatText(v)), true};
        return e.value;
    }

private:
    static constexpr int kBits = 10;
    struct Entry {
        quint32 bits = 0;
        double value = 0;
        bool used = false;
    };
    std::vector<Entry> table_ = std::vector<Entry>(std::size_t{1} << kBits);
};

}  // namespace

QString PlayerStatTitle(qint16 index, qint16 managerState) {
    const auto row = rowOf(index, managerState);
    return row ? QString::fromLatin1(row->title) : QString();
}

PlayerGames ListPlayerGames(std::span<const ScheduleEntry> schedule, std::span<const GameStatsRecord> stats) {
    return ListPlayerGames(schedule, recordGameIds(stats));
}

PlayerGames ListPlayerGames(std::span<const ScheduleEntry> schedule, std::span<const qint16> idOf) {
    // The records grouped by game id in one counting pass (ids are 16 bits), each group in table
    // order, so a long season is neither scanned per game nor hashed record by record.
    constexpr int kIds = 1 << 16;
    auto slotOf = [](qint16 id) { return static_cast<std::size_t>(static_cast<quint16>(id)); };
    std::vector<std::uint32_t> start(kIds + 1, 0);
    for (const qint16 id : idOf) ++start[slotOf(id) + 1];
    for (std::size_t i = 1; i < start.size(); ++i) start[i] += start[i - 1];
    std::vector<std::uint32_t> byId(idOf.size());
    {
        std::vector<std::uint32_t> next(start.begin(), start.end() - 1);
        for (std::size_t k = 0; k < idOf.size(); ++k) byId[next[slotOf(idOf[k])]++] = static_cast<std::uint32_t>(k);
    }
    PlayerGames games;
    auto dates = std::make_shared<std::vector<double>>();
    games.record.reserve(idOf.size());
    dates->reserve(idOf.size());
    for (const ScheduleEntry& e : schedule) {
        if (e.get(ScheduleEntry::GameType) == GameType::Practice) continue;
        const std::size_t id = slotOf(e.get(ScheduleEntry::GameId));
        for (std::uint32_t k = start[id]; k < start[id + 1]; ++k) {
            games.record.push_back(byId[k]);
            dates->push_back(e.get(ScheduleEntry::GameDate));
        }
    }
    games.dates = std::move(dates);
    return games;
}

void DrawPlayerStat(qint16 index, const PlayerDrawingInput& in, ChartModel& chart) {
    DrawPlayerStat(index, in, ListPlayerGames(in.schedule, in.stats), chart);
}

void DrawPlayerStat(qint16 index, const PlayerDrawingInput& in, const PlayerGames& games, ChartModel& chart) {
    chart.ValueFormat.clear();
    chart.FooterText.clear();
    chart.PrepareClear = 0;
    chart.PrepareSwitch = 1;
    chart.PrepareClear = 0;

    const int points = static_cast<int>(games.record.size());
    chart.setPointCount(points);
    chart.AxisSteps = 10;
    const auto row = rowOf(index, in.managerState);
    if (!row) return;
    // A point's label is its game's date; only the labels the chart has room for are made.
    chart.setPointLabelSource([dates = games.dates](int point) {
        return formatDate(fromOleDate((*dates)[static_cast<std::size_t>(point - 1)]), DatePattern::MonthDayYear2Slash);
    });

    // The value of a slot: the Integer field, the plate appearances, or the Single as it reads.
    const bool single = row->single.has_value();
    auto wholeValue = [&](const R& r, int s) -> long long {
        return row->whole ? r.get(*row->whole, s) : plateAppearances(r, s);
    };

    // What the pass reads of a record: the stat's slots (the four fields of the plate appearances),
    // the player ids and the fields of the footer's figures.
    Ahead reads;
    reads.add(row->whole);
    reads.add(row->single);
    if (!row->whole && !single) {
        for (const I16Array& f : {R::AtBats, R::Sacrifices, R::Walks, R::HitByPitch}) reads.add(f);
    }
    reads.add(R::PlayerIds);
    for (const I16Array& f : row->reads) reads.add(f);
    if (row->footer == Footer::EarnedRunAverage) reads.add(R::InningsPitched);

    if (row->footer == Footer::EarnedRunAverage) chart.ValueFormat = QStringLiteral("#.00");

    // One pass over the records, in the table's order: the axis's top over every record and roster
    // slot (a stat keeps its scale whichever player shows), and what each record holds for the
    // player. A record is read once however many games it is drawn for.
    struct Held {
        int matches = 0;  // the player's slots in the record; a record with more is read again
        int slot = 0;
        double point = 0;
        long long whole = 0, num = 0, den = 0, earnedRuns = 0;
        float single = 0, innings = 0;
    };
    std::vector<Held> held(in.playerId == 0 ? 0 : in.stats.size());
    SingleValues singleValue;
    // What slot s of record r holds for the drawing.
    auto holdSlot = [&](Held& h, const R& r, int s) {
        h.slot = s;
        if (single) {
            h.single = r.get(*row->single, s);
            h.point = singleValue(h.single);
        } else {
            h.whole = wholeValue(r, s);
            h.point = static_cast<double>(h.whole);
        }
        if (row->numerator) h.num = row->numerator(r, s);
        if (row->denominator) h.den = row->denominator(r, s);
        if (row->footer == Footer::EarnedRunAverage) {
            h.earnedRuns = r.get(R::EarnedRuns, s);
            h.innings = r.get(R::InningsPitched, s);
        }
    };
    long long m = 0;
    const std::size_t records = in.stats.size();
    // The slots' loops are plain ones over a record's bytes, so that the compiler runs them
    // several slots at a time.
    const qint16 player = in.playerId;
    for (std::size_t k = 0; k < records; ++k) {
        if (k + kRecordsAhead < records) reads.fetch(in.stats[k + kRecordsAhead]);
        const R& r = in.stats[k];
        if (!row->axisOne) {
            if (row->whole) {
                int most = 0;
                for (int s = 1; s <= kRosterSlots; ++s) most = std::max<int>(most, slotValue(r, *row->whole, s));
                m = std::max<long long>(m, most);
            } else if (single) {
                for (int s = 1; s <= kRosterSlots; ++s) {
                    const float v = slotValue(r, *row->single, s);
                    if (v > static_cast<float>(m)) m = roundHalfEven(v);
                }
            } else {
                for (int s = 1; s <= kRosterSlots; ++s) m = std::max(m, plateAppearances(r, s));
            }
        }
        if (held.empty()) continue;
        // The player's slots: how many, and the first.
        int matches = 0, first = 0;
        for (int s = R::Slots; s >= 1; --s) {
            const bool hit = slotValue(r, R::PlayerIds, s) == player;
            matches += hit ? 1 : 0;
            first = hit ? s : first;
        }
        if (matches == 0) continue;
        Held& h = held[k];
        h.matches = matches;
        holdSlot(h, r, first);
    }
    if (row->axisOne) {
        chart.AxisMaximum = 1;
    } else {
        const long long rest = m % 10;
        const long long top = rest == 0 ? m : m + 10 - rest;
        chart.AxisMaximum = static_cast<qint16>(std::clamp<long long>(top, 0, 32767));
    }

    // Then the points in schedule order, the totals summed game by game. Totals are kept wide:
    // 16 bits overflow on a long season.
    bool anySlot = false;
    long long wholeSum = 0;
    float singleSum = 0;
    long long num = 0;
    long long den = 0;
    long long earnedRuns = 0;
    float innings = 0;
    if (points > 0) chart.ChartTitle = QString::fromLatin1(row->title) + in.playerCaption.trimmed();
    // A slot's part: its point value and its share of each total.
    auto add = [&](int p, const Held& h) {
        chart.setCurrentPoint(p);
        anySlot = true;
        chart.setPointValue(h.point);
        if (single)
            singleSum += h.single;
        else
            wholeSum += h.whole;
        num += h.num;
        den += h.den;
        earnedRuns += h.earnedRuns;
        innings += h.innings;
    };
    for (int p = 1; p <= (held.empty() ? 0 : points); ++p) {
        const std::size_t k = games.record[static_cast<std::size_t>(p - 1)];
        if (k >= held.size() || held[k].matches == 0) continue;
        if (held[k].matches == 1) {
            add(p, held[k]);
            continue;
        }
        // The player in several slots of one record (a damaged file): each slot in turn.
        const R& record = in.stats[k];
        for (int s = 1; s <= R::Slots; ++s) {
            if (record.get(R::PlayerIds, s) != in.playerId) continue;
            Held h;
            holdSlot(h, record, s);
            add(p, h);
        }
    }
    if (points > 0) chart.setCurrentPoint(points);  // where the points were set, the last

    const QString label = QString::fromLatin1(row->label);
    switch (row->footer) {
        case Footer::Total:
            chart.FooterText = QStringLiteral("Total = ");
            if (anySlot) {
                chart.FooterText += single ? shortestFloatText(singleSum) : QString::number(wholeSum);
            }
            break;
        case Footer::PlateAppearances: chart.FooterText = QStringLiteral("Total = ") + QString::number(wholeSum); break;
        case Footer::BattingAverage:
            if (den != 0) chart.FooterText = label + thousandths(double(num), double(den));
            break;
        case Footer::CurrentAverage:
        case Footer::FieldingAverage:
            chart.FooterText = label + (den > 0 || (row->footer == Footer::CurrentAverage && den != 0)
                                            ? thousandths(double(num), double(den))
                                            : QStringLiteral("0"));
            break;
        case Footer::EarnedRunAverage: {
            double e = 0;
            if (innings > 0) {
                const double perGame =
                    static_cast<double>(earnedRuns * in.inningsPerGame) / static_cast<double>(innings);
                e = std::floor(perGame * 1000.0) / 1000.0;
            }
            chart.FooterText = label + formatPattern(e, QStringLiteral("##.00"));
            break;
        }
    }
}

}  // namespace kv
