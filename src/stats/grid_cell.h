#pragma once
// One text cell of the stats grid or the line score. The keys that move between cells, as in a
// spreadsheet: the arrows (never the text cursor), Return, and Home and End where the text cursor
// is at the text's start or end; Tab goes on as in any control. A key release is reported only
// when that key, pressed in this cell, changed its text (once, not for each auto-repeat), so keys
// that move on or change nothing (Tab, an arrow, Home, Escape, a modifier) are no edit. What the
// user types, pastes or drops is held to the figure's digits, its point and the typing limit by
// the boxes' rule (StoredTextLimit), never what the program writes; a whole number shows the
// number Save stores once the cell is left. A text
// wider than the cell is drawn narrower and smaller; one that even the smallest readable font
// cannot hold (a total of seven digits or more) widens the cell about its centre, over its
// neighbours, until the text is shorter again.
#include <QFont>
#include <QHash>
#include <QLineEdit>
#include <optional>

#include "shell/bindings.h"

namespace kv {

class GridCell : public QLineEdit {
    Q_OBJECT
public:
    explicit GridCell(QWidget* parent = nullptr);

    // The most characters a user can type; 0 for no limit. (setMaxLength would also cut the
    // totals and averages the program writes.)
    void setTypingLimit(int characters);
    int typingLimit() const;
    // What the figure is: a whole number (Letters::Digits) or one with decimals (Letters::Decimal).
    void setLetters(Letters letters) { rule_->setLetters(letters); }
    Letters letters() const { return rule_->letters(); }

    // The focus put here by a key that moves between cells: the text is selected, so a figure
    // typed replaces it.
    void takeFocusByKey();

    // The cell's place in the window's design; the cell is there unless its text needs more room.
    void setDesignGeometry(const QRect& r);
    QRect designGeometry() const { return design_; }

    // The key code of a key event: 37 to 40 for the arrows, 0 for any other key.
    static int keyCodeOf(const QKeyEvent* event);
    // The key code of a key that moves to another cell here: an arrow, Return (13), or Home (36)
    // and End (35) with the text cursor at that end of the text or the whole text selected.
    std::optional<int> moveOf(const QKeyEvent* event) const;

    // A cell that takes no figure of its own gives the focus on as it gets it. Reached by
    // Shift+Tab it gives it to the control before it instead, so Shift+Tab passes over it as Tab
    // does and never comes back to it for good.
    void handFocusOn(GridCell* to);

signals:
    // A key that moves to another cell (moveOf).
    void movePressed(int keyCode);
    void keyReleased(int keyCode);
    void gotFocus(Qt::FocusReason reason);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // The cell's own font, narrowed or made smaller until the text fits its width; the cell
    // widened where even that is too wide.
    void fitText();

    StoredTextLimit* rule_;
    QFont designFont_ = font();
    QRect design_;
    int margin_ = -1;  // the cell's width less the width a text may take; -1 until measured
    bool fitting_ = false;
    Qt::FocusReason cameBy_ = Qt::OtherFocusReason;  // how the focus last came
    // The keys down in this cell, with the text before each went down. A key released after the
    // focus has left (typing, then Tab at once) is reported as the focus leaves.
    QHash<int, QString> keysDown_;
};

// Where the typing of a row began: the cell a run of Tabs along the row set out from, or else the
// cell the focus came to. Return goes down from there, as in a spreadsheet, so after a row typed
// figure by figure it reaches the next row's first figure. Ref is a cell's place, with a row.
template <class Ref>
class RowStart {
public:
    void arrived(Ref at, Qt::FocusReason reason) {
        const bool tabbed = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason;
        if (!(tabbed && started_ && started_->row == at.row)) started_ = at;
    }
    // Where Return from this cell goes down from.
    Ref of(Ref at) const { return started_ && started_->row == at.row ? *started_ : at; }

private:
    std::optional<Ref> started_;
};

}  // namespace kv
