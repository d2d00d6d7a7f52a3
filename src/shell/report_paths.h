#pragma once
// Paths the report commands share. No widgets here.
#include <QString>

namespace kv {

// The folder part of a path: up to and including its last separator; empty when it has none.
QString folderPartOf(const QString& path);

// The path a report page is written to: a file name without an extension gets ".htm", any other
// extension becomes "htm" ("stats.txt" gives "stats.htm"), so the page always opens as a page.
QString htmPath(const QString& picked);

// The schedule page's title: the team name, trimmed, and "-Schedule".
QString SchedulePageTitle(const QString& teamName);

// The schedule page's default path: the title and ".htm" in the program folder. LastHtmlFile
// holds it while a report command runs, before the user picks a file.
QString DefaultSchedulePage(const QString& programFolder, const QString& teamName);

}  // namespace kv
