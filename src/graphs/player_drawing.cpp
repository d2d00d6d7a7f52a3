#include "graphs/player_drawing.h"

#include <QHash>
#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "teamdata/dates.h"
#include "teamdata/numbers.h"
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
};

long long plateAppearances(const R& r, int s) {
    return static_cast<long long>(r.get(R::AtBats, s)) + r.get(R::Sacrifices, s) + r.get(R::Walks, s) +
           r.get(R::HitByPitch, s);
}

Row makeRow(const char* title, std::optional<I16Array> whole, std::optional<F32Array> single,
            Footer footer = Footer::Total, const char* label = "", SlotInt numerator = {}, SlotInt denominator = {},
            bool axisOne = false) {
    return Row{title, whole, single, footer, label, std::move(numerator), std::move(denominator), axisOne};
}

Row total(const char* title, I16Array field) { return makeRow(title, field, std::nullopt); }

std::optional<Row> battingRow(qint16 index) {
    switch (index) {
        case 0:
            return makeRow(
                "BATTING AVERAGE - ", R::BattingAvg, std::nullopt, Footer::BattingAverage,
                "Current Batting Average = ", [](const R& r, int s) { return r.get(R::Hits, s); },
                [](const R& r, int s) { return r.get(R::AtBats, s); });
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
                [](const R& r, int s) { return r.get(R::AtBats, s); });
        case 17:
            return makeRow(
                "ON BASE AVERAGE - ", std::nullopt, R::OnBase, Footer::CurrentAverage, "Current On Base Average = ",
                [](const R& r, int s) {
                    return static_cast<long long>(r.get(R::Hits, s)) + r.get(R::Walks, s) + r.get(R::HitByPitch, s);
                },
                plateAppearances);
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
                [](const R& r, int s) { return r.get(R::Chances, s); });
        case 8: return makeRow("INNINGS PITCHED - ", std::nullopt, R::InningsPitched);
        case 9: return total("HITS - ", R::HitsAllowed);
        case 10: return total("BASE ON BALLS - ", R::WalksAllowed);
        case 11: return total("STRIKE OUTS - ", R::PitchStrikeOuts);
        case 12: return total("EARNED RUNS - ", R::EarnedRuns);
        case 14: return makeRow("EARNED RUN AVERAGE - ", std::nullopt, R::Era, Footer::EarnedRunAverage, "Average = ");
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

}  // namespace

QString PlayerStatTitle(qint16 index, qint16 managerState) {
    const auto row = rowOf(index, managerState);
    return row ? QString::fromLatin1(row->title) : QString();
}

void DrawPlayerStat(qint16 index, const PlayerDrawingInput& in, ChartModel& chart) {
    chart.ValueFormat.clear();
    chart.FooterText.clear();
    chart.PrepareClear = 0;
    chart.PrepareSwitch = 1;
    chart.PrepareClear = 0;

    // The games: each non-practice schedule entry with each stats record of its id, in schedule
    // order. The records are indexed by game id so a long season is not scanned per game.
    QHash<qint16, std::vector<const R*>> recordsOf;
    recordsOf.reserve(static_cast<qsizetype>(in.stats.size()));
    for (const R& r : in.stats) recordsOf[r.get(R::GameId)].push_back(&r);
    struct Game {
        const ScheduleEntry* entry;
        const R* record;
    };
    std::vector<Game> games;
    for (const ScheduleEntry& e : in.schedule) {
        if (e.get(ScheduleEntry::GameType) == GameType::Practice) continue;
        const auto it = recordsOf.constFind(e.get(ScheduleEntry::GameId));
        if (it == recordsOf.cend()) continue;
        for (const R* r : *it) games.push_back({&e, r});
    }
    chart.setPointCount(static_cast<int>(games.size()));
    chart.AxisSteps = 10;

    const auto row = rowOf(index, in.managerState);
    if (!row) return;

    // The value of a slot: the Integer field, the plate appearances, or the Single as it reads.
    const bool single = row->single.has_value();
    auto wholeValue = [&](const R& r, int s) -> long long {
        return row->whole ? r.get(*row->whole, s) : plateAppearances(r, s);
    };

    if (row->footer == Footer::EarnedRunAverage) chart.ValueFormat = QStringLiteral("#.00");
    if (row->axisOne) {
        chart.AxisMaximum = 1;
    } else {
        long long m = 0;
        for (const R& r : in.stats) {
            for (int s = 1; s <= kRosterSlots; ++s) {
                if (single) {
                    const float v = r.get(*row->single, s);
                    if (v > static_cast<float>(m)) m = roundHalfEven(v);
                } else {
                    m = std::max(m, wholeValue(r, s));
                }
            }
        }
        const long long rest = m % 10;
        const long long top = rest == 0 ? m : m + 10 - rest;
        chart.AxisMaximum = static_cast<qint16>(std::clamp<long long>(top, 0, 32767));
    }

    // Totals are kept wide: 16 bits overflow on a long season.
    bool anySlot = false;
    long long wholeSum = 0;
    float singleSum = 0;
    long long num = 0;
    long long den = 0;
    long long earnedRuns = 0;
    float innings = 0;
    const QString title = QString::fromLatin1(row->title) + in.playerCaption.trimmed();
    int p = 0;
    for (const Game& g : games) {
        ++p;
        chart.ChartTitle = title;
        chart.setCurrentPoint(p);
        chart.setPointLabel(formatDate(g.entry->dateOf(ScheduleEntry::GameDate), DatePattern::MonthDayYear2Slash));
        if (in.playerId == 0) continue;  // empty slots hold id 0
        for (int s = 1; s <= R::Slots; ++s) {
            if (g.record->get(R::PlayerIds, s) != in.playerId) continue;
            anySlot = true;
            if (single) {
                const float v = g.record->get(*row->single, s);
                // The Single's own shortest text, not the double it widens to.
                chart.setPointValue(valOf(shortestFloatText(v)));
                singleSum += v;
            } else {
                const long long v = wholeValue(*g.record, s);
                chart.setPointValue(static_cast<double>(v));
                wholeSum += v;
            }
            if (row->numerator) num += row->numerator(*g.record, s);
            if (row->denominator) den += row->denominator(*g.record, s);
            if (row->footer == Footer::EarnedRunAverage) {
                earnedRuns += g.record->get(R::EarnedRuns, s);
                innings += g.record->get(R::InningsPitched, s);
            }
        }
    }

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
