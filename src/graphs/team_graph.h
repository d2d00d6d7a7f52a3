#pragma once
// The team stat graph `frmGDif` ("Team Stats"): one stat of the Stats Manager's grid as a point
// per player, for the game the Stats Manager shows or the filtered totals. Its game list follows
// the Stats Manager's, so picking a game here has the Stats Manager load it first.
#include <QPushButton>
#include <array>
#include <vector>

#include "graphs/stat_buttons.h"
#include "shell/window.h"

class QComboBox;
class QGroupBox;

namespace kv {

class ChartWidget;
class LazyTextModel;
class StatsScreen;
class TriggerLabel;

class TeamStatGraph : public Window {
    Q_OBJECT
public:
    explicit TeamStatGraph(App& app);

    void Form_Load() override;
    void Form_Unload() override;
    void Form_Deactivate() override;

    void c1_Click(qint16 index);  // draws a stat
    void cb1_Click();             // game pick
    void Command1_Click();        // point order
    void Command2_Click();        // to the player graph
    void Command3_Click();        // batting / fielding
    void Command4_Click();        // game filter
    void Command5_Click();        // save the graph as a picture
    void cmdPrint_Click();
    void cmdCancel_Click();
    void Label1_Change();
    void lck_Change();

    ChartWidget& chart() const { return *grfDif; }
    qint16 currentStat() const { return CurrentStat; }
    TriggerLabel& redrawTrigger() const { return *lck; }

private:
    StatsScreen* stats() const;
    void applyCaption();
    void selectStatsGame(int index);
    void redraw();
    // The bars most to least or in roster order, the button offering the other order.
    void showOrder(bool mostToLeast);

    qint16 CurrentStat = 0;
    int pickedIndex_ = -1;
    std::vector<int> listedGames_;  // the schedule index of each game of cb1 from item 1
    LazyTextModel* gameItems_ = nullptr;
    QGroupBox* Frame1 = nullptr;
    ChartWidget* grfDif = nullptr;
    StatButtons c1;
    QComboBox* cb1 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command3 = nullptr;
    QGroupBox* Frame2 = nullptr;
    QPushButton* Command4 = nullptr;
    QPushButton* Command5 = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdCancel = nullptr;
    TriggerLabel* Label1 = nullptr;
    TriggerLabel* lck = nullptr;
};

}  // namespace kv
