#include "shell/focus_keeper.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace kv {

namespace {

// A window a user works in: no menu, list popup, tooltip or splash.
QWidget* ownWindow(QObject* object) {
    if (!object->isWidgetType()) return nullptr;
    auto* w = static_cast<QWidget*>(object);
    if (!w->isWindow()) return nullptr;
    switch (w->windowType()) {
        case Qt::Popup:
        case Qt::ToolTip:
        case Qt::SplashScreen:
        case Qt::Desktop: return nullptr;
        default: return w;
    }
}

}  // namespace

FocusKeeper::FocusKeeper() { qApp->installEventFilter(this); }

FocusKeeper::~FocusKeeper() {
    if (qApp) qApp->removeEventFilter(this);
}

QWidget* FocusKeeper::firstControl(QWidget* window) {
    for (QWidget* w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain())
        if (w->window() == window && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus))
            return w;
    return nullptr;
}

bool FocusKeeper::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::Show && type != QEvent::Hide && type != QEvent::WindowDeactivate &&
        type != QEvent::WindowActivate)
        return false;
    QWidget* window = ownWindow(watched);
    if (!window) return false;
    if (type == QEvent::WindowActivate) {
        // Qt draws the focus only once a key has moved it, and forgets that at each activation, so
        // a window opened or come back to would show no focus until the first Tab. Once the
        // activation has placed the focus, the window shows it.
        QMetaObject::invokeMethod(this, [w = QPointer<QWidget>(window)] { showFocus(w); }, Qt::QueuedConnection);
        return false;
    }
    if (type == QEvent::Show) {
        shown_.removeIf([window](const QPointer<QWidget>& w) { return !w || w == window; });
        shown_.append(window);
        ++shows_;
        return false;
    }
    if (type == QEvent::Hide) shown_.removeIf([window](const QPointer<QWidget>& w) { return !w || w == window; });
    // Only a window that had the keyboard as it went hands it on: hidden while active, or losing
    // the activation once hidden. One that lost it while still shown (the user went to another
    // program, or a box of ours came up) leaves the keyboard where it went.
    const bool went = type == QEvent::Hide ? QApplication::activeWindow() == window : window->isHidden();
    if (!went) return false;
    // The window beneath it now, and whether another comes up before the keyboard is settled.
    beneath_ = nullptr;
    for (auto it = shown_.crbegin(); it != shown_.crend() && !beneath_; ++it)
        if (*it && *it != window && (*it)->isVisible()) beneath_ = *it;
    showsAtClose_ = shows_;
    if (settling_) return false;
    settling_ = true;
    // Once the closing is done.
    QMetaObject::invokeMethod(this, &FocusKeeper::settle, Qt::QueuedConnection);
    return false;
}

void FocusKeeper::settle() {
    settling_ = false;
    QWidget* target = QApplication::activeWindow();
    if (!target || !target->isVisible()) {
        // A window shown since takes the activation as it comes up; nothing is taken from it.
        if (shows_ != showsAtClose_) return;
        target = beneath_ && beneath_->isVisible() ? beneath_.data() : nullptr;
        for (auto it = shown_.crbegin(); it != shown_.crend() && !target; ++it)
            if (*it && (*it)->isVisible()) target = *it;
        if (!target) return;
        target->activateWindow();
    }
    if (const QWidget* focus = QApplication::focusWidget(); focus && focus->window() == target) return;
    // The control it had, else its first; a window without any (none shown) keeps the keys itself.
    QWidget* control = target->focusWidget();
    if (!control || control == target || !control->isVisible() || !control->isEnabled())
        control = firstControl(target);
    if (control) control->setFocus(Qt::ActiveWindowFocusReason);
    showFocus(target);
}

void FocusKeeper::showFocus(QWidget* window) {
    if (!window || !window->isVisible() || QApplication::activeWindow() != window) return;
    window->setAttribute(Qt::WA_KeyboardFocusChange);
    if (QWidget* focus = window->focusWidget()) focus->update();
}

}  // namespace kv
