#include "stats/grid_cell.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QStyleOptionFrame>
#include <algorithm>

#include "shell/bindings.h"
#include "shell/fitted_font.h"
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

void GridCell::holdToLimit() {
    const QString now = text();
    if (limit_ <= 0 || now.size() <= limit_) return;  // fits
    // Of what the edit put in only what fits stays, by the rule every box that stores keeps, and
    // the cell says what it left out as they do.
    const KeptEdit edit = keepWhatFits(shown_, now, cursorPosition(), limit_, Letters::Any);
    if (!edit.leftOut()) return;
    // Nothing of the edit can go in: the cell stays as it was.
    setText(edit.kept.isEmpty() ? shown_ : edit.text);
    setCursorPosition(static_cast<int>(edit.cursor));
    sayRefused(this, leftOutMessage(edit.letters, limit_, edit.pastWidth));
}

void GridCell::keyPressEvent(QKeyEvent* event) {
    if (!event->isAutoRepeat() && !keysDown_.contains(event->key())) keysDown_.insert(event->key(), text());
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
    cameBackwards_ = event->reason() == Qt::BacktabFocusReason;
    emit gotFocus();
}

void GridCell::handFocusOn(GridCell* to) {
    if (cameBackwards_)
        focusPreviousChild();
    else if (to)
        to->setFocus(Qt::OtherFocusReason);
}

}  // namespace kv
