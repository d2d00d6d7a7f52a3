#pragma once
// The player graph `playergraph` ("Player Stats by Game"): one stat of one player over every game
// that has statistics, a point per game. It reads the shared tables, not the Stats Manager's grid,
// and gives the Stats Manager its game back when it closes.
#include <QPushButton>
#include <vector>

#include "graphs/player_drawing.h"
#include "graphs/stat_buttons.h"
#include "shell/window.h"

class QGroupBox;
class QLabel;
class QRadioButton;
class QScrollArea;

namespace kv {

class ChartWidget;
class StatsScreen;
class TriggerLabel;

class PlayerGraphs : public Window {
    Q_OBJECT
public:
    explicit PlayerGraphs(App& app);

    void Form_Load() override;
    void Form_Unload() override;
    void Form_Deactivate() override;

    void c1_Click(qint16 index);  // draws a stat for the picked player
    void o1_Click(int index);     // player pick
    void Command1_Click();        // to the team graph
    void Command2_Click();        // save the graph as a picture
    void Command3_Click();        // batting / fielding
    void Command4_Click();        // bars
    void Command5_Click();        // line
    void cmdPrint_Click();
    void cmdCancel_Click();
    void Label1_Change();

    ChartWidget& chart() const { return *grfDif; }
    qint16 currentStat() const { return CurrentStat; }
    qint16 selectedPlayer() const { return SelectedPlayer; }
    qint16 selectedPlayerNumber() const { return SelectedPlayerNumber; }
    // How often a stat has been drawn into the chart since the window opened.
    int drawings() const { return drawings_; }

private:
    StatsScreen* stats() const;
    void applyCaption();
    void redraw();
    void selectOption(int index);

    qint16 SelectedPlayer = 0;
    qint16 SelectedPlayerNumber = 0;
    qint16 CurrentStat = 0;
    // The games the chart has a point for, listed once for the tables as they are; made again
    // after a view switch (the Stats Manager may save a game on the way).
    PlayerGames games_;
    // While the window loads, a player's pick draws nothing: the load draws once at its end.
    bool loading_ = false;
    int drawings_ = 0;

    ChartWidget* grfDif = nullptr;
    QScrollArea* playerScroll = nullptr;
    QWidget* Frame1 = nullptr;
    std::vector<QRadioButton*> o1;  // o1(0) is the template and names no player
    std::vector<QLabel*> l1;        // player ids, as text
    StatButtons c1;
    QGroupBox* Frame2 = nullptr;
    QPushButton* Command4 = nullptr;
    QPushButton* Command5 = nullptr;
    QPushButton* Command1 = nullptr;
    QGroupBox* Frame3 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command3 = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdCancel = nullptr;
    TriggerLabel* Label1 = nullptr;
};

}  // namespace kv
