#pragma once
// statprint: the Print Stats dialog of the Stats Manager. Prints the current page's statistics,
// a blank worksheet for it or the stat definitions; stays open through any number of printouts
// and closes by Exit (or Escape) and when another window of the program becomes active.
#include "shell/window.h"

class QGroupBox;
class QPushButton;
class QRadioButton;

namespace kv {

class PrintStatsDialog : public Window {
    Q_OBJECT
public:
    explicit PrintStatsDialog(App& app);

    void Form_Load() override;
    void Command1_Click();
    void Command2_Click();

private:
    QGroupBox* Frame1 = nullptr;
    QRadioButton* Option1[3] = {};
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
};

// The Stats Manager's Print button, after its own saving: shows the dialog (loading it afresh
// when it is not loaded, so the captions follow the current page).
void ShowPrintStats(App& app);

}  // namespace kv
