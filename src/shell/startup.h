#pragma once
#include "shell/window.h"

namespace kv {

// The start-up splash `Form2`.
class StartupSplash : public Window {
    Q_OBJECT
public:
    explicit StartupSplash(App& app);
};

}  // namespace kv
