#pragma once
// Acts on the real message box once it shows, while the call that opened it waits in the box's
// own loop.
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <functional>

namespace kv::test {

class OnTheBox {
public:
    explicit OnTheBox(std::function<void(QMessageBox*)> act) {
        press_.setInterval(0);
        QObject::connect(&press_, &QTimer::timeout, [this, act = std::move(act)] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible()) return;
            press_.stop();
            act(box);
        });
        press_.start();
    }

private:
    QTimer press_;
};

}  // namespace kv::test
