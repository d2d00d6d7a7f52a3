#include "shell/bindings.h"

namespace kv {

QString shownField(const QString& stored, Shown shown) {
    return shownText(stored, NulTail::Cut, shown == Shown::Trimmed ? OuterBlanks::Trim : OuterBlanks::Keep);
}

TypedLengthLimit::TypedLengthLimit(qsizetype limit, QLineEdit* box) : QValidator(box), limit_(limit) {
    connect(box, &QLineEdit::textChanged, this, [this](const QString& t) { held_ = t.size(); });
}

QValidator::State TypedLengthLimit::validate(QString& input, int&) const {
    return input.size() > std::max(limit_, held_) ? Invalid : Acceptable;
}

void setBoxText(QLineEdit* box, const QString& text) {
    if (box->text() == text) return;
    if (const auto* limit = dynamic_cast<const TypedLengthLimit*>(box->validator())) limit->allow(text.size());
    box->setText(text);
}

void setBoxText(QComboBox* box, const QString& text) {
    if (box->currentText() != text) box->setEditText(text);
}

void setBoxText(QPlainTextEdit* box, const QString& text) {
    if (box->toPlainText() != text) box->setPlainText(text);
}

}  // namespace kv
