#pragma once
// A key pressed with Alt or Ctrl types nothing, in any box of any window: Alt and a letter is a
// control's underlined letter or nothing, never a character in the box that has the focus. The
// key itself still arrives, so Ctrl+C, Ctrl+V, Ctrl+Z and Ctrl+A work as ever. AltGr keeps
// typing: X11 reports it apart from Alt, and some keyboards as Ctrl and Alt together.
// The App installs one for the whole program.
#include <QObject>

class QKeyEvent;

namespace kv {

class HeldKeyText : public QObject {
public:
    using QObject::QObject;

    // Whether the key event's text may be typed: not when Alt or Ctrl is held without the other.
    static bool typesText(const QKeyEvent& event);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace kv
