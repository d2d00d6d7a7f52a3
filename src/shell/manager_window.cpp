#include "shell/manager_window.h"

#include <QAction>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTimer>

#include "shell/app.h"

namespace kv {

ManagerWindow::ManagerWindow(App& a, const QString& name, ManagerTraits traits)
    : Window(a, name), traits_(std::move(traits)) {
    Timer1 = new QTimer(this);
    Timer1->setObjectName(ctl::CloseOthersTimer);
    Timer1->setSingleShot(true);
    Timer1->setInterval(kCloseOthersDelayMs);
    connect(Timer1, &QTimer::timeout, this, &ManagerWindow::Timer1_Timer);
}

int ManagerWindow::helpContext() const {
    // Its own help, as its Help button opens it.
    return traits_.helpContext != 0 ? traits_.helpContext : Window::helpContext();
}

void ManagerWindow::Form_Load() {
    TeamState& s = app.state;
    s.HelpContextId = traits_.helpContext;
    if (traits_.managerState) s.ManagerState = *traits_.managerState;
    if (traits_.emailMode) s.EmailMode = *traits_.emailMode;
    if (traits_.hideHtmlMenu) {
        if (Window* main = app.windows.loaded(win::Main))
            if (auto* html = main->findChild<QMenu*>(ctl::HtmlMenu)) html->menuAction()->setVisible(false);
    }
    loadManager();
    // At the top left of what the work area shows: placed beside the windows still open, one
    // wider than the view would start left of it, its first column out of sight.
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget())) frame->move(0, 0);
    openBefore_.clear();
    for (const QString& name : app.windows.loadedNames())
        if (name != formName() && name != win::Main) openBefore_.emplace_back(name, app.windows.loaded(name));
    Timer1->start();
}

QSize ManagerWindow::minimumSizeHint() const {
    // Never laid out smaller than it asks to be: on a small screen the work area scrolls to what
    // does not fit rather than squeeze the boxes below what their fields show.
    return sizeHint().expandedTo(Window::minimumSizeHint());
}

void ManagerWindow::Form_Unload() {
    // The window is destroyed later; its timer must not fire in between.
    Timer1->stop();
    if (traits_.holdsData) {
        askToSaveChanges(true);
        app.state.DataChanged = 0;
    }
    if (Window* main = app.windows.loaded(win::Main))
        if (auto* item = main->findChild<QAction*>(traits_.checkItem)) item->setChecked(false);
    unloadManager();
}

void ManagerWindow::askToSaveChanges(bool closing) {
    noticeEdits();
    if (app.state.DataChanged == 1 && SaveChangesPrompt(app, true)) runVisibleSave(closing);
}

void ManagerWindow::Timer1_Timer() {
    Timer1->stop();
    // Only the instance that was open then: a window unloaded and opened again since is new.
    for (const auto& [name, window] : std::exchange(openBefore_, {}))
        if (window && app.windows.loaded(name) == window) app.windows.unload(name);
}

}  // namespace kv
