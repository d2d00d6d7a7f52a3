#include "shell/placeholders.h"

#include <QFormLayout>
#include <QLabel>
#include <QListWidget>

#include "shell/app.h"
#include "shell/placeholder_window.h"

namespace kv {

namespace {

void addTopLevel(App& app, const QString& name, const QString& caption, const QString& purpose) {
    app.windows.add(name, WindowKind::TopLevel,
                    [=](App& a) { return new PlaceholderWindow(a, name, caption, purpose); });
}

}  // namespace

void registerPlaceholderWindows(App& app) {
    WindowRegistry& r = app.windows;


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
    addTopLevel(app, win::StatsPrint, QStringLiteral("Print Stats"),
                QStringLiteral("It will print a game's statistics, a blank scoring worksheet or the stat "
                               "definitions."));
    addTopLevel(app, win::PlayerGraph, QStringLiteral("Player Graph"),
                QStringLiteral("It will graph one statistic of one player over the games that have "
                               "statistics."));
    addTopLevel(app, win::SaveGraph, QStringLiteral("Print Graph"),
                QStringLiteral("It will print the shown graph or save it as an image file."));
}

}  // namespace kv
