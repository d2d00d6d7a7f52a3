#include "stats/grid_cell.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QStyleOptionFrame>
#include <algorithm>

#include "shell/bindings.h"
#include "shell/fitted_font.h"
#include "stats/stats_grid.h"

namespace kv {

GridCell::GridCell(QWidget* parent)
    : QLineEdit(parent), rule_(new StoredTextLimit(this, StoredTextLimit::kAnyLength, Letters::Digits)) {
    setAlignment(Qt::AlignCenter);
    setValidator(rule_);
    connect(this, &QLineEdit::textChanged, this, &GridCell::fitText);
}

void GridCell::setTypingLimit(int characters) {
    rule_->setLimit(characters > 0 ? characters : StoredTextLimit::kAnyLength);
}

int GridCell::typingLimit() const {
    return rule_->limit() == StoredTextLimit::kAnyLength ? 0 : static_cast<int>(rule_->limit());
}

void GridCell::takeFocusByKey() {
    setFocus(Qt::OtherFocusReason);
    if (hasFocus()) selectAll();
}

void GridCell::setDesignGeometry(const QRect& r) {
    design_ = r;
    fitting_ = true;
    setGeometry(r);
    fitting_ = false;
    fitText();
}

void GridCell::fitText() {
    if (design_.isNull()) return;  // not placed yet
    if (margin_ < 0) {
        QStyleOptionFrame option;
        initStyleOption(&option);
        margin_ = lineEditTextMargin(*this, option);
    }
    const QString t = text();
    const int room = design_.width() - margin_;
    const QFont f = fittedFont(designFont_, t, room);
    const int missing = QFontMetrics(f).horizontalAdvance(t) - room;
    QRect place = design_;
    if (missing > 0) {
        place.adjust(-(missing + 1) / 2, 0, missing / 2 + 1, 0);
        if (const QWidget* p = parentWidget()) {
            // Kept inside the window: pushed back from an edge it would pass.
            if (place.left() < 0) place.moveLeft(0);
            if (place.right() >= p->width() && p->width() > place.width()) place.moveRight(p->width() - 1);
        }
    }
    fitting_ = true;
    if (f != font()) setFont(f);
    if (place != geometry()) {
        setGeometry(place);
        if (missing > 0) raise();
    }
    fitting_ = false;
}

void GridCell::changeEvent(QEvent* event) {
    QLineEdit::changeEvent(event);
    // A font given from outside (bold for the averages) is the one the fitting starts from.
    if (event->type() == QEvent::FontChange && !fitting_) {
        designFont_ = font();
        margin_ = -1;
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

std::optional<int> GridCell::moveOf(const QKeyEvent* event) const {
    // Shift, Ctrl or Alt with the key is a selection or a command: the cell keeps it (Shift+End
    // selects to the end). A key of the number pad comes with its own mark.
    if (event->modifiers() & ~Qt::KeypadModifier) return std::nullopt;
    if (const int code = keyCodeOf(event); isArrowKey(code)) return code;
    // The whole text selected, as a cell is reached by a key: no text cursor to move.
    const bool whole = hasSelectedText() && selectedText() == text();
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter: return KeyCode::Return;
        case Qt::Key_Home:
            if (whole || (cursorPosition() == 0 && !hasSelectedText())) return KeyCode::Home;
            break;
        case Qt::Key_End:
            if (whole || (cursorPosition() == text().size() && !hasSelectedText())) return KeyCode::End;
            break;
        default: break;
    }
    return std::nullopt;
}

void GridCell::keyPressEvent(QKeyEvent* event) {
    if (!event->isAutoRepeat() && !keysDown_.contains(event->key())) keysDown_.insert(event->key(), text());
    if (const std::optional<int> code = moveOf(event)) {
        event->accept();
        emit movePressed(*code);
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void GridCell::keyReleaseEvent(QKeyEvent* event) {
    QLineEdit::keyReleaseEvent(event);
    if (event->isAutoRepeat()) return;
    const auto down = keysDown_.constFind(event->key());
    if (down == keysDown_.cend()) return;  // it went down elsewhere
    const bool edited = *down != text();
    keysDown_.erase(down);
    if (edited) emit keyReleased(keyCodeOf(event));
}

void GridCell::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    const bool edited =
        std::any_of(keysDown_.cbegin(), keysDown_.cend(), [this](const QString& before) { return before != text(); });
    keysDown_.clear();
    if (edited) emit keyReleased(0);
}

void GridCell::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    cameBy_ = event->reason();
    emit gotFocus(event->reason());
}

void GridCell::handFocusOn(GridCell* to) {
    if (cameBy_ == Qt::BacktabFocusReason)
        focusPreviousChild();
    else if (to)
        // Tab goes on to the next cell as if it had gone there at once.
        to->setFocus(cameBy_ == Qt::TabFocusReason ? Qt::TabFocusReason : Qt::OtherFocusReason);
}

}  // namespace kv
