#pragma once
// A change of files stopped dead at each of its steps, as a kill stops it (what the page cache holds
// stays: a power cut, which keeps only what was synced, is power_cut.h), or failing at each of them.
#include <QString>
#include <functional>

#include "teamdata/file_io.h"

namespace kv::test {

// Runs `change` in a child process that ends at once (no clean-up, no destructors) just before
// its k-th file step, for k = 1, 2, ... and once more where it runs to its end. After each run
// `check(k, stopped)` sees the files as that run left them; `prepare` lays them out anew
// before each run. Returns how many stops were made. `under` answers the steps that are not
// stopped (a file system that cannot exchange folders, say).
int stopAtEachFileStep(const std::function<void()>& prepare, const std::function<void()>& change,
                       const std::function<void(int k, bool stopped)>& check, const FileFault& under = {});

// Runs `change` in a child process that ends at once just before the first file step `when`
// picks. True when it was stopped there, false when it ran to its end.
bool stopAtFileStep(const std::function<void()>& change,
                    const std::function<bool(FileStep step, const QString& path)>& when);

// How the steps of a change fail from the one picked on.
enum class Failing {
    Once,        // that step alone
    FromThenOn,  // that step and every one after it, as on a disk that went away
};

// Runs `change` in this process with its k-th file step failing with `error` (and, as `how`
// says, every step after it), for k = 1, 2, ... until a run has fewer steps. `prepare` lays the
// files out anew before each run; `check(k)` sees them after it, with no step failing any more.
// Returns how many runs failed a step.
int failAtEachFileStep(Failing how, int error, const std::function<void()>& prepare,
                       const std::function<void()>& change, const std::function<void(int k)>& check);

}  // namespace kv::test
