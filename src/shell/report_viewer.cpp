#include "shell/report_viewer.h"

#include <QDir>
#include <QFileInfo>

#include "platform/opening.h"
#include "shell/app.h"
#include "shell/busy_pointer.h"
#include "shell/image_viewer.h"
#include "teamdata/ini.h"
#include "teamdata/recordfile.h"

namespace kv {

namespace {

const QString kSection = QStringLiteral("vUDAR");
const QString kKey = QStringLiteral("ddir");

// The program's data folder is hidden from the user, who would not find a page saved there; a
// folder in it (the first start's default once) is no folder a user chose.
bool insideProgramFolder(const App& app, const QString& folder) {
    const QString program = QDir::cleanPath(app.folders.program);
    const QString path = QDir::cleanPath(folder);
    return !program.isEmpty() && (path == program || path.startsWith(program + QLatin1Char('/')));
}

}  // namespace

QString ReportsStartFolder(App& app) {
    QString start = ReadIniValue(app.settingsIni(), kSection, kKey);
    if (start == text::IniMissing || insideProgramFolder(app, start)) {
        start = DocumentsFolder(app);
        RememberReportsFolder(app, start);
    }
    return start;
}

QString DocumentsFolder(const App& app) { return QDir::cleanPath(app.folders.documents); }

QString ReportsSaveFolder(App& app) {
    const QString start = ReportsStartFolder(app);
    // A remembered folder that is gone: the documents.
    return QDir(start).exists() ? start : DocumentsFolder(app);
}

void RememberReportsFolder(App& app, const QString& folder) {
    ReportWrite(
        app, writeIniKey(kSection, kKey, folder, app.settingsIni()),
        QStringLiteral("The reports folder \"%1\" will not be remembered.").arg(QDir::toNativeSeparators(folder)));
}

PageSaved SaveReportPage(App& app, const ReportPageSave& save, const std::function<QByteArray()>& page) {
    TeamState& s = app.state;
    FileDialogRequest request;
    request.title = save.dialogTitle;
    request.filter = QStringLiteral(" Files (*.htm)|*.htm");
    request.initialDir = ReportsSaveFolder(app);
    request.fileName = save.suggestedName;
    request.flags = FileDialogFlag::OverwritePrompt;
    // A page saved without the extension would open in no browser and hide from the viewer's filter.
    request.defaultExt = QStringLiteral("htm");
    const std::optional<QString> picked = app.platform.fileDialogs().saveFile(request);
    if (!picked || picked->isEmpty()) {
        s.LastHtmlFile.clear();
        return PageSaved::Cancelled;
    }

    const QString path = htmPath(*picked, save.naming);
    // The dialog asked about the file it named; a file of another name is asked about here.
    if (path != *picked && QFileInfo::exists(path) &&
        app.messages().askBeforeDeleting(replaceQuestion(path), save.dialogTitle, MsgButtons::YesNo,
                                         MsgIcon::Exclamation) != MsgResult::Yes) {
        s.LastHtmlFile.clear();
        return PageSaved::Cancelled;
    }
    // Nothing to view, mail or remember when the page is not there.
    if (!ReportWrite(app, writeFileAtomic(path, page()), save.failure)) {
        s.LastHtmlFile.clear();
        return PageSaved::Failed;
    }
    s.LastHtmlFile = path;
    RememberReportsFolder(app, folderPartOf(path));

    if (s.EmailSkipView != 0) {
        s.EmailSkipView = 0;
    } else if (app.messages().message(QStringLiteral("Would you like to view ") + path + u'?', QStringLiteral("View"),
                                      MsgButtons::YesNo, MsgIcon::Question) == MsgResult::Yes) {
        OpenReportPage(app, path, QStringLiteral("View"));
    }
    return PageSaved::Written;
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
            OpenReportPage(app, f, request.title);
            ok = true;
        } else {
            ok = ShowGraphImage(app, f);
        }
    }
    // A cancel or a picture that would not load: the start folder's own folder part is kept.
    if (!ok) RememberReportsFolder(app, folderPartOf(start));
}

bool OpenReportPage(App& app, const QString& path, const QString& title) {
    const bool page = path.endsWith(QLatin1String(".htm"), Qt::CaseInsensitive) ||
                      path.endsWith(QLatin1String(".html"), Qt::CaseInsensitive);
    const NotOpened said{page ? QStringLiteral("the page") : QStringLiteral("the file"),
                         page ? QStringLiteral("It is a web page: it needs a web browser.")
                              : QStringLiteral("It needs a program for files of its kind."),
                         QStringLiteral("The file is %1").arg(QDir::toNativeSeparators(path)), title};
    ShellService& shell = app.platform.shell();
    return openSaying(app.messages(), said, [&shell, &path](std::function<void()> failed) {
        return shell.openFileWatched(path, std::move(failed));
    });
}

void ViewReports(App& app) {
    BusyPointer busy(app.windows.loaded(win::Main));
    // What the e-mail dialog attaches next: the team's default schedule page, not the pick.
    app.state.LastHtmlFile = DefaultSchedulePage(app.folders.program, app.state.TeamName);
    OpenReportFile(app, QStringLiteral("Graphs and Reports (*.jpg,*.htm)|*.jpg;*.htm|Report Files (*.htm)|*.htm|"
                                       "Graph Files (*.jpg)|*.jpg|"));
}

}  // namespace kv
