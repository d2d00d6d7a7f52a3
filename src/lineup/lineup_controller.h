#pragma once
// The Lineup Manager's work without its window: the game and copy-from lists, loading a game's
// lineup onto the board, the two saves, the inning switch with its save into the inning left,
// the inning grid, and copying and deleting a game's lineup. The window shows the lists and
// texts held here and calls the handlers; the board widget shows the board model.
#include <QDate>
#include <QObject>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <vector>

#include "lineup/lineup_board.h"
#include "lineup/lineup_file.h"
#include "teamdata/recordfile.h"
#include "teamdata/state.h"

namespace kv {

class Platform;

// An item of the game list or the copy-from list: the game id and its entry's place in the
// schedule (0-based). The item's text, date and time are read from that entry when wanted, so a
// list of 32767 games costs a few bytes an item; an entry that no longer carries the id (the
// schedule changed under the list) gives no text and no date.
struct GameListEntry {
    qint16 gameId = 0;
    qint32 entry = 0;
};
using CopyListEntry = GameListEntry;

// The questions' texts.
QString LineupSaveQuestionText(bool positionsChanged, bool battingChanged);
QString FillLaterInningsQuestionText(bool battingOrder, int shownInning, int innings);

class LineupController : public QObject {
    Q_OBJECT
public:
    // How a failure is told: what was not done, and why (the windows' one message form).
    using Reporter = std::function<void(const WriteResult& result, const QString& what)>;

    LineupController(TeamState& state, Platform& platform, LineupBoard& board, Reporter report,
                     QObject* parent = nullptr);

    // The window's load: the bench from the roster, the innings, the Float position, the game
    // and copy-from lists; nothing changed.
    void setUp();

    LineupBoard& board() { return board_; }
    int innings() const { return innings_; }  // K, the innings box

    // The game list Combo1 and the copy-from list Combo2 (-1: nothing picked). An item's text is
    // made when asked for; the lists' numbers change each time a list is filled anew.
    int gameItemCount() const { return static_cast<int>(GameListNumbers.size()); }
    QString gameItemText(int index) const { return itemText(GameListNumbers, index); }
    QStringList gameItems() const { return itemTexts(GameListNumbers); }
    int gameListNumber() const { return gameListNumber_; }
    int gameIndex() const { return gameIndex_; }
    QString gameText() const;
    int copyItemCount() const { return static_cast<int>(CopyListNumbers.size()); }
    QString copyItemText(int index) const { return itemText(CopyListNumbers, index); }
    QStringList copyItems() const { return itemTexts(CopyListNumbers); }
    int copyListNumber() const { return copyListNumber_; }
    int copyIndex() const { return copyIndex_; }
    QString copyText() const;

    // The captions of txtdate, txttime and Ldate.
    const QString& dateText() const { return txtdate_; }
    const QString& timeText() const { return txttime_; }
    const QString& copyDateText() const { return Ldate_; }
    // A game has been loaded: the hint tclick is gone and every control is enabled.
    bool gameLoaded() const { return gameLoaded_; }
    bool copyPanelOpen() const { return copyPanelOpen_; }
    // The loaded game's file exists but could not be read: its saves are refused.
    bool lineupUnreadable() const { return lineupUnreadable_; }

    // The user's pick in Combo1: the load. When a save it asked for fails, the load stops, the
    // board keeps its edits and the pick is put back (false; listsChanged tells the window, which
    // shows the old selection again without running its handler).
    bool pickGame(int index);
    // The load of the game selected in Combo1 (also the reload after a copy or a delete); false
    // when a save of the question failed and the load stopped.
    bool Combo1_Click();
    // The save question; false when a save it ran failed.
    bool LineupSaveQuestion();
    // Save Field Positions and Save Batting Order; false when nothing was written.
    bool Command2_Click();
    bool Command6_Click();
    // The inning switch, run by every real change of the scroll bar's value.
    void Sinning_Change();
    // The board has changes the next inning switch asks about.
    bool changesPending() const { return s_.DataChanged == 1 || BattingChanged == 1; }
    void RefreshInningGrid();
    // BatterJerseys of the batting slots that name a roster player.
    void RecomputeBatterJerseys();

    // The copy panel, the copy and the delete.
    void cmdcopy_Click();
    void Combo2_Click(int index);
    void Cgamcopy_Click();
    void Command3_Click();
    // The copy-from list again from the schedule: games whose lineup file exists.
    void FillCopyList();

    // The board's handlers. A press on a bench row or a heading beeps and starts its drag.
    void l1_MouseDown(int row);
    void Label3_MouseDown();
    void Label4_MouseDown();
    // Whether a position takes the text being dragged (a bench row carries it).
    bool positionTakesDrop() const;
    void lbl1_DragDrop(int position);
    void lbl1_DblClick(int position);
    void T1_DragDrop(int slot);
    void T1_DblClick(int slot);

    // Form-level values.
    qint16 BattingChanged = 0;
    qint16 CurRecIndex = 0;
    std::array<qint16, 31> RowPlayerIds{};
    std::vector<GameListEntry> GameListNumbers;
    std::vector<CopyListEntry> CopyListNumbers;
    qint16 CopySourceGame = 0;
    qint16 PrevInning = 0;
    qint16 InningSaveReentry = 0;

signals:
    // The items or the selection of Combo1 or Combo2.
    void listsChanged();
    // txtdate, txttime or Ldate.
    void textsChanged();
    // gameLoaded(), copyPanelOpen().
    void formStateChanged();

private:
    enum class Half { Positions, Batting };
    bool save(Half half);
    LineupInningRecord newRecord(int inning, Half half) const;
    void appendRecord(int inning, Half half);
    void makeShownInningRecord(int inning, Half half);
    void boardIntoRecord(int index, Half half);
    void fillGameLists();
    void fillFromRecord(const LineupInningRecord& r);
    void removeNamesOffBench();
    void removeDuplicateNames();
    void fillPositions();
    void sizePositionFonts();
    void startDrag(const QString& caption);
    void noteCaptionChange(BoardLabel label);
    void tell(const WriteResult& result, const QString& what);
    const GameListEntry* selectedGame() const;
    const ScheduleEntry* scheduleEntryOf(const GameListEntry& item) const;
    QDate dateOf(const GameListEntry& item) const;
    QString itemText(const std::vector<GameListEntry>& list, int index) const;
    QStringList itemTexts(const std::vector<GameListEntry>& list) const;

    TeamState& s_;
    Platform& platform_;
    LineupBoard& board_;
    Reporter report_;

    int innings_ = 9;
    int gameListNumber_ = 0, copyListNumber_ = 0;
    int gameIndex_ = -1;
    int copyIndex_ = -1;
    QString txtdate_, txttime_, Ldate_;
    bool gameLoaded_ = false;
    bool copyPanelOpen_ = false;
    bool lineupUnreadable_ = false;
    QString unreadableReason_;
    // Set when the save of the scroll-back failed: the switch that asked for it stops.
    bool switchStopped_ = false;
};

}  // namespace kv
