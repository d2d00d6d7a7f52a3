#pragma once
// Reading back PDF files the print surface wrote, with poppler's tools.
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace kv {
class PrintSurface;
}

namespace kv::test {

// Ends the document of a surface printing to a file and writes the file, as the print frame
// does for a printout. False when the printer failed or the file could not be written.
bool endAndSave(PrintSurface& surface);

// The tool's standard output; nullopt when it is missing or did not run to a good end.
std::optional<QString> runTool(const QString& tool, const QStringList& args);

// The text of each page as pdftotext lays it out (-layout), empty lines left out.
std::vector<QStringList> pdfPages(const QString& path);

// The lines of all pages, each trimmed of its outer blanks and its inner runs of blanks made one.
QStringList pdfLines(const QString& path);

}  // namespace kv::test
