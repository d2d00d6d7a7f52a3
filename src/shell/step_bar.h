#pragma once
// A scroll bar that is a control of its own (the Lineup Manager's inning, the calendar's month):
// reached by Tab and moved by the arrow keys, it shows the focus as a frame around it, which the
// style draws for no scroll bar.
#include <QScrollBar>

namespace kv {

class StepBar : public QScrollBar {
public:
    using QScrollBar::QScrollBar;

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace kv
