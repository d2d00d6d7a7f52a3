#include "app/catalog.h"

#include "shell/app.h"
#include "shell/main_window.h"
#include "shell/placeholders.h"
#include "shell/startup.h"

namespace kv {

void registerWindows(App& app) {
    WindowRegistry& r = app.windows;
    r.add(QStringLiteral("MDIForm1"), WindowKind::TopLevel, [](App& a) { return new MainWindow(a); });
    r.add(QStringLiteral("Form2"), WindowKind::TopLevel, [](App& a) { return new StartupSplash(a); });
    // Windows whose own screens are not built yet.
    registerPlaceholderWindows(app);
}

}  // namespace kv
