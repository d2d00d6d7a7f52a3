#include <gtest/gtest.h>

#include <QDate>
#include <vector>

#include "graphs/player_drawing.h"
#include "teamdata/state.h"

namespace kv {
namespace {

inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

using R = GameStatsRecord;

ScheduleEntry game(qint16 id, QDate date, qint16 type = GameType::Game) {
    ScheduleEntry e;
    e.set(ScheduleEntry::GameId, id);
    e.set(ScheduleEntry::GameType, type);
    e.set(ScheduleEntry::GameDate, date);
    return e;
}

R record(qint16 id, std::initializer_list<qint16> players = {7, 8}) {
    R r;
    r.set(R::GameId, id);
    int s = 1;
    for (qint16 p : players) r.set(R::PlayerIds, s++, p);
    return r;
}

struct Season {
    std::vector<ScheduleEntry> schedule;
    std::vector<R> stats;
    qint16 view = ManagerView::Batting;
    qint16 player = 7;
    ChartModel chart;
    void draw(qint16 index) {
        DrawPlayerStat(index, {schedule, stats, 9, view, player, QStringLiteral(" Ann  Lee ")}, chart);
    }
    QString points() const {
        QStringList out;
        for (int i = 1; i <= chart.pointCount(); ++i) {
            out << chart.pointLabel(i) + u'=' + (chart.pointValue(i) ? chart.valueText(i) : QStringLiteral("-"));
        }
        return out.join(u',');
    }
};

TEST(PlayerDrawing, GraphsEachNonPracticeGameWithItsRecordInScheduleOrder) {
    Season s;
    s.schedule = {game(1, {2026, 4, 3}), game(2, {2026, 4, 5}, GameType::Practice),
                  game(3, {2026, 4, 9}, GameType::None), game(4, {2026, 4, 11}),
                  game(5, {2026, 5, 2}, GameType::Tournament)};
    // Records in no particular order; game 4 has none, game 9 is not scheduled, the practice has one.
    s.stats = {record(5), record(9), record(2), record(3), record(1)};
    s.stats[0].set(R::Hits, 1, 4);
    s.stats[3].set(R::Hits, 1, 2);
    s.stats[4].set(R::Hits, 1, 1);
    s.stats[1].set(R::Hits, 1, 9);
    s.draw(2);
    EXPECT_EQ(s.points(), "Apr03/26=1,Apr09/26=2,May02/26=4");
    EXPECT_EQ(s.chart.ChartTitle, "HITS - Ann  Lee");
    EXPECT_EQ(s.chart.FooterText, "Total = 7");
    EXPECT_EQ(s.chart.AxisSteps, 10);
    EXPECT_EQ(s.chart.AxisMaximum, 10);  // the unscheduled game's 9 counts for the scale
}

TEST(PlayerDrawing, DamagedStatsNeverGiveMoreValuesThanPoints) {
    Season s;
    s.schedule = {game(1, {2026, 4, 3}), game(2, {2026, 4, 4})};
    s.schedule[1].set(ScheduleEntry::GameDate, 1.0e300);  // no date
    s.stats = {record(1), record(1), record(2, {3, 0})};  // two records for one game; slots of unknown ids
    s.stats[0].set(R::AtBats, 1, 3);
    s.stats[1].set(R::AtBats, 1, 4);
    s.draw(1);
    EXPECT_EQ(s.points(), "Apr03/26=3,Apr03/26=4,=-");
    EXPECT_EQ(s.chart.FooterText, "Total = 7");
}

TEST(PlayerDrawing, APlayerInTwoSlotsAndAGameListedTwiceCountAsOftenAsTheyStand) {
    Season s;
    s.schedule = {game(1, {2026, 4, 3}), game(1, {2026, 4, 4})};  // one id entered twice
    s.stats = {record(1, {7, 8, 7})};                             // the player in slots 1 and 3
    s.stats[0].set(R::AtBats, 1, 3);
    s.stats[0].set(R::AtBats, 3, 4);
    s.stats[0].set(R::Slugging, 1, 0.5f);
    s.stats[0].set(R::Slugging, 3, 0.1f);
    s.draw(1);
    EXPECT_EQ(s.points(), "Apr03/26=4,Apr04/26=4");  // the last slot's value
    EXPECT_EQ(s.chart.FooterText, "Total = 14");
    s.draw(16);
    EXPECT_EQ(s.points(), "Apr03/26=0.1,Apr04/26=0.1");  // the Single as its text reads
}

TEST(PlayerDrawing, AGameWithoutThePlayersSlotIsLabelledWithoutValue) {
    Season s;
    s.schedule = {game(1, {2026, 4, 3}), game(2, {2026, 4, 4})};
    s.stats = {record(1, {8}), record(2, {8})};
    s.stats[0].set(R::Hits, 1, 5);
    s.draw(2);
    EXPECT_EQ(s.points(), "Apr03/26=-,Apr04/26=-");
    EXPECT_EQ(s.chart.FooterText, "Total = ");  // nothing to add up
    EXPECT_EQ(s.chart.AxisMaximum, 10);         // another player's figures keep the scale
    s.draw(19);
    EXPECT_EQ(s.chart.FooterText, "Total = 0");
}

TEST(PlayerDrawing, AxisMaximum) {
    struct Case {
        qint16 view;
        qint16 index;
        float value;  // written into a slot of a record no game names
        qint16 axis;
    };
    const Case cases[] = {
        {ManagerView::Batting, 1, 37, 40},
        {ManagerView::Batting, 1, 40, 40},
        {ManagerView::Batting, 1, 0, 0},
        {ManagerView::Batting, 19, 9, 40},  // plate appearances: the slot's sum, 4 x 9
        {ManagerView::Fielding, 14, 10.4f, 10},
        {ManagerView::Fielding, 14, 9.5f, 10},
        {ManagerView::Fielding, 14, 10.5f, 10},
        {ManagerView::Fielding, 8, 11.5f, 20},
        {ManagerView::Fielding, 15, 5, 1},
        {ManagerView::Fielding, 16, 0, 1},
        {ManagerView::Fielding, 17, 3, 1},
    };
    for (const Case& c : cases) {
        Season s;
        s.view = c.view;
        R r = record(99, {1});
        const int slot = 25;  // the last roster slot still counts
        for (I16Array f : {R::AtBats, R::Sacrifices, R::Walks, R::HitByPitch, R::Wins, R::Losses, R::Saves})
            r.set(f, slot, static_cast<qint16>(c.value));
        r.set(R::Era, slot, c.value);
        r.set(R::InningsPitched, slot, c.value);
        R beyond = record(98);
        beyond.set(R::AtBats, 26, 500);  // past the roster slots
        beyond.set(R::Era, 26, 500);
        s.stats = {r, beyond};
        s.draw(c.index);
        EXPECT_EQ(s.chart.AxisMaximum, c.axis) << c.index << " " << c.value;
    }
}

TEST(PlayerDrawing, Footers) {
    struct Case {
        qint16 view;
        qint16 index;
        bool figures;  // the player's slot filled, else all zero
        const char* footer;
    };
    const Case cases[] = {
        {ManagerView::Batting, 0, true, "Current Batting Average = 333"},
        {ManagerView::Batting, 0, false, ""},
        {ManagerView::Batting, 16, true, "Current Slugging Average = 1083"},
        {ManagerView::Batting, 16, false, "Current Slugging Average = 0"},
        {ManagerView::Batting, 17, true, "Current On Base Average = 438"},
        {ManagerView::Batting, 17, false, "Current On Base Average = 0"},
        {ManagerView::Batting, 19, true, "Total = 16"},
        {ManagerView::Batting, 13, true, ""},
        {ManagerView::Fielding, 6, true, "Average = 750"},
        {ManagerView::Fielding, 6, false, "Average = 0"},
        {ManagerView::Fielding, 8, true, "Total = 0.3"},  // summed as Singles
        {ManagerView::Fielding, 14, true, "Average = 30.00"},
        {ManagerView::Fielding, 14, false, "Average = .00"},
        {ManagerView::Fielding, 0, true, ""},
    };
    for (const Case& c : cases) {
        Season s;
        s.view = c.view;
        s.schedule = {game(1, {2026, 4, 3}), game(2, {2026, 4, 4})};
        s.stats = {record(1), record(2)};
        if (c.figures) {
            // Over the two games: 12 at bats, 4 hits, 13 total bases, 2 walks, 1 hit by pitch, 1
            // sacrifice; 2 put outs, 1 assist, 4 chances; 0.1 + 0.2 innings, 1 earned run.
            R& a = s.stats[0];
            R& b = s.stats[1];
            a.set(R::AtBats, 1, 6);
            b.set(R::AtBats, 1, 6);
            a.set(R::Hits, 1, 2);
            b.set(R::Hits, 1, 2);
            a.set(R::Singles, 1, 1);
            a.set(R::Doubles, 1, 2);
            b.set(R::HomeRuns, 1, 2);
            a.set(R::Walks, 1, 2);
            b.set(R::HitByPitch, 1, 1);
            b.set(R::Sacrifices, 1, 1);
            a.set(R::PutOuts, 1, 2);
            b.set(R::Assists, 1, 1);
            b.set(R::Chances, 1, 4);
            a.set(R::InningsPitched, 1, 0.1f);
            b.set(R::InningsPitched, 1, 0.2f);
            b.set(R::EarnedRuns, 1, 1);
        }
        s.draw(c.index);
        EXPECT_EQ(s.chart.FooterText, c.footer) << c.view << "/" << c.index;
    }
}

TEST(PlayerDrawing, TotalsPastSixteenBits) {
    Season s;
    s.schedule = {game(1, {2026, 4, 3}), game(2, {2026, 4, 4})};
    s.stats = {record(1), record(2)};
    for (R& r : s.stats) {
        r.set(R::AtBats, 1, 30000);
        r.set(R::Hits, 1, 20000);
        r.set(R::Walks, 1, 10000);
    }
    s.draw(1);
    EXPECT_EQ(s.chart.FooterText, "Total = 60000");
    s.draw(0);
    EXPECT_EQ(s.chart.FooterText, "Current Batting Average = 667");
    s.draw(19);
    EXPECT_EQ(s.points(), "Apr03/26=40000,Apr04/26=40000");
    EXPECT_EQ(s.chart.FooterText, "Total = 80000");
    EXPECT_EQ(s.chart.AxisMaximum, 32767);
}

TEST(PlayerDrawing, EarnedRunAverageFormatsPointsAndFooter) {
    Season s;
    s.view = ManagerView::Fielding;
    s.schedule = {game(1, {2026, 4, 3})};
    s.stats = {record(1)};
    s.stats[0].set(R::Era, 1, 3.857f);
    s.stats[0].set(R::EarnedRuns, 1, 3);
    s.stats[0].set(R::InningsPitched, 1, 7);
    s.draw(14);
    EXPECT_EQ(s.chart.ValueFormat, "#.00");
    EXPECT_EQ(s.points(), "Apr03/26=3.86");
    EXPECT_EQ(s.chart.FooterText, "Average = 3.86");
    s.draw(12);  // every drawing starts from a plain format
    EXPECT_EQ(s.chart.ValueFormat, "");
}

// A season long enough to be read in several runs at once: each game's point, the totals, the
// player twice in one record and the axis's top, found in the last records read, come out as
// from one pass.
TEST(PlayerDrawing, ALongSeasonDrawsAsItsGamesAddUp) {
    constexpr int kGames = 5000;
    constexpr qint16 kDoubled = 2500;  // the game whose record holds the player twice
    Season s;
    for (int g = 1; g <= kGames; ++g) s.schedule.push_back(game(static_cast<qint16>(g), QDate(2000, 1, 1).addDays(g)));
    long long hits = 0;
    for (int g = kGames; g >= 1; --g) {  // records in the reverse order of the games
        const auto id = static_cast<qint16>(g);
        const int slot = g % 25 + 1;
        R r = record(id, {});
        r.set(R::PlayerIds, slot, 7);
        r.set(R::Hits, slot, static_cast<qint16>(g % 7));
        r.set(R::Slugging, slot, static_cast<float>(g % 4) / 4);
        hits += g % 7;
        if (id == kDoubled) {
            r.set(R::PlayerIds, 30, 7);
            r.set(R::Hits, 30, 6);
            r.set(R::Slugging, 30, 0.75f);
            hits += 6;
        }
        s.stats.push_back(r);
    }
    // Another player's figures set the axis: the largest lies in the records read last.
    s.stats[kGames - 2].set(R::PlayerIds, 25, 8);
    s.stats[kGames - 2].set(R::Hits, 25, 45);
    s.stats[kGames - 2].set(R::Slugging, 25, 12.5f);
    s.stats[0].set(R::Hits, 26, 99);  // past the roster's slots
    s.stats[10].set(R::Slugging, 24, 11.5f);

    s.draw(2);
    ASSERT_EQ(s.chart.pointCount(), kGames);
    EXPECT_EQ(s.chart.FooterText, QStringLiteral("Total = %1").arg(hits));
    EXPECT_EQ(s.chart.AxisMaximum, 50);
    for (int g : {1, 1249, 1250, 1251, 3333, kGames}) EXPECT_EQ(s.chart.number(g), g % 7) << g;
    EXPECT_EQ(s.chart.number(kDoubled), 6);  // the last slot's value

    s.draw(16);
    EXPECT_EQ(s.chart.AxisMaximum, 20);  // 12.5 rounds to 12
    for (int g : {1, 2, 1250, 4999}) EXPECT_EQ(s.chart.number(g), (g % 4) / 4.0) << g;
    EXPECT_EQ(s.chart.number(kDoubled), 0.75);
}

TEST(PlayerDrawing, RowlessIndexOnlyPrepares) {
    Season s;
    s.schedule = {game(1, {2026, 4, 3})};
    s.stats = {record(1)};
    s.chart.ChartTitle = QStringLiteral("kept");
    s.chart.FooterText = QStringLiteral("old");
    s.chart.AxisMaximum = 5;
    s.draw(13);
    EXPECT_EQ(s.chart.ChartTitle, "kept");
    EXPECT_EQ(s.chart.FooterText, "");
    EXPECT_EQ(s.chart.AxisMaximum, 5);
    EXPECT_EQ(s.chart.pointCount(), 1);
    EXPECT_EQ(s.chart.PrepareSwitch, 1);
    EXPECT_EQ(s.points(), "=-");
}

}  // namespace
}  // namespace kv
