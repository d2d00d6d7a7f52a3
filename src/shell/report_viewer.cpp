#include "shell/report_viewer.h"

#include "shell/app.h"
#include "shell/busy_pointer.h"
#include "shell/image_viewer.h"
#include "teamdata/ini.h"

namespace kv {

namespace {

const QString kSection = QStringLiteral("vUDAR");
const QString kKey = QStringLiteral("ddir");

}  // namespace

QString ReportsStartFolder(App& app) {
    QString start = ReadIniValue(app.settingsIni(), kSection, kKey);
    if (start == text::IniMissing) {
        start = app.folders.program;
        if (start.endsWith(QLatin1Char('/'))) start.chop(1);
        RememberReportsFolder(app, start);
    }
    return start;
}

void RememberReportsFolder(App& app, const QString& folder) {
    WriteIniValue(kSection, kKey, folder, app.settingsIni());
}

void OpenReportFile(App& app, const QString& filter) {
    const QString start = ReportsStartFolder(app);

    FileDialogRequest request;
    request.title = QStringLiteral("View htm");
    request.filter = filter;
    request.filterIndex = 1;
    request.initialDir = start;
    request.flags = FileDialogFlag::Explorer | FileDialogFlag::AllowMultiSelect | FileDialogFlag::OverwritePrompt;

    bool ok = false;
    if (const std::optional<QString> picked = app.platform.fileDialogs().openFile(request);
        picked && !picked->isEmpty()) {
        const QString& f = *picked;
        RememberReportsFolder(app, folderPartOf(f));
        // Only a lower-case "jpg" goes to the image viewer.
        if (!f.endsWith(QLatin1String("jpg"), Qt::CaseSensitive)) {
            app.platform.shell().openFile(f);
            ok = true;
        } else {
            ok = ShowGraphImage(app, f);
        }
    }
    // A cancel or a picture that would not load: the start folder's own folder part is kept.
    if (!ok) RememberReportsFolder(app, folderPartOf(start));
}

void ViewReports(App& app) {
    BusyPointer busy(app.windows.loaded(win::Main));
    // What the e-mail dialog attaches next: the team's default schedule page, not the pick.
    app.state.LastHtmlFile = DefaultSchedulePage(app.folders.program, app.state.TeamName);
    OpenReportFile(app, QStringLiteral("Graphs and Reports (*.jpg,*.htm)|*.jpg;*.htm|Report Files (*.htm)|*.htm|"
                                       "Graph Files (*.jpg)|*.jpg|"));
}

}  // namespace kv
