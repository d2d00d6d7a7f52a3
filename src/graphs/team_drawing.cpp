/*
 * Turns a stat button index into a grid column, a chart title, a footer kind and a divisor, taken
 * from battingStat's table or fieldingStat's switch as managerState picks. DrawTeamStat then fills
 * the chart from the grid. It resets the chart's preparation, counts pitchers and fielders in the
 * fielding view, and writes one point per player row. It builds the footer from the totals row,
 * players + 1.
 */
#include "graphs/team_drawing.h"

#include <array>
#include <optional>

#include "teamdata/numbers.h"
#include "teamdata/state.h"

namespace kv {

namespace {

// Average shows the totals row's value. Total shows the team total and that total divided by a
// divisor. PlateAppearances sums four columns. EarnedRunAverage works like Average but with two
// decimals.
enum class Footer { Average, Total, PlateAppearances, EarnedRunAverage };
// Players divides by every grid row; Fielders and Pitchers divide only by the rows that
// DrawTeamStat counts.
enum class Divisor { Players, Fielders, Pitchers };

struct Stat {
    const char* column;  // nullptr: plate appearances
    const char* title;
    Footer footer;
    Divisor divisor = Divisor::Players;
};

// Index 13, and any index outside 0..19, gives no stat.
std::optional<Stat> battingStat(qint16 index) {
    static const std::array<std::optional<Stat>, 20> table = {{
        Stat{"t13", "BATTING AVERAGE", Footer::Average},
        Stat{"T1", "AT BATS", Footer::Total},
        Stat{"T2", "HITS", Footer::Total},
        Stat{"T3", "STRIKE OUTS", Footer::Total},
        Stat{"T4", "OTHER OUTS", Footer::Total},
        Stat{"T5", "SACRIFICES", Footer::Total},
        Stat{"T6", "BASE ON BALLS", Footer::Total},
        Stat{"T7", "BASE OTHER", Footer::Total},
        Stat{"T8", "SINGLES", Footer::Total},
        Stat{"T9", "DOUBLES", Footer::Total},
        Stat{"T10", "TRIPLES", Footer::Total},
        Stat{"T11", "HOME RUNS", Footer::Total},
        Stat{"T12", "STOLEN BASES", Footer::Total},
        std::nullopt,
        Stat{"T14", "RUNS SCORED", Footer::Total},
        Stat{"T15", "RUNS BATTED IN", Footer::Total},
        Stat{"T16", "SLUGGING AVERAGE", Footer::Average},
        Stat{"T17", "ON BASE AVERAGE", Footer::Average},
        Stat{"T18", " HIT BY PITCH", Footer::Total},
        Stat{nullptr, " PLATE APPEARANCES", Footer::PlateAppearances},
    }};
    if (index < 0 || index >= 20) return std::nullopt;
    return table[static_cast<std::size_t>(index)];
}

// The index is the button's, not the column's: index 8 reads T7 and index 14 reads T12. Indices 0,
// 1, 7, 13, 18 and 19 name no fielding stat.
std::optional<Stat> fieldingStat(qint16 index) {
    switch (index) {
        case 2: return Stat{"T2", "PUT OUTS", Footer::Total};
        case 3: return Stat{"T3", "ASSISTS", Footer::Total};
        case 4: return Stat{"T4", "ERRORS", Footer::Total, Divisor::Fielders};
        case 5: return Stat{"T5", "CHANCES", Footer::Total};
        case 6: return Stat{"T6", "FIELDING AVERAGE", Footer::Average};
        case 8: return Stat{"T7", "INNINGS PITCHED", Footer::Total, Divisor::Pitchers};
        case 9: return Stat{"T8", "HITS", Footer::Total, Divisor::Pitchers};
        case 10: return Stat{"T9", "BASE ON BALLS", Footer::Total, Divisor::Pitchers};
        case 11: return Stat{"T10", "STRIKE OUTS", Footer::Total, Divisor::Pitchers};
        case 12: return Stat{"T11", "EARNED RUNS", Footer::Total, Divisor::Pitchers};
        case 14: return Stat{"T12", "EARNED RUN AVERAGE", Footer::EarnedRunAverage};
        case 15: return Stat{"T14", "WINS", Footer::Total, Divisor::Pitchers};
        case 16: return Stat{"T15", "LOSSES", Footer::Total, Divisor::Pitchers};
        case 17: return Stat{"T16", "SAVES", Footer::Total, Divisor::Pitchers};
        default: return std::nullopt;
    }
}

std::optional<Stat> statOf(qint16 index, qint16 managerState) {
    // Any state other than Fielding draws batting.
    return managerState == ManagerView::Fielding ? fieldingStat(index) : battingStat(index);
}

// "Team Total = 37     Team Average = 3.083"; with nothing to divide by the average reads 0.000.
QString totalFooter(double total, double averaged, long long divisor) {
    // The average divides its own argument, which need not be the total shown: 37 over 12 players
    // reads 3.083.
    const double average = divisor != 0 ? averaged / static_cast<double>(divisor) : 0.0;
    return QStringLiteral("Team Total = ") + shortestNumberText(total) + QStringLiteral("     Team Average = ") +
           formatPattern(average, QStringLiteral("#0.000"));
}

}  // namespace

QString TeamStatTitle(qint16 index, qint16 managerState) {
    const auto stat = statOf(index, managerState);
    return stat ? QString::fromLatin1(stat->title) : QString();
}

void DrawTeamStat(qint16 index, qint16 managerState, int players, const GridCellReader& cell, ChartModel& chart) {
    // The preparation runs before the stat lookup, so an index with no stat still leaves the chart
    // prepared. Clearing ValueFormat keeps the earned run average's #.00 from carrying over to the
    // next stat.
    chart.PrepareSwitch = 1;
    chart.PrepareClear = 0;
    chart.ValueFormat.clear();

    long long pitchers = 0;
    long long fielders = 0;
    // A pitcher is a row whose T7 (innings pitched) is above 0, and a fielder a row whose T5
    // (chances) is above 0. For example, 12 players of whom 3 pitched divide the team's earned
    // runs by 3.
    if (managerState == ManagerView::Fielding) {
        for (int row = 1; row <= players; ++row) {
            if (valOf(cell(QStringLiteral("T7"), row)) > 0) ++pitchers;
        }
        for (int row = 1; row <= players; ++row) {
            if (valOf(cell(QStringLiteral("T5"), row)) > 0) ++fielders;
        }
    }
    const auto stat = statOf(index, managerState);
    if (!stat) return;

    const QString title = QString::fromLatin1(stat->title);
    const QString column = stat->column ? QString::fromLatin1(stat->column) : QString();
    const int teamRow = players + 1;
    // Plate appearances are at bats, sacrifices, base on balls and hit by pitch: T1 + T5 + T6 +
    // T18.
    auto plateAppearances = [&](int row) {
        double sum = 0;
        for (const char* c : {"T1", "T5", "T6", "T18"}) sum += valOf(cell(QString::fromLatin1(c), row));
        return sum;
    };
    if (stat->footer == Footer::EarnedRunAverage) chart.ValueFormat = QStringLiteral("#.00");

    chart.ChartTitle = title;  // also when there is no player to draw
    for (int row = 1; row <= players; ++row) {
        chart.ChartTitle = title;
        chart.setCurrentPoint(row);
        switch (stat->footer) {
            // Each player's sum is rounded with roundHalfEven before it becomes a point.
            case Footer::PlateAppearances: chart.setPointValue(double(roundHalfEven(plateAppearances(row)))); break;
            case Footer::EarnedRunAverage:
                // Earned run average points are given as the cell's text formatted to #.00, not as
                // a number parsed with valOf.
                chart.setPointValue(formatTextPattern(cell(column, row), QStringLiteral("#.00")));
                break;
            default: chart.setPointValue(valOf(cell(column, row))); break;
        }
    }

    switch (stat->footer) {
        case Footer::Average:
            chart.FooterText = QStringLiteral("Team Average = ") + shortestNumberText(valOf(cell(column, teamRow)));
            break;
        case Footer::EarnedRunAverage:
            chart.FooterText =
                QStringLiteral("Team Average = ") + formatPattern(valOf(cell(column, teamRow)), QStringLiteral("#.00"));
            break;
        case Footer::PlateAppearances: {
            const double sum = plateAppearances(teamRow);
            // The total shows the unrounded sum, while the average divides the rounded sum by
            // every player row.
            chart.FooterText = totalFooter(sum, roundHalfEven(sum), players);
            break;
        }
        case Footer::Total: {
            const double team = valOf(cell(column, teamRow));
            // Fielders and pitchers are 0 outside the fielding view, but only fielding stats ask
            // for them.
            const long long divisor = stat->divisor == Divisor::Fielders   ? fielders
                                      : stat->divisor == Divisor::Pitchers ? pitchers
                                                                           : players;
            chart.FooterText = totalFooter(team, team, divisor);
            break;
        }
    }
}

}  // namespace kv
