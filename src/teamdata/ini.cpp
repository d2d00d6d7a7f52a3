/*
 * Reads and writes single keys of an INI-style settings file while keeping every other byte of it
 * as it was. readContent loads the raw bytes, refusing non-regular or oversized files. splitLines
 * cuts them into lines that remember their own endings, and locate parses each line to find the
 * first matching section and the first matching key inside it. Reading unquotes the found value;
 * writing replaces or inserts exactly one line, rejoins the lines and hands the bytes to
 * writeFileAtomic unless nothing changed.
 */
#include "teamdata/ini.h"

#include "teamdata/recordfile.h"
#include "teamdata/text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstring>
#include <vector>

namespace kv {
namespace {

// A settings file larger than this is not one of ours: it reads as missing and is not rewritten.
constexpr qint64 kMaxIniBytes = 8 * 1024 * 1024;

bool isTrimmedChar(QChar c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\v' || c == u'\f'; }

// Walks two indices inward past blanks, so "  Tigers \t" gives "Tigers"; an all-blank string gives
// an empty one.
QString trimmedName(const QString& s) {
    qsizetype a = 0, b = s.size();
    while (a < b && isTrimmedChar(s[a])) ++a;
    while (b > a && isTrimmedChar(s[b - 1])) --b;
    return s.mid(a, b - a);
}

struct Line {
    QByteArray raw;     // without its line ending
    QByteArray ending;  // "\r\n", "\n", or empty for a last line without one
};

// Empty content yields no lines, and a trailing "\n" adds no empty last line because the loop
// stops once start reaches the size. For example, "a\r\nb" gives {"a","\r\n"} and {"b",""}.
std::vector<Line> splitLines(const QByteArray& content) {
    std::vector<Line> lines;
    qsizetype start = 0;
    while (start < content.size()) {
        const qsizetype nl = content.indexOf('\n', start);
        if (nl < 0) {
            lines.push_back({content.mid(start), QByteArray()});
            break;
        }
        Line line{content.mid(start, nl - start), QByteArrayLiteral("\n")};
        // Only a CR directly before the LF counts as part of the ending; a lone CR elsewhere stays
        // in raw.
        if (line.raw.endsWith('\r')) {
            line.raw.chop(1);
            line.ending = QByteArrayLiteral("\r\n");
        }
        lines.push_back(line);
        start = nl + 1;
    }
    return lines;
}

QByteArray joinLines(const std::vector<Line>& lines) {
    QByteArray out;
    for (const Line& l : lines) out += l.raw + l.ending;
    return out;
}

// New lines follow the file's own line ending; a new file gets CRLF, which settings files
// written elsewhere use.
QByteArray lineEnding(const std::vector<Line>& lines) {
    // Takes the first ending found, so a file whose first line ends in "\n" gets "\n" on every
    // added line.
    for (const Line& l : lines)
        if (!l.ending.isEmpty()) return l.ending;
    return QByteArrayLiteral("\r\n");
}

enum class LineKind { Other, Section, Key };

struct ParsedLine {
    LineKind kind = LineKind::Other;
    QString name;   // section or key name
    QString value;  // a key's value, trimmed
};

// Takes raw by value, so stripping the mark never alters the stored line, which is written back
// byte for byte. The mark is checked on every line, not just the first.
ParsedLine parseLine(QByteArray raw) {
    // A byte-order mark left by an editor does not hide the first section.
    if (raw.startsWith("\xEF\xBB\xBF")) raw.remove(0, 3);
    const QString t = trimmedName(fromCp1252(raw));
    if (t.startsWith(u'[')) {
        const qsizetype close = t.indexOf(u']');
        // An unclosed header such as "[Teams" takes mid(1, -1), the rest of the line, so it still
        // names the section "Teams".
        return {LineKind::Section, trimmedName(t.mid(1, close < 0 ? -1 : close - 1)), QString()};
    }
    if (t.startsWith(u';')) return {};
    const qsizetype eq = t.indexOf(u'=');
    // A line starting with "=" (eq 0) or without "=" (eq -1) counts as Other and is kept
    // untouched.
    if (eq <= 0) return {};
    const QString key = trimmedName(t.left(eq));
    if (key.isEmpty()) return {};
    return {LineKind::Key, key, trimmedName(t.mid(eq + 1))};
}

bool sameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

struct Location {
    int sectionLine = -1;
    int keyLine = -1;
    int lastEntryLine = -1;  // last non-blank line of the section (its header at least)
    ParsedLine key;
};

// The first section of that name, and the first key of that name in it.
Location locate(const std::vector<Line>& lines, const QString& section, const QString& key) {
    Location loc;
    for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
        const ParsedLine p = parseLine(lines[i].raw);
        if (loc.sectionLine < 0) {
            if (p.kind == LineKind::Section && sameName(p.name, section)) loc.sectionLine = loc.lastEntryLine = i;
            continue;
        }
        if (p.kind == LineKind::Section) break;
        // Comment and Other lines also move lastEntryLine, so a new key goes after them but before
        // trailing blank lines.
        if (!trimmedName(fromCp1252(lines[i].raw)).isEmpty()) loc.lastEntryLine = i;
        if (loc.keyLine < 0 && p.kind == LineKind::Key && sameName(p.name, key)) {
            loc.keyLine = i;
            loc.key = p;
        }
    }
    return loc;
}

QString unquoted(const QString& value) {
    // "'a'" gives a, but a lone quote (size 1) or mismatched quotes such as "\"a'" are returned as
    // they are.
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') && value.back() == value.front())
        return value.mid(1, value.size() - 2);
    return value;
}

// The file's bytes; nullopt, with the reason, when it exists and cannot be read as a settings
// file.
std::optional<QByteArray> readContent(const QString& path, QString* why = nullptr) {
    const auto fail = [why](const QString& reason) -> std::optional<QByteArray> {
        if (why) *why = reason;
        return std::nullopt;
    };
    const QFileInfo info(path);
    // A missing file reads as empty content rather than a failure, so writeIniKey creates it.
    // readIniKey checks existence first.
    if (!info.exists()) return QByteArray();
    // Never opened: a named pipe would wait for ever.
    if (!info.isFile()) return fail(QStringLiteral("it is not a regular file"));
    if (info.size() > kMaxIniBytes)
        return fail(QStringLiteral("it is larger than %1 MB, which no settings file is").arg(kMaxIniBytes >> 20));
    if (const int error = fileFaultAt(FileStep::Open, path)) return fail(QString::fromLocal8Bit(std::strerror(error)));
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return fail(f.errorString());
    QByteArray content = f.readAll();
    if (f.error() != QFileDevice::NoError) return fail(f.errorString());
    return content;
}

bool holdsLineBreakOrNul(const QString& s) { return s.contains(u'\r') || s.contains(u'\n') || s.contains(QChar(0)); }

bool hasCp1252Form(const QString& s) { return unstorableCharacters(s).isEmpty(); }

}  // namespace

std::optional<QString> readIniKey(const QString& path, const QString& section, const QString& key) {
    if (path.isEmpty() || !QFileInfo::exists(path)) return std::nullopt;
    const std::optional<QByteArray> content = readContent(path);
    if (!content) return std::nullopt;
    // Names are trimmed here as well, so " Teams " finds [Teams].
    const Location loc = locate(splitLines(*content), trimmedName(section), trimmedName(key));
    if (loc.keyLine < 0) return std::nullopt;
    return unquoted(loc.key.value);
}

QString ReadIniValue(const QString& path, const QString& section, const QString& key) {
    const QString& notFound = kIniMissing;
    const std::optional<QString> value = readIniKey(path, section, key);
    if (!value) return notFound;
    // A stored "abc\0def" reads as "abc", and an empty result becomes the kIniMissing marker.
    const qsizetype nul = value->indexOf(QChar(0));
    const QString text = nul < 0 ? *value : value->left(nul);
    return text.isEmpty() ? notFound : text.left(kIniValueLimit);
}

WriteResult writeIniKey(const QString& section, const QString& key, const QString& value, const QString& path) {
    const auto refused = [&](const QString& why) {
        return WriteResult{false, QStringLiteral("Cannot write %1: %2").arg(QDir::toNativeSeparators(path), why)};
    };
    // Every check runs before the file is read, so a refused call never touches the disk.
    const QString sec = trimmedName(section), k = trimmedName(key);
    if (sec.isEmpty() || k.isEmpty()) return refused(QStringLiteral("no section or key name"));
    // Anything that would break the line layout, or come back as other text, is refused.
    if (holdsLineBreakOrNul(sec) || holdsLineBreakOrNul(k) || holdsLineBreakOrNul(value))
        return refused(QStringLiteral("a line break or NUL cannot be stored"));
    // A "]" would end the header early, an "=" would split the key, and a leading "[" or ";" would
    // parse back as a header or a comment.
    if (sec.contains(u']') || k.contains(u'=') || k.startsWith(u'[') || k.startsWith(u';'))
        return refused(QStringLiteral("the section or key name cannot be stored"));
    if (!hasCp1252Form(sec) || !hasCp1252Form(k) || !hasCp1252Form(value))
        return refused(QStringLiteral("only Western European letters and signs can be stored"));

    if (path.isEmpty()) return refused(QStringLiteral("no file name"));
    QString why;
    const std::optional<QByteArray> content = readContent(path, &why);
    if (!content) return refused(why);

    std::vector<Line> lines = splitLines(*content);
    const QByteArray nl = lineEnding(lines);
    const Location loc = locate(lines, sec, k);
    if (loc.keyLine >= 0) {
        // The key keeps the spelling of its stored name, but the spaces around "=" and any quotes
        // around the old value are dropped.
        lines[static_cast<std::size_t>(loc.keyLine)].raw = toCp1252(loc.key.name + u'=' + value);
    } else {
        Line entry{toCp1252(k + u'=' + value), nl};
        if (loc.sectionLine >= 0) {
            Line& last = lines[static_cast<std::size_t>(loc.lastEntryLine)];
            // Gives an unterminated last line an ending first, so the new entry is not joined onto
            // it.
            if (last.ending.isEmpty()) last.ending = nl;
            lines.insert(lines.begin() + loc.lastEntryLine + 1, entry);
        } else {
            if (!lines.empty() && lines.back().ending.isEmpty()) lines.back().ending = nl;
            // A missing section is appended at the end of the file, with its key directly under
            // it.
            lines.push_back({toCp1252(u'[' + sec + u']'), nl});
            lines.push_back(entry);
        }
    }
    const QByteArray out = joinLines(lines);
    // Identical bytes on an existing file count as success without any write.
    if (out == *content && QFileInfo::exists(path)) return {};
    return writeFileAtomic(path, out);
}

int WriteIniValue(const QString& section, const QString& key, const QString& value, const QString& path) {
    // The result, including any refusal message, is dropped.
    writeIniKey(section, key, value, path);
    return 0;
}

}  // namespace kv
