#pragma once
// The lineup board on screen: the field picture with the ten positions, the bench, the batting
// slots, the inning grid, the dragged headings and the inning scroll bar. It shows the board
// model as it changes and hands every press, drop, double-click and scroll to the controller.
//
// Drags carry their text and a mark of the board they came from: the positions and the batting
// slots take drags of this board only, and a drop takes its text from the name dragged last.
#include <QByteArray>
#include <QList>
#include <QWidget>
#include <array>
#include <vector>

#include "lineup/lineup_board.h"

class QFrame;
class QLabel;
class QMimeData;
class QScrollBar;

namespace kv {

class LineupController;

class LineupBoardWidget : public QWidget {
    Q_OBJECT
public:
    explicit LineupBoardWidget(LineupController& controller, QWidget* parent = nullptr);

    // The data a drag started on this board carries.
    QMimeData* dragData(const QString& text) const;
    // The mime type of the board's mark.
    static QString boardMarkFormat();

    // The board's controls in the order Tab visits them: the inning, the bench, the positions,
    // the batting slots.
    QList<QWidget*> tabStops() const;

    // Twips of the layout to pixels.
    static int px(int twips) { return twips / 15; }

signals:
    // The bench was made anew: its rows need their places in the window's Tab order.
    void tabStopsChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    enum class Role { None, Source, Position, Slot };
    // A label placed in twips; a place (bench name, position, slot, heading) shows the focus.
    QLabel* label(const QString& name, const QString& text, QWidget* parent, int left, int top, int width, int height,
                  bool place = false);
    void buildRows();
    void showCaption(BoardLabel what, int index, int column);
    void showLook(BoardLabel what, int index);
    void showState();
    void showInning();
    void Sinning_valueChanged(int value);
    bool fromThisBoard(const QMimeData* mime) const;
    void startDrag(QLabel* source);
    Role roleOf(QObject* o, int* index) const;
    void describeRow(int r);
    void orderTabs();
    // The bench row the keys picked up (0: none); a drop or a mouse press lets it go.
    void setCarried(int row);
    void showCarried(int row);

    LineupController& controller_;
    LineupBoard& board_;
    QByteArray mark_;

    QWidget* Image1 = nullptr;
    std::array<QLabel*, kPositionCount> lbl1{};
    QLabel* Label1 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label38 = nullptr;
    QScrollBar* Sinning = nullptr;
    QFrame* Frame1 = nullptr;
    QFrame* f1 = nullptr;
    std::vector<QLabel*> l1, ch2, lb, T1;
    std::array<std::vector<QLabel*>, kGridInnings + 1> lf;  // lf[n][r], n 1 to 9
    int carried_ = 0;
};

}  // namespace kv
