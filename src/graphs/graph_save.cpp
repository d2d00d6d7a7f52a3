/*
 * Runs the save-a-picture flow. The platform file dialog asks for a name in the reports folder,
 * and the extension is checked. The name is handed to the chart as OutputFile and exported through
 * its draw modes. A failure is reported through ReportWrite, and the folder is remembered only
 * after a successful write. Every exit returns a GraphSaved value naming the outcome.
 */
#include "graphs/graph_save.h"

#include <QDir>

#include "graphs/chart_widget.h"
#include "graphs/graph_save_rules.h"
#include "platform/file_dialogs.h"
#include "shell/app.h"
#include "shell/report_viewer.h"
#include "teamdata/recordfile.h"

namespace kv {

GraphSaved SaveGraphImage(App& app, ChartWidget& chart, const QString& proposedName) {
    FileDialogRequest request;
    // The dialog offers only JPG, but any of the four types, when typed, is accepted afterwards.
    request.filter = QStringLiteral("JPG - JPEG|*.jpg");
    request.filterIndex = 1;
    request.flags = FileDialogFlag::OverwritePrompt | FileDialogFlag::HideReadOnly;
    request.fileName = proposedName;
    request.initialDir = ReportsSaveFolder(app);
    // A name typed without an extension is saved as the filter's type, not refused.
    request.defaultExt = QStringLiteral("jpg");
    const std::optional<QString> picked = app.platform.fileDialogs().saveFile(request);
    // No answer and an empty name both count as cancelling.
    if (!picked || picked->isEmpty()) return GraphSaved::Cancelled;

    const QString type = graphFileType(*picked);
    // The type is checked before OutputFile is set, so a refused name leaves the chart untouched.
    if (!isGraphFileType(type)) {
        app.messages().message(QStringLiteral("Graphs can be saved as .jpg, .gif, .bmp or .wmf files only."), QString(),
                               MsgButtons::OK, MsgIcon::Exclamation);
        return GraphSaved::WrongType;
    }
    chart.chart().OutputFile = *picked;
    // Mode 2 goes before a WMF export and mode 3 before the others; mode 3 also schedules a
    // repaint.
    chart.setDrawMode(type == QLatin1String("WMF") ? 2 : 3);
    const ChartResult written = chart.setDrawMode(6);
    // ReportWrite is given the export's outcome and the message naming the file in native
    // separators; its false return ends the save as Failed.
    if (!ReportWrite(app, WriteResult{written.ok, written.error},
                     QStringLiteral("The graph could not be saved as %1.").arg(QDir::toNativeSeparators(*picked)))) {
        return GraphSaved::Failed;
    }
    // The next page or picture is saved beside this one.
    RememberReportsFolder(app, folderPartOf(*picked));
    return GraphSaved::Written;
}

}  // namespace kv
