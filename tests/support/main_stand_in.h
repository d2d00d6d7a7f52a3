#pragma once
// The main window as far as other windows touch it: its caption, the area for the managers,
// the Window menu's check marks and the HTML menu. Keeps window tests independent of the real
// main window.
#include <QAction>
#include <QMdiArea>
#include <QMenu>
#include <QVBoxLayout>

#include "shell/app.h"
#include "shell/window.h"

namespace kv::test {

class MainStandIn : public Window {
public:
    explicit MainStandIn(App& a) : Window(a, win::Main) {
        auto* area = new QMdiArea(this);
        (new QVBoxLayout(this))->addWidget(area);
        a.windows.setMdiArea(area);
        setWindowTitle(QStringLiteral("Baseball Korvane Version 5.08"));
        for (const QString& n : {ctl::MainItem, ctl::TeamItem, ctl::ScheduleItem, ctl::LineupItem, ctl::StatsItem}) {
            auto* item = new QAction(n, this);
            item->setObjectName(n);
            item->setCheckable(true);
        }
        (new QMenu(QStringLiteral("HTML Reports/Graphs"), this))->setObjectName(ctl::HtmlMenu);
    }
    QAction* item(const QString& name) const { return findChild<QAction*>(name); }
    bool htmlMenuShown() const { return findChild<QMenu*>(ctl::HtmlMenu)->menuAction()->isVisible(); }

    // Registers the stand-in as the main window and shows it, as after start-up.
    static MainStandIn& install(App& app) {
        app.windows.add(win::Main, WindowKind::TopLevel, [](App& a) { return new MainStandIn(a); });
        app.windows.show(win::Main);
        return app.windows.reach<MainStandIn>(win::Main);
    }
};

}  // namespace kv::test
