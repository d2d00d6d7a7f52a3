/*
 * Shows one player's chosen stat as a point per game, beside a scrolling list of the roster, and
 * follows the Stats Manager's batting or fielding view. Form_Load builds one radio option per
 * roster player, each with a hidden label holding that player's id. It lists the games once into
 * games_, picks a player and draws the stat. c1_Click draws through DrawPlayerStat with that list
 * and the picked player's id. Handovers to and from the team graph pass through
 * GraphSwitchPending, GraphStatIndex and GraphPlayerIndex in the shared team state, and the window
 * unloads itself whenever the Stats Manager is gone.
 */
#include "graphs/player_graph.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "graphs/chart_widget.h"
#include "graphs/graph_save.h"
#include "graphs/graph_save_rules.h"
#include "graphs/player_drawing.h"
#include "shell/app.h"
#include "shell/caption_label.h"
#include "shell/letters.h"
#include "shell/screen_fit.h"
#include "shell/trigger_label.h"
#include "stats/game_lists.h"
#include "stats/stats_screen.h"
#include "teamdata/record_walk.h"
#include "teamdata/numbers.h"
#include "teamdata/text.h"

namespace kv {

namespace {

// The player options, in twips: each stands 40 below the one above it.
constexpr int kOptionHeight = 255;
constexpr int kOptionGap = 40;
constexpr int kOptionWidth = 2400;
// Pixel sizes are these twips divided by 15 with integer division: an option is 2400/15 = 160 by
// 255/15 = 17 pixels.
constexpr int kTwipsPerPixel = 15;

bool fielding(const App& app) { return app.state.ManagerState == ManagerView::Fielding; }

}  // namespace

PlayerGraphs::PlayerGraphs(App& a) : Window(a, win::PlayerGraph) {
    setCloseRule(CloseRule::CloseOnDeactivate);
    setWindowTitle(QStringLiteral("Player Stats by Game"));
    // Wider than a small screen: there it scrolls.
    QWidget* inside = scrolledInsideScreen(this, QSize(980, 640), windowTitle());

    auto* layout = new QVBoxLayout(inside);
    auto* buttons = new QHBoxLayout;
    c1.create(inside, buttons);
    layout->addLayout(buttons);

    auto* middle = new QHBoxLayout;
    grfDif = new ChartWidget(this);
    middle->addWidget(grfDif, 1);
    // The players: 25 options do not fit beside the chart on a small screen, so they scroll.
    playerScroll = new QScrollArea(this);
    Frame1 = named(new QWidget, QStringLiteral("Frame1"));
    playerScroll->setWidget(Frame1);
    nameControl(playerScroll, QStringLiteral("Players"));
    // Frame1 keeps the size Form_Load gives it, so a long roster scrolls rather than squeezes the
    // options.
    playerScroll->setWidgetResizable(false);
    // One option's 160 pixels plus 24 pixels of margin.
    playerScroll->setFixedWidth(kOptionWidth / kTwipsPerPixel + 24);
    // Slot 0 of o1 and l1 is a hidden placeholder, so option k and label k stand for roster player
    // k; Form_Load appends the real ones.
    o1.push_back(named(new QRadioButton(Frame1), QStringLiteral("o1"), 0));
    o1[0]->setGeometry(0, 0, kOptionWidth / kTwipsPerPixel, kOptionHeight / kTwipsPerPixel);
    o1[0]->hide();
    l1.push_back(named(new QLabel(Frame1), QStringLiteral("l1"), 0));
    l1[0]->hide();
    Frame1->resize(kOptionWidth / kTwipsPerPixel, kOptionHeight / kTwipsPerPixel);
    middle->addWidget(playerScroll);
    layout->addLayout(middle, 1);

    auto* bottom = new QHBoxLayout;
    Frame2 = named(new QGroupBox(this), QStringLiteral("Frame2"));
    Frame2->setAccessibleName(QStringLiteral("Graph kind"));
    auto* frame2Layout = new QHBoxLayout(Frame2);
    Command4 = named(new QPushButton(QStringLiteral("B&ars"), Frame2), QStringLiteral("Command4"));
    Command5 = named(new QPushButton(QStringLiteral("Lin&e"), Frame2), QStringLiteral("Command5"));
    frame2Layout->addWidget(Command4);
    frame2Layout->addWidget(Command5);
    Command1 = named(new QPushButton(QStringLiteral("Tea&m Graphs"), this), QStringLiteral("Command1"));
    Frame3 = named(new QGroupBox(this), QStringLiteral("Frame3"));
    Frame3->setAccessibleName(QStringLiteral("Save"));
    auto* frame3Layout = new QHBoxLayout(Frame3);
    Command2 = named(new QPushButton(QStringLiteral("Save &Graph"), Frame3), QStringLiteral("Command2"));
    frame3Layout->addWidget(Command2);
    Command3 = named(new QPushButton(this), QStringLiteral("Command3"));
    cmdPrint = named(new QPushButton(QStringLiteral("Pri&nt"), this), QStringLiteral("cmdPrint"));
    cmdCancel = named(new QPushButton(QStringLiteral("E&xit"), this), QStringLiteral("cmdCancel"));
    for (QWidget* w : std::initializer_list<QWidget*>{Frame2, Command1, Frame3, Command3, cmdPrint, cmdCancel})
        bottom->addWidget(w);
    bottom->addStretch(1);
    layout->addLayout(bottom);
    Command4->setAccessibleName(QStringLiteral("Bar graph"));
    Command5->setAccessibleName(QStringLiteral("Line graph"));
    cmdPrint->setAccessibleName(QStringLiteral("Print"));
    cmdCancel->setAccessibleName(QStringLiteral("Exit"));

    // A hidden trigger on the chart whose changed signal saves the graph through Label1_Change.
    Label1 = new TriggerLabel(QStringLiteral("Label1"), grfDif);
    Label1->setCaption(QStringLiteral("Label1"));
    Label1->hide();

    // Each of the 20 stat buttons passes its own index to c1_Click.
    for (int i = 0; i < 20; ++i) {
        connect(c1[i], &QPushButton::clicked, this, [this, i] { c1_Click(static_cast<qint16>(i)); });
    }
    connect(Command1, &QPushButton::clicked, this, &PlayerGraphs::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &PlayerGraphs::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &PlayerGraphs::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &PlayerGraphs::Command4_Click);
    connect(Command5, &QPushButton::clicked, this, &PlayerGraphs::Command5_Click);
    connect(cmdPrint, &QPushButton::clicked, this, &PlayerGraphs::cmdPrint_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &PlayerGraphs::cmdCancel_Click);
    closeOnEscape(cmdCancel);
    connect(Label1, &TriggerLabel::changed, this, &PlayerGraphs::Label1_Change);
}

// Null when the Stats Manager is not loaded or is not a StatsScreen, so every caller checks it.
StatsScreen* PlayerGraphs::stats() const { return dynamic_cast<StatsScreen*>(app.windows.loaded(win::StatsManager)); }

void PlayerGraphs::Form_Load() {
    TeamState& s = app.state;
    Window* manager = app.windows.loaded(win::StatsManager);
    if (!manager) {
        // It follows the Stats Manager's view and gives it its game back; without it, it closes.
        QMetaObject::invokeMethod(
            this,
            [this] {
                // Queued, so the unload runs after Form_Load returns; the check skips it if the
                // PlayerGraph slot no longer holds this window by then.
                if (app.windows.loaded(win::PlayerGraph) == this) unloadSelf();
            },
            Qt::QueuedConnection);
        return;
    }
    // Closing the Stats Manager later closes this window too, with the same check.
    connect(manager, &QObject::destroyed, this, [this] {
        if (app.windows.loaded(win::PlayerGraph) == this) unloadSelf();
    });

    s.GraphPrintFromPlayer = GraphPrintSource::TeamGraph;
    ChartModel& chart = grfDif->chart();
    // A stored kind of 0 leaves the chart's own kind.
    if (s.PlayerGraphType != 0) chart.ChartKind = s.PlayerGraphType;
    applyCaption();

    // The records' ids serve both lists: a long season's records are read once for them.
    const std::vector<qint16> recordIds = recordGameIds(s.gameStatsRecords());
    BuildStatsGames(s, recordIds);
    s.FilterMatchCount = s.StatsGameCount;

    const int players = s.PlayerCount;
    int top = 0;
    // Bounded by both PlayerCount and the roster's size, so a count above the roster makes no
    // option for a missing player.
    for (int k = 1; k <= players && k <= s.Roster.size(); ++k) {
        auto* option = named(new QRadioButton(Frame1), QStringLiteral("o1"), k);
        auto* id = named(new QLabel(Frame1), QStringLiteral("l1"), k);
        id->hide();
        // Option k stands k × 295 twips down: k = 1 gives 295/15 = 19 pixels, k = 2 gives 590/15 =
        // 39 pixels.
        top += kOptionHeight + kOptionGap;
        option->setGeometry(0, top / kTwipsPerPixel, kOptionWidth / kTwipsPerPixel, kOptionHeight / kTwipsPerPixel);
        // The hidden label keeps the player's id as text; o1_Click reads it back with valOf.
        id->setText(QString::number(s.Roster(k).get(PlayerRecord::PlayerId)));
        // A name's "&" is a letter of the name, never the mark of an Alt key.
        const QString name = trimBlanks(s.rosterDisplayName(k));
        option->setText(name);
        option->setAccessibleName(name);
        option->show();
        o1.push_back(option);
        l1.push_back(id);
        connect(option, &QRadioButton::toggled, this, [this, k](bool on) {
            if (on) o1_Click(k);
        });
    }
    // The height runs one option past the last: with 25 players it is (7375 + 295) / 15 = 511
    // pixels.
    Frame1->resize(kOptionWidth / kTwipsPerPixel, (top + kOptionHeight + kOptionGap) / kTwipsPerPixel);

    if (fielding(app))
        c1.fieldingSetUp();
    else
        c1.battingSetUp(true);

    // The player picked, then the stat drawn once.
    games_ = ListPlayerGames(s.scheduleRecords(), recordIds);
    // loading_ keeps o1_Click from drawing while the pick settles, so the stat is drawn once,
    // below.
    loading_ = true;
    if (s.GraphSwitchPending == 1) {
        // A handover with player index 0 picks the first player.
        if (s.GraphPlayerIndex == 0) s.GraphPlayerIndex = 1;
        selectOption(s.GraphPlayerIndex);
    } else {
        selectOption(1);
    }
    loading_ = false;

    // Fielding indices 0 and 1 name no stat in fieldingRow and would only prepare the chart, so a
    // fielding view starts at 2.
    if (fielding(app))
        c1_Click(s.GraphStatIndex > 1 ? s.GraphStatIndex : qint16(2));
    else
        c1_Click(s.GraphStatIndex);
    if (StatsScreen* screen = stats()) Command3->setText(screen->viewCaption());
    Command3->setAccessibleName(QString(Command3->text()).remove(u'&'));
    c1.letterTheRest();
    // Each player takes a letter of his name that no other control has in either view; a name's
    // "&" is a letter of the name, never the mark of an Alt key.
    QList<QAbstractButton*> options;
    QStringList names;
    // Starts at 1, skipping the placeholder.
    for (std::size_t k = 1; k < o1.size(); ++k) {
        options << o1[k];
        names << o1[k]->accessibleName();
    }
    // A player's letter avoids the letters the other controls here hold and every letter the stat
    // buttons use in either view.
    giveOwnLetters(options, names, lettersTaken(this, options) + StatButtons::letters());
}

void PlayerGraphs::selectOption(int index) {
    // An index out of range falls back to 1; with no players even 1 is out of range.
    const int k = index >= 1 && index < static_cast<int>(o1.size()) ? index : 1;
    // With only the placeholder, o1_Click sets SelectedPlayerNumber to 0, so DrawPlayerStat holds
    // no player and draws no points.
    if (k >= static_cast<int>(o1.size())) {
        o1_Click(index);  // no players: the pick still settles
        return;
    }
    // Checking an option that is already checked sends no toggled signal, so the pick is made by a
    // direct call.
    if (o1[static_cast<std::size_t>(k)]->isChecked())
        o1_Click(k);
    else
        o1[static_cast<std::size_t>(k)]->setChecked(true);
}

void PlayerGraphs::Form_Unload() {
    // The Stats Manager gets back the game it showed, unless it is closed or still shows it.
    if (StatsScreen* screen = stats(); screen && screen->gameIndex() != app.state.SavedGameListIndex)
        screen->selectGame(app.state.SavedGameListIndex);
}

void PlayerGraphs::Form_Deactivate() {
    // The Window's deactivate handling runs only while GraphPrintFromPlayer is 0; cmdPrint and
    // Form_Load set it.
    if (app.state.GraphPrintFromPlayer == 0) Window::Form_Deactivate();
}

// Every change of data or chart kind ends here, since DrawPlayerStat leaves the redraw to its
// caller.
void PlayerGraphs::redraw() { grfDif->setDrawMode(3); }

void PlayerGraphs::applyCaption() {
    setWindowTitle(fielding(app) ? QStringLiteral("Fielding Stats for All Games")
                                 : QStringLiteral("Batting Stats for All Games"));
}

void PlayerGraphs::c1_Click(qint16 index) {
    TeamState& s = app.state;
    s.GraphStatIndex = index;
    CurrentStat = index;
    QString caption;
    // The caption is the option's accessible name, the trimmed roster name; with no valid pick the
    // title carries no name.
    if (SelectedPlayer >= 1 && SelectedPlayer < static_cast<int>(o1.size()))
        caption = o1[static_cast<std::size_t>(SelectedPlayer)]->accessibleName();
    // games_ holds record positions, so it must match the current tables; Form_Load and
    // Command3_Click make it again.
    DrawPlayerStat(index,
                   {s.scheduleRecords(), s.gameStatsRecords(), s.effectiveInnings(), s.ManagerState,
                    SelectedPlayerNumber, caption},
                   games_, grfDif->chart());
    ++drawings_;
    redraw();
}

void PlayerGraphs::o1_Click(int index) {
    TeamState& s = app.state;
    // A pending handover from the team graph wins over the clicked index once and is then cleared.
    if (s.GraphSwitchPending == 1) {
        SelectedPlayer = s.GraphPlayerIndex;
        s.GraphSwitchPending = 0;
    } else {
        SelectedPlayer = static_cast<qint16>(index);
    }
    // A handed-over player past this roster (a team changed in between) is the first one.
    if (SelectedPlayer <= 0 || SelectedPlayer >= static_cast<int>(o1.size())) SelectedPlayer = 1;
    // The id comes from the hidden label; a pick with no label gives 0, which draws no points.
    SelectedPlayerNumber = SelectedPlayer < static_cast<int>(l1.size())
                               ? static_cast<qint16>(valOf(l1[static_cast<std::size_t>(SelectedPlayer)]->text()))
                               : qint16(0);
    if (!loading_) c1_Click(s.GraphStatIndex);
}

void PlayerGraphs::Command1_Click() {
    TeamState& s = app.state;
    // A team graph that is already open is unloaded, so it loads again and takes the handover set
    // below.
    if (app.windows.isLoaded(win::TeamGraph)) app.windows.unload(win::TeamGraph);
    s.GraphSwitchPending = 1;
    s.GraphStatIndex = CurrentStat;
    s.GraphPlayerIndex = SelectedPlayer;
    app.windows.show(win::TeamGraph);
    unloadSelf();
}

void PlayerGraphs::Command2_Click() {
    SaveGraphImage(app, *grfDif, playerGraphProposedName(grfDif->chart().ChartTitle));
}

void PlayerGraphs::Command3_Click() {
    TeamState& s = app.state;
    StatsScreen* screen = stats();
    if (!screen) return;
    screen->switchView();
    // games_ holds record positions, so after the switch it is made again, reading the records'
    // ids anew.
    games_ = ListPlayerGames(s.scheduleRecords(), s.gameStatsRecords());
    if (fielding(app))
        c1.fieldingSetUp();
    else
        c1.battingSetUp(false, true);
    redraw();
    // The Stats Manager goes back to its first game after the view switch.
    if (screen->gameIndex() != 0) screen->selectGame(0);
    applyCaption();
    // Batting keeps the last stat; a fielding view starts at stat 2 unless a team graph handover
    // is pending.
    c1_Click(!fielding(app) || s.GraphSwitchPending == 1 ? s.GraphStatIndex : qint16(2));
    Command3->setText(screen->viewCaption());
    Command3->setAccessibleName(QString(Command3->text()).remove(u'&'));
    c1.letterTheRest();
}

void PlayerGraphs::Command4_Click() {
    grfDif->chart().ChartKind = ChartKindCode::Bar;
    app.state.PlayerGraphType = ChartKindCode::Bar;
    redraw();
}

void PlayerGraphs::Command5_Click() {
    grfDif->chart().ChartKind = ChartKindCode::Line;
    app.state.PlayerGraphType = ChartKindCode::Line;
    redraw();
}

void PlayerGraphs::cmdPrint_Click() {
    // Records that the print came from this graph before the save window opens; Form_Deactivate
    // reads this value.
    app.state.GraphPrintFromPlayer = GraphPrintSource::PlayerGraph;
    app.windows.show(win::SaveGraph);
}

void PlayerGraphs::cmdCancel_Click() { unloadSelf(); }

// The hidden trigger label saves the graph just as the Save Graph button does.
void PlayerGraphs::Label1_Change() { Command2_Click(); }

}  // namespace kv
