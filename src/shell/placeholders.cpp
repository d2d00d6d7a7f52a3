#include "shell/placeholders.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

#include "shell/app.h"
#include "shell/placeholder_window.h"
#include "shell/trigger_label.h"

namespace kv {

namespace {

// No game can be picked yet, so the prompt stays up and the game list stays empty.
class StatsManagerStandIn : public PlaceholderManager {
public:
    explicit StatsManagerStandIn(App& a)
        : PlaceholderManager(a, win::StatsManager, QStringLiteral("Stats Manager"),
                             QStringLiteral("It will take each game's batting, fielding and pitching figures "
                                            "and show totals over the games you choose."),
                             {HelpTopic::StatsManager, ManagerView::Batting, std::nullopt, false, ctl::StatsItem}) {
        auto* games = addControl(named(new QComboBox, ctl::GamePicker));
        games->hide();  // the Window menu command shows it
        auto* prompt =
            addControl(named(new QLineEdit(QStringLiteral(" Click Arrow to select game ---->")), ctl::GamePrompt));
        prompt->setEnabled(false);
        QFont bold = prompt->font();
        bold.setBold(true);
        prompt->setFont(bold);
        auto* label9 = addControl(new TriggerLabel(ctl::StatsPage));
        auto* label10 = addControl(new TriggerLabel(ctl::StatsPageEmail));
        connect(label9, &TriggerLabel::changed, this, [this] { Label9_Change(); });
        connect(label10, &TriggerLabel::changed, this, [this] { Label10_Change(); });
    }
    void Label9_Change() {}
    void Label10_Change() {}
};

void addTopLevel(App& app, const QString& name, const QString& caption, const QString& purpose) {
    app.windows.add(name, WindowKind::TopLevel,
                    [=](App& a) { return new PlaceholderWindow(a, name, caption, purpose); });
}

}  // namespace

void registerPlaceholderWindows(App& app) {
    WindowRegistry& r = app.windows;

    // The managers and the lineup summary live inside the main window.
    r.add(win::LineupManager, WindowKind::Child, [](App& a) {
        return new PlaceholderManager(
            a, win::LineupManager, QStringLiteral("Lineup Manager"),
            QStringLiteral("It will set each game's fielding positions by inning and its batting order."),
            {HelpTopic::LineupManager, std::nullopt, std::nullopt, false, ctl::LineupItem});
    });
    r.add(win::StatsManager, WindowKind::Child, [](App& a) { return new StatsManagerStandIn(a); });
    r.add(win::LineupSummary, WindowKind::Child, [](App& a) {
        return new PlaceholderWindow(
            a, win::LineupSummary, QStringLiteral("Lineup Summary"),
            QStringLiteral("It will show a game's lineup as one table: each batter's position in every inning."));
    });

    // Windows of their own.
    r.add(win::GameFilter, WindowKind::TopLevel, [](App& a) {
        auto* w = new PlaceholderWindow(a, win::GameFilter, QStringLiteral("Game Filter"),
                                        QStringLiteral("It will choose the games whose statistics are added up: "
                                                       "by game type, dates and opponent."));
        // The calendar writes the picked dates here.
        auto* dates = w->addControl(new QWidget);
        auto* form = new QFormLayout(dates);
        form->addRow(QStringLiteral("From:"), named(new QLabel, "pnlfrom"));
        form->addRow(QStringLiteral("To:"), named(new QLabel, "pnlto"));
        return w;
    });
    addTopLevel(app, win::TeamGraph, QStringLiteral("Team Graph"),
                QStringLiteral("It will graph one statistic for every player of the team."));
    addTopLevel(app, win::PlayerGraph, QStringLiteral("Player Graph"),
                QStringLiteral("It will graph one statistic of one player over the games that have "
                               "statistics."));
    addTopLevel(app, win::SaveGraph, QStringLiteral("Print Graph"),
                QStringLiteral("It will print the shown graph or save it as an image file."));
}

}  // namespace kv
