#pragma once
// A copy running off the window thread held before it reads a file, so that a test on the window
// thread sees the windows as they stand then, and does what a user could do meanwhile:
//
//   HeldCopy held(platform, "/admin.dax");
//   backup.click("Command1");
//   ASSERT_TRUE(held.waitHeld());    // the window has been told all the copy said before
//   EXPECT_EQ(backup.text("l13"), "  Copying  Tigers");
//   held.release();                  // on to the next hold
//   backup.waitClosed();
#include <QString>
#include <condition_variable>
#include <mutex>

#include "support/scripted_platform.h"

namespace kv::test {

class HeldCopy {
public:
    // Holds each copy of a file whose path ends with `ending`.
    HeldCopy(ScriptedPlatform& platform, QString ending);
    // Lets go for good; no copy may be running any more.
    ~HeldCopy();
    HeldCopy(const HeldCopy&) = delete;
    HeldCopy& operator=(const HeldCopy&) = delete;

    // Runs the event loop until a copy is held (false after a minute), then delivers what its
    // thread posted to the windows before.
    bool waitHeld();
    // The copy held goes on.
    void release();
    // From now on nothing is held, and the copy held goes on.
    void releaseAll();
    // How often a copy was held.
    int holds() const;

private:
    ScriptedPlatform& platform_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    bool held_ = false;
    bool go_ = false;
    bool free_ = false;
    int holds_ = 0;
};

}  // namespace kv::test
