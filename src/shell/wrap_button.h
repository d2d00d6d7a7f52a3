#pragma once
// A command button whose caption wraps onto more lines when the button is narrower than it, as
// the tall, narrow buttons of some windows need; text() stays the caption exactly as given.
#include <QPushButton>

namespace kv {

class WrapButton : public QPushButton {
    Q_OBJECT
public:
    explicit WrapButton(const QString& caption, QWidget* parent = nullptr) : QPushButton(caption, parent) {}

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace kv
