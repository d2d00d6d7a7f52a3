/*
 * Paints the scroll bar as usual, then, only while it has focus, the style's focus frame over its
 * whole rectangle.
 */
#include "shell/step_bar.h"

#include <QPainter>
#include <QStyleOptionFocusRect>

namespace kv {

void StepBar::paintEvent(QPaintEvent* event) {
    QScrollBar::paintEvent(event);
    if (!hasFocus()) return;
    QPainter painter(this);
    QStyleOptionFocusRect frame;
    frame.initFrom(this);
    frame.rect = rect();
    frame.backgroundColor = palette().color(QPalette::Window);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &frame, &painter, this);
}

}  // namespace kv
