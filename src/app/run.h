#pragma once
// The program's run once its folders are known: the single-copy lock, the windows, the splash,
// and the event loop until the last window closes. main() finds the folders; a test runs the
// program on folders of its own.
#include <QString>

namespace kv {

struct AppFolders;

// Runs the program on the folders; returns its exit status. QApplication must exist.
int runProgram(const AppFolders& folders);

}  // namespace kv
