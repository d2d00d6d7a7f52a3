#pragma once
// Minimal stand-ins for screens that are not built yet. They say so plainly, carry the
// controls other windows reach into, and follow the shared rules for opening and closing,
// so the rest of the program can be used and tested around them.
#include <QString>

#include "shell/window.h"

class QVBoxLayout;

namespace kv {

// The visible notice every stand-in shows.
QString placeholderNotice();

// Puts the notice, the purpose, a place for controls and an OK button (closing is unloading)
// into a window; returns the place for controls.
QVBoxLayout* buildPlaceholder(Window& window, const QString& caption, const QString& purpose);
void addPlaceholderControl(QVBoxLayout* body, QWidget* control);

// A stand-in on any window base.
template <class Base>
class Placeholder : public Base {
public:
    template <class... BaseArgs>
    Placeholder(App& a, const QString& name, const QString& caption, const QString& purpose, BaseArgs&&... args)
        : Base(a, name, std::forward<BaseArgs>(args)...), body_(buildPlaceholder(*this, caption, purpose)) {}

    // Puts a control below the notice; the window takes ownership.
    template <class T>
    T* addControl(T* control) {
        control->setParent(this);
        addPlaceholderControl(body_, control);
        return control;
    }

private:
    QVBoxLayout* body_;
};

using PlaceholderWindow = Placeholder<Window>;

}  // namespace kv
