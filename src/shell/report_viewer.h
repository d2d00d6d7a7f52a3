#pragma once
// HTML Reports/Graphs > "View Reports/Graphs": pick a saved page or graph in the reports folder
// and open it. Pages (and anything not named "*.jpg") go to the desktop's associated program,
// graphs to the program's own image viewer. The folder is remembered in pelmora.ini's ddir.
#include <QString>

namespace kv {

class App;

void ViewReports(App& app);

// The folder part of a path: up to and including its last separator; empty when it has none.
QString folderPartOf(const QString& path);

}  // namespace kv
