#pragma once

namespace kv {

class App;

// Registers the windows whose screens are not built yet as honest minimal windows.
void registerPlaceholderWindows(App& app);

}  // namespace kv
