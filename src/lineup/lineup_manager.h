#pragma once
// The Lineup Manager: for one game at a time, the bench, the fielding positions, the batting
// slots and the inning shown (the board), with the game and copy-from lists, the saves, the
// Batting/Fielding switch, the summary and the lineup sheet. The work is the controller's; this
// window shows its lists and texts and passes the user's commands on.
#include <QString>
#include <memory>

#include "lineup/lineup_board.h"
#include "lineup/lineup_controller.h"
#include "shell/manager_window.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kv {

class ComboHint;
class LazyTextModel;
class LineupBoardWidget;
struct LineupSheet;

class LineupManager : public ManagerWindow {
    Q_OBJECT
public:
    explicit LineupManager(App& app);
    ~LineupManager() override;

    LineupBoard& board() { return board_; }
    LineupController& controller() { return *controller_; }

    void Combo1_Click(int index);  // the user's pick in the game list
    void Combo2_Click(int index);
    void Command1_Click();  // help
    void Command2_Click();  // save field positions
    void Command3_Click();  // delete innings
    void Command4_Click();  // view summary
    void Command5_Click();  // batting / fielding
    void Command6_Click();  // save batting order
    void cmdPrint_Click();
    void cmdcopy_Click();
    void Cgamcopy_Click();
    // Back from the Lineup Summary: the game is loaded again and the inning noted shown.
    void Form_GotFocus();
    void Form_Activate() override;

    // The sheet of the inning shown, as the board displays it.
    LineupSheet sheet() const;
    void PrintLineupSheet();

    // True when the path names an existing file; any error is false.
    static bool FileExists(const QString& path);

protected:
    void loadManager() override;
    void unloadManager() override;

private:
    void showLists();
    void showTexts();
    void showFormState();
    void orderTabs();

    LineupBoard board_;
    std::unique_ptr<LineupController> controller_;
    LineupBoardWidget* boardWidget = nullptr;

    QComboBox* Combo1 = nullptr;
    ComboHint* tclick = nullptr;
    QLabel* txtdate = nullptr;
    QLabel* txttime = nullptr;
    QLineEdit* txtinnings = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command3 = nullptr;
    QPushButton* Command4 = nullptr;
    QPushButton* Command5 = nullptr;
    QPushButton* Command6 = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdcopy = nullptr;
    QComboBox* Combo2 = nullptr;
    QLabel* Ldate = nullptr;
    QPushButton* Cgamcopy = nullptr;
    LazyTextModel* gameItems_ = nullptr;
    LazyTextModel* copyItems_ = nullptr;
    int shownGameList_ = -1, shownCopyList_ = -1;  // the lists' numbers the boxes show
};

}  // namespace kv
