#pragma once
// The Stats Manager: pick a game, type its batting or its fielding and pitching figures, the
// line score and notes, and save them; switch between the two views; open the print window, the
// graphs and the Game Filter. What other windows read of it goes through StatsScreen.
#include <array>
#include <functional>
#include <optional>

#include "shell/manager_window.h"
#include "stats/game_lists.h"
#include "stats/line_score.h"
#include "stats/stats_grid.h"
#include "stats/stats_screen.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kv {

class ComboHint;
class LazyTextModel;
class LineScoreView;
class NotesBox;
class StatsGridView;
class TriggerLabel;

class StatsManager : public ManagerWindow, public StatsScreen {
    Q_OBJECT
public:
    explicit StatsManager(App& app);
    ~StatsManager() override;

    // The game combo's click, run for the user's pick and for every write of its index.
    void cboGame_Click();
    void Command1_Click();  // save of a game without a record
    void Command4_Click();  // save of a game with one
    void Command3_Click();  // view switch
    void cmdPrint_Click();
    void Command2_Click();  // help
    void Command5_Click();  // team graph
    void cpgraph_Click();   // player graph
    void Command6_Click();  // filter
    void cmdGNotes_Click();
    void txtGNotes_Change();
    void txtGNotes_DblClick() { cmdGNotes_Click(); }
    void Label6_Change() { ShowFilteredTotals(); }
    void Label9_Change();
    void Label10_Change();
    void Lc3_Change() { Command3_Click(); }

    // What Label9 (the stats page) and Label10 (the page, then e-mail) run; the reports, which
    // sit above this folder, hand it over when the windows are registered.
    static void setPageCommand(App& app, std::function<void(bool email)> command);

    // The totals over the filtered games, read-only; the view switch and Label6 run it.
    void ShowFilteredTotals();

    // StatsScreen.
    QString cellText(const QString& column, int row) const override;
    QString rowName(int row) const override;
    int gameIndex() const override;
    QString gameText() const override;
    void selectGame(int index) override;
    QString gameDate() const override;
    QString gameTime() const override;
    QString homeName() const override;
    QString awayName() const override;
    QString lineScoreCell(bool ours, int cell) const override;
    QString filterDescription() const override;
    QString notes() const override;
    bool promptShown() const override;
    QString viewCaption() const override;
    void switchView() override { Command3_Click(); }
    qint16 wins() const override { return Wins; }
    qint16 losses() const override { return Losses; }
    qint16 ties() const override { return Ties; }
    void applyFilter(const QString& from, const QString& to, const QString& opponent, const QString& gameType) override;
    void showFilteredTotals() override;
    void setFilterDescription(const QString& text) override;
    void filterCancelled() override;

    // The grid and the line score behind the widgets (the filtered totals fill them too).
    StatsGrid& grid() { return *grid_; }
    LineScore& lineScore() { return *score_; }

    // Counted by the filtered totals.
    qint16 Wins = 0, Losses = 0, Ties = 0;

protected:
    void loadManager() override;
    void unloadManager() override;
    void runVisibleSave(bool closing) override;
    void noticeEdits() override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The visible Save; false when it failed or was refused (the edits stay, DataChanged 1).
    bool saveShown(bool closing);
    // The box back on the item whose game or totals the grid shows (the prompt where none).
    void nameShownItem();
    // Where a stepping key (the arrows, Page Up and Down, Home, End) or the wheel takes the box:
    // from game to game, never onto the Game Filter.
    std::optional<int> steppedGame(const QEvent* event) const;
    // The question with its beep; false when Yes ran a Save that failed.
    bool askSave();
    void unlock();
    void setView(bool fielding);
    void placeLowerHeaders();

    std::unique_ptr<StatsGrid> grid_;
    std::unique_ptr<LineScore> score_;
    StatsGridView* gridView_ = nullptr;
    LineScoreView* scoreView_ = nullptr;
    GameListKeys keys_;
    LazyTextModel* gameItems_ = nullptr;  // the game combo's model
    std::array<qint16, kGridRowCount> RowPlayerId{};
    qint16 ShownGameId = 0;
    int ShownRecordIndex = 0;
    bool GridUnlocked = false;
    int shownIndex_ = -1;  // the combo item the grid shows: a game, 0 the totals, -1 nothing yet

    QLabel* Label13 = nullptr;
    QComboBox* cboGame = nullptr;
    ComboHint* tclick = nullptr;
    QPushButton* Command6 = nullptr;
    QLabel* Ldate = nullptr;
    QLabel* Ltime = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* Lhome = nullptr;
    QLabel* Laway = nullptr;
    QLabel* Label12 = nullptr;
    QLabel* Label8 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QPushButton* Command3 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* Command5 = nullptr;
    QPushButton* cpgraph = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command4 = nullptr;
    QPushButton* cmdGNotes = nullptr;
    NotesBox* txtGNotes = nullptr;
    QLineEdit* lblGNotes = nullptr;
    TriggerLabel* Label6 = nullptr;
    TriggerLabel* Label9 = nullptr;
    TriggerLabel* Label10 = nullptr;
    TriggerLabel* Lc3 = nullptr;
};

}  // namespace kv
