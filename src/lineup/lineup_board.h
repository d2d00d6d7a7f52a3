#pragma once
// The lineup board as its labels hold it: the ten fielding positions, the bench rows with their
// position codes and inning grid, the batting slots, the headings that can be dragged and the
// inning scroll bar. The rules of a drop and a double-click live here; the board widget shows
// this model and the lineup controller fills and stores it.
//
// Every caption change that is a real change is announced (captionChanged), whoever made it, as a
// label's change handler runs: the controller marks the board changed from it.
#include <QObject>
#include <QString>
#include <array>
#include <functional>
#include <vector>

#include "lineup/lineup_file.h"

namespace kv {

// The board's labels. Heading: index 1 is Label1 (the inning number), 3 Label3, 4 Label4.
enum class BoardLabel { Position, Bench, Code, SlotNumber, Slot, Grid, Heading };

inline constexpr int kInningLabel = 1;
inline constexpr int kSlotsHeading = 3;
inline constexpr int kDateHeading = 4;

class LineupBoard : public QObject {
    Q_OBJECT
public:
    explicit LineupBoard(QObject* parent = nullptr);

    // Bench rows, codes, slots, slot numbers and grid rows 1 to n (at most kMaxBenchRows), all
    // empty; row 0 is the hidden template row and stays empty.
    void setRows(int n);
    int rows() const { return rows_; }

    // Captions. Out-of-range indexes read as empty text and are not written.
    QString position(int p) const;
    bool positionBig(int p) const;  // font size 12 (a position nobody holds), else 8
    QString bench(int r) const;
    bool benchBold(int r) const;
    QString code(int r) const;
    QString slotNumber(int s) const;
    QString slot(int s) const;
    QString grid(int inning, int r) const;  // inning 1 to 9
    QString heading(int which) const;

    void setPosition(int p, const QString& caption);
    void setPositionBig(int p, bool big);
    void setBench(int r, const QString& caption);
    void setBenchBold(int r, bool bold);
    void setCode(int r, const QString& caption);
    void setSlotNumber(int s, const QString& caption);
    void setSlot(int s, const QString& caption);
    void setGrid(int inning, int r, const QString& caption);
    void setHeading(int which, const QString& caption);

    // A position label back to its own caption in size 12.
    void emptyPosition(int p);
    // Slots and codes 0 to rows empty; every position back to its caption in size 12.
    void clear();
    // Grid cells of rows 1 to rows empty.
    void clearGrid();

    // What is shown and usable.
    bool floatShown() const { return floatShown_; }
    void setFloatShown(bool shown);
    // The bench rows and the positions, disabled until the first game is loaded.
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // The drag hint Label38.
    bool hintShown() const { return hintShown_; }
    void setHintShown(bool shown);
    // Label4 ("Date:"), shown with the copy panel.
    bool dateHeadingShown() const { return dateHeadingShown_; }
    void setDateHeadingShown(bool shown);
    // The inning grid in place of the batting slots.
    bool gridShown() const { return gridShown_; }
    void setGridShown(bool shown);

    // The inning scroll bar Sinning: 1 at the bottom, innings() at the top.
    int inning() const { return inning_; }
    int innings() const { return innings_; }
    bool inningEnabled() const { return inningEnabled_; }
    void setInnings(int k);
    void setInningEnabled(bool enabled);
    // Sets the value as the scroll bar does (kept within 1 to innings()); a real change runs
    // onInningChange at once, which may set the value again.
    void setInning(int value);
    // Puts the value back without running onInningChange.
    void putBackInning(int value);
    std::function<void()> onInningChange;

    // The caption of the label whose drag started last.
    const QString& draggedName() const { return draggedName_; }
    void setDraggedName(const QString& name) { draggedName_ = name; }

    // The first bench row (0 to rows) whose caption is exactly the text; -1 when none.
    int benchRowOf(const QString& caption) const;

    // A drop of draggedName on position p: the player takes it, leaves any other position, and
    // its former holder goes back to the bench; the codes follow in the bench row and in the grid
    // column of the inning shown. A text no bench row carries is refused (false, nothing changes).
    bool dropOnPosition(int p);
    // Empties position p; its holder's code goes.
    void doubleClickPosition(int p);
    // A drop of draggedName on batting slot s: it leaves any other slot.
    void dropOnSlot(int s);
    void doubleClickSlot(int s);
    // A bench row is bold while no batting slot holds its text (blanks around both ignored).
    void applyBenchWeight();

signals:
    void captionChanged(kv::BoardLabel label, int index, int column);
    // Font size of a position, weight of a bench row.
    void lookChanged(kv::BoardLabel label, int index);
    void rowsChanged();
    // Visibility or enabling.
    void stateChanged();
    // The scroll bar's value, range or enabling.
    void inningChanged();

private:
    static bool inside(int i, int first, int last) { return i >= first && i <= last; }
    bool set(std::vector<QString>& list, int i, const QString& caption);

    int rows_ = 0;
    std::array<QString, kPositionCount> positions_;
    std::array<bool, kPositionCount> positionBig_{};
    std::vector<QString> bench_, codes_, slotNumbers_, slots_;
    std::vector<bool> benchBold_;
    std::array<std::vector<QString>, kGridInnings + 1> grid_;  // [inning][row], inning 1 to 9
    std::array<QString, 5> headings_;

    bool floatShown_ = false;
    bool enabled_ = false;
    bool hintShown_ = false;
    bool dateHeadingShown_ = false;
    bool gridShown_ = false;

    int inning_ = 1;
    int innings_ = 1;
    bool inningEnabled_ = false;

    QString draggedName_;
};

}  // namespace kv
