#pragma once
// The calendar: one month of day cells with the game and practice days coloured. It is also the
// program's date picker; what a click on a day does depends on ManagerState, set by the window
// that opened it. It closes itself as soon as it stops being the active window.
#include <QAbstractButton>
#include <QColor>
#include <array>

#include "schedule/calendar_grid.h"
#include "shell/window.h"

class QGroupBox;
class QLabel;
class QPushButton;
class QScrollBar;

namespace kv {

// A day cell: a flat button showing the day number on the cell's colour. A click, Space or
// Enter picks the day; the arrow keys step a day or a week. Blank cells are disabled, so clicks
// and keys on them do nothing.
class DayCell : public QAbstractButton {
    Q_OBJECT
public:
    DayCell(int index, QWidget* parent);
    int index() const { return index_; }

signals:
    void picked(int index);
    // An arrow key asks for the day this many days away.
    void stepped(int index, int days);

protected:
    void paintEvent(QPaintEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    int index_;
};

// Values of the calendar that live on between its openings.
struct CalendarVars {
    int CalYear = CalendarGrid::kFirstYear;
    int CalMonth = 1;
    int CalDay = 0;
};

QColor toQColor(CellRgb rgb);

class CalendarWindow : public Window {
    Q_OBJECT
public:
    static inline const QString kName = win::Calendar;

    explicit CalendarWindow(App& app);

    void Form_Load() override;
    void Form_Unload() override;

    // The month build: the grid of the month at the scroll position.
    void hscrDate_Change();
    void cmdtoday_Click();
    void Command3d1_Click();
    void pnlday_Click(int index);
    // An arrow key on a day cell: the focus goes to the day that many days away, across months.
    void pnlday_Step(int index, int days);
    void cmdPrint_Click();

    // The day cells, 0 to 36, row by row from Sunday; objectName "pnlday_<index>".
    DayCell* pnlday(int index) const { return cells_.at(static_cast<std::size_t>(index)); }
    // A cell's background, as shown.
    DayCellColour cellColour(int index) const { return grid_.colour.at(static_cast<std::size_t>(index)); }
    const CalendarGrid::MonthGrid& grid() const { return grid_; }
    // The month caption ("mmmm yyyy").
    QString monthCaption() const;

    CalendarVars& vars();

    static constexpr int kCellCount = CalendarGrid::kCells;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void showGrid();
    // The text of the clicked day read back as a date, as the month caption and cell say it.
    std::optional<QDate> pickedDate(int index) const;
    // The date of a day cell of the month shown; invalid for a blank cell.
    QDate cellDate(int index) const;
    void pickForOpener(qint16 mode);

    QGroupBox* Frame1 = nullptr;
    QLabel* panel3d2 = nullptr;
    QLabel* Label1 = nullptr;
    QScrollBar* hscrDate = nullptr;
    QPushButton* cmdtoday = nullptr;
    QPushButton* Command3d1 = nullptr;
    QPushButton* cmdPrint = nullptr;
    std::array<DayCell*, CalendarGrid::kCells> cells_{};
    CalendarGrid::MonthGrid grid_;
    bool hiddenByPick_ = false;
};

}  // namespace kv
