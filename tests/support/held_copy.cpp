/*
 * Holds a copy thread from the platform's before-copy hook: the hook waits on the condition
 * variable until release or releaseAll sets a flag, while waitHeld polls from the window thread.
 */
#include "support/held_copy.h"

#include <QCoreApplication>
#include <QTest>

namespace kv::test {

HeldCopy::HeldCopy(ScriptedPlatform& platform, QString ending) : platform_(platform) {
    platform_.beforeFileCopy([this, ending = std::move(ending)](const QString& from) {
        if (!from.endsWith(ending)) return;
        std::unique_lock lock(mutex_);
        if (free_) return;
        held_ = true;
        ++holds_;
        changed_.notify_all();
        // go_ lets through just the copy held now and is cleared after, so the next matching copy
        // is held again; free_ stays set and lets every later copy pass.
        changed_.wait(lock, [this] { return go_ || free_; });
        held_ = false;
        go_ = false;
    });
}

HeldCopy::~HeldCopy() {
    releaseAll();
    // The hook is cleared only after every waiting thread has been let go.
    platform_.beforeFileCopy({});
}

bool HeldCopy::waitHeld() {
    const bool held = QTest::qWaitFor(
        [this] {
            const std::lock_guard lock(mutex_);
            return held_ && !go_;
        },
        60000);
    // What the copy's thread posted before it was held.
    QCoreApplication::sendPostedEvents();
    return held;
}

void HeldCopy::release() {
    {
        const std::lock_guard lock(mutex_);
        go_ = true;
    }
    changed_.notify_all();
}

void HeldCopy::releaseAll() {
    {
        const std::lock_guard lock(mutex_);
        free_ = true;
    }
    changed_.notify_all();
}

int HeldCopy::holds() const {
    const std::lock_guard lock(mutex_);
    return holds_;
}

}  // namespace kv::test
