#pragma once
// Passes over the stats records of a long season. A record lies about a page from the next, so a
// pass waits on memory at every record: it asks for the records a few ahead, and what several
// passes need of every record is read in one.
#include <cstddef>
#include <span>
#include <vector>

#include "teamdata/records.h"

namespace kv {

// How far ahead of the record it reads a pass asks for one.
inline constexpr std::size_t kRecordsAhead = 16;

// Each record's game id, in table order.
inline std::vector<qint16> recordGameIds(std::span<const GameStatsRecord> records) {
    std::vector<qint16> ids(records.size());
    for (std::size_t k = 0; k < records.size(); ++k) {
        if (k + kRecordsAhead < records.size()) __builtin_prefetch(records[k + kRecordsAhead].bytes.data());
        ids[k] = records[k].get(GameStatsRecord::GameId);
    }
    return ids;
}

}  // namespace kv
