/*
 * Lays a disabled, bold line edit over a drop-down list's text field, placed by the rectangle the
 * list's style gives for that field and shifted into the shared parent's coordinates. The hint
 * filters the list's events, and each move, resize, style, font or layout change runs follow()
 * again. follow() places the hint, shrinks the bold design font until the text fits the field less
 * the text margin, and widens the list when even the fitted font falls short. following_ makes the
 * filter ignore the list's events while follow() runs.
 */
#include "shell/combo_hint.h"

#include <QComboBox>
#include <QEvent>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>

#include "shell/fitted_font.h"

namespace kv {

namespace {

QRect comboPart(const QComboBox* combo, QStyle::SubControl part) {
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.editable = combo->isEditable();
    option.frame = combo->hasFrame();
    const QRect r = combo->style()->subControlRect(QStyle::CC_ComboBox, &option, part, combo);
    // subControlRect answers in the list's own coordinates; adding its position holds only while
    // hint and list share a parent.
    return r.translated(combo->pos());
}

}  // namespace

ComboHint::ComboHint(const QString& text, QComboBox* combo, QWidget* parent) : QLineEdit(text, parent), combo_(combo) {
    setEnabled(false);
    setFrame(false);
    design_ = font();
    design_.setBold(true);
    setFont(design_);
    combo_->installEventFilter(this);
    follow();
    // Both are children of the same parent, so the hint must be stacked above the list to cover
    // it.
    raise();
}

QRect ComboHint::textField() const { return comboPart(combo_, QStyle::SC_ComboBoxEditField); }

QRect ComboHint::arrow() const { return comboPart(combo_, QStyle::SC_ComboBoxArrow); }

bool ComboHint::eventFilter(QObject* watched, QEvent* event) {
    if (watched == combo_ && !following_ &&
        (event->type() == QEvent::Move || event->type() == QEvent::Resize || event->type() == QEvent::StyleChange ||
         event->type() == QEvent::FontChange || event->type() == QEvent::LayoutRequest))
        follow();
    return QLineEdit::eventFilter(watched, event);
}

void ComboHint::follow() {
    following_ = true;
    QRect field = textField();
    setGeometry(field);
    QStyleOptionFrame option;
    initStyleOption(&option);
    const int margin = lineEditTextMargin(*this, option);
    // Fitting always starts from design_, not the current font, so the text grows back when the
    // field widens.
    const QFont f = fittedFont(design_, text(), field.width() - margin);
    setFont(f);
    // Example: text 180 px wide in the fitted font, field 160, margin 4: short_ = 180 - 156 = 24,
    // and the list grows by 24.
    const int short_ = QFontMetrics(f).horizontalAdvance(text()) - (field.width() - margin);
    if (short_ > 0) {
        // Not even the smallest font holds it: the list grows by what is missing.
        combo_->setMinimumWidth(combo_->width() + short_);
        combo_->resize(combo_->width() + short_, combo_->height());
        // The list changed size, so the field is read again.
        setGeometry(textField());
    }
    setCursorPosition(0);  // the hint reads from its start
    following_ = false;
}

}  // namespace kv
