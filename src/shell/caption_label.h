#pragma once
// A visible label whose caption change runs a handler, so its window reacts to another's write.
// Other windows write it with setCaption (inherited), which runs the handler at once and only
// on a real change. A caption written with plain setText is noticed by catchUp().
#include "shell/trigger_label.h"

namespace kv {

class CaptionLabel : public TriggerLabel {
    Q_OBJECT
public:
    CaptionLabel(const QString& name, QWidget* parent);

    // Runs the change handler for a caption written past setCaption; true when it did.
    bool catchUp();

private:
    QString seen_;
};

}  // namespace kv
