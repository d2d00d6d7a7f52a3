#include "shell/main_window.h"

#include "shell/app.h"

namespace kv {

MainWindow::MainWindow(App& a) : Window(a, QStringLiteral("MDIForm1")) {}

}  // namespace kv
