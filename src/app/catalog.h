#pragma once

namespace kv {

class App;

// Registers every window of the program under its name.
void registerWindows(App& app);

}  // namespace kv
