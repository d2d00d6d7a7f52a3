#include "shell/placeholders.h"

#include "shell/app.h"

namespace kv {

void registerPlaceholderWindows(App&) {}

}  // namespace kv
