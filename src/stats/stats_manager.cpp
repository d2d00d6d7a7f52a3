/*
 * The game stats window: it lays out the header band, game box, line score, grid, buttons and
 * notes box at fixed twip places and loads the game list. Picking a game runs cboGame_Click, which
 * asks about unsaved edits, unlocks the widgets, fills date, time and team names and loads the
 * game into the grid and line score models. DataChanged in the shared TeamState marks unsaved
 * edits, and GridLoading is raised around loads. saveShown stores the shown figures, choosing add
 * or update by which of the twin Save buttons shows. Item 0 of the box is the Game Filter, whose
 * result ShowFilteredTotals shows read-only. The members at the end let other windows read what is
 * shown.
 */
#include "stats/stats_manager.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QWheelEvent>

#include "shell/app.h"
#include "shell/bindings.h"
#include "shell/busy_pointer.h"
#include "shell/caption_label.h"
#include "shell/combo_hint.h"
#include "shell/fitted_font.h"
#include "shell/lazy_items.h"
#include "shell/notes_box.h"
#include "teamdata/text.h"
#include "shell/trigger_label.h"
#include "shell/wrap_button.h"
#include "stats/filtered_totals.h"
#include "stats/game_store.h"
#include "stats/line_score_view.h"
#include "stats/stats_grid_view.h"
#include "stats/team_graph_notice.h"
#include "teamdata/dates.h"
#include "teamdata/oledate.h"

namespace kv {

namespace {

// ReportWrite is given the second text when the failed save happens as the window closes.
const QString kNotSaved = QStringLiteral("The game statistics could not be saved.");
const QString kLostOnClose = QStringLiteral("The game statistics could not be saved; the changes were lost.");
// Stored per window in app.windows' vars; setPageCommand sets the callback and Label9_Change and
// Label10_Change call it when set.
struct StatsManagerHooks {
    std::function<void(bool)> page;
};
const QString kBattingHeader = QStringLiteral(
    " Bavg   ab     hit    so    oo   sac   bb    hp    bo    1b    2b    3b    hr     sb   runs   rbi    slg      "
    "oba");
const QString kFieldingHeader = QStringLiteral("FIELDING po    asi   err   chs   flda ");
const QString kPitchingHeader = QStringLiteral("  ip    hits   bb    so    er    era    W     L      S  PITCHING");
const QString kGameNotes = QStringLiteral("Game &Notes");
const QString kHideNotes = QStringLiteral("Hide &Notes");
constexpr double kNameHeight = 255;   // Lplayer(0)
constexpr double kNamesLeft = 3600;   // right of the Filter button
constexpr double kNamesRight = 6885;  // just left of the line score

// The band colour behind the game's controls; kBack is the window's painted field and the notes
// button's colour.
const QColor kBand(0, 0, 192);
const QColor kBack(192, 192, 192);

void place(QWidget* w, double left, double top, double width, double height) {
    w->setGeometry(pixelsOf(left), pixelsOf(top), pixelsOf(width), pixelsOf(height));
}

// Both Window and Base are set so labels and line edits alike take the colours; autoFill is needed
// for a QLabel to paint its background.
void colours(QWidget* w, const QColor& back, const QColor& fore = Qt::black) {
    QPalette p = w->palette();
    p.setColor(QPalette::Window, back);
    p.setColor(QPalette::Base, back);
    p.setColor(QPalette::WindowText, fore);
    p.setColor(QPalette::Text, fore);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

// A team's name over its line-score row: drawn narrower or smaller where it is long, and read
// whole in its tip where even that cuts it.
void showTeamName(QLabel* label, const QString& name, const QFont& design) {
    // The label keeps the untrimmed text, while fitting and measuring use the trimmed one.
    label->setText(name);
    const QString shown = name.trimmed();  // right-aligned: trailing blanks take no room
    label->setFont(fittedFont(design, shown, label->width()));
    const bool whole = label->fontMetrics().horizontalAdvance(shown) <= label->width();
    // Clearing the tip when the name fits drops a tip left by an earlier, longer name; an empty
    // name measures 0 and gets no tip.
    label->setToolTip(whole ? QString() : shown);
}

void setBold(QWidget* w, bool bold) {
    QFont f = w->font();
    f.setBold(bold);
    w->setFont(f);
}

}  // namespace

StatsManager::StatsManager(App& a)
    : ManagerWindow(a, win::StatsManager,
                    {HelpTopic::StatsManager, ManagerView::Batting, std::nullopt, false, ctl::StatsItem}) {
    setWindowTitle(QStringLiteral("Game Stats - Offence"));
    setFixedSize(pixelsOf(11880), pixelsOf(8235));

    Label13 = named(new QLabel(this), QStringLiteral("Label13"));
    place(Label13, 0, 0, 11505, 975);
    colours(Label13, kBand);
    Label13->setEnabled(false);
    hideFromScreenReaders(Label13);  // the coloured band behind the game's controls

    cboGame = named(new QComboBox(this), ctl::GamePicker);
    place(cboGame, 210, 150, 2685, 315);
    cboGame->setAccessibleName(QStringLiteral("Game"));
    // The items are made as the list draws them; the box is sized by its place, not by measuring
    // 32767 texts, and the list's rows all have the font's height.
    gameItems_ = useLazyItems(cboGame, 0, kLongestGameText);
    cboGame->hide();  // the Window menu command shows it
    // Shown while no game is named in the box; nameShownItem and the first game pick set its
    // visibility.
    tclick = named(new ComboHint(QStringLiteral(" Click Arrow to select game ---->"), cboGame, this), ctl::GamePrompt);
    tclick->setAccessibleName(QStringLiteral("Select a game"));
    Command6 = named(new QPushButton(QStringLiteral("F&ilter"), this), QStringLiteral("Command6"));
    place(Command6, 2880, 180, 615, 285);

    // Each call makes a white-on-band label at a twip place, centred when asked.
    auto whiteOnBlue = [this](const QString& name, double l, double t, double w, double h, bool centred) {
        auto* label = named(new QLabel(this), name);
        place(label, l, t, w, h);
        colours(label, kBand, Qt::white);
        if (centred) label->setAlignment(Qt::AlignCenter);
        return label;
    };
    Ldate = whiteOnBlue(QStringLiteral("Ldate"), 180, 570, 1545, 285, true);
    Ltime = whiteOnBlue(QStringLiteral("Ltime"), 1740, 570, 1335, 285, true);
    // Label7 carries the filter's description; setFilterDescription decides when it shows.
    Label7 = whiteOnBlue(QStringLiteral("Label7"), 60, 600, 5925, 285, true);
    Label7->hide();
    // The team names end where the line score begins and take the room left of them up to the
    // Filter button, so a long name is not cut.
    Lhome = whiteOnBlue(QStringLiteral("Lhome"), kNamesLeft, 300, kNamesRight - kNamesLeft, 255, false);
    Laway = whiteOnBlue(QStringLiteral("Laway"), kNamesLeft, 600, kNamesRight - kNamesLeft, 255, false);
    // Right-aligned so each name ends next to the line score.
    for (QLabel* l : {Lhome, Laway}) l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Read with what they show, and by what they are for while no game is picked.
    nameValueLabel(Ldate, QStringLiteral("Game date"));
    nameValueLabel(Ltime, QStringLiteral("Game time"));
    nameValueLabel(Lhome, QStringLiteral("Team"));
    nameValueLabel(Laway, QStringLiteral("Opponent"));
    // The filter's description shows only while Laway is empty, and runs under it.
    Label7->raise();
    // The line score's heading: each cell's letter centred over its cell.
    Label12 = whiteOnBlue(QStringLiteral("Label12"), lineCellLeft(1), 30, 11565 - lineCellLeft(1), 255, false);
    Label12->setAccessibleName(QStringLiteral("Line score headings"));
    for (int k = 1; k <= kLineCells; ++k) {
        auto* heading = named(new QLabel(lineCellHeader(k), Label12), QStringLiteral("Lheading"), k);
        place(heading, lineCellLeft(k) - lineCellLeft(1), 0, lineCellWidth(k), 255);
        heading->setAlignment(Qt::AlignCenter);
    }

    auto header = [this](const QString& name, const QString& text, double l, double t, double w, const QColor& back) {
        auto* label = named(new QLabel(text, this), name);
        place(label, l, t, w, 255);
        colours(label, back);
        return label;
    };
    // Label8 and Label1 are the batting heads over and under the grid; Label2 and Label3
    // (fielding) and Label4 and Label5 (pitching) show only in the fielding view, and
    // placeLowerHeaders moves Label1, Label3 and Label5 under the totals row.
    Label8 = header(QStringLiteral("Label8"), kBattingHeader, 2100, 1020, 8625, QColor(255, 0, 0));
    Label1 = header(QStringLiteral("Label1"), kBattingHeader, 2100, 1290, 8625, QColor(255, 0, 0));
    Label2 = header(QStringLiteral("Label2"), kFieldingHeader, 2370, 1020, 7575, QColor(255, 255, 128));
    Label3 = header(QStringLiteral("Label3"), kFieldingHeader, 2370, 6540, 7575, QColor(255, 255, 128));
    Label4 = header(QStringLiteral("Label4"), kPitchingHeader, 5910, 1020, 4905, QColor(0, 192, 0));
    Label5 = header(QStringLiteral("Label5"), kPitchingHeader, 5910, 6540, 4905, QColor(0, 192, 0));
    for (QLabel* l : {Label2, Label3, Label4, Label5}) l->hide();

    grid_ = std::make_unique<StatsGrid>(app.state);
    score_ = std::make_unique<LineScore>(app.state);
    // Made in this order for the Tab round: the line score, then the grid below it.
    scoreView_ = new LineScoreView(*score_, this);
    gridView_ = new StatsGridView(*grid_, this);

    // All these buttons start disabled; unlock and ShowFilteredTotals enable every push button
    // child at once.
    auto button = [this](const QString& name, const QString& caption, double top) {
        auto* b = named(new WrapButton(caption, this), name);
        place(b, 10830, top, 705, 675);
        b->setEnabled(false);
        return b;
    };
    Command3 = button(QStringLiteral("Command3"), QStringLiteral("Fiel&ding Stats"), 1380);
    Command2 = button(QStringLiteral("Command2"), QStringLiteral("He&lp"), 2070);
    cmdPrint = button(QStringLiteral("cmdPrint"), QStringLiteral("&Print"), 2760);
    Command5 = button(QStringLiteral("Command5"), QStringLiteral("Team &Graphs"), 3450);
    cpgraph = button(QStringLiteral("cpgraph"), QStringLiteral("Pla&yer Graphs"), 4140);
    // Command1 and Command4 share one place and caption: Command1 showing means the shown game has
    // no stored record yet, Command4 that it has one, and saveShown reads which is showing.
    Command1 = button(QStringLiteral("Command1"), QStringLiteral("&Save"), 4830);
    Command4 = button(QStringLiteral("Command4"), QStringLiteral("&Save"), 4830);
    Command1->hide();
    Command4->hide();
    cmdGNotes = button(QStringLiteral("cmdGNotes"), kGameNotes, 5520);
    colours(cmdGNotes, kBack);

    // A grey, read-only shadow sitting 90 twips right of and 120 below the notes box;
    // cmdGNotes_Click shows it with the box and stacks it underneath.
    lblGNotes = named(new QLineEdit(this), QStringLiteral("lblGNotes"));
    place(lblGNotes, 1050, 4320, 9135, 1215);
    colours(lblGNotes, QColor(128, 128, 128));
    lblGNotes->setFocusPolicy(Qt::NoFocus);
    lblGNotes->setReadOnly(true);
    lblGNotes->setAccessibleName(QStringLiteral("Notes shadow"));
    lblGNotes->hide();
    txtGNotes = named(new NotesBox(this), QStringLiteral("txtGNotes"));
    holdToStoredText(txtGNotes, kNotesWidth);
    place(txtGNotes, 960, 4200, 9135, 1215);
    txtGNotes->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    nameControl(txtGNotes, QStringLiteral("Game Notes"));
    // The filter is installed on the viewport too because a QPlainTextEdit's mouse events arrive
    // there; eventFilter routes double-clicks to txtGNotes_DblClick.
    txtGNotes->installEventFilter(this);
    txtGNotes->viewport()->installEventFilter(this);
    txtGNotes->hide();

    // Hidden labels used as triggers: a change of their text emits changed, which runs the
    // matching handler.
    Label6 = new TriggerLabel(QStringLiteral("Label6"), this);
    Label9 = new TriggerLabel(ctl::StatsPage, this);
    Label10 = new TriggerLabel(ctl::StatsPageEmail, this);
    Lc3 = new TriggerLabel(QStringLiteral("Lc3"), this);
    Lc3->setText(QString());
    for (TriggerLabel* t : {Label6, Label9, Label10, Lc3}) t->hide();
    // The Game Filter writes its choice here.
    for (const char* n : {"pnlfrom", "pnlto", "pnlCall", "Lgametype"})
        named(new QLabel(this), QLatin1String(n))->hide();

    // activated fires only on a user's choice, not on setCurrentIndex, so the silent index changes
    // elsewhere load nothing.
    connect(cboGame, &QComboBox::activated, this, [this] { cboGame_Click(); });
    connect(Command1, &QPushButton::clicked, this, &StatsManager::Command1_Click);
    connect(Command4, &QPushButton::clicked, this, &StatsManager::Command4_Click);
    connect(Command3, &QPushButton::clicked, this, &StatsManager::Command3_Click);
    connect(Command2, &QPushButton::clicked, this, &StatsManager::Command2_Click);
    connect(cmdPrint, &QPushButton::clicked, this, &StatsManager::cmdPrint_Click);
    connect(Command5, &QPushButton::clicked, this, &StatsManager::Command5_Click);
    connect(cpgraph, &QPushButton::clicked, this, &StatsManager::cpgraph_Click);
    connect(Command6, &QPushButton::clicked, this, &StatsManager::Command6_Click);
    connect(cmdGNotes, &QPushButton::clicked, this, &StatsManager::cmdGNotes_Click);
    connect(txtGNotes, &QPlainTextEdit::textChanged, this, &StatsManager::txtGNotes_Change);
    connect(Label6, &TriggerLabel::changed, this, &StatsManager::Label6_Change);
    connect(Label9, &TriggerLabel::changed, this, &StatsManager::Label9_Change);
    connect(Label10, &TriggerLabel::changed, this, &StatsManager::Label10_Change);
    connect(Lc3, &TriggerLabel::changed, this, &StatsManager::Lc3_Change);

    // The filter button follows the game box in the Tab order.
    setTabOrder(cboGame, Command6);
    // The game box is shown once the window is open; then it takes the focus.
    cboGame->installEventFilter(this);
}

StatsManager::~StatsManager() {
    // The models outlive nothing that writes them: the widgets go first.
    grid_->cellWritten = nullptr;
    score_->cellWritten = nullptr;
}

void StatsManager::loadManager() {
    TeamState& s = app.state;
    // Cleared so the first game picked unlocks the widgets.
    GridUnlocked = false;
    FillGameList(s, keys_);
    {
        // Blocked while the rows are replaced and the box emptied to index -1, so no game loads
        // and nothing is named.
        const QSignalBlocker quiet(cboGame);
        gameItems_->setRows(static_cast<int>(keys_.Entries.size()),
                            [this](int item) { return GameListItemText(app.state, keys_, item); });
        cboGame->setCurrentIndex(-1);
    }
    for (int row = 1; row <= grid_->playerRows(); ++row)
        RowPlayerId[static_cast<std::size_t>(row)] = s.Roster(row).get(PlayerRecord::PlayerId);
    placeLowerHeaders();
    s.DataChanged = 0;
    // GameStats is cut back to GameStatsCount only when that count is above 0 and the vector is
    // longer.
    if (s.GameStatsCount > 0 && s.GameStats.size() > s.GameStatsCount) s.GameStats.resize(s.GameStatsCount);
    BuildStatsGames(s);
}

void StatsManager::placeLowerHeaders() {
    // The lower heads go 1.2 name heights, 306 twips, below the totals row's top.
    const int top = pixelsOf(gridRowTop(grid_->totalsRow(), grid_->playerRows()) + 1.2 * kNameHeight);
    for (QLabel* l : {Label1, Label3, Label5}) l->move(l->x(), top);
}

void StatsManager::unloadManager() {
    TeamState& s = app.state;
    s.SavedGameListIndex = 0;
    s.GraphSwitchPending = 0;
    s.GraphStatIndex = 0;
    s.GraphPlayerIndex = 0;
}

void StatsManager::noticeEdits() {
    // The totals over filtered games have nothing to save.
    if (gameText() == kGameFilterItem) app.state.DataChanged = 0;
}

void StatsManager::runVisibleSave(bool closing) { saveShown(closing); }

bool StatsManager::askSave() {
    // Nothing unsaved means go on; if SaveChangesPrompt returns false the caller goes on without a
    // save, otherwise the save's result decides.
    if (app.state.DataChanged != 1) return true;
    return !SaveChangesPrompt(app, true) || saveShown(false);
}

bool StatsManager::saveShown(bool closing) {
    TeamState& s = app.state;
    settleFigures(this);  // a figure still being typed shows what is stored
    // An open Game Filter window is closed before the figures are stored.
    if (app.windows.isLoaded(win::GameFilter)) app.windows.unload(win::GameFilter);
    const bool isNew = !Command1->isHidden();
    const StoreResult r =
        isNew ? SaveNewGame(s, *grid_, *score_, RowPlayerId, ShownGameId, txtGNotes->storedText())
              : SaveShownGame(s, *grid_, *score_, RowPlayerId, &ShownRecordIndex, txtGNotes->storedText());
    // Only Refused and Failed fall out of the switch, setting DataChanged back to 1 and returning
    // false so the caller keeps the edits.
    switch (r.outcome) {
        case StoreResult::NothingToStore: return true;
        case StoreResult::Added:
            Command4->show();
            Command1->hide();
            // Cleared before reloading so cboGame_Click's askSave does not ask again, and after it
            // because the load's writes can set it.
            s.DataChanged = 0;
            cboGame_Click();
            s.DataChanged = 0;
            return true;
        case StoreResult::Updated: s.DataChanged = 0; return true;
        case StoreResult::Removed:
            s.DataChanged = 0;
            Command4->hide();
            Command1->show();
            return true;
        case StoreResult::Refused:
            // When closing, the refusal text also says the changes were lost.
            app.messages().message(closing ? r.error + QStringLiteral("\nThe changes were lost.") : r.error,
                                   text::SaveWarningTitle, MsgButtons::OK, MsgIcon::Exclamation);
            break;
        case StoreResult::Failed: ReportWrite(app, {false, r.error}, closing ? kLostOnClose : kNotSaved); break;
    }
    s.DataChanged = 1;
    return false;
}

void StatsManager::Command1_Click() { saveShown(false); }
void StatsManager::Command4_Click() { saveShown(false); }

void StatsManager::unlock() {
    GridUnlocked = true;
    // Every push button, the Filter button included.
    for (QPushButton* b : findChildren<QPushButton*>()) b->setEnabled(true);
    gridView_->setCellsEnabled(true);
    gridView_->setCellsLocked(false);
    scoreView_->setCellsEnabled(true);
    scoreView_->setCellsLocked(false);
    txtGNotes->setEnabled(true);
    txtGNotes->setReadOnly(false);
    lblGNotes->setEnabled(true);
}

void StatsManager::nameShownItem() {
    {
        const QSignalBlocker quiet(cboGame);
        // The box goes back to naming the shown item without emitting activated; the prompt shows
        // only when nothing is shown (-1).
        cboGame->setCurrentIndex(shownIndex_);
    }
    tclick->setVisible(shownIndex_ < 0);
}

void StatsManager::cboGame_Click() {
    TeamState& s = app.state;
    const int index = cboGame->currentIndex();
    if (index == 0) {
        // Choosing the filter opens it and changes nothing else: the box goes on naming what the
        // grid shows, a game still to edit and save under its own name, until Apply puts the
        // totals there; a cancelled filter leaves both as they are.
        nameShownItem();
        app.windows.show(win::GameFilter);
        return;
    }
    tclick->hide();
    // Raised before the range check; each early return lowers it again.
    s.GridLoading = 1;
    auto stayOnShownGame = [&] {
        nameShownItem();
        s.GridLoading = 0;
    };
    // n = index + 1 must not pass the id list's size: with 5 ids, indexes 0 to 4 get through.
    if (index < 0 || index + 1 > keys_.GameListIds.size()) {
        s.GridLoading = 0;
        return;
    }
    Label7->hide();
    // stayOnShownGame puts the shown game's name back in the box and lowers GridLoading.
    if (!askSave()) return stayOnShownGame();
    s.DataChanged = 0;
    s.GridLoading = 1;
    grid_->gameFilterShown = false;
    if (!txtGNotes->isHidden()) {
        txtGNotes->hide();
        cmdGNotes->setText(kGameNotes);
        lblGNotes->hide();
    }
    if (!GridUnlocked) unlock();
    // Clearing the notes fires txtGNotes_Change, which sets DataChanged; the reset at the end
    // undoes that.
    txtGNotes->clear();
    const int n = index + 1;
    Ldate->setText(formatDate(fromOleDate(keys_.GameListDates(n)), DatePattern::MonthDayYear).trimmed());
    Ltime->setText(shownText(keys_.GameListTimes(n)));
    Command4->hide();
    Command1->show();
    cmdGNotes->show();
    // The first schedule entry with the picked game's id supplies the id and both team names.
    for (const ScheduleEntry& e : s.scheduleRecords()) {
        if (e.get(ScheduleEntry::GameId) != keys_.GameListIds(n)) continue;
        ShownGameId = e.get(ScheduleEntry::GameId);
        showTeamName(Lhome, e.shown(ScheduleEntry::TeamName), font());
        showTeamName(Laway, e.shown(ScheduleEntry::Opponent), font());
        break;
    }
    QString notes;
    // A nonzero record index means the game has stored figures, so Command4 (update) replaces
    // Command1 (add) and the stored notes are shown.
    if (const int record = ShowGameFigures(*grid_, *score_, RowPlayerId, ShownGameId, &notes)) {
        Command4->show();
        Command1->hide();
        ShownRecordIndex = record;
        txtGNotes->setStoredText(notes);
    }
    shownIndex_ = index;
    s.DataChanged = 0;
}

void StatsManager::setView(bool fielding) {
    TeamState& s = app.state;
    Command3->setText(fielding ? QStringLiteral("&Batting Stats") : QStringLiteral("Fiel&ding Stats"));
    // The graph's stat index follows the view: 2 for fielding, 0 for batting.
    s.GraphStatIndex = fielding ? 2 : 0;
    // Set before showView, which reads the view through fieldingView().
    s.ManagerState = fielding ? ManagerView::Fielding : ManagerView::Batting;
    gridView_->showView();
    if (fielding) {
        // Controls 2 to 17 of every row, totals included, are blanked, each write running the
        // grid's change handling.
        for (int row = 1; row <= grid_->totalsRow(); ++row)
            for (int control = 2; control <= 17; ++control) grid_->setText(control, row, QString());
    }
    Label8->setVisible(!fielding);
    Label1->setVisible(!fielding);
    for (QLabel* l : {Label2, Label3, Label4, Label5}) l->setVisible(fielding);
    // The lower heads are placed again under the totals row for the fielding labels now showing.
    if (fielding) placeLowerHeaders();
}

void StatsManager::Command3_Click() {
    TeamState& s = app.state;
    const bool filterShown = gameText() == kGameFilterItem;
    // Filter totals have nothing to save, so the switch never asks.
    if (filterShown) s.DataChanged = 0;
    if (!askSave()) return;  // the failed save keeps the view and the edits
    s.DataChanged = 0;
    AppBusyPointer busy;
    s.GridLoading = 1;
    // Column totals and batting averages are left alone while the view switch and reload rewrite
    // the cells.
    grid_->SkipColumnTotals = true;
    setView(s.ManagerState != ManagerView::Fielding);
    s.DataChanged = 0;
    const int index = cboGame->currentIndex();
    // The game or the filter totals are shown again in the new view; with nothing picked (-1) the
    // grid stays blank.
    if (index > 0)
        cboGame_Click();
    else if (index == 0)
        ShowFilteredTotals();
    busy.release();
    grid_->SkipColumnTotals = false;
    s.GridLoading = 0;
    setWindowTitle(s.ManagerState == ManagerView::Batting ? QStringLiteral("Game Stats - Offensive")
                                                          : QStringLiteral("Game Stats - Defensive"));
}

void StatsManager::cmdPrint_Click() {
    TeamState& s = app.state;
    // Unsaved game edits are saved before printing; a failed save stops the print.
    if (gameText() == kGameFilterItem) s.DataChanged = 0;
    if (s.DataChanged == 1) {
        if (!saveShown(false)) return;
        s.DataChanged = 0;
    }
    app.windows.show(win::StatsPrint);
}

void StatsManager::Command2_Click() { app.platform.help().showHelp(HelpTopic::StatsManager); }

void StatsManager::Command5_Click() { OpenTeamGraph(app); }

void StatsManager::cpgraph_Click() {
    // The picked item's index is kept in the state for the player graph window.
    app.state.SavedGameListIndex = static_cast<qint16>(cboGame->currentIndex());
    app.windows.show(win::PlayerGraph);
}

void StatsManager::Command6_Click() {
    // Picking item 0 already shows the filter through cboGame_Click; a loaded filter window is
    // then hidden and shown again.
    selectGame(0);
    if (Window* filter = app.windows.loaded(win::GameFilter)) filter->hide();
    app.windows.show(win::GameFilter);
}

void StatsManager::cmdGNotes_Click() {
    const bool show = txtGNotes->isHidden();
    txtGNotes->setVisible(show);
    lblGNotes->setVisible(show);
    lblGNotes->stackUnder(txtGNotes);
    // The notes button is bold while the notes are open.
    setBold(cmdGNotes, show);
    cmdGNotes->setText(show ? kHideNotes : kGameNotes);
    if (show) txtGNotes->setFocus();
}

// Any text change marks the game edited, including the notes a game load writes.
void StatsManager::txtGNotes_Change() { app.state.DataChanged = 1; }

void StatsManager::setPageCommand(App& app, std::function<void(bool email)> command) {
    // Static: the command is kept in the window's vars, so it can be set before the window exists.
    app.windows.vars<StatsManagerHooks>(win::StatsManager).page = std::move(command);
}

void StatsManager::Label9_Change() {
    if (const auto page = app.windows.vars<StatsManagerHooks>(win::StatsManager).page) page(false);
}

void StatsManager::Label10_Change() {
    if (const auto page = app.windows.vars<StatsManagerHooks>(win::StatsManager).page) page(true);
}

std::optional<int> StatsManager::steppedGame(const QEvent* event) const {
    // The games are items 1 on; item 0 opens the Game Filter and is reached only by choosing it.
    const int last = cboGame->count() - 1;
    const int now = cboGame->currentIndex();
    enum { Back, On, First, Last } step;
    if (event->type() == QEvent::Wheel) {
        const int turned = static_cast<const QWheelEvent*>(event)->angleDelta().y();
        if (turned == 0) return std::nullopt;
        // A wheel turned up steps back, down steps on.
        step = turned > 0 ? Back : On;
    } else if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<const QKeyEvent*>(event);
        // Alt+arrow is left to the combo box.
        if (key->modifiers() & Qt::AltModifier) return std::nullopt;  // Alt+Down opens the list
        switch (key->key()) {
            case Qt::Key_Up:
            case Qt::Key_PageUp: step = Back; break;
            case Qt::Key_Down:
            case Qt::Key_PageDown: step = On; break;
            case Qt::Key_Home: step = First; break;
            case Qt::Key_End: step = Last; break;
            default: return std::nullopt;
        }
    } else {
        return std::nullopt;
    }
    // Returning the current index still consumes the event, so the box's own stepping never
    // reaches item 0.
    if (last < 1) return now;
    switch (step) {
        // Back stops at item 1: from 3 it gives 2, from 1 it stays 1.
        case Back: return now <= 1 ? now : now - 1;
        // From nothing picked (-1) On goes to item 1; from last it stays at last.
        case On: return now < 1 ? 1 : std::min(now + 1, last);
        case First: return 1;
        case Last: return last;
    }
    return now;
}

bool StatsManager::eventFilter(QObject* watched, QEvent* event) {
    // Focus goes to the box only when it is not already inside this window.
    if (watched == cboGame && event->type() == QEvent::Show && !isAncestorOf(QApplication::focusWidget()))
        cboGame->setFocus(Qt::OtherFocusReason);
    if (watched == cboGame) {
        // A step is done through selectGame so the game loads, and the event is eaten so the box
        // does not also step.
        if (const std::optional<int> to = steppedGame(event)) {
            if (*to != cboGame->currentIndex()) selectGame(*to);
            event->accept();
            return true;
        }
    }
    if ((watched == txtGNotes || watched == txtGNotes->viewport()) && event->type() == QEvent::MouseButtonDblClick) {
        // Consumed, so the box's own double-click selection does not run.
        txtGNotes_DblClick();
        return true;
    }
    return ManagerWindow::eventFilter(watched, event);
}

void StatsManager::paintEvent(QPaintEvent*) {
    // The background picture: a grey field with a faint infield diamond.
    QPainter p(this);
    p.fillRect(rect(), kBack);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(176, 176, 176), 3));
    // The diamond's centre is 62% down the window and its half-diagonal 30% of the height.
    const QPointF c(width() / 2.0, height() * 0.62);
    const double r = height() * 0.3;
    const QPointF diamond[4] = {{c.x(), c.y() - r}, {c.x() + r, c.y()}, {c.x(), c.y() + r}, {c.x() - r, c.y()}};
    p.drawPolygon(diamond, 4);
}

// ---- What other windows read ----

QString StatsManager::cellText(const QString& column, int row) const {
    bool ok = false;
    // The column name is a letter then the control's number; a name whose number parses but does
    // not give back the same name, such as "T03" for control 3, yields an empty text.
    const int control = column.mid(1).toInt(&ok);
    if (!ok || column != gridControlName(control)) return {};
    return grid_->text(control, row);
}

QString StatsManager::rowName(int row) const {
    const QLabel* l = gridView_->playerLabel(row);
    // A row outside the labels gives an empty name.
    return l ? l->text() : QString();
}

int StatsManager::gameIndex() const { return cboGame->currentIndex(); }
QString StatsManager::gameText() const { return cboGame->currentText(); }

void StatsManager::selectGame(int index) {
    {
        const QSignalBlocker quiet(cboGame);
        // The index is set silently, then cboGame_Click runs as for a user's choice.
        cboGame->setCurrentIndex(index);
    }
    cboGame_Click();
}

QString StatsManager::gameDate() const { return Ldate->text(); }
QString StatsManager::gameTime() const { return Ltime->text(); }
QString StatsManager::homeName() const { return Lhome->text(); }
QString StatsManager::awayName() const { return Laway->text(); }
QString StatsManager::lineScoreCell(bool ours, int cell) const {
    return score_->text(ours ? LineRow::Ours : LineRow::Theirs, cell);
}
QString StatsManager::filterDescription() const { return Label7->text(); }

void StatsManager::applyFilter(const QString& from, const QString& to, const QString& opponent,
                               const QString& gameType) {
    const std::pair<const char*, const QString*> captions[] = {
        {"pnlfrom", &from}, {"pnlto", &to}, {"pnlCall", &opponent}, {"Lgametype", &gameType}};
    // Each text goes to the hidden label of that name made in the constructor.
    for (const auto& [name, text] : captions) findChild<QLabel*>(QLatin1String(name))->setText(*text);
}

// Bumping Label6 emits its changed signal, which runs Label6_Change.
void StatsManager::showFilteredTotals() { Label6->bump(); }

void StatsManager::filterCancelled() { nameShownItem(); }

void StatsManager::setFilterDescription(const QString& text) {
    Label7->setText(text);
    // An opponent's name and two dates can be longer than the band: the text is drawn smaller
    // rather than cut.
    Label7->setFont(fittedFont(font(), text, Label7->width()));
    Label7->setToolTip(text);
    // The description shows only when no game is named (-1) or the filter totals are.
    Label7->setVisible(shownIndex_ <= 0);  // over a game kept by a failed save it says nothing
}

void StatsManager::ShowFilteredTotals() {
    TeamState& s = app.state;
    // The totals replace the game shown: its unsaved edits are asked about first, and a failed
    // save keeps the game, its edits and its name in the box.
    if (shownIndex_ > 0 && !askSave()) return;
    {
        const QSignalBlocker quiet(cboGame);
        // Set silently: choosing item 0 through cboGame_Click would open the filter again.
        cboGame->setCurrentIndex(0);
    }
    tclick->hide();
    shownIndex_ = 0;
    grid_->gameFilterShown = true;
    // The record is zeroed first and filled from the computed totals below.
    Wins = Losses = Ties = 0;
    s.DataChanged = 0;
    AppBusyPointer busy;
    // Read-only: every button usable, every box locked; the next game load unlocks them again.
    for (QPushButton* b : findChildren<QPushButton*>()) b->setEnabled(true);
    gridView_->setCellsEnabled(true);
    gridView_->setCellsLocked(true);
    scoreView_->setCellsEnabled(true);
    scoreView_->setCellsLocked(true);
    txtGNotes->setEnabled(true);
    txtGNotes->setReadOnly(true);
    // Cleared so the next game picked unlocks the widgets again.
    GridUnlocked = false;
    // Our name as stored, padding and all; nothing to save, no notes.
    showTeamName(Lhome, shownText(s.TeamInfo(1).get(TeamInfoRecord::TeamName), NulTail::Cut, OuterBlanks::Keep),
                 font());
    // An empty opponent name lets Label7's description show in its place.
    showTeamName(Laway, QString(), font());
    Command4->hide();
    Command1->hide();
    cmdGNotes->hide();
    // Player graphs stay usable over filtered totals.
    cpgraph->show();

    auto caption = [this](const char* name) { return findChild<QLabel*>(QLatin1String(name))->text(); };
    const GameFilterValue filter{
        caption("pnlfrom"), caption("pnlto"), caption("pnlCall"), caption("Lgametype"),
        s.ManagerState == ManagerView::Fielding ? qint16(ManagerView::Fielding) : qint16(ManagerView::Batting)};
    // Row 0 of RowPlayerId is skipped: the span holds the ids of rows 1 to playerRows().
    const auto ids = std::span<const qint16>(RowPlayerId).subspan(1, static_cast<std::size_t>(grid_->playerRows()));
    const FilteredTotals totals = ComputeFilteredTotals(s, ids, filter);
    Wins = totals.wins;
    Losses = totals.losses;
    Ties = totals.ties;
    // The totals are written into the grid and line score models, which show them through their
    // cellWritten hooks.
    kv::ShowFilteredTotals(*grid_, *score_, totals);
}
QString StatsManager::notes() const { return txtGNotes->storedText(); }
// True while the "select game" prompt is showing, which is while no game is named.
bool StatsManager::promptShown() const { return !tclick->isHidden(); }
QString StatsManager::viewCaption() const { return Command3->text(); }

}  // namespace kv
