#pragma once
// HTML Reports/Graphs > "View Reports/Graphs" and what the report commands share: pick a saved
// page or graph in the reports folder and open it. Pages (and anything not named "*.jpg") go to
// the desktop's associated program, graphs to the program's own image viewer. The folder is
// remembered in pelmora.ini's ddir.
#include <QByteArray>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

#include "shell/busy_pointer.h"
#include "shell/report_paths.h"

namespace kv {

class App;

void ViewReports(App& app);

// The folder the report dialogs start in: ddir, the folder last used; the documents folder,
// stored in ddir at once, when none is stored or ddir lies in the program's own (hidden) folder.
QString ReportsStartFolder(App& app);
// The user's documents folder, without a trailing separator.
QString DocumentsFolder(const App& app);
// Where a save dialog of a page or a picture starts: the reports folder, or the documents
// folder when the one remembered is gone.
QString ReportsSaveFolder(App& app);
// Stores the reports folder in ddir; a settings file that cannot hold it is reported (the next
// report would start elsewhere), in the form every failed write has.
void RememberReportsFolder(App& app, const QString& folder);

// Saving a report page as every report command does it: the save dialog (overwrite prompt, the
// one " Files (*.htm)" filter, "htm" as the default extension) in the reports folder, the pick
// named by the page's rule (htmPath), the page written with writeFileAtomic. A name other than
// the one the dialog asked about is asked about itself before an existing file of that name is
// replaced; No is a cancel. After a cancel or a failed write (reported once, naming the file)
// LastHtmlFile is "" and nothing else happens. After a write LastHtmlFile is the path, ddir its
// folder (a settings file that cannot store it is reported), and the view question is asked
// unless EmailSkipView is set, which it then clears.
struct ReportPageSave {
    QString dialogTitle;    // "Save Schedule As"
    QString suggestedName;  // the file name the dialog offers
    QString failure;        // what was not done, for the failure message
    PageName naming = PageName::AsPicked;
};
// The page is made once a file has been picked.
enum class PageSaved { Written, Cancelled, Failed };
PageSaved SaveReportPage(App& app, const ReportPageSave& save, const std::function<QByteArray()>& page);

// The open dialog ("View htm") in the reports folder with this filter, then the pick opened as
// ViewReports opens it. ddir becomes the pick's folder; after a cancel or a picture that cannot
// be read, the folder part of the start folder.
void OpenReportFile(App& app, const QString& filter);

// Opens a saved page (or another file picked) with the desktop's program for it, through the
// one watched open: when no program opens it, now or later, a message titled `title` says so and
// where the file is.
bool OpenReportPage(App& app, const QString& path, const QString& title);

}  // namespace kv
