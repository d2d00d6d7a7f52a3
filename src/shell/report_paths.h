#pragma once
// Paths the report commands share. No widgets here.
#include <QString>

namespace kv {

// The folder part of a path: up to and including its last separator; empty when it has none.
QString folderPartOf(const QString& path);

// How a page's file is named from the save dialog's pick.
enum class PageName {
    AsPicked,  // the file picked: "season.html" and "notes.txt" stay as they are
    HtmType,   // the page always opens as a page: another extension becomes "htm" ("notes.txt"
               // gives "notes.htm")
};

// The path a report page is written to. A file name without an extension gets ".htm" (as the
// save dialog's default extension: "Jr. Tigers page" gives "Jr. Tigers page.htm", its point
// starting no extension); a name with one is kept or retyped by the rule.
QString htmPath(const QString& picked, PageName rule);

// The schedule page's title: the team name, trimmed, and "-Schedule".
QString SchedulePageTitle(const QString& teamName);

// The schedule page's default path: the title and ".htm" in the program folder. LastHtmlFile
// holds it while a report command runs, before the user picks a file.
QString DefaultSchedulePage(const QString& programFolder, const QString& teamName);

}  // namespace kv
