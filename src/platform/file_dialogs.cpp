/*
 * Converts the caller's pipe-separated filter text into Qt name filters and holds the path helpers
 * the dialogs use: extension checks, adding a default extension, the replace question, and finding
 * a start folder that exists. Each function works on strings alone, except existingStartFolder,
 * which asks the file system.
 */
#include "platform/file_dialogs.h"

#include <QDir>
#include <QFileInfo>

namespace kv {

namespace {

QString toQtPatterns(const QString& patterns) {
    QStringList out;
    for (QString p : patterns.split(QLatin1Char(';'))) {
        p = p.trimmed();
        if (p.isEmpty()) continue;
        if (p == QLatin1String("*.*")) p = QStringLiteral("*");
        if (!out.contains(p)) out << p;
    }
    if (out.isEmpty()) out << QStringLiteral("*");
    return out.join(QLatin1Char(' '));
}

}  // namespace

QStringList toQtNameFilters(const QString& filter) {
    QStringList result;
    const QStringList parts = filter.split(QLatin1Char('|'));
    // Steps through description and pattern pairs; a lone last description gets empty patterns,
    // which become "*". "Text|*.txt|" gives "Text (*.txt)", and the empty pair after the trailing
    // '|' is skipped.
    for (qsizetype i = 0; i < parts.size(); i += 2) {
        const QString description = parts[i].trimmed();
        const QString patterns = i + 1 < parts.size() ? parts[i + 1].trimmed() : QString();
        if (description.isEmpty() && patterns.isEmpty()) continue;
        const QString qtPatterns = toQtPatterns(patterns);
        // Qt reads the patterns from the last parentheses, so they go at the end even when the
        // description already names them; the dialog hides that part.
        const QString shown = description.isEmpty() ? qtPatterns : description;
        result << shown + QStringLiteral(" (") + qtPatterns + QLatin1Char(')');
    }
    return result;
}

bool hasExtension(const QString& fileName) {
    const qsizetype point = fileName.lastIndexOf(QLatin1Char('.'));
    // point <= 0 covers a name with no point and a name that only starts with one (".profile"); a
    // final point ("name.") leaves no extension either.
    if (point <= 0 || point == fileName.size() - 1) return false;
    for (qsizetype i = point + 1; i < fileName.size(); ++i)
        if (!fileName.at(i).isLetterOrNumber()) return false;
    return true;
}

QString withDefaultExtension(const QString& path, const QString& extension) {
    if (extension.isEmpty()) return path;
    // With no '/', lastIndexOf gives -1 and mid(0) checks the whole path; only the file name is
    // checked, so "a.b/notes" still gets the extension.
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    if (hasExtension(path.mid(slash + 1))) return path;
    return path + QLatin1Char('.') + extension;
}

QString replaceQuestion(const QString& path) {
    return QDir::toNativeSeparators(path) + QStringLiteral(" already exists.\nDo you want to replace it?");
}

QString existingStartFolder(const QString& folder) {
    if (folder.isEmpty()) return QString();
    QString path = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    // Climbs toward the root until an existing folder is found; the root's path is the root
    // itself, which ends the climb with an empty result when no level is a folder.
    while (!QFileInfo(path).isDir()) {
        const QString parent = QFileInfo(path).path();
        if (parent == path) return QString();
        path = parent;
    }
    return path;
}

}  // namespace kv
