#pragma once
// One text cell of the stats grid or the line score: the arrow keys move between cells and never
// the text cursor, a key release is reported only when that key, pressed in this cell, changed its
// text (once, not for each auto-repeat), so keys that move on or change nothing (Tab, an arrow,
// Home, Escape, a modifier) are no edit, and the typing limit holds for what the user types, pastes
// or drops, never for what the program writes. A text
// wider than the cell is drawn narrower and smaller; one that even the smallest readable font
// cannot hold (a total of seven digits or more) widens the cell about its centre, over its
// neighbours, until the text is shorter again.
#include <QFont>
#include <QHash>
#include <QLineEdit>

namespace kv {

class GridCell : public QLineEdit {
    Q_OBJECT
public:
    explicit GridCell(QWidget* parent = nullptr);

    // The most characters a user can type; 0 for no limit. (setMaxLength would also cut the
    // totals and averages the program writes.)
    void setTypingLimit(int characters) { limit_ = characters; }
    int typingLimit() const { return limit_; }

    // The cell's place in the window's design; the cell is there unless its text needs more room.
    void setDesignGeometry(const QRect& r);
    QRect designGeometry() const { return design_; }

    // The key code of a key event: 37 to 40 for the arrows, 0 for any other key.
    static int keyCodeOf(const QKeyEvent* event);

    // A cell that takes no figure of its own gives the focus on as it gets it. Reached by
    // Shift+Tab it gives it to the control before it instead, so Shift+Tab passes over it as Tab
    // does and never comes back to it for good.
    void handFocusOn(GridCell* to);

signals:
    void arrowPressed(int keyCode);
    void keyReleased(int keyCode);
    void gotFocus();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // After a user's edit: of what the edit put in, only what fits stays, and the cell says what
    // it left out.
    void holdToLimit();

    // The cell's own font, narrowed or made smaller until the text fits its width; the cell
    // widened where even that is too wide.
    void fitText();

    int limit_ = 0;
    QFont designFont_ = font();
    QRect design_;
    int margin_ = -1;  // the cell's width less the width a text may take; -1 until measured
    bool fitting_ = false;
    bool cameBackwards_ = false;  // the focus last came by Shift+Tab
    QString shown_;               // the text before the edit under way
    // The keys down in this cell, with the text before each went down. A key released after the
    // focus has left (typing, then Tab at once) is reported as the focus leaves.
    QHash<int, QString> keysDown_;
};

}  // namespace kv
