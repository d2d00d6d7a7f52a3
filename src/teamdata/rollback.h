#pragma once
// Chosen members of the shared state (tables with their counts), copied before a change and put
// back when its write fails, so the state never holds what the files do not:
//
//   const WriteResult w = RosterRollback::attempt(s, [&] {
//       s.Roster(row) = edited;
//       return WriteRoster(s);
//   });
//
// For a change of several steps, an object of its own puts the members back when it goes out of
// scope unless keep() was called.
#include <cstddef>
#include <tuple>
#include <type_traits>
#include <utility>

#include "teamdata/recordfile.h"
#include "teamdata/state.h"

namespace kv {

template <auto... Members>
class StateRollback {
public:
    explicit StateRollback(TeamState& s) : s_(s), saved_(s.*Members...) {}
    ~StateRollback() {
        if (!kept_) restore(std::index_sequence_for<decltype(Members)...>{});
    }
    StateRollback(const StateRollback&) = delete;
    StateRollback& operator=(const StateRollback&) = delete;

    // The change stands: nothing is put back.
    void keep() { kept_ = true; }

    // Runs change(), which alters the members and writes them, and returns its result; when that
    // is a failure the members are put back first.
    template <class Change>
    static WriteResult attempt(TeamState& s, Change&& change) {
        StateRollback undo(s);
        WriteResult w = std::forward<Change>(change)();
        if (w) undo.keep();
        return w;
    }

private:
    template <std::size_t... I>
    void restore(std::index_sequence<I...>) {
        ((s_.*Members = std::get<I>(saved_)), ...);
    }

    TeamState& s_;
    std::tuple<std::remove_cvref_t<decltype(std::declval<TeamState&>().*Members)>...> saved_;
    bool kept_ = false;
};

// The members each kind of write changes. (A schedule change keeps less: ScheduleChange in
// teamdata/teamfiles.h.)
using GameStatsRollback = StateRollback<&TeamState::GameStats, &TeamState::GameStatsCount>;
using RosterRollback = StateRollback<&TeamState::Roster, &TeamState::PlayerCount>;
using PlayerIdRollback = StateRollback<&TeamState::PlayerIdCounter, &TeamState::LastPlayerId>;
using TeamInfoRollback = StateRollback<&TeamState::TeamInfo, &TeamState::InningsPerGame>;

}  // namespace kv
