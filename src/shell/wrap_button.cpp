/*
 * Draws a push button whose caption wraps: the style paints the button with its text blanked, then
 * the caption is drawn centred and word-wrapped inside the style's contents rectangle.
 */
#include "shell/wrap_button.h"

#include <QStyleOptionButton>
#include <QStylePainter>

namespace kv {

void WrapButton::paintEvent(QPaintEvent*) {
    QStylePainter p(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const QString caption = option.text;
    // Without clearing the text, the style would also draw the caption on one line.
    option.text.clear();
    p.drawControl(QStyle::CE_PushButton, option);
    const QRect room = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    // The caption's & mark underlines its Alt letter, as on every other button.
    const int mnemonic =
        style()->styleHint(QStyle::SH_UnderlineShortcut, &option, this) ? Qt::TextShowMnemonic : Qt::TextHideMnemonic;
    p.drawItemText(room, Qt::AlignCenter | Qt::TextWordWrap | mnemonic, option.palette, isEnabled(), caption,
                   QPalette::ButtonText);
}

}  // namespace kv
