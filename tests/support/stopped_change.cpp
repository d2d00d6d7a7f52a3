#include "support/stopped_change.h"

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "teamdata/recordfile.h"

namespace kv::test {

namespace {

constexpr int kStopped = 17;
constexpr int kFinished = 18;

// 1: stopped before step k; 0: ran to its end; -1: the child failed.
int runStoppedAt(int k, const std::function<void()>& change) {
    const pid_t pid = ::fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        int calls = 0;
        setFileFault([&calls, k](FileStep, const QString&) {
            if (++calls == k) ::_exit(kStopped);
            return 0;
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
                       const std::function<void(int k, bool stopped)>& check) {
    for (int k = 1; k < 1000; ++k) {
        prepare();
        const int run = runStoppedAt(k, change);
        EXPECT_GE(run, 0) << "the change's process failed at step " << k;
        if (run < 0) return k - 1;
        check(k, run == 1);
        if (run == 0) return k - 1;
    }
    ADD_FAILURE() << "the change never ran to its end";
    return 0;
}

}  // namespace kv::test
