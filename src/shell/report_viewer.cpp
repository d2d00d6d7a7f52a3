#include "shell/report_viewer.h"

#include <QLabel>
#include <QPixmap>
#include <algorithm>

#include "shell/app.h"
#include "shell/busy_pointer.h"
#include "teamdata/ini.h"
#include "teamdata/text.h"

namespace kv {

namespace {

const QString kSection = QStringLiteral("vUDAR");
const QString kKey = QStringLiteral("ddir");

// Shows a graph in the image viewer; false when the picture cannot be read (the viewer then
// stays as it was).
bool showGraph(App& app, const QString& file) {
    const QString path = trimBlanks(file);
    QPixmap picture;
    if (!picture.load(path)) return false;
    Window& viewer = app.windows.reach(win::ImageViewer);
    viewer.setWindowTitle(path);
    if (auto* image = viewer.findChild<QLabel*>(QStringLiteral("Image1"))) {
        image->setPixmap(picture);
        image->resize(picture.size());
        image->move((viewer.width() - image->width()) / 2, image->y());
    }
    app.windows.show(win::ImageViewer);
    return true;
}

}  // namespace

QString folderPartOf(const QString& path) {
    const qsizetype cut = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return cut < 0 ? QString() : path.left(cut + 1);
}

void ViewReports(App& app) {
    BusyPointer busy(app.windows.loaded(win::Main));
    const QString settings = app.settingsIni();

    QString start = ReadIniValue(settings, kSection, kKey);
    if (start == text::IniMissing) {
        start = app.folders.program;
        if (start.endsWith(QLatin1Char('/'))) start.chop(1);
        WriteIniValue(kSection, kKey, start, settings);
    }

    // What the e-mail dialog attaches next: the team's default schedule page, not the pick.
    app.state.LastHtmlFile = app.folders.program + trimBlanks(app.state.TeamName) + QStringLiteral("-Schedule.htm");

    FileDialogRequest request;
    request.title = QStringLiteral("View htm");
    request.filter = QStringLiteral(
        "Graphs and Reports (*.jpg,*.htm)|*.jpg;*.htm|Report Files (*.htm)|*.htm|Graph Files (*.jpg)|*.jpg|");
    request.filterIndex = 1;
    request.initialDir = start;
    request.flags = FileDialogFlag::Explorer | FileDialogFlag::AllowMultiSelect | FileDialogFlag::OverwritePrompt;

    bool ok = false;
    if (const std::optional<QString> picked = app.platform.fileDialogs().openFile(request);
        picked && !picked->isEmpty()) {
        const QString& f = *picked;
        WriteIniValue(kSection, kKey, folderPartOf(f), settings);
        // Only a lower-case "jpg" goes to the image viewer.
        if (!f.endsWith(QLatin1String("jpg"), Qt::CaseSensitive)) {
            app.platform.shell().openFile(f);
            ok = true;
        } else {
            ok = showGraph(app, f);
        }
    }
    // A cancel or a picture that would not load: the start folder's own folder part is kept.
    if (!ok) WriteIniValue(kSection, kKey, folderPartOf(start), settings);
}

}  // namespace kv
