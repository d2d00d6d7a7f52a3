#include "schedule/calendar.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFocusRect>

#include "schedule/month_printout.h"
#include "shell/app.h"
#include "shell/step_bar.h"
#include "shell/trigger_label.h"
#include "teamdata/dates.h"

namespace kv {

namespace {

// Layout in tenths of the design units: small, but with room for the day numbers.
constexpr int px(int designUnits) { return designUnits / 10; }
constexpr int kClientWidth = 2160;
constexpr int kClientHeight = 2655;
constexpr int kClientHeightWithPrint = 3030;

QColor textNavy() { return toQColor(kDayTextRgb); }

QString markWords(DayCellColour colour) {
    switch (colour) {
        case DayCellColour::Game: return QStringLiteral("Game day");
        case DayCellColour::Practice: return QStringLiteral("Practice day");
        case DayCellColour::Today: return QStringLiteral("Today");
        case DayCellColour::Plain: break;
    }
    return QString();
}

// Writes another window's caption so that its owner notices: the owner's change handler runs
// at once, and only when the text really changes.
void writeCaption(QWidget* control, const QString& text) {
    if (auto* watched = qobject_cast<TriggerLabel*>(control)) {
        watched->setCaption(text);
    } else if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        if (edit->text() != text) edit->setText(text);
    } else if (auto* label = qobject_cast<QLabel*>(control)) {
        label->setText(text);
    }
}

// Selecting a row runs the list's own click handler, as a user's click would.
void selectRow(QWidget* list, int row) {
    if (auto* v = qobject_cast<QAbstractItemView*>(list); v && v->model())
        v->setCurrentIndex(v->model()->index(row, 0, v->rootIndex()));
}

}  // namespace

QColor toQColor(CellRgb rgb) { return QColor(rgb.red, rgb.green, rgb.blue); }

// ---- DayCell ----

DayCell::DayCell(int index, QWidget* parent) : QAbstractButton(parent), index_(index) {
    named(this, QStringLiteral("pnlday"), index);
    setFocusPolicy(Qt::StrongFocus);
    QPalette p = palette();
    p.setColor(QPalette::WindowText, textNavy());
    p.setColor(QPalette::Window, toQColor(rgbOf(DayCellColour::Plain)));
    setPalette(p);
    connect(this, &QAbstractButton::clicked, this, [this] { emit picked(index_); });
}

void DayCell::paintEvent(QPaintEvent*) {
    // A cell is its colour, a single border and the day number, whatever the style draws for buttons.
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.drawText(rect(), Qt::AlignCenter, text());
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = rect().adjusted(2, 2, -2, -2);
        focus.backgroundColor = palette().color(QPalette::Window);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
}

void DayCell::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
        case Qt::Key_Left: emit stepped(index_, -1); return;
        case Qt::Key_Right: emit stepped(index_, 1); return;
        case Qt::Key_Up: emit stepped(index_, -7); return;
        case Qt::Key_Down: emit stepped(index_, 7); return;
        case Qt::Key_Return:
        case Qt::Key_Enter: click(); return;
        default: QAbstractButton::keyPressEvent(e);
    }
}

// ---- CalendarWindow ----

CalendarWindow::CalendarWindow(App& a) : Window(a, kName) {
    setCloseRule(CloseRule::CloseOnDeactivate);
    // No caption text, but a name for a screen reader.
    setWindowTitle(QString());
    setAccessibleName(QStringLiteral("Calendar"));
    buildControls();
}

void CalendarWindow::buildControls() {
    setFixedSize(px(kClientWidth), px(kClientHeight));

    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setAccessibleName(QStringLiteral("Month"));
    Frame1->setGeometry(px(60), 0, px(2025), px(435) - px(30));
    panel3d2 = new QLabel(Frame1);
    panel3d2->setObjectName(QStringLiteral("panel3d2"));
    panel3d2->setAlignment(Qt::AlignCenter);
    panel3d2->setGeometry(px(60), px(150) - px(30), px(1935), px(225));

    Label1 = new QLabel(QStringLiteral(" S    M    T    W    T    F    S"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont bold = Label1->font();
    bold.setBold(true);
    // Stretch the blanks so each letter stands over its column of cells.
    const QFontMetrics fm(bold);
    const int step = px(300);
    const int lettersOnly = fm.horizontalAdvance(QStringLiteral("SMTWTF"));
    const int blanks = fm.horizontalAdvance(QLatin1Char(' ')) * 24;
    bold.setWordSpacing(std::max(0.0, (6.0 * step - lettersOnly - blanks) / 24.0));
    Label1->setFont(bold);
    const int firstLetterCentre = px(30) + px(285) / 2;
    const int lead =
        QFontMetrics(bold).horizontalAdvance(QLatin1Char(' ')) + fm.horizontalAdvance(QLatin1Char('S')) / 2;
    // Its text ends over the last column; the label ends with the window.
    Label1->setGeometry(firstLetterCentre - lead, px(480), width() - (firstLetterCentre - lead), px(195) + 4);

    for (int k = 0; k < kCellCount; ++k) {
        auto* cell = new DayCell(k, this);
        cell->setGeometry(px(30 + 300 * (k % 7)), px(720 + 270 * (k / 7)), px(285), px(255));
        connect(cell, &DayCell::picked, this, [this](int i) { pnlday_Click(i); });
        connect(cell, &DayCell::stepped, this, [this](int i, int days) { pnlday_Step(i, days); });
        cells_.at(static_cast<std::size_t>(k)) = cell;
    }

    hscrDate = new StepBar(Qt::Horizontal, this);
    hscrDate->setObjectName(QStringLiteral("hscrDate"));
    hscrDate->setGeometry(px(630), px(2100), px(1455), px(240));
    hscrDate->setRange(CalendarGrid::kFirstPosition, CalendarGrid::kLastPosition);
    hscrDate->setSingleStep(1);    // arrows: a month
    hscrDate->setPageStep(12);     // track: a year
    hscrDate->setTracking(false);  // the month changes when the thumb is released
    hscrDate->setFocusPolicy(Qt::StrongFocus);
    hscrDate->setAccessibleName(QStringLiteral("Month"));
    hscrDate->installEventFilter(this);
    connect(hscrDate, &QScrollBar::valueChanged, this, [this] { hscrDate_Change(); });

    cmdtoday = new QPushButton(QStringLiteral("T&oday"), this);
    cmdtoday->setObjectName(QStringLiteral("cmdtoday"));
    cmdtoday->setGeometry(px(30), px(2370), px(1095), px(255) + 2);
    connect(cmdtoday, &QPushButton::clicked, this, [this] { cmdtoday_Click(); });

    Command3d1 = new QPushButton(QStringLiteral("&Cancel"), this);
    Command3d1->setObjectName(QStringLiteral("Command3d1"));
    Command3d1->setGeometry(px(1110), px(2370), px(1005), px(255) + 2);
    connect(Command3d1, &QPushButton::clicked, this, [this] { Command3d1_Click(); });
    closeOnEscape(Command3d1);

    cmdPrint = new QPushButton(QStringLiteral("&Print Schedule"), this);
    cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
    cmdPrint->setGeometry(px(450), px(2760), px(1275), px(255) + 2);
    connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });

    // The scroll bar comes first in the tab order, then the days, then the buttons.
    QWidget* previous = hscrDate;
    for (DayCell* cell : cells_) {
        setTabOrder(previous, cell);
        previous = cell;
    }
    setTabOrder(previous, cmdtoday);
    setTabOrder(cmdtoday, Command3d1);
    setTabOrder(Command3d1, cmdPrint);
}

CalendarVars& CalendarWindow::vars() { return app.windows.vars<CalendarVars>(kName); }

QString CalendarWindow::monthCaption() const { return panel3d2->text(); }

void CalendarWindow::Form_Load() {
    setWindowState(windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));

    // Printing and the schedule's own view bring "Print Schedule" into view.
    const qint16 mode = app.state.ManagerState;
    const bool printable = mode == ManagerView::ScheduleCalendar || mode == ManagerView::PrintSchedule;
    setFixedSize(px(kClientWidth), px(printable ? kClientHeightWithPrint : kClientHeight));
    cmdPrint->setVisible(printable);

    QDate opening = app.state.CalendarDate.date();
    if (!opening.isValid()) opening = app.platform.clock().now().date();
    panel3d2->setText(formatDate(opening, DatePattern::LongMonthYear));
    CalendarVars& v = vars();
    v.CalYear = opening.year();
    v.CalMonth = opening.month();

    // Months outside the scroll range open on its nearest end.
    hscrDate->setEnabled(true);
    {
        const QSignalBlocker quiet(hscrDate);
        hscrDate->setValue(CalendarGrid::clampedPosition(CalendarGrid::positionOf(v.CalYear, v.CalMonth)));
    }
    hscrDate_Change();
}

void CalendarWindow::hscrDate_Change() {
    const CalendarGrid::YearMonth shown = CalendarGrid::monthAt(hscrDate->value());
    CalendarVars& v = vars();
    v.CalYear = shown.year;
    v.CalMonth = shown.month;
    panel3d2->setText(CalendarGrid::monthCaption(shown.year, shown.month));
    grid_ = CalendarGrid::buildMonth(shown, app.state.scheduleRecords());
    showGrid();
}

void CalendarWindow::showGrid() {
    for (int k = 0; k < kCellCount; ++k) {
        DayCell* cell = pnlday(k);
        const int day = grid_.day.at(static_cast<std::size_t>(k));
        cell->setVisible(true);
        cell->setText(day ? QString::number(day) : QString());
        cell->setEnabled(day != 0);
        QPalette p = cell->palette();
        p.setColor(QPalette::Window, toQColor(rgbOf(cellColour(k))));
        cell->setPalette(p);
        // The colours say it to the eye; a screen reader says the date and what falls on it.
        const QDate date = cellDate(k);
        QString said = date.isValid() ? QLocale(QLocale::English).toString(date, u"dddd, MMMM d, yyyy")
                                      : QStringLiteral("No day");
        if (const QString& events = grid_.events.at(static_cast<std::size_t>(k)); !events.isEmpty())
            said += QStringLiteral(": ") + events;
        cell->setAccessibleName(said);
        cell->setAccessibleDescription(markWords(cellColour(k)));
    }
}

QDate CalendarWindow::cellDate(int index) const {
    if (index < 0 || index >= kCellCount || !grid_.isDayCell(index)) return QDate();
    return QDate(grid_.shown.year, grid_.shown.month, grid_.day.at(static_cast<std::size_t>(index)));
}

void CalendarWindow::pnlday_Step(int index, int days) {
    const QDate from = cellDate(index);
    if (!from.isValid()) return;
    const QDate to = from.addDays(days);
    const CalendarGrid::YearMonth month{to.year(), to.month()};
    if (!(grid_.shown == month)) {
        const int position = CalendarGrid::positionOf(month.year, month.month);
        // Position 0 shows January 1904 too; stepping stops at the range's ends.
        if (position <= CalendarGrid::kFirstPosition || position > CalendarGrid::kLastPosition) return;
        hscrDate->setValue(position);  // the month build
    }
    if (grid_.shown == month) pnlday(grid_.offset + to.day() - 1)->setFocus(Qt::OtherFocusReason);
}

bool CalendarWindow::eventFilter(QObject* watched, QEvent* event) {
    // The month scroll bar's keys go the way its arrows go: Right, Down and Page Down forward
    // in time, Left, Up and Page Up back.
    if (watched == hscrDate && event->type() == QEvent::KeyPress) {
        std::optional<QAbstractSlider::SliderAction> action;
        switch (static_cast<QKeyEvent*>(event)->key()) {
            case Qt::Key_Right:
            case Qt::Key_Down: action = QAbstractSlider::SliderSingleStepAdd; break;
            case Qt::Key_Left:
            case Qt::Key_Up: action = QAbstractSlider::SliderSingleStepSub; break;
            case Qt::Key_PageDown: action = QAbstractSlider::SliderPageStepAdd; break;
            case Qt::Key_PageUp: action = QAbstractSlider::SliderPageStepSub; break;
            default: break;
        }
        if (action) {
            hscrDate->triggerAction(*action);
            return true;
        }
    }
    return Window::eventFilter(watched, event);
}

void CalendarWindow::cmdtoday_Click() {
    const QDate today = app.platform.clock().now().date();
    panel3d2->setText(formatDate(today, DatePattern::LongMonthYear));
    CalendarVars& v = vars();
    v.CalYear = today.year();
    v.CalMonth = today.month();
    v.CalDay = today.day();

    hscrDate->setEnabled(true);
    const int position = CalendarGrid::clampedPosition(CalendarGrid::positionOf(v.CalYear, v.CalMonth));
    if (position != hscrDate->value())
        hscrDate->setValue(position);  // runs the month build
    else
        panel3d2->setText(CalendarGrid::monthCaption(grid_.shown.year, grid_.shown.month));

    // Beyond the scroll range another month is shown: its day of the same number is not today.
    if (grid_.shown == CalendarGrid::YearMonth{today.year(), today.month()}) {
        CalendarGrid::paintToday(grid_, v.CalDay);
        showGrid();
    }
}

void CalendarWindow::Command3d1_Click() { unloadSelf(); }

std::optional<QDate> CalendarWindow::pickedDate(int index) const {
    return CalendarGrid::dateOfCell(panel3d2->text(), pnlday(index)->text());
}

void CalendarWindow::pnlday_Click(int index) {
    if (index < 0 || index >= kCellCount) return;
    TeamState& s = app.state;
    const qint16 mode = s.ManagerState;
    if (mode == ManagerView::PrintSchedule) return;

    if (const auto picked = pickedDate(index)) s.CalendarDate = QDateTime(*picked, QTime(0, 0));

    if (mode == ManagerView::ScheduleCalendar) {
        if (s.ScheduleCount < 1) return;
        const int k = CalendarGrid::firstEntryOnOrAfter(s.scheduleRecords(), s.CalendarDate.date());
        if (k < 1) return;
        s.ManagerState = ManagerView::GamePicked;
        // The Schedule Manager's selection handler (and its save question) runs before we hide.
        selectRow(app.windows.control<QWidget>(win::ScheduleManager, ctl::ScheduleList), k - 1);
        hiddenByPick_ = true;
        hide();
        return;
    }

    const bool filterDate = (mode == ManagerView::Batting || mode == ManagerView::Fielding) &&
                            (s.DatePickTarget == FilterDateField::From || s.DatePickTarget == FilterDateField::To);
    pickForOpener(mode);
    App& a = app;  // this window may be gone once the events ran
    unloadSelf();
    QCoreApplication::processEvents();
    // The Game Filter counts again for the picked date when it is active again; the window
    // manager may give the activation elsewhere, so it is handed over here.
    if (filterDate)
        if (Window* filter = a.windows.loaded(win::GameFilter)) {
            filter->raise();
            filter->activateWindow();
            filter->Form_Activate();
        }
}

void CalendarWindow::pickForOpener(qint16 mode) {
    TeamState& s = app.state;
    const QDate date = s.CalendarDate.date();
    auto& w = app.windows;
    if (mode == ManagerView::Schedule) {
        if (auto* hint = w.control<QWidget>(win::ScheduleManager, ctl::DateHint)) hint->hide();
        writeCaption(w.control<QWidget>(win::ScheduleManager, ctl::GameDate),
                     formatDate(date, DatePattern::MonthDayYear));
    }
    if (mode == ManagerView::Team) {
        writeCaption(w.control<QWidget>(win::TeamManager, ctl::BirthDate),
                     formatDate(date, DatePattern::LongMonthDayYear));
        const int age = ageOn(date, app.platform.clock().now().date());
        writeCaption(w.control<QWidget>(win::TeamManager, ctl::Age), QString::number(age));
    }
    if (mode == ManagerView::Batting || mode == ManagerView::Fielding) {
        const QString text = formatDate(date, DatePattern::MonthDayYear);
        if (s.DatePickTarget == FilterDateField::From) {
            s.DatePickChange = DatePickNotice::FromPicked;
            s.DatePickTarget = FilterDateField::None;
            writeCaption(w.control<QWidget>(win::GameFilter, QStringLiteral("pnlfrom")), text);
        }
        if (s.DatePickTarget == FilterDateField::To) {
            s.DatePickChange = DatePickNotice::ToPicked;
            s.DatePickTarget = FilterDateField::None;
            writeCaption(w.control<QWidget>(win::GameFilter, QStringLiteral("pnlto")), text);
        }
    }
}

void CalendarWindow::cmdPrint_Click() {
    MonthSheet sheet;
    sheet.teamName = app.state.TeamInfo(1).shown(TeamInfoRecord::TeamName);
    sheet.monthCaption = monthCaption();
    for (int k = 0; k < kCellCount; ++k) {
        sheet.dayCaptions.at(static_cast<std::size_t>(k)) = pnlday(k)->text();
        sheet.colours.at(static_cast<std::size_t>(k)) = cellColour(k);
    }
    PrintCalendarMonth(app, this, sheet, app.state.scheduleRecords());
}

void CalendarWindow::Form_Unload() {
    TeamState& s = app.state;
    if (s.ManagerState == ManagerView::PrintSchedule) s.ManagerState = s.SavedManagerState;
    s.SavedManagerState = 0;
}

void CalendarWindow::showEvent(QShowEvent* e) {
    // Shown again after a schedule pick hid it: open as fresh, for the new opener's mode and on
    // the picked month, with the marks of the schedule as it is now.
    if (hiddenByPick_) {
        hiddenByPick_ = false;
        Form_Load();
    }
    Window::showEvent(e);
}

}  // namespace kv
