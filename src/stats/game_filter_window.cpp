/*
 * Builds the Game Filter window and passes each widget event through run: takeFields copies the
 * date captions and year text into logic_.f, the matching GameFilter handler works on them, and
 * showFields writes every field back to the widgets. Apply hides the window and, only when
 * prepareApply passes, hands the dates, opponent and type text to the Stats Manager, shows its
 * filtered totals and description and notifies the team graph. Cancel tells the Stats Manager and
 * unloads the window. The year box's focus loss and clicks on the date captions arrive through
 * eventFilter.
 */
#include "stats/game_filter_window.h"

#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "shell/app.h"
#include "shell/lazy_items.h"
#include "stats/stats_screen.h"
#include "stats/team_graph_notice.h"

namespace kv {

namespace {

// The window's buttons hold 19 letters among 22 of them: the months of the season take them, and
// Jan, Mar and Oct, whose letters the others need, are reached by Tab and the arrow keys.
const std::array<const char*, 12> kMonths{"Jan", "Fe&b", "Mar", "Ap&r", "&May", "Ju&n",
                                          "&Jul", "A&ug", "Se&p", "Oct", "No&v", "&Dec"};

QPushButton* button(const QString& name, const QString& caption) {
    auto* b = named(new QPushButton(caption), name);
    // The accessible name drops the mnemonic marker, e.g. "&From" is read as "From".
    b->setAccessibleName(QString(caption).remove(u'&'));
    return b;
}

void setBold(QPushButton* b, bool bold) {
    QFont f = b->font();
    // showFields calls this for all four type buttons every time, so an unchanged weight leaves
    // the font alone.
    if (f.bold() == bold) return;
    f.setBold(bold);
    b->setFont(f);
}

}  // namespace

GameFilterWindow::GameFilterWindow(App& a) : Window(a, win::GameFilter), logic_(a.state, FilterHooks{}) {
    setCloseRule(CloseRule::Stay);
    setWindowTitle(QStringLiteral("Game Filter"));
    // The hooks let GameFilter show messages, ask whether the window is visible and move the focus
    // without knowing the widgets.
    logic_.hooks.messages = &a.platform.messages();
    logic_.hooks.dialogVisible = [this] { return isVisible(); };
    logic_.hooks.focusApply = [this] { cmdApply->setFocus(); };
    logic_.focusYear = [this] { txtyear->setFocus(); };

    auto* dates = new QGroupBox(QStringLiteral("Date Filter"));
    Command3d2 = button(QStringLiteral("Command3d2"), QStringLiteral("&From"));
    Command3d3 = button(QStringLiteral("Command3d3"), QStringLiteral("&To"));
    pnlfrom = named(new QLabel, QStringLiteral("pnlfrom"));
    pnlto = named(new QLabel, QStringLiteral("pnlto"));
    pnlfrom->setAccessibleName(QStringLiteral("From"));
    pnlto->setAccessibleName(QStringLiteral("To"));
    for (QLabel* l : {pnlfrom, pnlto}) {
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
        l->setMinimumWidth(110);
        // The labels get the filter so that a mouse release on them reaches eventFilter as a
        // click.
        l->installEventFilter(this);
    }
    auto* dateGrid = new QGridLayout(dates);
    dateGrid->addWidget(Command3d2, 0, 0);
    dateGrid->addWidget(pnlfrom, 0, 1);
    dateGrid->addWidget(Command3d3, 1, 0);
    dateGrid->addWidget(pnlto, 1, 1);

    cmdyear = button(QStringLiteral("cmdyear"), QStringLiteral("&Year"));
    pnlyearview = named(new QLabel(QStringLiteral("Enter the year to view")), QStringLiteral("pnlyearview"));
    txtyear = named(new QLineEdit, QStringLiteral("txtyear"));
    // The box holds a four-digit year.
    txtyear->setMaxLength(4);
    txtyear->setAccessibleName(pnlyearview->text());
    pnlyearview->setBuddy(txtyear);
    Pnlenter = named(new QLabel(QStringLiteral("then hit Enter")), QStringLiteral("Pnlenter"));
    // The year row stays hidden until showFields sees yearBoxShown set.
    for (QWidget* w : std::initializer_list<QWidget*>{pnlyearview, txtyear, Pnlenter}) w->hide();
    txtyear->installEventFilter(this);
    auto* yearRow = new QHBoxLayout;
    yearRow->addWidget(cmdyear);
    yearRow->addWidget(pnlyearview);
    yearRow->addWidget(txtyear);
    yearRow->addWidget(Pnlenter);
    yearRow->addStretch();

    auto* months = new QGridLayout;
    for (int k = 0; k < 12; ++k) {
        const QString caption = QString::fromLatin1(kMonths[static_cast<std::size_t>(k)]);
        auto* b = named(new QPushButton(caption), QStringLiteral("Command1"), k);
        b->setAccessibleName(QString(caption).remove(u'&'));
        // Months start disabled; showFields enables those that EnableMonthButtons marks in
        // monthEnabled.
        b->setEnabled(false);
        Command1[static_cast<std::size_t>(k)] = b;
        // Two rows of six buttons: e.g. k = 7 (Aug) goes to row 1, column 1.
        months->addWidget(b, k / 6, k % 6);
        connect(b, &QPushButton::clicked, this, [this, k] { Command1_Click(k); });
    }

    cmdAllrounds = button(QStringLiteral("cmdAllrounds"), QStringLiteral("All Games/Re&set"));
    Command3 = button(QStringLiteral("Command3"), QStringLiteral("Re&gular Games"));
    Command4 = button(QStringLiteral("Command4"), QStringLiteral("P&layoff Games"));
    cmdtournamen = button(QStringLiteral("cmdtournamen"), QStringLiteral("T&ournament Games"));
    auto* types = new QHBoxLayout;
    for (QPushButton* b : {cmdAllrounds, Command3, Command4, cmdtournamen}) types->addWidget(b);

    auto* games = new QGroupBox(QStringLiteral("Game Filter"));
    Combo1 = named(new QComboBox, QStringLiteral("Combo1"));
    Combo1->setAccessibleName(QStringLiteral("Opponent list"));
    // A season may hold 32767 opponents: the list makes only the names it draws.
    opponentItems_ = useLazyItems(Combo1, 20, static_cast<int>(ScheduleEntry::Opponent.width));
    pnlall = named(new QLineEdit, QStringLiteral("pnlall"));
    pnlall->setReadOnly(true);
    pnlall->setAccessibleName(QStringLiteral("Opponent"));
    Command3d1 = button(QStringLiteral("Command3d1"), QStringLiteral("All T&eams"));
    Label1 = named(new QLabel(QStringLiteral("# of Games")), QStringLiteral("Label1"));
    pnltotround = named(new QLineEdit, QStringLiteral("pnltotround"));
    pnltotround->setReadOnly(true);
    pnltotround->setAccessibleName(Label1->text());
    Label1->setBuddy(pnltotround);
    auto* opponentGrid = new QGridLayout(games);
    opponentGrid->addLayout(types, 0, 0, 1, 3);
    opponentGrid->addWidget(Combo1, 1, 0);
    opponentGrid->addWidget(pnlall, 1, 1);
    opponentGrid->addWidget(Command3d1, 1, 2);
    opponentGrid->addWidget(Label1, 2, 0);
    opponentGrid->addWidget(pnltotround, 2, 1);

    cmdApply = button(QStringLiteral("cmdApply"), QStringLiteral("&Apply"));
    Command2 = button(QStringLiteral("Command2"), QStringLiteral("&Cancel"));
    auto* commands = new QHBoxLayout;
    commands->addStretch();
    commands->addWidget(cmdApply);
    commands->addWidget(Command2);

    auto* outer = new QVBoxLayout(this);
    outer->addWidget(dates);
    outer->addLayout(yearRow);
    outer->addLayout(months);
    outer->addWidget(games);
    outer->addLayout(commands);

    connect(cmdAllrounds, &QPushButton::clicked, this, &GameFilterWindow::cmdAllrounds_Click);
    connect(Command3, &QPushButton::clicked, this, &GameFilterWindow::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &GameFilterWindow::Command4_Click);
    connect(cmdtournamen, &QPushButton::clicked, this, &GameFilterWindow::cmdtournamen_Click);
    connect(cmdyear, &QPushButton::clicked, this, &GameFilterWindow::cmdyear_Click);
    // Return reaches the key handler as 13, the only key it acts on.
    connect(txtyear, &QLineEdit::returnPressed, this, [this] { txtyear_KeyPress(13); });
    connect(Combo1, &QComboBox::activated, this, &GameFilterWindow::Combo1_Click);
    connect(Command3d1, &QPushButton::clicked, this, &GameFilterWindow::Command3d1_Click);
    connect(Command3d2, &QPushButton::clicked, this, &GameFilterWindow::Command3d2_Click);
    connect(Command3d3, &QPushButton::clicked, this, &GameFilterWindow::Command3d3_Click);
    connect(cmdApply, &QPushButton::clicked, this, &GameFilterWindow::cmdApply_Click);
    connect(Command2, &QPushButton::clicked, this, &GameFilterWindow::Command2_Click);
    closeOnEscape(Command2);
}

template <class Step>
void GameFilterWindow::run(Step&& step) {
    // Fields are taken first so the handler sees what the user typed and what the calendar filled,
    // and shown afterwards so the widgets show the handler's result.
    takeFields();
    step();
    showFields();
}

// What the user or the calendar may have changed since the last handler.
void GameFilterWindow::takeFields() {
    FilterFields& f = logic_.f;
    f.from = pnlfrom->text();
    f.to = pnlto->text();
    f.year = txtyear->text();
}

void GameFilterWindow::showFields() {
    const FilterFields& f = logic_.f;
    pnlfrom->setText(f.from);
    pnlto->setText(f.to);
    // Only changed texts are set; setting a line edit's text again would still reset its cursor.
    if (pnlall->text() != f.opponent) pnlall->setText(f.opponent);
    if (pnltotround->text() != f.count) pnltotround->setText(f.count);
    if (txtyear->text() != f.year) txtyear->setText(f.year);
    // The list is rebuilt only when the opponents differ; the lazy model reads rows from the
    // member copy, and QStringList::value gives an empty text for a row out of range.
    if (shownOpponents_ != f.opponents) {
        shownOpponents_ = f.opponents;
        opponentItems_->setRows(static_cast<int>(shownOpponents_.size()),
                                [this](int row) { return shownOpponents_.value(row); });
    }
    // monthEnabled element k belongs to Command1 element k.
    for (std::size_t k = 0; k < Command1.size(); ++k) Command1[k]->setEnabled(f.monthEnabled[k]);
    setBold(cmdAllrounds, f.markedType == GameTypeFilter::All);
    setBold(Command3, f.markedType == GameTypeFilter::Regular);
    setBold(Command4, f.markedType == GameTypeFilter::Playoff);
    setBold(cmdtournamen, f.markedType == GameTypeFilter::Tournament);
    for (QWidget* w : std::initializer_list<QWidget*>{pnlyearview, txtyear, Pnlenter}) w->setVisible(f.yearBoxShown);
}

void GameFilterWindow::Form_Load() {
    // The window opens neither minimized nor maximized; today's date comes from the platform
    // clock.
    setWindowState(windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
    run([&] { logic_.Form_Load(app.platform.clock().now().date()); });
}

void GameFilterWindow::Form_Activate() {
    run([&] { logic_.Form_Activate(); });
}

void GameFilterWindow::cmdAllrounds_Click() {
    run([&] { logic_.cmdAllrounds_Click(); });
}
void GameFilterWindow::Command3_Click() {
    run([&] { logic_.typeButton_Click(GameTypeFilter::Regular); });
}
void GameFilterWindow::Command4_Click() {
    run([&] { logic_.typeButton_Click(GameTypeFilter::Playoff); });
}
void GameFilterWindow::cmdtournamen_Click() {
    run([&] { logic_.typeButton_Click(GameTypeFilter::Tournament); });
}

void GameFilterWindow::cmdyear_Click() {
    // The box is shown before it takes the focus.
    takeFields();
    // showFields runs here so the box is visible before logic_.cmdyear_Click asks focusYear to
    // focus it.
    logic_.f.yearBoxShown = true;
    showFields();
    run([&] { logic_.cmdyear_Click(); });
}

void GameFilterWindow::txtyear_KeyPress(int keyAscii) {
    if (keyAscii != 13) return;
    run([&] { logic_.txtyear_Enter(); });
}

void GameFilterWindow::txtyear_LostFocus() {
    // Once the year is applied the box is hidden, and a focus loss that follows has nothing new.
    if (!logic_.f.yearBoxShown) return;
    run([&] { logic_.txtyear_LostFocus(); });
}

void GameFilterWindow::Command1_Click(int index) {
    run([&] { logic_.Command1_Click(index); });
}

void GameFilterWindow::Combo1_Click(int index) {
    // An index outside the list is ignored; the item text is read before the handler runs.
    if (index < 0 || index >= Combo1->count()) return;
    const QString item = Combo1->itemText(index);
    run([&] { logic_.Combo1_Click(item); });
}

void GameFilterWindow::Command3d1_Click() {
    run([&] { logic_.Command3d1_Click(); });
}

void GameFilterWindow::openCalendar(qint16 target) {
    // The target field and the recount flag are set before the calendar opens.
    run([&] { logic_.dateButton_Click(target); });
    app.windows.show(win::Calendar);
}

void GameFilterWindow::Command3d2_Click() { openCalendar(FilterDateField::From); }
void GameFilterWindow::Command3d3_Click() { openCalendar(FilterDateField::To); }

// A click on either date caption moves the focus to Apply.
void GameFilterWindow::pnlfrom_Click() { cmdApply->setFocus(); }
void GameFilterWindow::pnlto_Click() { cmdApply->setFocus(); }

void GameFilterWindow::cmdApply_Click() {
    // The window is hidden before the check, so when no game passes it stays hidden after the
    // message.
    hide();
    bool go = false;
    run([&] { go = logic_.prepareApply(); });
    if (!go) return;
    TeamState& s = app.state;
    StatsScreen& stats = statsScreen(app);
    const FilterFields& f = logic_.f;
    // The filter is applied before the totals are shown; the description is stored in the state
    // before NotifyTeamGraph runs and then shown on the Stats Manager.
    stats.applyFilter(f.from, f.to, f.opponent, logic_.gameTypeText());
    stats.showFilteredTotals();
    s.FilterDescription = logic_.description();
    NotifyTeamGraph(app);
    stats.setFilterDescription(s.FilterDescription);
}

void GameFilterWindow::Command2_Click() {
    // The Stats Manager is told of the cancel before the window unloads itself.
    statsScreen(app).filterCancelled();
    unloadSelf();
}

bool GameFilterWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtyear && event->type() == QEvent::FocusOut) {
        // Leaving the program or opening a menu is no leaving of the box.
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) txtyear_LostFocus();
    }
    // A release on either date caption counts as a click; the event is still passed on to
    // Window::eventFilter, not consumed.
    if ((watched == pnlfrom || watched == pnlto) && event->type() == QEvent::MouseButtonRelease) {
        if (watched == pnlfrom)
            pnlfrom_Click();
        else
            pnlto_Click();
    }
    return Window::eventFilter(watched, event);
}

}  // namespace kv
