#include "app/catalog.h"

#include "roster/team_manager.h"
#include "schedule/calendar.h"
#include "schedule/schedule_manager.h"
#include "shell/about_box.h"
#include "shell/app.h"
#include "shell/email_dialog.h"
#include "shell/main_window.h"
#include "shell/placeholders.h"
#include "shell/startup.h"
#include "shell/teams_dialog.h"

namespace kv {

void registerWindows(App& app) {
    WindowRegistry& r = app.windows;
    r.add(QStringLiteral("MDIForm1"), WindowKind::TopLevel, [](App& a) { return new MainWindow(a); });
    r.add(QStringLiteral("Form2"), WindowKind::TopLevel, [](App& a) { return new StartupSplash(a); });
    r.add(QStringLiteral("Osmerk"), WindowKind::TopLevel, [](App& a) { return new AboutBox(a); });
    // Windows whose own screens are not built yet.
    registerPlaceholderWindows(app);
    // Screens that are built replace their stand-ins.
    r.add(QStringLiteral("frmCal"), WindowKind::TopLevel, [](App& a) { return new CalendarWindow(a); });
    r.add(QStringLiteral("frmTeam"), WindowKind::Child, [](App& a) { return new TeamManager(a); });
    r.add(QStringLiteral("frmSchedule"), WindowKind::Child, [](App& a) { return new ScheduleManager(a); });
    r.add(QStringLiteral("filefrm"), WindowKind::TopLevel, [](App& a) { return new TeamsDialog(a); });
    r.add(QStringLiteral("email2"), WindowKind::TopLevel, [](App& a) { return new EmailDialog(a); });
}

}  // namespace kv
