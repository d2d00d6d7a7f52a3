/*
 * Keeps a hidden label holding a number: bump turns "1" into "2", and changed is emitted only when
 * the caption really differs.
 */
#include "shell/trigger_label.h"

#include "teamdata/numbers.h"

namespace kv {

TriggerLabel::TriggerLabel(const QString& name, QWidget* parent) : QLabel(QStringLiteral("1"), parent) {
    setObjectName(name);
    hide();
}

void TriggerLabel::bump() { setCaption(QString::number(static_cast<long long>(valOf(text())) + 1)); }

void TriggerLabel::setCaption(const QString& caption) {
    if (caption == text()) return;
    setText(caption);
    emit changed();
}

}  // namespace kv
