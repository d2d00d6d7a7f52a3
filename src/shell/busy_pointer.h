#pragma once
// The hourglass over one window for as long as a command runs, the arrow again however it ends.
#include <QGuiApplication>
#include <QPointer>
#include <QWidget>

namespace kv {

class BusyPointer {
public:
    explicit BusyPointer(QWidget* window) : window_(window) {
        if (window_) window_->setCursor(Qt::WaitCursor);
    }
    ~BusyPointer() { release(); }
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;

    // The arrow now, before the command ends.
    void release() {
        if (window_) window_->unsetCursor();
        window_ = nullptr;
    }

private:
    QPointer<QWidget> window_;
};

// The hourglass over the whole program for as long as a command runs (a command that rebuilds
// several windows' worth of controls), the arrow again however it ends. Guards nest.
class AppBusyPointer {
public:
    AppBusyPointer() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~AppBusyPointer() { release(); }
    AppBusyPointer(const AppBusyPointer&) = delete;
    AppBusyPointer& operator=(const AppBusyPointer&) = delete;

    void release() {
        if (active_) QGuiApplication::restoreOverrideCursor();
        active_ = false;
    }

private:
    bool active_ = true;
};

}  // namespace kv
