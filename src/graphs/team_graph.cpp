/*
 * Shows one stat of the Stats Manager's grid as a point per player, drawn by DrawTeamStat, for the
 * game or filter picked in cb1. Its picks live in the shared app.state (stat, game index, order,
 * switch and keep-open flags), so the player graph and the next load resume them. A game pick
 * makes the Stats Manager show that game, retitles the window and redraws. The view button
 * switches the Stats Manager between batting and fielding and recaptions the stat buttons. Without
 * a loaded Stats Manager the window closes itself.
 */
#include "graphs/team_graph.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "graphs/chart_widget.h"
#include "graphs/graph_save.h"
#include "graphs/graph_save_rules.h"
#include "graphs/team_drawing.h"
#include "shell/app.h"
#include "shell/lazy_items.h"
#include "shell/screen_fit.h"
#include "shell/trigger_label.h"
#include "stats/game_lists.h"
#include "stats/stats_screen.h"
#include "teamdata/text.h"

namespace kv {

namespace {

bool fielding(const App& app) { return app.state.ManagerState == ManagerView::Fielding; }

}  // namespace

TeamStatGraph::TeamStatGraph(App& a) : Window(a, win::TeamGraph) {
    setCloseRule(CloseRule::CloseOnDeactivate);
    setWindowTitle(QStringLiteral("Team Stats"));
    // Wider than a small screen: there it scrolls.
    QWidget* inside = scrolledInsideScreen(this, QSize(900, 620), windowTitle());

    auto* layout = new QVBoxLayout(inside);
    auto* buttons = new QHBoxLayout;
    c1.create(inside, buttons);
    layout->addLayout(buttons);

    Frame1 = named(new QGroupBox(inside), QStringLiteral("Frame1"));
    Frame1->setAccessibleName(QStringLiteral("Graph"));
    auto* frameLayout = new QVBoxLayout(Frame1);
    grfDif = new ChartWidget(Frame1);
    frameLayout->addWidget(grfDif);
    layout->addWidget(Frame1, 1);

    auto* bottom = new QHBoxLayout;
    cb1 = named(new QComboBox(this), QStringLiteral("cb1"));
    cb1->setAccessibleName(QStringLiteral("Game"));
    gameItems_ = useLazyItems(cb1, 24, kGameListNameWidth);  // its texts are cut to that width
    Command1 = named(new QPushButton(QStringLiteral("&Most to Least"), this), QStringLiteral("Command1"));
    Command3 = named(new QPushButton(this), QStringLiteral("Command3"));
    Frame2 = named(new QGroupBox(this), QStringLiteral("Frame2"));
    Frame2->setAccessibleName(QStringLiteral("Filter"));
    auto* frame2Layout = new QHBoxLayout(Frame2);
    Command4 = named(new QPushButton(QStringLiteral("&Filter"), Frame2), QStringLiteral("Command4"));
    frame2Layout->addWidget(Command4);
    Command2 = named(new QPushButton(QStringLiteral("Pla&yer Graphs"), this), QStringLiteral("Command2"));
    Command5 = named(new QPushButton(QStringLiteral("Save &Graph"), this), QStringLiteral("Command5"));
    cmdPrint = named(new QPushButton(QStringLiteral("Pri&nt"), this), QStringLiteral("cmdPrint"));
    cmdCancel = named(new QPushButton(QStringLiteral("E&xit"), this), QStringLiteral("cmdCancel"));
    bottom->addWidget(cb1, 1);
    for (QWidget* w :
         std::initializer_list<QWidget*>{Command1, Command3, Frame2, Command2, Command5, cmdPrint, cmdCancel})
        bottom->addWidget(w);
    layout->addLayout(bottom);

    // These hidden labels let other windows run code here: the print dialog bumps Label1 to save
    // the graph, and a change of lck redraws the current stat.
    Label1 = new TriggerLabel(QStringLiteral("Label1"), this);
    Label1->setCaption(QStringLiteral("1"));
    lck = new TriggerLabel(QStringLiteral("lck"), this);
    lck->setCaption(QStringLiteral("0"));
    Label1->hide();
    lck->hide();

    for (int i = 0; i < 20; ++i) {
        connect(c1[i], &QPushButton::clicked, this, [this, i] { c1_Click(static_cast<qint16>(i)); });
    }
    // Only a change of the selection is a pick: the combo may signal its empty selection again.
    connect(cb1, &QComboBox::currentIndexChanged, this, [this](int index) {
        // pickedIndex_ holds the last index handled, with -1 for the empty selection.
        if (index == pickedIndex_) return;
        pickedIndex_ = index;
        cb1_Click();
    });
    connect(Command1, &QPushButton::clicked, this, &TeamStatGraph::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &TeamStatGraph::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &TeamStatGraph::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &TeamStatGraph::Command4_Click);
    connect(Command5, &QPushButton::clicked, this, &TeamStatGraph::Command5_Click);
    connect(cmdPrint, &QPushButton::clicked, this, &TeamStatGraph::cmdPrint_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &TeamStatGraph::cmdCancel_Click);
    closeOnEscape(cmdCancel);
    connect(Label1, &TriggerLabel::changed, this, &TeamStatGraph::Label1_Change);
    connect(lck, &TriggerLabel::changed, this, &TeamStatGraph::lck_Change);
}

StatsScreen* TeamStatGraph::stats() const { return dynamic_cast<StatsScreen*>(app.windows.loaded(win::StatsManager)); }

void TeamStatGraph::Form_Load() {
    TeamState& s = app.state;
    StatsScreen* screen = stats();
    if (!screen) {
        // The graph reads the Stats Manager's grid; without it there is nothing to show.
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (app.windows.loaded(win::TeamGraph) == this) unloadSelf();
            },
            Qt::QueuedConnection);
        return;
    }
    // It closes with the Stats Manager.
    connect(app.windows.loaded(win::StatsManager), &QObject::destroyed, this, [this] {
        if (app.windows.loaded(win::TeamGraph) == this) unloadSelf();
    });

    // The flag is cleared on load so that a value left by an earlier print dialog doesn't keep
    // this window open on deactivate.
    s.GraphPrintOpen = 0;
    {
        // Signals are blocked while the rows are set and the selection emptied, and pickedIndex_
        // is set to match. No game pick runs here, and the next setCurrentIndex counts as a change
        // unless SavedGameListIndex is -1.
        const QSignalBlocker quiet(cb1);
        // Item 0 is the filter; item k shows element k of the game names, made as the list draws it.
        listedGames_ = ListedGames(s.scheduleRecords());
        gameItems_->setRows(GameListNameCount(listedGames_), [this](int row) {
            if (row == 0) return kGameFilterItem;
            return trimBlanks(GameListName(app.state.scheduleRecords(), listedGames_, row));
        });
        cb1->setCurrentIndex(-1);
        pickedIndex_ = -1;
    }
    // The pick runs before the stat buttons and point labels are set. With GraphSwitchPending at 0
    // it overwrites GraphStatIndex with CurrentStat; when coming from the player graph, pending is
    // 1 and the saved stat survives until the click below.
    cb1->setCurrentIndex(s.SavedGameListIndex);  // a new selection runs the game pick
    s.TeamGraphLoaded = 1;
    if (fielding(app))
        c1.fieldingSetUp();
    else
        c1.battingSetUp(true);
    ChartModel& chart = grfDif->chart();
    // Each player row gets one point, labelled with the Stats Manager's row name; the totals row
    // gets no point.
    chart.setPointCount(s.PlayerCount);
    for (int i = 1; i <= s.PlayerCount; ++i) chart.setPointLabels(i, trimBlanks(screen->rowName(i)));
    redraw();
    showOrder(s.GraphSortMostToLeast == TeamGraphOrder::MostToLeast);
    redraw();
    // This shows the game even when the pick above didn't run, and does nothing if the Stats
    // Manager already shows it.
    selectStatsGame(s.SavedGameListIndex);
    applyCaption();
    // The flag is cleared only after the pick, so later game picks record this window's stat.
    s.GraphSwitchPending = 0;
    if (fielding(app)) {
        const qint16 i = s.GraphStatIndex;
        // The fielding view keeps a saved index only in 2..6 or 8..17. Anything else, such as 0
        // left from batting average, falls back to 2, put outs.
        c1_Click((i >= 2 && i <= 6) || (i >= 8 && i <= 17) ? i : qint16(2));
    } else {
        c1_Click(s.GraphStatIndex);
    }
    Command3->setText(screen->viewCaption());
    Command3->setAccessibleName(QString(Command3->text()).remove(u'&'));
    // This runs last, after Command3's caption is set, because letterTheRest reads the letters the
    // window already uses.
    c1.letterTheRest();
}

void TeamStatGraph::Form_Unload() {
    // Closed, it no longer waits for the game filter, so an Apply loads nothing.
    app.state.TeamGraphLoaded = 0;
    app.state.TeamGraphKeepOpen = 0;
    // The main window is enabled on every unload, whatever disabled it.
    if (Window* main = app.windows.loaded(win::Main)) main->setEnabled(true);
}

void TeamStatGraph::Form_Deactivate() {
    // The window stays open while a game pick or the filter has set TeamGraphKeepOpen, or while a
    // print dialog has set GraphPrintOpen, so those windows can take focus without closing it.
    if (app.state.TeamGraphKeepOpen == 0 && app.state.GraphPrintOpen == 0) Window::Form_Deactivate();
}

void TeamStatGraph::redraw() { grfDif->setDrawMode(3); }

void TeamStatGraph::selectStatsGame(int index) {
    // Showing the same game again would rerun the Stats Manager's load, and on the filtered
    // totals bring up the Game Filter dialog.
    if (StatsScreen* screen = stats(); screen && screen->gameIndex() != index) screen->selectGame(index);
}

void TeamStatGraph::applyCaption() {
    StatsScreen* screen = stats();
    if (!screen) return;
    // Item 0 is the filter entry, so the title names the filter instead of a game.
    if (cb1->currentIndex() == 0) {
        setWindowTitle((app.state.ManagerState == ManagerView::Batting ? QStringLiteral("Batting Stats - ")
                                                                       : QStringLiteral("Fielding Stats - ")) +
                       screen->filterDescription());
        return;
    }
    const QString prefix =
        fielding(app) ? QStringLiteral("Fielding Stats for  ") : QStringLiteral("Batting Stats for  ");
    const QString time = trimBlanks(screen->gameTime());
    // The time part is added only when the time isn't blank, and the whole title is trimmed once
    // more at the end.
    const QString timePart = time.isEmpty() ? QString() : QStringLiteral(" at ") + screen->gameTime();
    setWindowTitle(
        trimBlanks(prefix + trimBlanks(screen->gameText()) + QStringLiteral("  ") + screen->gameDate() + timePart));
}

void TeamStatGraph::c1_Click(qint16 index) {
    TeamState& s = app.state;
    // CurrentStat is this window's record of the stat; GraphStatIndex is the shared copy read by
    // other windows and the next load.
    CurrentStat = index;
    s.GraphStatIndex = CurrentStat;
    StatsScreen* screen = stats();
    // Without a Stats Manager, every cell reads as empty.
    DrawTeamStat(
        index, s.ManagerState, s.PlayerCount,
        [screen](const QString& column, int row) { return screen ? screen->cellText(column, row) : QString(); },
        grfDif->chart());
    redraw();
}

void TeamStatGraph::cb1_Click() {
    TeamState& s = app.state;
    // This is set first, so Form_Deactivate keeps the window open from here on.
    s.TeamGraphKeepOpen = 1;
    if (s.GraphSwitchPending == 0) s.GraphStatIndex = CurrentStat;
    s.SavedGameListIndex = static_cast<qint16>(cb1->currentIndex());
    redraw();
    selectStatsGame(s.SavedGameListIndex);
    applyCaption();
    // In the fielding view only indices 0 and 1 are clamped to 2; others with no fielding stat,
    // such as 7, only prepare the chart.
    if (fielding(app) && s.GraphStatIndex < 2) s.GraphStatIndex = 2;
    c1_Click(s.GraphStatIndex);
}

void TeamStatGraph::Command1_Click() {
    // A chart in the given order switches to most-to-least, and any other order switches back to
    // the given one.
    showOrder(grfDif->chart().BarOrderStyle == BarOrder::AsGiven);
    redraw();
}

void TeamStatGraph::showOrder(bool mostToLeast) {
    // The button names the order it would switch to, and the state keeps the chosen order for the
    // next load.
    Command1->setText(mostToLeast ? QStringLiteral("&Alphabetical") : QStringLiteral("&Most to Least"));
    grfDif->chart().BarOrderStyle = mostToLeast ? BarOrder::LargestFirst : BarOrder::AsGiven;
    app.state.GraphSortMostToLeast = mostToLeast ? TeamGraphOrder::MostToLeast : TeamGraphOrder::Roster;
}

void TeamStatGraph::Command2_Click() {
    TeamState& s = app.state;
    // Saves the game the Stats Manager shows, the stat and a pending switch before showing the
    // player graph, then unloads. The pending flag keeps the stat through the next load's game
    // pick.
    if (StatsScreen* screen = stats()) s.SavedGameListIndex = static_cast<qint16>(screen->gameIndex());
    s.GraphSwitchPending = 1;
    s.GraphStatIndex = CurrentStat;
    app.windows.show(win::PlayerGraph);
    unloadSelf();
}

void TeamStatGraph::Command3_Click() {
    TeamState& s = app.state;
    StatsScreen* screen = stats();
    if (!screen) return;
    screen->switchView();
    if (fielding(app))
        c1.fieldingSetUp();
    else
        c1.battingSetUp(false);
    redraw();
    selectStatsGame(s.SavedGameListIndex);
    applyCaption();
    // After the switch, a batting view keeps the saved stat; a fielding view keeps it only with a
    // switch pending and otherwise starts at 2.
    c1_Click(!fielding(app) || s.GraphSwitchPending == 1 ? s.GraphStatIndex : qint16(2));
    Command3->setText(screen->viewCaption());
    Command3->setAccessibleName(QString(Command3->text()).remove(u'&'));
    c1.letterTheRest();
}

void TeamStatGraph::Command4_Click() {
    TeamState& s = app.state;
    // Selecting item 0, the filter entry, runs the game pick if it wasn't already selected. The
    // filter dialog is hidden first if it is loaded, then shown.
    cb1->setCurrentIndex(0);
    if (Window* filter = app.windows.loaded(win::GameFilter)) filter->hide();
    app.windows.show(win::GameFilter);
    s.TeamGraphKeepOpen = 1;
}

void TeamStatGraph::Command5_Click() {
    ChartModel& chart = grfDif->chart();
    const QString proposed = teamGraphProposedName(app.state.TeamName, chart.ChartTitle, cb1->currentText());
    chart.ExportClear = 0;
    const qint16 keptStyle = chart.ExportStyle;
    // The export settings and the title are changed only for the save and are restored after it,
    // whatever its result.
    chart.ExportStyle = 110;
    const QString keptTitle = chart.ChartTitle;
    // The saved picture names the game the graph shows; the window keeps its own title.
    chart.ChartTitle = teamGraphExportTitle(windowTitle(), keptTitle);
    const GraphSaved saved = SaveGraphImage(app, *grfDif, proposed);
    chart.ChartTitle = keptTitle;
    chart.ExportClear = 0;
    chart.ExportStyle = keptStyle;
    // Only a written or failed save redraws the stat; other results leave the chart as it is.
    if (saved == GraphSaved::Written || saved == GraphSaved::Failed) c1_Click(CurrentStat);
}

void TeamStatGraph::cmdPrint_Click() {
    // This tells the print dialog's source() to use this window.
    app.state.GraphPrintFromPlayer = GraphPrintSource::TeamGraph;
    app.windows.show(win::SaveGraph);
}

void TeamStatGraph::cmdCancel_Click() { unloadSelf(); }

// The print dialog's save choice arrives here through the Label1 trigger.
void TeamStatGraph::Label1_Change() { Command5_Click(); }

void TeamStatGraph::lck_Change() {
    TeamState& s = app.state;
    // This applies the same clamp as the game pick: in the fielding view, index 0 or 1 becomes 2
    // before drawing.
    if (fielding(app) && s.GraphStatIndex < 2) s.GraphStatIndex = 2;
    c1_Click(s.GraphStatIndex);
}

}  // namespace kv
