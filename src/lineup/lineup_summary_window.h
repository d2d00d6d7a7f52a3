#pragma once
// The Lineup Summary: the game's lineup as one table, a line per batting slot with each
// inning's position code, built once when it opens from the Lineup Manager's board. Innings
// with a position nobody holds blink red. Close returns the Lineup Manager to its inning.
#include <array>

#include "lineup/lineup_summary.h"
#include "shell/window.h"

class QLabel;
class QListWidget;
class QPushButton;
class QTimer;

namespace kv {

class LineupSummaryWindow : public Window {
    Q_OBJECT
public:
    explicit LineupSummaryWindow(App& app);

    void Form_Load() override;
    void Command1_Click();  // print lineup
    void Command2_Click();  // close
    void Command3_Click();  // print batting order
    void Timer1_Timer();    // blink

    const LineupSummary& summary() const { return summary_; }

    static constexpr int kBlinkMs = 250;
    static QColor unfilledColour() { return QColor(255, 0, 0); }
    static QColor filledColour() { return QColor(64, 64, 64); }

private:
    LineupSummary summary_;
    QListWidget* Lst1 = nullptr;
    std::array<QLabel*, kGridInnings + 1> l1{};
    QLabel* l2 = nullptr;
    QLabel* l3 = nullptr;
    QLabel* Label1 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command3 = nullptr;
    QTimer* Timer1 = nullptr;
    bool blinkDark_ = false;  // the blinking numbers are out now
};

}  // namespace kv
