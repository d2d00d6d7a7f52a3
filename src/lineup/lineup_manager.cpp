/*
 * Builds the Lineup Manager window and hands every command to a LineupController, which works on
 * the shared team state and on board_. The controller's listsChanged, textsChanged and
 * formStateChanged signals drive showLists, showTexts and showFormState, which copy its lists,
 * texts and loaded or copying state into the widgets. The board widget's tabStopsChanged signal
 * rebuilds the tab order. loadManager sets the controller up and shows everything before use, and
 * unloadManager asks the save question and clears the changed flags. The summary, the sheet
 * printout and the return from the summary read board_ directly, noting the inning shown and
 * putting it back.
 */
#include "lineup/lineup_manager.h"

#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "lineup/lineup_board_widget.h"
#include "lineup/lineup_printouts.h"
#include "platform/platform.h"
#include "shell/app.h"
#include "shell/combo_hint.h"
#include "shell/lazy_items.h"
#include "teamdata/text.h"

namespace kv {

namespace {

// A screen reader reads a button by its caption as it stands, the Alt letter's mark aside.
QPushButton* button(const QString& name, const QString& caption) { return named(new QPushButton(caption), name); }

// The buddy takes the caption's Alt letter, so "&Game:" sends Alt+G to the game list.
QLabel* caption(const QString& text, QWidget* buddy) {
    auto* l = new QLabel(text);
    l->setBuddy(buddy);
    return l;
}

}  // namespace

LineupManager::LineupManager(App& a)
    : ManagerWindow(a, win::LineupManager,
                    {HelpTopic::LineupManager, std::nullopt, std::nullopt, false, ctl::LineupItem, false}) {
    setWindowTitle(QStringLiteral("Lineup Manager"));
    // The controller holds the state, the platform and board_. board_ is declared before
    // controller_, so the controller is destroyed first and never outlives the board. Write
    // results go to ReportWrite with the App.
    controller_ = std::make_unique<LineupController>(
        app.state, app.platform, board_,
        [this](const WriteResult& r, const QString& what) { ReportWrite(app, r, what); });

    Combo1 = named(new QComboBox, QStringLiteral("Combo1"));
    Combo1->setAccessibleName(QStringLiteral("Game"));
    // The box's items come from gameItems_. showLists fills it with a row count and a text
    // callback, not with items added one by one.
    gameItems_ = useLazyItems(Combo1, 30, kLongestGameText);
    txtdate = named(new QLabel, QStringLiteral("txtdate"));
    txttime = named(new QLabel, QStringLiteral("txttime"));
    auto* label25 = named(new QLabel(QStringLiteral("Date:\nTime:")), QStringLiteral("Label25"));
    txtdate->setAccessibleName(QStringLiteral("Date"));
    txttime->setAccessibleName(QStringLiteral("Time"));
    txtinnings = named(new QLineEdit, QStringLiteral("txtinnings"));
    txtinnings->setAccessibleName(QStringLiteral("Innings"));
    // Never shown; loadManager writes the controller's innings count into it.
    txtinnings->hide();

    boardWidget = new LineupBoardWidget(*controller_, this);
    boardWidget->setAccessibleName(QStringLiteral("Lineup board"));

    Command2 = button(QStringLiteral("Command2"), QStringLiteral("&Save Field Positions"));
    Command6 = button(QStringLiteral("Command6"), QStringLiteral("Save &Batting Order"));
    Command3 = button(QStringLiteral("Command3"), QStringLiteral("&Delete Innings"));
    Command4 = button(QStringLiteral("Command4"), QStringLiteral("&View Summary"));
    Command5 = button(QStringLiteral("Command5"), QStringLiteral("F&ielding"));
    cmdPrint = button(QStringLiteral("cmdPrint"), QStringLiteral("&Print"));
    Command1 = button(QStringLiteral("Command1"), QStringLiteral("He&lp"));
    cmdcopy = button(QStringLiteral("cmdcopy"), QStringLiteral("&Copy Lineup From Previous Game"));
    Combo2 = named(new QComboBox, QStringLiteral("Combo2"));
    Combo2->setAccessibleName(QStringLiteral("Copy from"));
    copyItems_ = useLazyItems(Combo2, 30, kLongestGameText);
    Ldate = named(new QLabel, QStringLiteral("Ldate"));
    Ldate->setAccessibleName(QStringLiteral("Date of the game copied from"));
    Cgamcopy = button(QStringLiteral("Cgamcopy"), QStringLiteral("C&opy Lineup"));

    auto* top = new QHBoxLayout;
    top->addWidget(caption(QStringLiteral("&Game:"), Combo1));
    top->addWidget(Combo1);
    top->addStretch();
    top->addWidget(label25);
    auto* when = new QVBoxLayout;
    when->addWidget(txtdate);
    when->addWidget(txttime);
    top->addLayout(when);
    top->addWidget(txtinnings);

    auto* commands = new QHBoxLayout;
    for (QPushButton* b : {Command2, Command6, Command3, Command4, Command5, cmdPrint, Command1})
        commands->addWidget(b);
    auto* copy = new QHBoxLayout;
    copy->addWidget(cmdcopy);
    copy->addWidget(Combo2);
    copy->addWidget(Ldate);
    copy->addWidget(Cgamcopy);
    copy->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(boardWidget, 1);
    layout->addLayout(commands);
    layout->addLayout(copy);

    // The hint over the game list is visible only while no game is loaded (see showFormState).
    tclick = named(new ComboHint(QStringLiteral("     Click Arrow to select game ---->"), Combo1, this),
                   QStringLiteral("tclick"));
    tclick->setAccessibleName(QStringLiteral("Hint"));

    // activated fires only on a user's pick, so the setCurrentIndex calls in showLists never start
    // pickGame or Combo2_Click.
    connect(Combo1, &QComboBox::activated, this, &LineupManager::Combo1_Click);
    connect(Combo2, &QComboBox::activated, this, &LineupManager::Combo2_Click);
    connect(Command1, &QPushButton::clicked, this, &LineupManager::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &LineupManager::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &LineupManager::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &LineupManager::Command4_Click);
    connect(Command5, &QPushButton::clicked, this, &LineupManager::Command5_Click);
    connect(Command6, &QPushButton::clicked, this, &LineupManager::Command6_Click);
    connect(cmdPrint, &QPushButton::clicked, this, &LineupManager::cmdPrint_Click);
    connect(cmdcopy, &QPushButton::clicked, this, &LineupManager::cmdcopy_Click);
    connect(Cgamcopy, &QPushButton::clicked, this, &LineupManager::Cgamcopy_Click);
    connect(controller_.get(), &LineupController::listsChanged, this, &LineupManager::showLists);
    connect(controller_.get(), &LineupController::textsChanged, this, &LineupManager::showTexts);
    connect(controller_.get(), &LineupController::formStateChanged, this, &LineupManager::showFormState);
    connect(boardWidget, &LineupBoardWidget::tabStopsChanged, this, &LineupManager::orderTabs);
    // With no game loaded yet, this disables the commands and sets the copy panel as the
    // controller reports it.
    showFormState();
    orderTabs();
}

void LineupManager::orderTabs() {
    // Tab follows the window down: the game, the board, the commands under it, the copy panel.
    QList<QWidget*> stops{Combo1};
    stops << boardWidget->tabStops();
    stops << QList<QWidget*>{Command2, Command6, Command3, Command4, Command5, cmdPrint, Command1, cmdcopy, Combo2,
                             Cgamcopy};
    // Each stop is chained to the one before it. For example, Combo1, A, B gives Combo1 to A, then
    // A to B.
    for (qsizetype i = 1; i < stops.size(); ++i) setTabOrder(stops[i - 1], stops[i]);
}

LineupManager::~LineupManager() = default;

void LineupManager::loadManager() {
    // The controller is set up before its innings, lists and texts are read. DataChanged is
    // cleared last, so the window opens with no pending change, whatever the setup set.
    controller_->setUp();
    txtinnings->setText(QString::number(controller_->innings()));
    showLists();
    showTexts();
    showFormState();
    Combo1->setFocus(Qt::OtherFocusReason);
    app.state.DataChanged = 0;
}

void LineupManager::unloadManager() {
    // Closing is never cancelled: the question's answer is taken, whatever a save did.
    controller_->LineupSaveQuestion();
    app.state.DataChanged = 0;
    // The batting flag is cleared as well, so the next opening starts with nothing pending.
    controller_->BattingChanged = 0;
}

void LineupManager::showLists() {
    // The blockers keep refilling and reselecting from emitting index signals from either box.
    const QSignalBlocker quiet1(Combo1), quiet2(Combo2);
    // The boxes take a list filled anew only; a new selection keeps their items.
    const LineupController* c = controller_.get();
    // The shown numbers start at -1, so the first call always fills the lists. After that a list
    // is refilled only when the controller's list number changes; for example, numbers 3 and 3
    // move only the selection.
    if (shownGameList_ != c->gameListNumber()) {
        shownGameList_ = c->gameListNumber();
        gameItems_->setRows(c->gameItemCount(), [c](int i) { return c->gameItemText(i); });
    }
    Combo1->setCurrentIndex(c->gameIndex());
    if (shownCopyList_ != c->copyListNumber()) {
        shownCopyList_ = c->copyListNumber();
        copyItems_->setRows(c->copyItemCount(), [c](int i) { return c->copyItemText(i); });
    }
    Combo2->setCurrentIndex(c->copyIndex());
}

void LineupManager::showTexts() {
    txtdate->setText(controller_->dateText());
    txttime->setText(controller_->timeText());
    Ldate->setText(controller_->copyDateText());
}

void LineupManager::showFormState() {
    const bool loaded = controller_->gameLoaded();
    tclick->setVisible(!loaded);
    // Command5 (Batting/Fielding) is left out of this list, so it stays enabled without a game;
    // its handler checks gameLoaded itself.
    for (QPushButton* b : {Command2, Command6, Command3, Command4, cmdPrint, Command1, cmdcopy}) b->setEnabled(loaded);
    // The copy panel takes the place of Print, Help and the button that opened it: shown first
    // when it opens, hidden first when it closes.
    const bool copying = controller_->copyPanelOpen();
    const QList<QWidget*> panel{Combo2, Ldate, Cgamcopy};
    const QList<QWidget*> inItsPlace{cmdPrint, Command1, cmdcopy};
    if (copying) {
        for (QWidget* w : panel) w->show();
        // Focus moves to the copy list before cmdcopy is hidden, so a keyboard user lands in the
        // panel that just opened.
        if (cmdcopy->hasFocus()) Combo2->setFocus(Qt::OtherFocusReason);
        for (QWidget* w : inItsPlace) w->hide();
    } else {
        for (QWidget* w : panel) w->hide();
        for (QWidget* w : inItsPlace) w->show();
    }
}

void LineupManager::Combo1_Click(int index) { controller_->pickGame(index); }
void LineupManager::Combo2_Click(int index) { controller_->Combo2_Click(index); }
// Help goes straight to the platform; the controller has no part in it.
void LineupManager::Command1_Click() { app.platform.help().showHelp(HelpTopic::LineupManager); }
void LineupManager::Command2_Click() { controller_->Command2_Click(); }
void LineupManager::Command3_Click() { controller_->Command3_Click(); }
void LineupManager::Command6_Click() { controller_->Command6_Click(); }
void LineupManager::cmdcopy_Click() { controller_->cmdcopy_Click(); }
void LineupManager::Cgamcopy_Click() { controller_->Cgamcopy_Click(); }

// Activation runs the same reload check as focus, so a reload left pending by the summary happens
// either way.
void LineupManager::Form_Activate() {
    ManagerWindow::Form_Activate();
    Form_GotFocus();
}

void LineupManager::Form_GotFocus() {
    TeamState& s = app.state;
    // LineupReloadPending is a one-shot flag. It is cleared before the reload, so a later focus
    // event does not load the game again.
    if (s.LineupReloadPending != 1) return;
    s.LineupReloadPending = 0;
    // A window opened anew by the summary's Close has no game to load again.
    if (!controller_->gameLoaded() || controller_->gameIndex() < 0) return;
    // Reloading the game through the controller can change the inning shown, so the noted inning
    // is set back afterwards.
    const int noted = board_.inning();
    controller_->Combo1_Click();
    board_.setInning(noted);
}

void LineupManager::Command4_Click() {
    TeamState& s = app.state;
    // When the save question returns false, the summary does not open and the board is left as it
    // is.
    if (!controller_->LineupSaveQuestion()) return;
    // The summary reads the board, so the inning shown is noted for the return and the board is
    // set to inning 1 before the jerseys are recomputed. The titles are then taken from the
    // widgets as displayed.
    s.SummaryReturnInning = static_cast<qint16>(board_.inning());
    board_.setInning(1);
    controller_->RecomputeBatterJerseys();
    s.SummaryGameTitle = Combo1->currentText();
    s.SummaryGameDate = txtdate->text();
    s.SummaryGameTime = txttime->text();
    s.DataChanged = 0;
    app.windows.show(win::LineupSummary);
}

void LineupManager::Command5_Click() {
    // The switch toggles. The heading and the caption's Alt letter change with the grid's
    // visibility, and switching back to batting ends here without touching the grid.
    if (board_.gridShown()) {
        board_.setHeading(kSlotsHeading, QStringLiteral("Batting Order"));
        Command5->setText(QStringLiteral("F&ielding"));
        board_.setGridShown(false);
        return;
    }
    board_.setGridShown(true);
    board_.setHeading(kSlotsHeading, QStringLiteral("Fielding Positions"));
    Command5->setText(QStringLiteral("Batt&ing"));
    if (!controller_->gameLoaded()) return;
    // After the grid is refreshed from the saved records, the inning shown gets the board's
    // current codes. For example, inning 4 writes code(i) into column 4 for rows 1 to rows(). An
    // inning outside 1 to 9 has no column.
    controller_->RefreshInningGrid();
    // Unsaved positions of the inning shown appear in its column.
    const int inning = board_.inning();
    if (inning < 1 || inning > kGridInnings) return;
    for (int i = 1; i <= board_.rows(); ++i) board_.setGrid(inning, i, board_.code(i));
}

void LineupManager::cmdPrint_Click() {
    // A save that fails was told; the changes stay pending and the board prints as displayed.
    if (app.state.DataChanged == 1 && controller_->Command2_Click()) app.state.DataChanged = 0;
    PrintLineupSheet();
}

LineupSheet LineupManager::sheet() const {
    const TeamState& s = app.state;
    // A caption is taken up to its first NUL, with its blanks kept.
    const auto asShown = [](const QString& caption) { return shownText(caption, NulTail::Cut, OuterBlanks::Keep); };
    LineupSheet out;
    out.game = Combo1->currentText();
    out.date = txtdate->text();
    out.time = txttime->text();
    out.inning = board_.heading(kInningLabel);
    for (int p = 0; p < kPositionCount; ++p) out.positions[static_cast<std::size_t>(p)] = asShown(board_.position(p));
    out.useFloat = s.UseFloat != 0;
    // Index 0 of BatterJerseys is unused, so the slots are bounded by its size less one as well as
    // by the board's rows. For example, 12 rows and 29 jerseys give 12 slots. Both vectors get
    // slotCount+1 entries, with entry 0 left empty.
    const int slotCount = std::min<int>(board_.rows(), static_cast<int>(s.BatterJerseys.size()) - 1);
    out.battingSlots.assign(static_cast<std::size_t>(slotCount) + 1, QString());
    out.jerseys.assign(static_cast<std::size_t>(slotCount) + 1, QString());
    for (int i = 1; i <= slotCount; ++i) {
        out.battingSlots[static_cast<std::size_t>(i)] = asShown(board_.slot(i));
        out.jerseys[static_cast<std::size_t>(i)] = s.BatterJerseys[static_cast<std::size_t>(i)];
    }
    return out;
}

void LineupManager::PrintLineupSheet() { kv::PrintLineupSheet(app, this, sheet()); }

// An empty path is false without asking the file system. isFile is false for a folder or a missing
// path.
bool LineupManager::FileExists(const QString& path) { return !path.isEmpty() && QFileInfo(path).isFile(); }

}  // namespace kv
