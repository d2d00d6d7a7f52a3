/*
 * Reads PDFs back as text through pdftotext. runTool runs a program and returns its output.
 * pdfPages splits that output at form feeds into pages of non-blank lines, and pdfLines flattens
 * the pages and normalises their blanks.
 */
#include "support/pdf_text.h"

#include <QProcess>

#include "shell/print_frame.h"

namespace kv::test {

// The file is written only when endDoc succeeds.
bool endAndSave(PrintSurface& surface) { return surface.endDoc() && SendPrintedFile(surface).ok; }

std::optional<QString> runTool(const QString& tool, const QStringList& args) {
    QProcess p;
    p.start(tool, args);
    // A tool that fails to start, runs past a minute, crashes or exits non-zero gives nullopt.
    // pdfPages then splits empty text into one empty page, which the loop below drops.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) return std::nullopt;
    return QString::fromUtf8(p.readAllStandardOutput());
}

std::vector<QStringList> pdfPages(const QString& path) {
    std::vector<QStringList> result;
    const QString text = runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")})
                             .value_or(QString());
    for (const QString& page : text.split(QLatin1Char('\f'))) {
        QStringList lines;
        for (const QString& line : page.split(QLatin1Char('\n')))
            if (!line.trimmed().isEmpty()) lines << line;
        result.push_back(lines);
    }
    while (!result.empty() && result.back().isEmpty()) result.pop_back();
    return result;
}

QStringList pdfLines(const QString& path) {
    QStringList out;
    for (const QStringList& page : pdfPages(path))
        for (const QString& line : page) out << line.simplified();
    return out;
}

}  // namespace kv::test
