#include "shell/report_paths.h"

#include <algorithm>

#include "teamdata/text.h"

namespace kv {

QString folderPartOf(const QString& path) {
    const qsizetype cut = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return cut < 0 ? QString() : path.left(cut + 1);
}

QString htmPath(const QString& picked) {
    const qsizetype nameStart = folderPartOf(picked).size();
    const qsizetype point = picked.lastIndexOf(QLatin1Char('.'));
    if (point < nameStart) return picked + QStringLiteral(".htm");
    return picked.left(point + 1) + QStringLiteral("htm");
}

QString SchedulePageTitle(const QString& teamName) { return trimBlanks(teamName) + QStringLiteral("-Schedule"); }

QString DefaultSchedulePage(const QString& programFolder, const QString& teamName) {
    QString folder = programFolder;
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')) && !folder.endsWith(QLatin1Char('\\')))
        folder += QLatin1Char('/');
    return folder + SchedulePageTitle(teamName) + QStringLiteral(".htm");
}

}  // namespace kv
