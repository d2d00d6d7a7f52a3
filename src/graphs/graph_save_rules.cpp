/*
 * Builds the file names proposed for saving graphs, and recognises the picture types by a path's
 * extension. Team names keep only ASCII letters, digits, hyphens and spaces, cut to
 * kGraphNameLimit. Player names only lose forward and back slashes.
 */
#include "graphs/graph_save_rules.h"

#include "teamdata/text.h"

namespace kv {

QString graphNameCharacters(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // Only ASCII letters and digits, hyphens and spaces are kept, so accented letters, dots
        // and underscores are dropped.
        if (u == u'-' || u == u' ' || (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z'))
            out += c;
    }
    return out;
}

QString teamGraphProposedName(const QString& teamName, const QString& chartTitle, const QString& gameText) {
    const QString game = trimBlanks(gameText);
    QString name = trimBlanks(teamName) + u'-' + chartTitle;
    // For example, team " Lions ", chart "Runs" and game "Game Filter" give "Lions-Runs"; game
    // "Final" gives "Lions-Runs-Final".
    if (game != QLatin1String("Game Filter")) name += u'-' + game;
    return graphNameCharacters(name).left(kGraphNameLimit);
}

QString teamGraphExportTitle(const QString& caption, const QString& chartTitle) {
    QString title = trimBlanks(caption);
    const qsizetype dash = title.indexOf(u'-');
    // This drops the text up to the first dash and the one character after it; for example, "Graph
    // - Lions" keeps "Lions".
    if (dash >= 0 && dash + 1 < title.size()) title = title.right(title.size() - dash - 2);
    return (graphNameCharacters(title) + u'-' + chartTitle).left(kGraphNameLimit);
}

QString playerGraphProposedName(const QString& chartTitle) {
    QString name = chartTitle;
    // Slashes are removed because they separate folders in a path.
    name.remove(u'/');
    name.remove(u'\\');
    return name;
}

QString graphFileType(const QString& path) {
    const qsizetype dot = path.lastIndexOf(u'.');
    // The text after the last dot, in upper case; a path with no dot gives a null string, which
    // isGraphFileType refuses.
    return dot < 0 ? QString() : path.mid(dot + 1).toUpper();
}

bool isGraphFileType(const QString& type) {
    return type == QLatin1String("WMF") || type == QLatin1String("BMP") || type == QLatin1String("JPG") ||
           type == QLatin1String("GIF");
}

}  // namespace kv
