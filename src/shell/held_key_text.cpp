#include "shell/held_key_text.h"

#include <QKeyEvent>

namespace kv {

namespace {

// The text of a key event, reached through the member a key event keeps it in: the event goes
// on to every filter and handler as it came, its text aside.
struct KeyText : QKeyEvent {
    static void clear(QKeyEvent& event) { (event.*&KeyText::m_text).clear(); }
};

}  // namespace

bool HeldKeyText::typesText(const QKeyEvent& event) {
    const Qt::KeyboardModifiers held = event.modifiers() & (Qt::AltModifier | Qt::ControlModifier);
    return held == Qt::NoModifier || held == (Qt::AltModifier | Qt::ControlModifier);
}

bool HeldKeyText::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto& key = static_cast<QKeyEvent&>(*event);
        if (!key.text().isEmpty() && !typesText(key)) KeyText::clear(key);
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace kv
