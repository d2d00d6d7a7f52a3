#pragma once
// frmsavegraph, "Print Graph": prints the chart of the graph window that opened it, or has that
// window save it as a picture. It closes after either, on Cancel, when another window of the
// program becomes active, and with its graph.
#include "shell/window.h"

class QGroupBox;
class QPushButton;
class QRadioButton;

namespace kv {

class ChartWidget;
class PrintSurface;

class PrintGraphDialog : public Window {
    Q_OBJECT
public:
    explicit PrintGraphDialog(App& app);

    void Form_Load() override;
    void Option1_Click(int index);
    void cmdPrint_Click();
    void cmdCancel_Click();

private:
    Window* source() const;

    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdPrint = nullptr;
    QGroupBox* Frame1 = nullptr;
    QRadioButton* Option1[2] = {};
};

// Draws the chart on the page below the current line, in a box of about 7.6 by 7.3 inches from
// 0.6 inch in from the left, kept inside the page; the chart keeps its proportions in it. A chart
// that fails to print says so and returns.
void PrintMetafile(App& app, PrintSurface& surface, const ChartWidget& chart);

}  // namespace kv
