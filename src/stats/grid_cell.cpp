#include "stats/grid_cell.h"

#include <QKeyEvent>
#include <algorithm>

#include "stats/stats_grid.h"

namespace kv {

GridCell::GridCell(QWidget* parent) : QLineEdit(parent) {
    setAlignment(Qt::AlignCenter);
    // Connected before anything else: every other handler sees the text already held to the limit,
    // and shown_ is the text before each edit.
    connect(this, &QLineEdit::textEdited, this, &GridCell::holdToLimit);
    connect(this, &QLineEdit::textChanged, this, [this] { shown_ = text(); });
}

int GridCell::keyCodeOf(const QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Left: return KeyCode::Left;
        case Qt::Key_Up: return KeyCode::Up;
        case Qt::Key_Right: return KeyCode::Right;
        case Qt::Key_Down: return KeyCode::Down;
        default: return 0;
    }
}

void GridCell::holdToLimit() {
    const QString now = text();
    if (limit_ <= 0 || now.size() <= limit_ || now.size() <= shown_.size()) return;  // fits, or no longer
    // Every edit replaces one stretch of the old text by one of the new: what both share at
    // either end is kept, and of the new stretch only as much as the limit leaves room for.
    const qsizetype shorter = std::min(now.size(), shown_.size());
    qsizetype head = 0;
    while (head < shorter && now[head] == shown_[head]) ++head;
    qsizetype tail = 0;
    while (tail < shorter - head && now[now.size() - 1 - tail] == shown_[shown_.size() - 1 - tail]) ++tail;
    const QString added = now.mid(head, now.size() - head - tail);
    const qsizetype room = std::max<qsizetype>(0, limit_ - (head + tail));
    const QString kept = added.left(room);
    setText(now.left(head) + kept + now.right(tail));
    setCursorPosition(static_cast<int>(head + kept.size()));
}

void GridCell::keyPressEvent(QKeyEvent* event) {
    if (const int code = keyCodeOf(event); isArrowKey(code)) {
        event->accept();
        emit arrowPressed(code);
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void GridCell::keyReleaseEvent(QKeyEvent* event) {
    QLineEdit::keyReleaseEvent(event);
    if (event->isAutoRepeat()) return;
    emit keyReleased(keyCodeOf(event));
}

void GridCell::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    emit gotFocus();
}

}  // namespace kv
