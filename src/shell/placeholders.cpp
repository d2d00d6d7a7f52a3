#include "shell/placeholders.h"

#include "shell/app.h"
#include "shell/placeholder_window.h"

namespace kv {

namespace {

void addTopLevel(App& app, const QString& name, const QString& caption, const QString& purpose) {
    app.windows.add(name, WindowKind::TopLevel,
                    [=](App& a) { return new PlaceholderWindow(a, name, caption, purpose); });
}

}  // namespace

void registerPlaceholderWindows(App& app) {
    addTopLevel(app, win::PlayerGraph, QStringLiteral("Player Graph"),
                QStringLiteral("It will graph one statistic of one player over the games that have "
                               "statistics."));
}

}  // namespace kv
