#include "shell/fitted_font.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>

namespace kv {

QFont fittedFont(const QFont& design, const QString& text, int width) {
    QFont f = design;
    // Most texts fit in their own font: that test is the only cost they bring.
    if (QFontMetrics(f).horizontalAdvance(text) <= width) return f;
    for (int stretch = 100; QFontMetrics(f).horizontalAdvance(text) > width;) {
        if (stretch > 70) {
            f.setStretch(stretch -= 10);
        } else if (f.pointSizeF() - 0.5 >= kSmallestReadablePoints) {
            f.setPointSizeF(f.pointSizeF() - 0.5);
        } else {
            break;
        }
    }
    return f;
}

int lineEditTextMargin(const QLineEdit& edit, const QStyleOptionFrame& option) {
    return edit.width() - edit.style()->subElementRect(QStyle::SE_LineEditContents, &option, &edit).width() + 5;
}

}  // namespace kv
