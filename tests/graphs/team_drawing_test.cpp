/*
 * Checks DrawTeamStat, which reads grid cells through a reader callback keyed by column name and
 * 1-based row and fills a ChartModel's points, title, footer and value format. Rows 1..n are the
 * players and row n+1 is the team row, whose figures give the footer total. The average divides
 * that total by a count that depends on the stat. The cases cover every index in both views and
 * parsing of cell texts. They also cover the fielding and pitching divisors, rounding of plate
 * appearances, earned run average texts, an empty roster and sums past sixteen bits.
 */
#include <gtest/gtest.h>

#include <QHash>
#include <QPair>

#include "graphs/team_drawing.h"
#include "teamdata/state.h"

namespace kv {
namespace {

// Lets gtest print QString values as quoted text in failure messages.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

// A grid of three players; every cell a small distinct figure so a wrong column shows.
struct Grid {
    // Keyed by column name and row. An absent cell reads as an empty QString.
    QHash<QPair<QString, int>, QString> cells;
    // Counts every cell read made through reader().
    int reads = 0;
    // The returned function captures this, so the Grid must outlive every call made through it.
    GridCellReader reader() {
        return [this](const QString& c, int r) {
            ++reads;
            return cells.value({c, r});
        };
    }
    // Writes values into rows 1, 2, … of one column.
    void column(const QString& c, QStringList values) {
        for (int i = 0; i < values.size(); ++i) cells[{c, i + 1}] = values[i];
    }
};

// Shows "-" for a point that has no value, and the value text otherwise.
QString points(const ChartModel& m) {
    QStringList out;
    for (int i = 1; i <= m.pointCount(); ++i) out << (m.pointValue(i) ? m.valueText(i) : QStringLiteral("-"));
    return out.join(u',');
}

// For column k, row 1 holds k+1, row 2 is empty and row 3 holds 100+k. The team row 4 holds
// 7(k+1). For example, T2 gives "3,0,102" for hits and a team total of 21, and 21/3 = 7.000.
Grid everyColumn() {
    Grid g;
    const QStringList columns{"t13", "T1",  "T2",  "T3",  "T4",  "T5",  "T6",  "T7",  "T8",
                              "T9",  "T10", "T11", "T12", "T14", "T15", "T16", "T17", "T18"};
    for (int k = 0; k < columns.size(); ++k) {
        // rows 1..3 players, 4 the team row
        g.column(columns[k],
                 {QString::number(k + 1), QString(), QString::number(100 + k), QString::number(7 * (k + 1))});
    }
    return g;
}

// title, points and footer are null when the index draws nothing.
struct Case {
    qint16 view;
    qint16 index;
    const char* title;   // nullptr: nothing drawn
    const char* points;  // values of the three players
    const char* footer;
};

// In the cases, put outs, assists and chances divide by all three players (42/3 = 14). Errors
// divide by the two rows with T5 > 0 (35/2 = 17.5), and pitching stats by the two rows with T7 > 0
// (56/2 = 28).
TEST(TeamDrawing, EveryIndexOfBothFamilies) {
    const Case cases[] = {
        {490, 0, "BATTING AVERAGE", "1,0,100", "Team Average = 7"},
        {490, 1, "AT BATS", "2,0,101", "Team Total = 14     Team Average = 4.667"},
        {490, 2, "HITS", "3,0,102", "Team Total = 21     Team Average = 7.000"},
        {490, 3, "STRIKE OUTS", "4,0,103", "Team Total = 28     Team Average = 9.333"},
        {490, 4, "OTHER OUTS", "5,0,104", "Team Total = 35     Team Average = 11.667"},
        {490, 5, "SACRIFICES", "6,0,105", "Team Total = 42     Team Average = 14.000"},
        {490, 6, "BASE ON BALLS", "7,0,106", "Team Total = 49     Team Average = 16.333"},
        {490, 7, "BASE OTHER", "8,0,107", "Team Total = 56     Team Average = 18.667"},
        {490, 8, "SINGLES", "9,0,108", "Team Total = 63     Team Average = 21.000"},
        {490, 9, "DOUBLES", "10,0,109", "Team Total = 70     Team Average = 23.333"},
        {490, 10, "TRIPLES", "11,0,110", "Team Total = 77     Team Average = 25.667"},
        {490, 11, "HOME RUNS", "12,0,111", "Team Total = 84     Team Average = 28.000"},
        {490, 12, "STOLEN BASES", "13,0,112", "Team Total = 91     Team Average = 30.333"},
        {490, 13, nullptr, nullptr, nullptr},
        {490, 14, "RUNS SCORED", "14,0,113", "Team Total = 98     Team Average = 32.667"},
        {490, 15, "RUNS BATTED IN", "15,0,114", "Team Total = 105     Team Average = 35.000"},
        {490, 16, "SLUGGING AVERAGE", "16,0,115", "Team Average = 112"},
        {490, 17, "ON BASE AVERAGE", "17,0,116", "Team Average = 119"},
        {490, 18, " HIT BY PITCH", "18,0,117", "Team Total = 126     Team Average = 42.000"},
        // T1 + T5 + T6 + T18: 2+6+7+18, 0, 101+105+106+117; team 14+42+49+126
        {490, 19, " PLATE APPEARANCES", "33,0,429", "Team Total = 231     Team Average = 77.000"},
        {490, 20, nullptr, nullptr, nullptr},
        {490, -1, nullptr, nullptr, nullptr},
        // Fielding: pitchers are rows with T7 > 0 (rows 1 and 3), fielders rows with T5 > 0 (1, 3).
        {496, 0, nullptr, nullptr, nullptr},
        {496, 1, nullptr, nullptr, nullptr},
        {496, 2, "PUT OUTS", "3,0,102", "Team Total = 21     Team Average = 7.000"},
        {496, 3, "ASSISTS", "4,0,103", "Team Total = 28     Team Average = 9.333"},
        {496, 4, "ERRORS", "5,0,104", "Team Total = 35     Team Average = 17.500"},
        {496, 5, "CHANCES", "6,0,105", "Team Total = 42     Team Average = 14.000"},
        {496, 6, "FIELDING AVERAGE", "7,0,106", "Team Average = 49"},
        {496, 7, nullptr, nullptr, nullptr},
        {496, 8, "INNINGS PITCHED", "8,0,107", "Team Total = 56     Team Average = 28.000"},
        {496, 9, "HITS", "9,0,108", "Team Total = 63     Team Average = 31.500"},
        {496, 10, "BASE ON BALLS", "10,0,109", "Team Total = 70     Team Average = 35.000"},
        {496, 11, "STRIKE OUTS", "11,0,110", "Team Total = 77     Team Average = 38.500"},
        {496, 12, "EARNED RUNS", "12,0,111", "Team Total = 84     Team Average = 42.000"},
        {496, 13, nullptr, nullptr, nullptr},
        {496, 14, "EARNED RUN AVERAGE", "13.00,,112.00", "Team Average = 91.00"},
        {496, 15, "WINS", "14,0,113", "Team Total = 98     Team Average = 49.000"},
        {496, 16, "LOSSES", "15,0,114", "Team Total = 105     Team Average = 52.500"},
        {496, 17, "SAVES", "16,0,115", "Team Total = 112     Team Average = 56.000"},
        {496, 18, nullptr, nullptr, nullptr},
        {496, 19, nullptr, nullptr, nullptr},
        // Any view but 496 is batting.
        {12, 1, "AT BATS", "2,0,101", "Team Total = 14     Team Average = 4.667"},
    };
    // Each case starts from stale title, footer and format text, so the checks show exactly what a
    // drawing overwrites.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.view << "/" << c.index);
        Grid g = everyColumn();
        ChartModel m;
        m.setPointCount(3);
        m.ChartTitle = QStringLiteral("OLD");
        m.FooterText = QStringLiteral("old footer");
        m.ValueFormat = QStringLiteral("#.00");
        DrawTeamStat(c.index, c.view, 3, g.reader(), m);
        // Holds for every case, drawn or not.
        EXPECT_EQ(m.PrepareSwitch, 1);
        EXPECT_EQ(m.PrepareClear, 0);
        // Only the earned run average keeps "#.00"; every other index clears the format.
        EXPECT_EQ(m.ValueFormat, c.index == 14 && c.view == 496 ? QStringLiteral("#.00") : QString());
        // An undrawn index leaves the title and footer as they were, and gives no point a value.
        if (!c.title) {
            EXPECT_EQ(m.ChartTitle, QStringLiteral("OLD"));
            EXPECT_EQ(m.FooterText, QStringLiteral("old footer"));
            EXPECT_EQ(points(m), QStringLiteral("-,-,-"));
            continue;
        }
        EXPECT_EQ(m.ChartTitle, QString::fromLatin1(c.title));
        // TeamStatTitle must give the same text the drawing writes.
        EXPECT_EQ(TeamStatTitle(c.index, c.view), QString::fromLatin1(c.title));
        EXPECT_EQ(points(m), QString::fromLatin1(c.points));
        EXPECT_EQ(m.FooterText, QString::fromLatin1(c.footer));
    }
}

// Each cell is read by its leading number: "083" gives 83, " 4.50" gives 4.5, and "abc" gives 0.
// With four players the team row is 5, so the footer reads 83.
TEST(TeamDrawing, CellsReadByTheirLeadingNumber) {
    Grid g;
    g.column("t13", {"083", " 4.50", "000", "abc", "083"});
    ChartModel m;
    m.setPointCount(4);
    DrawTeamStat(0, ManagerView::Batting, 4, g.reader(), m);
    EXPECT_EQ(points(m), QStringLiteral("83,4.5,0,0"));
    EXPECT_EQ(m.FooterText, QStringLiteral("Team Average = 83"));
}

// For errors, the team row's 3 over the two players with chances gives 1.500. For chances, the
// team row's 9 is divided over all three players, giving 3.000.
TEST(TeamDrawing, FieldingDivisorsCountEachRowOnce) {
    Grid g;
    g.column("T5", {"5", "0", "4", "9"});  // two of three players had chances
    g.column("T4", {"1", "", "2", "3"});
    g.column("T7", {"", "", "", ""});  // no pitcher
    g.column("T8", {"", "", "", "6"});
    ChartModel m;
    m.setPointCount(3);
    DrawTeamStat(4, ManagerView::Fielding, 3, g.reader(), m);
    EXPECT_EQ(m.FooterText, QStringLiteral("Team Total = 3     Team Average = 1.500"));
    DrawTeamStat(5, ManagerView::Fielding, 3, g.reader(), m);
    EXPECT_EQ(m.FooterText, QStringLiteral("Team Total = 9     Team Average = 3.000"));
    // No pitcher: the total, and an average of 0 rather than the previous footer.
    DrawTeamStat(9, ManagerView::Fielding, 3, g.reader(), m);
    EXPECT_EQ(m.ChartTitle, QStringLiteral("HITS"));
    EXPECT_EQ(m.FooterText, QStringLiteral("Team Total = 6     Team Average = 0.000"));
}

// The team row 13 sums 30 + 1 + 4 + 1 = 36, and 36/12 = 3.000. Row 3's 1.25 + 1.25 = 2.5 rounds to
// 2. Row 4 is empty and gives 0.
TEST(TeamDrawing, PlateAppearances) {
    Grid g;
    // Twelve players; the team row (13) of 30 at bats, 1 sacrifice, 4 walks, 1 hit by pitch.
    g.cells[{"T1", 13}] = "30";
    g.cells[{"T5", 13}] = "1";
    g.cells[{"T6", 13}] = "4";
    g.cells[{"T18", 13}] = "1";
    // Halves go to the even neighbour.
    g.cells[{"T1", 1}] = "2.5";
    g.cells[{"T1", 2}] = "3.5";
    g.cells[{"T1", 3}] = "1.25";
    g.cells[{"T5", 3}] = "1.25";
    ChartModel m;
    m.setPointCount(12);
    DrawTeamStat(19, ManagerView::Batting, 12, g.reader(), m);
    EXPECT_EQ(m.FooterText, QStringLiteral("Team Total = 36     Team Average = 3.000"));
    EXPECT_EQ(m.valueText(1), QStringLiteral("2"));
    EXPECT_EQ(m.valueText(2), QStringLiteral("4"));
    EXPECT_EQ(m.valueText(3), QStringLiteral("2"));
    EXPECT_EQ(m.valueText(4), QStringLiteral("0"));
}

// The points are texts: "4.5" becomes "4.50", ".75" is kept as it is, and an empty cell stays
// empty. The empty team row 4 gives ".00". A later pitching-free index clears the format again.
TEST(TeamDrawing, EarnedRunAverageTextsAndTheFormatReset) {
    Grid g;
    g.column("T12", {"4.5", ".75", "", ""});
    ChartModel m;
    m.setPointCount(3);
    DrawTeamStat(14, ManagerView::Fielding, 3, g.reader(), m);
    ASSERT_TRUE(m.pointValue(1) && m.pointValue(1)->isText);
    EXPECT_EQ(points(m), QStringLiteral("4.50,.75,"));
    EXPECT_EQ(m.FooterText, QStringLiteral("Team Average = .00"));
    EXPECT_EQ(m.ValueFormat, QStringLiteral("#.00"));
    DrawTeamStat(2, ManagerView::Fielding, 3, g.reader(), m);
    EXPECT_TRUE(m.ValueFormat.isEmpty());
}

// With no players the team row is row 1. Its 5 is the total, and the average is 0.000 instead of a
// division by zero.
TEST(TeamDrawing, EmptyRosterStillWritesTitleAndFooter) {
    Grid g;
    g.cells[{"T1", 1}] = "5";  // the team row of an empty roster
    ChartModel m;
    m.ChartTitle = QStringLiteral("HITS");
    DrawTeamStat(1, ManagerView::Batting, 0, g.reader(), m);
    EXPECT_EQ(m.ChartTitle, QStringLiteral("AT BATS"));
    EXPECT_EQ(m.FooterText, QStringLiteral("Team Total = 5     Team Average = 0.000"));
}

// With one player, row 2 is the team row. 40000 + 40000 = 80000 overflows a 16-bit integer, yet
// appears whole in both the total and the average.
TEST(TeamDrawing, LargeSumsDoNotWrap) {
    Grid g;
    g.cells[{"T1", 2}] = "40000";
    g.cells[{"T6", 2}] = "40000";
    ChartModel m;
    m.setPointCount(1);
    DrawTeamStat(19, ManagerView::Batting, 1, g.reader(), m);
    EXPECT_EQ(m.FooterText, QStringLiteral("Team Total = 80000     Team Average = 80000.000"));
}

}  // namespace
}  // namespace kv
