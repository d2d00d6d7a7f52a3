// The schedule's date sort gives exactly the order of the exchange procedure that stored
// files are in, for every input: equal dates, dates that are no number, and a sorted table
// with one entry changed or added at any place; and the table takes the order entry by entry.
#include <gtest/gtest.h>

#include <random>
#include <span>
#include <vector>

#include "support/exchange_order.h"
#include "teamdata/teamfiles.h"

namespace kv {
namespace {

using test::exchangeOrder;
using test::kInf;
using test::kNaN;
using test::shownDates;

TEST(ScheduleSort, RandomTablesSortAsTheExchangeProcedure) {
    std::mt19937 random(20260501);
    for (int trial = 0; trial < 3000; ++trial) {
        const std::vector<double> dates = test::randomDates(random, static_cast<std::size_t>(trial % 41));
        ASSERT_EQ(ScheduleSortOrder(dates), exchangeOrder(dates)) << shownDates(dates);
    }
    // Long tables of many dates: runs that turn many times between their entries' arrivals.
    for (int trial = 0; trial < 300; ++trial) {
        const std::vector<double> dates =
            test::randomDates(random, 50 + static_cast<std::size_t>(trial) * 3, 1 + trial % 60);
        ASSERT_EQ(ScheduleSortOrder(dates), exchangeOrder(dates)) << shownDates(dates);
    }
    // Runs of hundreds of entries of one date.
    const double fewDates[] = {3, 1, 2, kNaN, 2, 3};
    std::uniform_int_distribution<std::size_t> pick(0, std::size(fewDates) - 1);
    for (int trial = 0; trial < 20; ++trial) {
        std::vector<double> dates(600);
        for (double& d : dates) d = fewDates[pick(random)];
        ASSERT_EQ(ScheduleSortOrder(dates), exchangeOrder(dates)) << shownDates(dates);
    }
}

TEST(ScheduleSort, OneEntryChangedOrAddedAtEveryPlace) {
    // A stored schedule: in the procedure's order already, with runs of equal days and two
    // unreadable dates where the procedure leaves them.
    std::vector<double> raw;
    for (int day = 0; day < 12; ++day)
        for (int k = 0; k <= day % 3; ++k) raw.push_back(40000 + day);
    raw[5] = kNaN;
    raw[14] = -kNaN;
    std::vector<double> stored;
    for (int k : exchangeOrder(raw)) stored.push_back(raw[static_cast<std::size_t>(k)]);

    const double newDates[] = {39000, 40000, 40003, 40003.5, 40011, 41000, kNaN, -kInf, kInf};
    for (double changedTo : newDates) {
        for (std::size_t at = 0; at < stored.size(); ++at) {
            std::vector<double> changed = stored;
            changed[at] = changedTo;
            ASSERT_EQ(ScheduleSortOrder(changed), exchangeOrder(changed)) << "place " << at << ": " << shownDates(changed);
        }
        std::vector<double> added = stored;
        added.push_back(changedTo);
        ASSERT_EQ(ScheduleSortOrder(added), exchangeOrder(added)) << shownDates(added);
    }
}

TEST(ScheduleSort, AnEntryMovedInFrontOfARunCarriesTheRunsFirstBehindIt) {
    // A (1 May), B (3 May), C (3 May), then D (2 May) added: A, D, C, B.
    const std::vector<double> dates = {1, 3, 3, 2};
    EXPECT_EQ(ScheduleSortOrder(dates), (std::vector<int>{0, 3, 2, 1}));
    // An unreadable date keeps its place; the others sort around it.
    const std::vector<double> withNaN = {3, kNaN, 2, 1};
    EXPECT_EQ(ScheduleSortOrder(withNaN), (std::vector<int>{3, 1, 2, 0}));
}

// The table itself takes the order: every entry lands whole where the order puts it, whether the
// sort moves single entries, shifts long blocks by one (an entry moved across the season, either
// way) or turns runs of one date.
TEST(ScheduleSort, TheTableTakesTheOrderEntryByEntry) {
    const auto check = [](const std::vector<double>& dates) {
        TeamState s;
        for (std::size_t i = 0; i < dates.size(); ++i) {
            ScheduleEntry e;
            e.set(ScheduleEntry::GameId, static_cast<qint16>(i + 1));
            e.set(ScheduleEntry::GameDate, dates[i]);
            e.set(ScheduleEntry::Opponent, QString::number(i));
            s.ScheduleEntries.push_back(e);
        }
        s.ScheduleCount = static_cast<qint16>(dates.size());
        const std::vector<ScheduleEntry> before = s.ScheduleEntries.items();
        const std::vector<int> order = exchangeOrder(dates);
        const std::vector<int> applied = SortScheduleByDate(s);
        bool moved = false;
        for (std::size_t k = 0; k < order.size(); ++k) {
            moved = moved || order[k] != static_cast<int>(k);
            ASSERT_EQ(s.ScheduleEntries.items()[k], before[static_cast<std::size_t>(order[k])])
                << "place " << k << ": " << shownDates(dates);
        }
        EXPECT_EQ(applied, moved ? order : std::vector<int>{}) << shownDates(dates);
    };
    std::mt19937 random(20261213);
    for (int trial = 0; trial < 400; ++trial)
        check(test::randomDates(random, 1 + static_cast<std::size_t>(trial % 60), trial % 9));
    // A stored season (three games a day) with one entry moved to the end or the front.
    std::vector<double> season;
    for (int i = 0; i < 300; ++i) season.push_back(40000 + i / 3);
    for (std::size_t at : {std::size_t{0}, std::size_t{1}, std::size_t{150}, std::size_t{299}}) {
        for (double to : {30000.0, 50000.0, 40050.0}) {
            std::vector<double> changed = season;
            changed[at] = to;
            check(changed);
        }
    }
}

}  // namespace
}  // namespace kv
