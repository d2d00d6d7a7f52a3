#pragma once
// The hourglass over one window for as long as a command runs, the arrow again however it ends.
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

}  // namespace kv
