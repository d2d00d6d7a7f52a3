#include "stats/grid_cell.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <memory>

#include "stats/stats_grid.h"

namespace kv {

GridCell::GridCell(QWidget* parent) : QLineEdit(parent) {
    setAlignment(Qt::AlignCenter);
    setAcceptDrops(false);  // a drop would pass the typing limit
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

int GridCell::room() const { return limit_ - static_cast<int>(text().size() - selectedText().size()); }

void GridCell::pasteWithinLimit() {
    if (isReadOnly()) return;
    QString pasted = QGuiApplication::clipboard()->text();
    pasted = pasted.left(pasted.indexOf(u'\n') < 0 ? pasted.size() : pasted.indexOf(u'\n'));
    const int fits = room();
    if (fits > 0 && !pasted.isEmpty()) insert(pasted.left(fits));
}

void GridCell::keyPressEvent(QKeyEvent* event) {
    if (const int code = keyCodeOf(event); isArrowKey(code)) {
        event->accept();
        emit arrowPressed(code);
        return;
    }
    if (limit_ > 0) {
        if (event->matches(QKeySequence::Paste)) {
            event->accept();
            pasteWithinLimit();
            return;
        }
        const QString typed = event->text();
        const bool inserts = !typed.isEmpty() && typed.at(0).isPrint() &&
                             !(event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier));
        if (inserts && !isReadOnly() && typed.size() > room()) {
            event->accept();
            return;
        }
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

void GridCell::contextMenuEvent(QContextMenuEvent* event) {
    std::unique_ptr<QMenu> menu(createStandardContextMenu());
    if (limit_ > 0) {
        for (QAction* a : menu->actions()) {
            if (a->objectName() != QLatin1String("edit-paste")) continue;
            disconnect(a, &QAction::triggered, nullptr, nullptr);
            connect(a, &QAction::triggered, this, &GridCell::pasteWithinLimit);
        }
    }
    menu->exec(event->globalPos());
}

}  // namespace kv
