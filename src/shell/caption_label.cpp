#include "shell/caption_label.h"

namespace kv {

CaptionLabel::CaptionLabel(const QString& name, QWidget* parent) : TriggerLabel(name, parent) {
    QLabel::setText(QString());
    setHidden(false);
    setFrameShape(QFrame::Box);
    setMinimumWidth(40);
    connect(this, &TriggerLabel::changed, this, [this] { seen_ = text(); });
}

bool CaptionLabel::catchUp() {
    if (text() == seen_) return false;
    seen_ = text();
    emit changed();
    return true;
}

}  // namespace kv
