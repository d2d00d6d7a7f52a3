#pragma once
// frmFilter, the Game Filter: a window of its own over the Stats Manager in which the user
// chooses a game type, a date range and the opponents whose games the Stats Manager adds up.
// It stays open when it loses the focus; Apply hides it with its choice kept.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <array>

#include "shell/window.h"
#include "stats/game_filter.h"

namespace kv {

class LazyTextModel;

class GameFilterWindow : public Window {
    Q_OBJECT
public:
    explicit GameFilterWindow(App& app);

    void Form_Load() override;
    void Form_Activate() override;

    void cmdAllrounds_Click();
    void Command3_Click();
    void Command4_Click();
    void cmdtournamen_Click();
    void cmdyear_Click();
    void txtyear_KeyPress(int keyAscii);
    void txtyear_LostFocus();
    void Command1_Click(int index);
    void Combo1_Click(int index);
    void Command3d1_Click();
    void Command3d2_Click();
    void Command3d3_Click();
    void pnlfrom_Click();
    void pnlto_Click();
    void cmdApply_Click();
    void Command2_Click();

    const GameFilter& logic() const { return logic_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    template <class Step>
    void run(Step&& step);
    void takeFields();
    void showFields();
    void openCalendar(qint16 target);

    GameFilter logic_;
    QStringList shownOpponents_;  // what Combo1 lists
    LazyTextModel* opponentItems_ = nullptr;
    QPushButton* Command3d2 = nullptr;
    QPushButton* Command3d3 = nullptr;
    QLabel* pnlfrom = nullptr;
    QLabel* pnlto = nullptr;
    QPushButton* cmdyear = nullptr;
    QLineEdit* txtyear = nullptr;
    QLabel* pnlyearview = nullptr;
    QLabel* Pnlenter = nullptr;
    std::array<QPushButton*, 12> Command1{};
    QPushButton* cmdAllrounds = nullptr;
    QPushButton* Command3 = nullptr;
    QPushButton* Command4 = nullptr;
    QPushButton* cmdtournamen = nullptr;
    QComboBox* Combo1 = nullptr;
    QLineEdit* pnlall = nullptr;
    QPushButton* Command3d1 = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* pnltotround = nullptr;
    QPushButton* cmdApply = nullptr;
    QPushButton* Command2 = nullptr;
};

}  // namespace kv
