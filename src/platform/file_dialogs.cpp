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

QString existingStartFolder(const QString& folder) {
    if (folder.isEmpty()) return QString();
    QString path = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    while (!QFileInfo(path).isDir()) {
        const QString parent = QFileInfo(path).path();
        if (parent == path) return QString();
        path = parent;
    }
    return path;
}

}  // namespace kv
