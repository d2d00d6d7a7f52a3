#include "stats/grid_cell.h"

#include <QKeyEvent>
#include <QStyle>
#include <QStyleOptionFrame>
#include <algorithm>

#include "stats/stats_grid.h"

namespace kv {

GridCell::GridCell(QWidget* parent) : QLineEdit(parent) {
    setAlignment(Qt::AlignCenter);
    // Connected before anything else: every other handler sees the text already held to the limit,
    // and shown_ is the text before each edit.
    connect(this, &QLineEdit::textEdited, this, &GridCell::holdToLimit);
    connect(this, &QLineEdit::textChanged, this, [this] {
        shown_ = text();
        fitText();
    });
}

void GridCell::fitText() {
    if (room_ < 0) {
        QStyleOptionFrame option;
        initStyleOption(&option);
        // The line edit keeps a margin of two pixels each side and one for the cursor.
        room_ = style()->subElementRect(QStyle::SE_LineEditContents, &option, this).width() - 5;
    }
    const QString t = text();
    QFont f = designFont_;
    // Most figures fit in the cell's own font: that test is the only cost they bring.
    if (designMetrics_.horizontalAdvance(t) > room_) {
        // Narrower letters first, then smaller ones, down to a size still readable.
        for (int stretch = 100; QFontMetrics(f).horizontalAdvance(t) > room_;) {
            if (stretch > 70) {
                f.setStretch(stretch -= 10);
            } else if (f.pointSizeF() > 6) {
                f.setPointSizeF(f.pointSizeF() - 0.5);
            } else {
                break;
            }
        }
    }
    if (f == font()) return;
    fitting_ = true;
    setFont(f);
    fitting_ = false;
}

void GridCell::resizeEvent(QResizeEvent* event) {
    QLineEdit::resizeEvent(event);
    room_ = -1;
    fitText();
}

void GridCell::changeEvent(QEvent* event) {
    QLineEdit::changeEvent(event);
    // A font given from outside (bold for the averages) is the one the fitting starts from.
    if (event->type() == QEvent::FontChange && !fitting_) {
        designFont_ = font();
        designMetrics_ = QFontMetrics(designFont_);
        room_ = -1;
        fitText();
    }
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
