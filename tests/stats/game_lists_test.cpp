#include "stats/game_lists.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QStringList>

#include <algorithm>
#include <random>

#include "support/exchange_order.h"
#include "teamdata/oledate.h"

namespace kv {
namespace {

struct Game {
    qint16 id;
    QDate date;
    qint16 type = GameType::Game;
    qint16 home = 1;
    const char* ours = "Eagles";
    const char* theirs = "Hawks";
};

ScheduleEntry entry(const Game& g) {
    ScheduleEntry e;
    e.set(ScheduleEntry::GameId, g.id);
    e.set(ScheduleEntry::GameDate, g.date);
    e.set(ScheduleEntry::GameType, g.type);
    e.set(ScheduleEntry::HomeGame, g.home);
    e.set(ScheduleEntry::TeamName, QString::fromLatin1(g.ours));
    e.set(ScheduleEntry::Opponent, QString::fromLatin1(g.theirs));
    e.set(ScheduleEntry::GameTime, QStringLiteral("7:00 PM"));
    return e;
}

GameStatsRecord statsOf(qint16 id) {
    GameStatsRecord r;
    r.set(GameStatsRecord::GameId, id);
    return r;
}

TeamState team(std::initializer_list<Game> schedule, std::initializer_list<qint16> statsIds) {
    TeamState s;
    for (const Game& g : schedule) s.ScheduleEntries.push_back(entry(g));
    s.ScheduleCount = static_cast<qint16>(schedule.size());
    for (qint16 id : statsIds) s.GameStats.push_back(statsOf(id));
    s.GameStatsCount = static_cast<qint16>(statsIds.size());
    return s;
}

std::vector<qint16> statsGameIds(const TeamState& s) {
    std::vector<qint16> ids;
    for (int i = 1; i <= s.StatsGameCount; ++i) ids.push_back(s.StatsGames(i).GameId);
    return ids;
}

QDate may(int day) { return QDate(2001, 5, day); }

TEST(StatsGames, DateOrderByTheExchangeNotAStableSort) {
    // Records in save order; 5 May twice. A stable sort would give 3, 1, 2: the exchange moves
    // the 1 May game to the front past both and leaves the two 5 May games swapped.
    TeamState s = team({{1, may(5)}, {2, may(5)}, {3, may(1)}}, {1, 2, 3});
    BuildStatsGames(s);
    EXPECT_EQ(statsGameIds(s), (std::vector<qint16>{3, 2, 1}));

    s = team({{1, may(5)}, {2, may(1)}, {3, may(3)}}, {1, 2, 3});
    BuildStatsGames(s);
    EXPECT_EQ(statsGameIds(s), (std::vector<qint16>{2, 3, 1}));
    EXPECT_EQ(fromOleDate(s.StatsGames(1).GameDate), may(1));
}

TEST(StatsGames, RandomSeasonsSortAsTheExchangeProcedure) {
    // Dates equal, out of range and no number; records saved in an order of their own, some
    // games without one and some practices: the list is the joined games in the procedure's order.
    std::mt19937 random(20010501);
    for (int trial = 0; trial < 3000; ++trial) {
        const auto size = static_cast<std::size_t>(trial % 60);
        const std::vector<double> dates = test::randomDates(random, size, trial % 3 == 0 ? 0 : 1 + trial % 20);
        TeamState s;
        std::vector<qint16> ids;
        for (std::size_t k = 0; k < size; ++k) {
            const auto id = static_cast<qint16>(k + 1);
            ScheduleEntry e = entry({id, {}, random() % 8 == 0 ? GameType::Practice : GameType::Game});
            e.set(ScheduleEntry::GameDate, dates[k]);
            s.ScheduleEntries.push_back(e);
            if (random() % 8 != 0) ids.push_back(id);
        }
        s.ScheduleCount = static_cast<qint16>(size);
        std::shuffle(ids.begin(), ids.end(), random);
        std::vector<qint16> joined;
        std::vector<double> joinedDates;
        for (qint16 id : ids) {
            s.GameStats.push_back(statsOf(id));
            if (s.ScheduleEntries(id).get(ScheduleEntry::GameType) == GameType::Practice) continue;
            joined.push_back(id);
            joinedDates.push_back(dates[static_cast<std::size_t>(id - 1)]);
        }
        s.GameStatsCount = static_cast<qint16>(ids.size());
        std::vector<qint16> expected;
        for (int k : test::exchangeOrder(joinedDates)) expected.push_back(joined[static_cast<std::size_t>(k)]);

        BuildStatsGames(s);
        ASSERT_EQ(statsGameIds(s), expected) << test::shownDates(joinedDates);
    }
}

TEST(StatsGames, OnlyRecordsWithAGameAboveAPracticeAndEveryEntryOfTheirId) {
    TeamState s = team(
        {
            {1, may(1), GameType::None},      // listed in the combo, never in StatsGames
            {2, may(2), GameType::Practice},  // a record whose game became a practice
            {3, may(3), GameType::Playoff, 1, "Eagles", "Tigers"},
            {3, may(4), GameType::Tournament},  // the same id again: the scan goes on
            {4, may(5)},                        // no record
        },
        {9, 3, 1, 2});
    BuildStatsGames(s);
    ASSERT_EQ(statsGameIds(s), (std::vector<qint16>{3, 3}));
    EXPECT_EQ(s.StatsGames(1).GameType, GameType::Playoff);
    EXPECT_EQ(s.StatsGames(1).Opponent, QStringLiteral("Tigers").leftJustified(40));  // as stored
    EXPECT_EQ(s.StatsGames(2).GameType, GameType::Tournament);
}

// A long season, read in several runs at once, and built again after its schedule changed: each
// entry is what the schedule now says, never the text an earlier build held, and an entry the
// list no longer reaches is blank.
TEST(StatsGames, ALongSeasonBuiltAgainListsWhatTheScheduleNowSays) {
    constexpr int kGames = 5000;
    TeamState s;
    for (int g = 1; g <= kGames; ++g) {
        const auto id = static_cast<qint16>(g);
        const QByteArray theirs = "Team " + QByteArray::number(g);
        s.ScheduleEntries.push_back(entry({id, QDate(2000, 1, 1).addDays(kGames - g), GameType::Game, 1, "Eagles", theirs.constData()}));
        s.GameStats.push_back(statsOf(static_cast<qint16>(kGames + 1 - g)));
    }
    s.ScheduleCount = kGames;
    s.GameStatsCount = kGames;
    auto listed = [&] {
        std::vector<std::pair<qint16, QString>> out;
        for (int i = 1; i <= s.StatsGameCount; ++i) out.emplace_back(s.StatsGames(i).GameId, s.StatsGames(i).Opponent);
        return out;
    };
    auto expected = [&] {
        std::vector<std::pair<qint16, QString>> out;
        for (int k = kGames; k >= 1; --k) {  // the later the entry, the earlier its date
            const ScheduleEntry& e = s.ScheduleEntries(k);
            if (e.get(ScheduleEntry::GameType) > GameType::Practice)
                out.emplace_back(e.get(ScheduleEntry::GameId), e.get(ScheduleEntry::Opponent));
        }
        return out;
    };
    BuildStatsGames(s);
    ASSERT_EQ(listed(), expected());

    // Renamed opponents (one into a text of the same length, one with the euro sign) and a game
    // made a practice.
    s.ScheduleEntries(7).set(ScheduleEntry::Opponent, QStringLiteral("Team 8"));
    s.ScheduleEntries(1234).set(ScheduleEntry::Opponent, QString::fromUtf8("\u20ac Club"));
    s.ScheduleEntries(4000).set(ScheduleEntry::Opponent, QStringLiteral("Owls"));
    s.ScheduleEntries(2500).set(ScheduleEntry::GameType, GameType::Practice);
    BuildStatsGames(s);
    EXPECT_EQ(s.StatsGameCount, kGames - 1);
    EXPECT_EQ(listed(), expected());
    EXPECT_EQ(s.StatsGames(kGames).GameId, 0);  // the record whose game became a practice
    EXPECT_EQ(s.StatsGames(kGames).Opponent, QString());
}

TEST(StatsGames, NoRecordsCountsNothingAndLeavesTheOldEntries) {
    TeamState s = team({{1, may(1)}}, {1});
    BuildStatsGames(s);
    s.GameStatsCount = 0;
    BuildStatsGames(s);
    EXPECT_EQ(s.StatsGameCount, 0);
    EXPECT_EQ(s.StatsGames.size(), 1);
}

// The texts the game combo shows for these keys.
QStringList itemTexts(const TeamState& s, const GameListKeys& keys) {
    QStringList out;
    for (int k = 0; k < static_cast<int>(keys.Entries.size()); ++k) out << GameListItemText(s, keys, k);
    return out;
}

TEST(GameList, TextsByHomeOrAwayAndKeysOneAfterTheirItem) {
    const char* longName = "Northern Valley Regional Thunderbirds 12U";  // cut by its 40 stored characters
    TeamState s = team(
        {
            {10, may(1), GameType::Practice},
            {11, may(2), GameType::Game, 1},  // home: the visitor first
            {12, may(3), GameType::None, 0},  // away; type 0 is listed
            {13, may(4), GameType::Playoff, 0, "Springfield Eagles", longName},
        },
        {});
    GameListKeys keys;
    FillGameList(s, keys);
    const std::vector<int> listed = ListedGames(s.scheduleRecords());

    const QString longText = QStringLiteral("Springfield Eagles at Northern Valley Regional Thunderbirds 12");
    EXPECT_EQ(itemTexts(s, keys), (QStringList{"Game Filter", "Hawks at Eagles", "Eagles at Hawks", longText}));
    ASSERT_EQ(GameListNameCount(listed), 4);  // elements 0 to 3
    EXPECT_EQ(GameListName(s.scheduleRecords(), listed, 0), QString(50, u' '));
    EXPECT_EQ(GameListName(s.scheduleRecords(), listed, 1), QStringLiteral("Hawks at Eagles").leftJustified(50));
    EXPECT_EQ(GameListName(s.scheduleRecords(), listed, 3), longText.left(50));
    EXPECT_GT(longText.size(), 50);
    // The items read the table as it stands: an entry no longer there reads as empty.
    s.ScheduleCount = 3;
    EXPECT_EQ(itemTexts(s, keys), (QStringList{"Game Filter", "Hawks at Eagles", "Eagles at Hawks", ""}));
    s.ScheduleCount = 4;

    // Item k's keys are element k + 1, sized to the schedule plus one.
    ASSERT_EQ(keys.GameListIds.size(), 5);
    EXPECT_EQ(keys.GameListIds(1), 0);
    EXPECT_EQ(keys.GameListIds(2), 11);
    EXPECT_EQ(keys.GameListIds(3), 12);
    EXPECT_EQ(keys.GameListIds(4), 13);
    EXPECT_EQ(keys.GameListIds(5), 0);
    EXPECT_EQ(fromOleDate(keys.GameListDates(3)), may(3));
    EXPECT_EQ(keys.GameListTimes(2), QStringLiteral("7:00 PM   "));  // as stored
}

TEST(GameList, NoScheduleNoItemsAndPracticesAloneOnlyTheFilter) {
    GameListKeys keys;
    // Three blank texts, 0 to 2, when no game is listed.
    const auto expectThreeBlankNames = [](const TeamState& s) {
        const std::vector<int> listed = ListedGames(s.scheduleRecords());
        ASSERT_EQ(GameListNameCount(listed), 3);
        for (int k = 0; k < 3; ++k) EXPECT_EQ(GameListName(s.scheduleRecords(), listed, k), QString(50, u' '));
    };
    TeamState s = team({}, {});
    FillGameList(s, keys);
    EXPECT_TRUE(itemTexts(s, keys).isEmpty());
    expectThreeBlankNames(s);

    s = team({{1, may(1), GameType::Practice}}, {});
    FillGameList(s, keys);
    EXPECT_EQ(itemTexts(s, keys), QStringList{"Game Filter"});
    expectThreeBlankNames(s);
}

}  // namespace
}  // namespace kv
