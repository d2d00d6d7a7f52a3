/*
 * Shows the lineup summary built from the Lineup Manager's board. The constructor lays out the
 * list, headings, per-inning number labels, notice and buttons from twip coordinates. Form_Load
 * fills them from one BuildLineupSummary call kept in summary_, so it must run before either print
 * button is used. Timer1 then flips blinkDark_ on each tick and recolours only the labels of
 * innings the summary marks unfilled. Close sets the reload flag, puts the Lineup Manager back at
 * SummaryReturnInning, stops the timer and unloads this window.
 */
#include "lineup/lineup_summary_window.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTimer>

#include "lineup/lineup_manager.h"
#include "lineup/lineup_printouts.h"
#include "shell/app.h"
#include "shell/caption_label.h"

namespace kv {

namespace {

// Converts twips to pixels at a fixed 15 twips per pixel, truncating: px(1590) is 106 and px(8565)
// is 571.
constexpr int px(int twips) { return twips / 15; }

// Creates a label owned by parent, with left, top, width and height all given in twips; an empty
// name leaves the object name unset.
QLabel* placed(QWidget* parent, const QString& name, const QString& text, int left, int top, int width, int height) {
    auto* l = new QLabel(text, parent);
    if (!name.isEmpty()) l->setObjectName(name);
    l->setGeometry(px(left), px(top), px(width), px(height));
    return l;
}

// Changes only the WindowText role in a copy of the label's palette and sets the copy back, so the
// other colour roles stay as they were.
void setTextColour(QLabel* l, const QColor& c) {
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, c);
    l->setPalette(pal);
}

QFont boldFont(const QString& family, double size) {
    QFont f(family);
    f.setPointSizeF(size);
    f.setBold(true);
    return f;
}

// The list's columns line up under the inning numbers only in a font of one pitch: Courier New's
// metric twin where it is installed, else the system's fixed font.
QFont listFont() {
    QFont f(QStringLiteral("Liberation Mono"));
    f.setPointSizeF(9.75);
    f.setStyleHint(QFont::Courier);
    // QFontInfo reports the font actually matched, so when the named face is missing and the match
    // is proportional, the system's fixed font is used instead, at the same 9.75 points.
    if (QFontInfo(f).fixedPitch()) return f;
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fixed.setPointSizeF(9.75);
    return fixed;
}

// Left edge in twips of each inning-number label, indexed by inning; index 0 also gets a label,
// which stays hidden because every Form_Load loop starts at inning 1.
constexpr std::array<int, kGridInnings + 1> kInningLeft{0, 5550, 6030, 6510, 6990, 7500, 7980, 8430, 8910, 9360};

}  // namespace

// The minimum size is 714 by 482 pixels, from 10710 and 7230 twips divided by 15.
LineupSummaryWindow::LineupSummaryWindow(App& a) : Window(a, win::LineupSummary) {
    setWindowTitle(QStringLiteral("Lineup Summary"));
    setMinimumSize(px(10710), px(7230));

    Lst1 = named(new QListWidget(this), QStringLiteral("Lst1"));
    Lst1->setGeometry(px(1590), px(1080), px(8565), px(4935));
    Lst1->setFont(listFont());
    nameControl(Lst1, QStringLiteral("Lineup"));
    // The column headings sit on the list's top edge and the innings' caption on them, each one
    // line of their font high, so none is drawn over the first row.
    const QFont headingFont = boldFont(QStringLiteral("MS Sans Serif"), 8.25);
    const int headingHeight = QFontMetrics(headingFont).height();
    const int headingTop = Lst1->y() - headingHeight;
    // Unlike placed, this lambda takes its top in pixels, not twips, because the tops come from
    // the list's pixel position and the font's line height; left and width are still in twips.
    const auto heading = [&](const QString& name, const QString& text, int left, int width, int top) {
        auto* l = new QLabel(text, this);
        if (!name.isEmpty()) l->setObjectName(name);
        l->setGeometry(px(left), top, px(width), headingHeight);
        l->setFont(headingFont);
        return l;
    };
    auto* header =
        heading(QStringLiteral("Label38"), QStringLiteral(" Bats   #      Player    "), 1620, 8355, headingTop);
    // The list is the heading's buddy, which ties the label to the list for keyboard focus.
    header->setBuddy(Lst1);
    auto* inningsHeader =
        heading(QStringLiteral("Label39"), QStringLiteral("Position / Inning"), 4410, 2535, headingTop - headingHeight);
    inningsHeader->setAlignment(Qt::AlignCenter);
    // Labels 0 through kGridInnings are all created hidden; Form_Load shows only 1 to
    // summary_.innings, so innings beyond the game's count never appear.
    for (int n = 0; n <= kGridInnings; ++n) {
        QLabel* l = heading(QString(), QString::number(n), kInningLeft[static_cast<std::size_t>(n)], 375, headingTop);
        named(l, QStringLiteral("l1"), n);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->hide();
        l1[static_cast<std::size_t>(n)] = l;
    }
    // l2 and l3 start empty and get the game title and the date and time in Form_Load; their
    // accessible names give screen readers a label for text that has no visible caption.
    l2 = placed(this, QStringLiteral("l2"), QString(), 420, 270, 5235, 435);
    l2->setFont(boldFont(QStringLiteral("Arial"), 11.25));
    l2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l2->setAccessibleName(QStringLiteral("Game"));
    l3 = placed(this, QStringLiteral("l3"), QString(), 5970, 300, 4575, 375);
    l3->setFont(boldFont(QStringLiteral("Arial"), 9));
    l3->setAccessibleName(QStringLiteral("Date and time"));
    // The notice stays hidden until Form_Load shows it when summary_.noticeShown is set.
    Label1 =
        placed(this, QStringLiteral("Label1"),
               QStringLiteral("Flashing inning number indicates all positions have not been filled for that inning."),
               1530, 6180, 8655, 315);
    Label1->setFont(boldFont(QStringLiteral("Arial"), 9.75));
    Label1->setAlignment(Qt::AlignCenter);
    Label1->hide();

    // All three buttons share a top of 6780 twips (452 px) and a height of 375 twips (25 px); the
    // accessible name drops the '&', so a screen reader says "Print Batting Order" without the
    // mnemonic mark.
    const auto button = [this](const QString& name, const QString& text, int left, int width) {
        auto* b = named(new QPushButton(text, this), name);
        b->setGeometry(px(left), px(6780), px(width), px(375));
        b->setAccessibleName(QString(text).remove(u'&'));
        return b;
    };
    Command3 = button(QStringLiteral("Command3"), QStringLiteral("Print &Batting Order"), 3540, 1785);
    Command1 = button(QStringLiteral("Command1"), QStringLiteral("&Print Lineup"), 5430, 1095);
    Command2 = button(QStringLiteral("Command2"), QStringLiteral("&Close"), 6750, 1095);

    // The timer only gets its interval here; Form_Load starts it and Command2_Click stops it.
    Timer1 = named(new QTimer(this), QStringLiteral("Timer1"));
    Timer1->setInterval(kBlinkMs);

    connect(Command1, &QPushButton::clicked, this, &LineupSummaryWindow::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &LineupSummaryWindow::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &LineupSummaryWindow::Command3_Click);
    connect(Timer1, &QTimer::timeout, this, &LineupSummaryWindow::Timer1_Timer);
}

// Takes the board from the Lineup Manager only when that window is loaded and really is a
// LineupManager; otherwise an empty LineupBoard is summarised, so a summary is always built.
void LineupSummaryWindow::Form_Load() {
    const TeamState& s = app.state;
    auto* manager = dynamic_cast<LineupManager*>(app.windows.loaded(win::LineupManager));
    const LineupBoard empty;
    summary_ = BuildLineupSummary(s, manager ? manager->board() : empty);

    for (int n = 1; n <= summary_.innings; ++n) l1[static_cast<std::size_t>(n)]->show();
    l2->setText(summary_.gameTitle);
    l3->setText(summary_.dateTime);
    // The list is cleared first, so a repeated load replaces the rows rather than appending to
    // them.
    Lst1->clear();
    Lst1->addItems(summary_.listItems);
    // An empty slot's line is all blanks, which a screen reader reads as nothing.
    for (int row = 0; row < Lst1->count(); ++row)
        if (QListWidgetItem* item = Lst1->item(row); item->text().trimmed().isEmpty())
            item->setData(Qt::AccessibleTextRole, QStringLiteral("Batting slot %1: empty").arg(row + 1));
    // Each shown inning gets its steady colour and an accessible name that says whether all
    // positions are filled, since the blink itself is carried only by colour.
    for (int n = 1; n <= summary_.innings; ++n) {
        QLabel* l = l1[static_cast<std::size_t>(n)];
        const bool unfilled = summary_.unfilled[static_cast<std::size_t>(n)];
        setTextColour(l, unfilled ? unfilledColour() : filledColour());
        l->setAccessibleName(unfilled ? QStringLiteral("Inning %1: positions not all filled").arg(n)
                                      : QStringLiteral("Inning %1").arg(n));
    }
    // With blinkDark_ reset, the first tick, 250 ms after start, turns the unfilled numbers
    // transparent.
    blinkDark_ = false;
    Label1->setVisible(summary_.noticeShown);
    Timer1->start();
}

void LineupSummaryWindow::Timer1_Timer() {
    // The number blinks by its colour, not by hiding: a hidden label leaves the screen reader's
    // view of the window.
    blinkDark_ = !blinkDark_;
    // Only unfilled innings toggle, and filled ones keep filledColour; over two ticks, 500 ms, an
    // unfilled number goes transparent and then red again.
    for (int n = 1; n <= summary_.innings; ++n)
        if (summary_.unfilled[static_cast<std::size_t>(n)])
            setTextColour(l1[static_cast<std::size_t>(n)], blinkDark_ ? QColor(Qt::transparent) : unfilledColour());
}

// Both prints use the stored summary_ rather than a fresh build, so they print what the window
// shows.
void LineupSummaryWindow::Command1_Click() { PrintLineupSummary(app, this, summary_); }
void LineupSummaryWindow::Command3_Click() { PrintBattingOrder(app, this, summary_); }

// The reload flag is set before the Lineup Manager is reached and activated, so that activation
// finds it already set.
void LineupSummaryWindow::Command2_Click() {
    TeamState& s = app.state;
    s.LineupReloadPending = 1;
    // Reopens the Lineup Manager when it was closed meanwhile (it then has no game to show).
    auto& manager = app.windows.reach<LineupManager>(win::LineupManager);
    // When the manager has no subwindow, sub is null: the manager is then neither maximised nor
    // activated, but its inning is still set.
    QMdiSubWindow* sub = app.windows.subWindowOf(win::LineupManager);
    if (sub) sub->showMaximized();
    manager.board().setInning(s.SummaryReturnInning);
    // The timer is stopped before the window unloads, so no further tick recolours its labels.
    Timer1->stop();
    unloadSelf();
    // The Lineup Manager is the active window again, and its activation reloads the game.
    if (sub && sub->mdiArea()) sub->mdiArea()->setActiveSubWindow(sub);
}

}  // namespace kv
