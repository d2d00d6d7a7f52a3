#pragma once
// One file step made to fail for the life of the object, as the scripted platform does.
#include <QString>

#include "teamdata/file_io.h"

namespace kv::test {

class StepFailure {
public:
    // Fails `step` on `path` (every path when empty) with the errno `error`.
    StepFailure(FileStep step, const QString& path, int error) {
        setFileFault([=](FileStep at, const QString& on) {
            return at == step && (path.isEmpty() || on == path) ? error : 0;
        });
    }
    ~StepFailure() { setFileFault({}); }
    StepFailure(const StepFailure&) = delete;
    StepFailure& operator=(const StepFailure&) = delete;
};

}  // namespace kv::test
