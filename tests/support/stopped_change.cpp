/*
 * Runs a data-file change in a forked child that exits the moment a chosen file step is reached,
 * so the parent can check what an abrupt stop there leaves on disk, or runs it in process with the
 * k-th step made to fail. The stepping helpers repeat prepare, change and check for k = 1, 2, …
 * until the change takes fewer than k steps, and return the step count it took.
 */
#include "support/stopped_change.h"

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "teamdata/recordfile.h"

namespace kv::test {

namespace {

// Exit codes the parent reads back; any other code or a signal counts as a failed child.
constexpr int kStopped = 17;
constexpr int kFinished = 18;

// 1: stopped where `when` said; 0: ran to its end; -1: the child failed.
int runStopped(const std::function<void()>& change, const std::function<bool(FileStep, const QString&)>& when,
               const FileFault& under = {}) {
    const pid_t pid = ::fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        // Only in the child: the hook exits without cleanup at the chosen step, otherwise defers
        // to `under`.
        setFileFault([&when, &under](FileStep step, const QString& path) {
            if (when(step, path)) ::_exit(kStopped);
            return under ? under(step, path) : 0;
        });
        change();
        ::_exit(kFinished);
    }
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    if (WEXITSTATUS(status) == kStopped) return 1;
    return WEXITSTATUS(status) == kFinished ? 0 : -1;
}

}  // namespace

int stopAtEachFileStep(const std::function<void()>& prepare, const std::function<void()>& change,
                       const std::function<void(int k, bool stopped)>& check, const FileFault& under) {
    for (int k = 1; k < 1000; ++k) {
        prepare();
        int calls = 0;
        const int run = runStopped(
            change, [&calls, k](FileStep, const QString&) { return ++calls == k; }, under);
        EXPECT_GE(run, 0) << "the change's process failed at step " << k;
        if (run < 0) return k - 1;
        check(k, run == 1);
        // The run that finishes is still checked once, with stopped false.
        if (run == 0) return k - 1;
    }
    ADD_FAILURE() << "the change never ran to its end";
    return 0;
}

bool stopAtFileStep(const std::function<void()>& change,
                    const std::function<bool(FileStep step, const QString& path)>& when) {
    const int run = runStopped(change, when);
    EXPECT_GE(run, 0) << "the change's process failed";
    return run == 1;
}

int failAtEachFileStep(Failing how, int error, const std::function<void()>& prepare,
                       const std::function<void()>& change, const std::function<void(int k)>& check) {
    for (int k = 1; k < 1000; ++k) {
        prepare();
        int calls = 0;
        setFileFault([&calls, k, how, error](FileStep, const QString&) {
            ++calls;
            // Once fails only the k-th step; FromThenOn fails it and every later one.
            return calls == k || (how == Failing::FromThenOn && calls > k) ? error : 0;
        });
        change();
        // Cleared before check, so its own file reads succeed.
        setFileFault({});
        // Fewer than k steps means the fault was never reached, so check is skipped.
        if (calls < k) return k - 1;
        check(k);
    }
    ADD_FAILURE() << "the change never ran to its end";
    return 0;
}

}  // namespace kv::test
