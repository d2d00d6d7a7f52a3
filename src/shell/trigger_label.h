#pragma once
// A hidden label another window bumps to make its owner run a command: the caption becomes
// its number plus one and the owner's handler runs at once, inside the caller's handler.
#include <QLabel>

namespace kv {

class TriggerLabel : public QLabel {
    Q_OBJECT
public:
    explicit TriggerLabel(const QString& name, QWidget* parent = nullptr);
    void bump();
    // Writing a caption it does not hold already runs the handler, as with any caption change.
    void setCaption(const QString& caption);

signals:
    void changed();
};

}  // namespace kv
