// The schedule's date sort gives exactly the order of the exchange procedure that stored
// files are in, for every input: equal dates, dates that are no number, and a sorted table
// with one entry changed or added at any place.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <random>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "teamdata/teamfiles.h"

namespace kv {
namespace {

// The procedure itself: for i = 1..n, for j = 1..i, exchange i and j when date(i) < date(j).
std::vector<int> exchangeOrder(std::span<const double> dates) {
    std::vector<double> key(dates.begin(), dates.end());
    std::vector<int> order(key.size());
    for (std::size_t i = 0; i < key.size(); ++i) order[i] = static_cast<int>(i);
    for (std::size_t i = 0; i < key.size(); ++i)
        for (std::size_t j = 0; j <= i; ++j)
            if (key[i] < key[j]) {
                std::swap(key[i], key[j]);
                std::swap(order[i], order[j]);
            }
    return order;
}

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// Dates a schedule file may hold: a few days (so that many are equal), the same day written
// as -0 and 0, and values no date reads as: NaNs, infinities, the extremes of a double.
const std::vector<double> kDatePool = {
    40000,
    40000,
    40001,
    40001,
    40002,
    40003,
    0.0,
    -0.0,
    -1,
    kNaN,
    -kNaN,
    std::bit_cast<double>(0x7FF0000000000001ULL),  // a signalling NaN
    kInf,
    -kInf,
    std::numeric_limits<double>::max(),
    std::numeric_limits<double>::denorm_min(),
};

std::string shown(std::span<const double> dates) {
    std::string s;
    for (double d : dates) s += std::to_string(d) + " ";
    return s;
}

TEST(ScheduleSort, RandomTablesSortAsTheExchangeProcedure) {
    std::mt19937 random(20260501);
    std::uniform_int_distribution<std::size_t> pick(0, kDatePool.size() - 1);
    for (int trial = 0; trial < 3000; ++trial) {
        std::vector<double> dates(static_cast<std::size_t>(trial % 41));
        for (double& d : dates) d = kDatePool[pick(random)];
        ASSERT_EQ(ScheduleSortOrder(dates), exchangeOrder(dates)) << shown(dates);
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
            ASSERT_EQ(ScheduleSortOrder(changed), exchangeOrder(changed)) << "place " << at << ": " << shown(changed);
        }
        std::vector<double> added = stored;
        added.push_back(changedTo);
        ASSERT_EQ(ScheduleSortOrder(added), exchangeOrder(added)) << shown(added);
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

}  // namespace
}  // namespace kv
