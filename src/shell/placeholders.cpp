#include "shell/placeholders.h"

namespace kv {

// Every screen is built now; a new window that is not yet registers its stand-in here with
// PlaceholderWindow.
void registerPlaceholderWindows(App&) {}

}  // namespace kv
