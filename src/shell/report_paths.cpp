/*
 * Builds the file paths the report commands share: the folder part of a path, the file a page is
 * written to from a save-dialog pick, and the schedule page's title and default path.
 */
#include "shell/report_paths.h"

#include <algorithm>

#include "platform/file_dialogs.h"
#include "teamdata/text.h"

namespace kv {

QString folderPartOf(const QString& path) {
    // Either separator counts and the later one wins: "a\b/c.htm" cuts at 3 and gives "a\b/".
    const qsizetype cut = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return cut < 0 ? QString() : path.left(cut + 1);
}

QString htmPath(const QString& picked, PageName rule) {
    const QString htm = QStringLiteral("htm");
    const QString named = withDefaultExtension(picked, htm);
    // When the default extension changed nothing and the rule is HtmType, the part after the last
    // point becomes "htm" in any case ("notes.txt" gives "notes.htm"), while "page.HTM" stays as
    // picked.
    if (named != picked || rule == PageName::AsPicked) return named;
    const qsizetype point = picked.lastIndexOf(QLatin1Char('.'));
    if (picked.mid(point + 1).compare(htm, Qt::CaseInsensitive) == 0) return picked;
    return picked.left(point + 1) + htm;
}

QString SchedulePageTitle(const QString& teamName) { return trimBlanks(teamName) + QStringLiteral("-Schedule"); }

QString DefaultSchedulePage(const QString& programFolder, const QString& teamName) {
    QString folder = programFolder;
    // An empty folder gets no separator, so the path is the bare file name.
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')) && !folder.endsWith(QLatin1Char('\\')))
        folder += QLatin1Char('/');
    return folder + SchedulePageTitle(teamName) + QStringLiteral(".htm");
}

}  // namespace kv
