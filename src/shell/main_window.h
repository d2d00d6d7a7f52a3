#pragma once
#include "shell/window.h"

namespace kv {

// The main window `MDIForm1`.
class MainWindow : public Window {
    Q_OBJECT
public:
    explicit MainWindow(App& app);
};

}  // namespace kv
