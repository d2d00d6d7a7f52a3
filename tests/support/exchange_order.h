#pragma once
// The date sort's reference: the exchange procedure itself, quadratic, and the dates a file may
// hold, for tests that check a fast sort against it on random tables.
#include <bit>
#include <cstddef>
#include <limits>
#include <random>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace kv::test {

// For i = 1..n, for j = 1..i, exchange i and j when date(i) < date(j). The new order as 0-based
// indices into the dates.
inline std::vector<int> exchangeOrder(std::span<const double> dates) {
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

inline const double kNaN = std::numeric_limits<double>::quiet_NaN();
inline const double kInf = std::numeric_limits<double>::infinity();

// Dates a schedule file may hold: a few days (so that many are equal), the same day written
// as -0 and 0, and values no date reads as: NaNs, infinities, the extremes of a double.
inline const std::vector<double> kDatePool = {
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

// `count` dates drawn from the pool; with `days`, half of them are days of a season that long
// instead, for many runs of equal dates.
inline std::vector<double> randomDates(std::mt19937& random, std::size_t count, int days = 0) {
    std::uniform_int_distribution<std::size_t> pick(0, kDatePool.size() - 1);
    std::uniform_int_distribution<int> day(0, days);
    std::vector<double> dates(count);
    for (double& d : dates) d = days > 0 && random() % 2 == 0 ? 40000.0 + day(random) : kDatePool[pick(random)];
    return dates;
}

inline std::string shownDates(std::span<const double> dates) {
    std::string s;
    for (double d : dates) s += std::to_string(d) + " ";
    return s;
}

}  // namespace kv::test
