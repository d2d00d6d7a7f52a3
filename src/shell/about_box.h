#pragma once
#include "shell/window.h"

class QLabel;

namespace kv {

// The About box `Osmerk`: the program's picture and its legal notice. It closes itself as
// soon as another window becomes active.
class AboutBox : public Window {
    Q_OBJECT
public:
    explicit AboutBox(App& app);

    void Form_Load() override;
    void Command1_Click();

private:
    QLabel* Image1 = nullptr;
};

}  // namespace kv
