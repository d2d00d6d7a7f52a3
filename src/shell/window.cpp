#include "shell/window.h"

#include <QAbstractButton>
#include <QAccessibleWidget>
#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QHideEvent>
#include <QKeyEvent>
#include <QShortcut>

#include "shell/app.h"

namespace kv {

namespace {

// A window of ours standing on its own reads as a window to a screen reader, with its title as
// its name; a plain widget would read as a filler.
QAccessibleInterface* accessibleWindow(const QString& className, QObject* object) {
    if (className != QLatin1String("kv::Window")) return nullptr;
    auto* w = qobject_cast<Window*>(object);
    if (!w || !w->isWindow()) return nullptr;
    return new QAccessibleWidget(w, QAccessible::Window);
}

}  // namespace

Window::Window(App& a, const QString& name, QWidget* parent) : QWidget(parent), app(a), name_(name) {
    setObjectName(name);
    static const bool installed = [] {
        QAccessible::installFactory(accessibleWindow);
        return true;
    }();
    Q_UNUSED(installed);
    helpKey_ = new QShortcut(QKeySequence(Qt::Key_F1), this, this, [this] { app.platform.help().showHelp(helpContext()); });
    helpKey_->setContext(Qt::WidgetWithChildrenShortcut);
}

int Window::helpContext() const {
    // Nothing has set one yet (the splash): the help's start page.
    return app.state.HelpContextId != 0 ? static_cast<int>(app.state.HelpContextId) : static_cast<int>(HelpTopic::MainScreen);
}

void Window::dropHelpKey() {
    delete helpKey_;
    helpKey_ = nullptr;
}

void Window::unloadSelf() { app.windows.unload(name_); }

void Window::closeOnEscape(QAbstractButton* button) {
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    if (button)
        connect(escape, &QShortcut::activated, button, &QAbstractButton::click);
    else
        connect(escape, &QShortcut::activated, this, &Window::unloadSelf);
}

void Window::keyPressEvent(QKeyEvent* event) {
    // Every dialog closes on Escape: one that closes itself by its rule needs no word of its own.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && isWindow() &&
        closeRule_ != CloseRule::Stay && app.windows.loaded(name_) == this) {
        event->accept();
        unloadSelf();
        return;
    }
    QWidget::keyPressEvent(event);
}

void Window::closeEvent(QCloseEvent* event) {
    event->accept();
    if (app.windows.loaded(name_) == this) app.windows.unload(name_);
}

void Window::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (!isWindow() || event->spontaneous()) return;
    // A screen reader lists every native window of the program, hidden or not: a window of its own
    // that the program hid (closed, or kept loaded for its next opening) gives its native window
    // up once the handler that hid it is done, and gets a new one when shown again.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (isWindow() && isHidden() && testAttribute(Qt::WA_WState_Created)) destroy();
        },
        Qt::QueuedConnection);
}

void Window::Form_Deactivate() {
    if (closeRule_ == CloseRule::Stay) return;
    // Gone already and waiting for deletion, or hidden on purpose while it stays loaded.
    if (app.windows.loaded(name_) != this || !isVisible()) return;
    // The program's own message boxes and dialogs do not count as leaving the window.
    if (app.platform.dialogs().showing()) return;
    if (closeRule_ == CloseRule::CloseForOtherWindow) {
        QWidget* active = QApplication::activeWindow();
        if (!active || active == this) return;
    }
    unloadSelf();
}

void Window::dialogEnded() {
    if (!isWindow() || app.windows.loaded(name_) != this || !isVisible()) return;
    QWidget* active = QApplication::activeWindow();
    if (!active) {
        activateWindow();
        return;
    }
    // Its deactivation came while the dialog was up, when it could not close.
    if (active != this && closeRule_ != CloseRule::Stay && !app.platform.dialogs().showing()) unloadSelf();
}

bool Window::event(QEvent* e) {
    // Top-level windows; children of the main window get theirs through the registry.
    // An unloaded window waiting for deletion runs no handler.
    if (isWindow() && app.windows.loaded(name_) == this) {
        if (e->type() == QEvent::WindowActivate)
            Form_Activate();
        else if (e->type() == QEvent::WindowDeactivate)
            Form_Deactivate();
    }
    return QWidget::event(e);
}

}  // namespace kv
