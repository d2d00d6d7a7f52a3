#include "shell/main_window.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include "platform/opening.h"
#include "shell/app.h"
#include "shell/caption_label.h"
#include "shell/report_viewer.h"
#include "shell/trigger_label.h"
#include "teamdata/text.h"

namespace kv {

namespace {

const char* const kHelpContextProperty = "HelpContextID";

// What the main window is handed from outside: one set of values, kept across its unloads.
struct MainWindowHooks {
    std::function<void()> quit;
    std::function<void(QWidget*)> printStatDefinitions;
};

// The trigger label of a window that is open; never loads the window.
TriggerLabel* openTrigger(App& app, const QString& window, const QString& label) {
    Window* w = app.windows.loaded(window);
    return w ? w->findChild<TriggerLabel*>(label) : nullptr;
}

// A menu bar as a screen reader meets it: the menus it shows with a caption, as a sighted user
// sees them. A menu hidden for now, and a blank one that only keeps two menus apart, are left
// out, so nothing is read aloud that is not there to choose.
class MenuBarAccess : public QAccessibleWidget {
public:
    explicit MenuBarAccess(QMenuBar* bar) : QAccessibleWidget(bar, QAccessible::MenuBar) {}

    int childCount() const override { return static_cast<int>(shown().size()); }
    QAccessibleInterface* child(int index) const override {
        const QList<QAction*> menus = shown();
        QAction* item = nullptr;
        if (index >= 0 && index < menus.size()) {
            item = menus.at(index);
        } else if (index >= 0 && index < widget()->actions().size() && menus.contains(widget()->actions().at(index))) {
            // Qt's own events (a menu's title taking the focus) name a menu by its place among all
            // the bar's entries, the blank ones too; those past the shown ones are found so (the
            // blank menus come after the first shown ones and never take the focus).
            item = widget()->actions().at(index);
        }
        if (!item) return nullptr;
        // The item a menu names as its parent, so the tree reads the same both ways.
        QAccessibleInterface* menu = QAccessible::queryAccessibleInterface(item->menu());
        return menu ? menu->parent() : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        if (!child) return -1;
        return static_cast<int>(shown().indexOf(qobject_cast<QAction*>(child->object())));
    }

private:
    QList<QAction*> shown() const {
        QList<QAction*> menus;
        for (QAction* item : widget()->actions())
            if (item->isVisible() && item->menu() && !QString(item->text()).remove(u'&').trimmed().isEmpty())
                menus << item;
        return menus;
    }
};

QAccessibleInterface* menuBarAccess(const QString& className, QObject* object) {
    if (className == QLatin1String("QMenuBar"))
        if (auto* bar = qobject_cast<QMenuBar*>(object)) return new MenuBarAccess(bar);
    return nullptr;
}

}  // namespace

QRect MainWindowOpening(const QRect& available) {
    const QSize room = available.size() - kWindowFrameAllowance;
    if (room.width() >= kMainWindowSize.width() && room.height() >= kMainWindowSize.height()) {
        const QSize spare = (room - kMainWindowSize) / 2;
        return {available.topLeft() + QPoint(spare.width(), spare.height()), kMainWindowSize};
    }
    return {available.topLeft(), kMainWindowSize.boundedTo(room)};
}

MainWindow::MainWindow(App& a) : Window(a, win::Main) {
    dropHelpKey();  // F1 here goes by the menu item highlighted, and in a manager to the manager
    setWindowTitle(QStringLiteral("Baseball Korvane Version 5.08"));
    const QRect opening = MainWindowOpening(screen()->availableGeometry());
    resize(opening.size());
    move(opening.topLeft());

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    static const bool menuBarsRead = (QAccessible::installFactory(&menuBarAccess), true);
    Q_UNUSED(menuBarsRead);
    menuBar_ = new QMenuBar(this);
    menuBar_->setObjectName(QStringLiteral("menuBar"));
    menuBar_->setAccessibleName(QStringLiteral("Menus"));
    layout->setMenuBar(menuBar_);
    mdiArea_ = new QMdiArea(this);
    mdiArea_->setObjectName(QStringLiteral("mdiArea"));
    mdiArea_->setBackground(QColor(0x2f, 0x4f, 0x4f));
    // A manager larger than the window stays reachable, its Save and close button included.
    mdiArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdiArea_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    nameControl(mdiArea_, QStringLiteral("Work area"));
    // With no manager open the work area itself takes the keyboard, so that a control has it;
    // with one open, the manager's controls do and Tab passes the area by.
    mdiArea_->viewport()->installEventFilter(this);
    workAreaTakesFocusWhenEmpty();
    layout->addWidget(mdiArea_);
    app.windows.setMdiArea(mdiArea_);
    // The work area follows the keyboard: a control Tab reaches is scrolled into view.
    followFocus_ =
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { bringIntoView(now); });

    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer2->setInterval(900);
    connect(Timer2, &QTimer::timeout, this, &MainWindow::Timer2_Timer);

    // Every menu opens by Alt and its underlined letter, and in an open menu every entry is chosen
    // by its own underlined letter; the texts read as before.
    QMenu* file = addMenu(QStringLiteral("mnuFile"), QStringLiteral("&File"));
    addItem(file, QStringLiteral("mnupsche"), QStringLiteral("&Print Schedule"), &MainWindow::mnupsche_Click);
    addItem(file, QStringLiteral("mnupstat"), QStringLiteral("Print &Stat Definitions"), &MainWindow::mnupstat_Click);
    addItem(file, QStringLiteral("mnuExit"), QStringLiteral("E&xit Korvane "), &MainWindow::mnuExit_Click);

    QMenu* teams = addMenu(QStringLiteral("mnut"), QStringLiteral("&Teams"));
    addItem(teams, QStringLiteral("mnuts"), QStringLiteral("&Select"), &MainWindow::mnuts_Click);
    addItem(teams, QStringLiteral("mnuat"), QStringLiteral("&Add"), &MainWindow::mnuat_Click);
    addItem(teams, QStringLiteral("mnudt"), QStringLiteral("&Delete"), &MainWindow::mnudt_Click);
    addItem(teams, QStringLiteral("mnuit"), QStringLiteral("&Import/Restore"), &MainWindow::mnuit_Click);
    addItem(teams, QStringLiteral("mnubt"), QStringLiteral("&Backup"), &MainWindow::mnubt_Click);

    QMenu* window = addMenu(QStringLiteral("mnuWindow"), QStringLiteral("&Window"));
    mnumain = addItem(window, ctl::MainItem, QStringLiteral("&Main Screen"), &MainWindow::mnumain_Click, 405, true);
    mnuteam = addItem(window, ctl::TeamItem, QStringLiteral("&Team Manager"), &MainWindow::mnuteam_Click, 410, true);
    mnuSchedule = addItem(window, ctl::ScheduleItem, QStringLiteral("&Schedule Manager"), &MainWindow::mnuSchedule_Click,
                          415, true);
    mnuLineup =
        addItem(window, ctl::LineupItem, QStringLiteral("&Lineup Manager"), &MainWindow::mnuLineup_Click, 420, true);
    mnuStats = addItem(window, ctl::StatsItem, QStringLiteral("St&ats Manager"), &MainWindow::mnuStats_Click, 425, true);
    mnumain->setChecked(true);

    QMenu* help = addMenu(QStringLiteral("mnuHelp"), QStringLiteral("&Help"));
    addItem(help, QStringLiteral("mnuContents"), QStringLiteral("&Contents"), &MainWindow::mnuContents_Click);
    addItem(help, QStringLiteral("mnuScreen"), QStringLiteral("&This Screen"), &MainWindow::mnuScreen_Click);
    addItem(help, QStringLiteral("mnuAbout"), QStringLiteral("&About Korvanes "), &MainWindow::mnuAbout_Click);
    addItem(help, QStringLiteral("mnuweb"), QStringLiteral("&Visit our Web site"), &MainWindow::mnuweb_Click);

    // Two empty menus keep the reports menu apart from the others. They hold no command, so the
    // keyboard passes over them, and a screen reader never meets them (MenuBarAccess).
    addMenu(QStringLiteral("mnugap1"), QStringLiteral(" "))->menuAction()->setEnabled(false);
    addMenu(QStringLiteral("mnugap"), QStringLiteral(" "))->menuAction()->setEnabled(false);

    mnuhtm = addMenu(ctl::HtmlMenu, QStringLiteral("HTML &Reports/Graphs"));
    addItem(mnuhtm, QStringLiteral("mnuviewhtm"), QStringLiteral("&View Reports/Graphs"), &MainWindow::mnuviewhtm_Click);
    mnusshtm = addItem(mnuhtm, QStringLiteral("mnusshtm"), QStringLiteral("&Save Schedule in HTML Format"),
                       &MainWindow::mnusshtm_Click);
    mnuemailsch = addItem(mnuhtm, QStringLiteral("mnuemailsch"), QStringLiteral("&email Schedule"),
                          &MainWindow::mnuemailsch_Click);
}

// The focus moves while the widgets are taken down; the work area no longer follows it then.
MainWindow::~MainWindow() { disconnect(followFocus_); }

QMenu* MainWindow::addMenu(const QString& name, const QString& caption) {
    auto* menu = new QMenu(caption, menuBar_);
    menu->setObjectName(name);
    // An open menu is read by its caption (a screen reader takes the title of its window).
    menu->setWindowTitle(QString(caption).remove(u'&').trimmed());
    menu->menuAction()->setObjectName(name + QStringLiteral("_action"));
    menu->installEventFilter(this);
    menuBar_->addMenu(menu);
    return menu;
}

QAction* MainWindow::addItem(QMenu* menu, const QString& name, const QString& caption, void (MainWindow::*handler)(),
                             int helpContext, bool checkable) {
    auto* action = new QAction(caption, menu);
    action->setObjectName(name);
    action->setCheckable(checkable);
    if (helpContext != 0) action->setProperty(kHelpContextProperty, helpContext);
    connect(action, &QAction::triggered, this, [this, menu, action, handler](bool checked) {
        // A command chosen without a click (a screen reader's or voice control's press) closes
        // its menus first, as a click does; left open, the next click would only close them.
        for (QWidget* open = menu; qobject_cast<QMenu*>(open) && open->isVisible(); open = open->parentWidget())
            open->hide();
        // Only the commands set check marks: undo the toggle the click made.
        if (action->isCheckable()) action->setChecked(!checked);
        (this->*handler)();
    });
    menu->addAction(action);
    return action;
}

void MainWindow::bringIntoView(QWidget* control) {
    QWidget* viewport = mdiArea_->viewport();
    if (!control || control == viewport || !viewport->isAncestorOf(control)) return;
    const QRect shown(control->mapTo(viewport, QPoint(0, 0)), control->size());
    // Along each axis the least scroll that shows the control, its start when it is larger.
    auto follow = [](QScrollBar* bar, int start, int end, int room) {
        int by = 0;
        if (end > room) by = end - room;
        if (start - by < 0) by = start;
        if (by != 0) bar->setValue(bar->value() + by);
    };
    follow(mdiArea_->horizontalScrollBar(), shown.left(), shown.right() + 1, viewport->width());
    follow(mdiArea_->verticalScrollBar(), shown.top(), shown.bottom() + 1, viewport->height());
}

void MainWindow::setQuitHandler(App& app, std::function<void()> quit) {
    app.windows.vars<MainWindowHooks>(win::Main).quit = std::move(quit);
}

void MainWindow::setStatDefinitionsPrinter(App& app, std::function<void(QWidget*)> print) {
    app.windows.vars<MainWindowHooks>(win::Main).printStatDefinitions = std::move(print);
}

// ---- Load and exit ----

void MainWindow::Form_Load() {
    setHtmlMenuVisible(false);
    app.state.EmailMode = EmailTarget::None;
    app.state.HelpContextId = HelpTopic::MainScreen;
}

void MainWindow::Form_Unload() {
    // Every other window goes first, each manager asking its own save question; nothing cancels.
    for (const QString& name : app.windows.loadedNames())
        if (name != win::Main) app.windows.unload(name);
    Timer2->stop();
    const std::function<void()> quit = app.windows.vars<MainWindowHooks>(win::Main).quit;
    if (quit)
        quit();
    else
        QCoreApplication::quit();
}

void MainWindow::mnuExit_Click() { app.windows.unload(win::Main); }

// ---- File menu ----

void MainWindow::mnupsche_Click() {
    app.state.SavedManagerState = app.state.ManagerState;
    app.state.ManagerState = ManagerView::PrintSchedule;
    app.windows.show(win::Calendar);
}

void MainWindow::mnupstat_Click() {
    const std::function<void(QWidget*)> print = app.windows.vars<MainWindowHooks>(win::Main).printStatDefinitions;
    if (print) print(this);
}

// ---- Teams menu ----

void MainWindow::teamsCommand(qint16 mode) {
    for (const QString& name : win::WorkAreaWindows) app.windows.unload(name);
    // No manager is left to serve the reports menu.
    setHtmlMenuVisible(false);
    show();
    if (!Timer2->isActive()) Timer2->start();
    app.state.TeamsDialogMode = mode;
}

void MainWindow::mnuts_Click() { teamsCommand(TeamsDialogAction::Select); }
void MainWindow::mnuat_Click() { teamsCommand(TeamsDialogAction::Add); }
void MainWindow::mnudt_Click() { teamsCommand(TeamsDialogAction::Delete); }

void MainWindow::Timer2_Timer() {
    // Off first: the dialog's load may put up a message box, which runs the event loop.
    Timer2->stop();
    app.windows.show(win::Teams);
}

void MainWindow::mnubt_Click() {
    PrepareManagerSwitch(app);
    setHtmlMenuVisible(false);
    checkItem(mnumain);
    app.windows.show(win::Backup);
}

void MainWindow::mnuit_Click() {
    PrepareManagerSwitch(app);
    setHtmlMenuVisible(false);
    checkItem(mnumain);
    app.windows.show(win::Restore);
}

// ---- Window menu ----

bool MainWindow::teamCheck() {
    app.state.TeamsDialogMode = TeamsDialogAction::Select;
    if (app.state.TeamFolder.isEmpty()) app.state.TeamSelectRequired = 1;
    if (app.state.TeamSelectRequired == 1) {
        app.state.TeamSelectRequired = 0;
        app.windows.show(win::Teams);
        return false;
    }
    return true;
}

bool MainWindow::teamNameEntered() const {
    // A record that was never written holds NULs, which show as no name.
    if (app.state.TeamInfo.size() < 1) return false;
    return !app.state.TeamInfo(1).shown(TeamInfoRecord::TeamName).isEmpty();
}

bool MainWindow::hasGame() const {
    for (const ScheduleEntry& e : app.state.scheduleRecords())
        if (e.get(ScheduleEntry::GameType) != GameType::Practice) return true;
    return false;
}

void MainWindow::refuse(const QString& text) {
    app.messages().beep();
    app.messages().message(text, QStringLiteral("Korvane"), MsgButtons::OK, MsgIcon::Critical);
}

void MainWindow::setHtmlMenuVisible(bool visible) { mnuhtm->menuAction()->setVisible(visible); }

void MainWindow::checkItem(QAction* item) { item->setChecked(true); }

void MainWindow::mnuteam_Click() {
    PrepareManagerSwitch(app);
    checkItem(mnuteam);
    if (!teamCheck()) return;
    app.state.EmailMode = EmailTarget::Team;
    setHtmlMenuVisible(false);
    app.windows.reach(win::TeamManager);
}

bool MainWindow::openManager(const ManagerCommand& c) {
    if (!teamCheck()) return false;
    // A refusal leaves the manager that is open, with its e-mail mode and its reports menu.
    const qint16 emailMode = app.state.EmailMode;
    const bool htmlShown = mnuhtm->menuAction()->isVisible();
    const QString pageText = mnusshtm->text();
    const QString emailText = mnuemailsch->text();
    const bool emailShown = mnuemailsch->isVisible();
    app.state.EmailMode = c.emailMode;
    setHtmlMenuVisible(!c.pageCommand.isEmpty());
    if (!c.pageCommand.isEmpty()) {
        mnusshtm->setText(c.pageCommand);
        mnuemailsch->setVisible(true);
        mnuemailsch->setText(c.emailCommand);
    }
    if (!teamNameEntered() || (c.needsGamesAndPlayers && (app.state.PlayerCount == 0 || !hasGame()))) {
        refuse(c.refusal);
        app.state.EmailMode = emailMode;
        setHtmlMenuVisible(htmlShown);
        mnusshtm->setText(pageText);
        mnuemailsch->setText(emailText);
        mnuemailsch->setVisible(emailShown);
        return false;
    }
    PrepareManagerSwitch(app);
    checkItem(c.item);
    app.windows.show(c.window);
    return true;
}

void MainWindow::mnuSchedule_Click() {
    openManager({EmailTarget::Schedule, QStringLiteral("&Save/View Schedule as htm"), QStringLiteral("&email Schedule"),
                 false,
                 QStringLiteral("You must enter a team name before making a schedule...Select Team Manager from the "
                                "main menu.."),
                 mnuSchedule, win::ScheduleManager});
}

void MainWindow::mnuLineup_Click() {
    openManager({EmailTarget::Lineup, QString(), QString(), true,
                 QStringLiteral("You must enter a team name, at least one player name in the Team Manager and at "
                                "least one game in the Schedule Manager before making a lineup...."),
                 mnuLineup, win::LineupManager});
}

void MainWindow::mnuStats_Click() {
    const bool opened =
        openManager({EmailTarget::Stats, QStringLiteral("&Save/View Stats  as htm"),
                     QStringLiteral("&email current stat screen data"), true,
                     QStringLiteral("You must enter a team name, at least one player name in the Team Manager and at "
                                    "least one game in the Schedule Manager before entering Stats..."),
                     mnuStats, win::StatsManager});
    if (!opened) return;
    if (Window* stats = app.windows.loaded(win::StatsManager))
        if (auto* games = stats->findChild<QWidget*>(ctl::GamePicker)) games->setVisible(true);
}

void MainWindow::mnumain_Click() {
    setHtmlMenuVisible(false);
    mnuemailsch->setVisible(false);
    app.state.HelpContextId = HelpTopic::MainScreen;
    PrepareManagerSwitch(app);
    UnloadOtherForms(app, win::Main);
    checkItem(mnumain);
}

// ---- Help menu ----

void MainWindow::mnuContents_Click() { app.platform.help().showHelp(HelpTopic::MainScreen); }

void MainWindow::mnuScreen_Click() { app.platform.help().showHelp(app.state.HelpContextId); }

void MainWindow::mnuAbout_Click() { app.windows.show(win::About); }

void MainWindow::mnuweb_Click() {
    const QUrl site(QString::fromLatin1(kHomePageUrl));
    const NotOpened said{QStringLiteral("the web site"), QStringLiteral("It needs a web browser."),
                         QStringLiteral("The site is %1").arg(site.toString()), QStringLiteral("Korvane")};
    ShellService& shell = app.platform.shell();
    openSaying(app.messages(), said,
               [&](std::function<void()> failed) { return shell.openUrlWatched(site, std::move(failed)); });
}

// ---- HTML Reports/Graphs menu ----
// These act on the manager that is open; a closed one is never opened by them.

void MainWindow::mnuviewhtm_Click() { ViewReports(app); }

bool MainWindow::scheduleHasEntries() {
    Window* schedule = app.windows.loaded(win::ScheduleManager);
    if (!schedule) return false;
    auto* list = schedule->findChild<QAbstractItemView*>(ctl::ScheduleList);
    if (list && list->model() && list->model()->rowCount() == 0) {
        app.messages().message(QStringLiteral("No games or practices in the Schedule."), QString(), MsgButtons::OK,
                               MsgIcon::None);
        return false;
    }
    return true;
}

void MainWindow::mnusshtm_Click() {
    if (app.state.EmailMode == EmailTarget::Schedule) {
        if (!scheduleHasEntries()) return;
        if (auto* t = openTrigger(app, win::ScheduleManager, ctl::SchedulePage)) t->bump();
    } else if (app.state.EmailMode == EmailTarget::Stats) {
        if (auto* t = openTrigger(app, win::StatsManager, ctl::StatsPage)) t->bump();
    }
}

void MainWindow::mnuemailsch_Click() {
    // The page written for the mail is not offered for viewing.
    app.state.EmailSkipView = 1;
    if (app.state.EmailMode == EmailTarget::Schedule) {
        if (!scheduleHasEntries()) return;
        if (auto* t = openTrigger(app, win::ScheduleManager, ctl::SchedulePageEmail)) t->bump();
    } else if (app.state.EmailMode == EmailTarget::Stats) {
        Window* stats = app.windows.loaded(win::StatsManager);
        if (!stats) return;
        auto* prompt = stats->findChild<QWidget*>(ctl::GamePrompt);
        if (prompt && !prompt->isHidden()) {
            app.messages().message(QStringLiteral("No Stats Selected."), QString(), MsgButtons::OK, MsgIcon::None);
            return;
        }
        if (auto* t = openTrigger(app, win::StatsManager, ctl::StatsPageEmail)) t->bump();
    }
}

// ---- F1 ----

void MainWindow::workAreaTakesFocusWhenEmpty() {
    mdiArea_->setFocusPolicy(mdiArea_->subWindowList().isEmpty() ? Qt::StrongFocus : Qt::NoFocus);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (mdiArea_ && watched == mdiArea_->viewport() &&
        (event->type() == QEvent::ChildAdded || event->type() == QEvent::ChildRemoved))
        // Once the manager is in, or gone.
        QMetaObject::invokeMethod(this, &MainWindow::workAreaTakesFocusWhenEmpty, Qt::QueuedConnection);
    // F1 on a highlighted menu item opens the help at that item's context.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1) {
        if (auto* menu = qobject_cast<QMenu*>(watched)) {
            QAction* item = menu->activeAction();
            const QVariant ctx = item ? item->property(kHelpContextProperty) : QVariant();
            app.platform.help().showHelp(ctx.isValid() ? ctx.toInt() : HelpTopic::MainScreen);
            return true;
        }
    }
    return Window::eventFilter(watched, event);
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
    // The main window's own context; a manager that is active opens its own (ManagerWindow).
    if (event->key() == Qt::Key_F1 && !mdiArea_->activeSubWindow()) {
        app.platform.help().showHelp(HelpTopic::MainScreen);
        return;
    }
    Window::keyPressEvent(event);
}

}  // namespace kv
