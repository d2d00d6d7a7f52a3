#pragma once
// The one frame every printout runs in: the print dialog, the page set-up, the stamp line and the
// title, the printout's own body, the end of the document, and the one failure message.
//
//   PrintJob job{owner, title};
//   job.titlePlace = TitlePlace::AtLeft;
//   RunPrintout(app, job, [&](PrintSurface& s) { ... });
//
// Positions are twips from the top left of the printable area.
#include <QString>
#include <functional>

#include "platform/print_surface.h"
#include "teamdata/recordfile.h"

class QWidget;

namespace kv {

class App;

namespace printing {
inline const QString Stamp = QStringLiteral("Printed by Korvane    ");
inline const QString StampStats = QStringLiteral("Printed by Korvane 2000    ");
inline const QString FailureMessage = QStringLiteral("Please set printer to High Resolution.");
inline const QString Arial = QStringLiteral("arial");
inline const QString CourierNew = QStringLiteral("courier new");
// Where the title and most lines of the printouts start.
inline constexpr double LeftX = 1100;
}  // namespace printing

enum class TitlePlace { Centred, AtLeft };

struct PrintJob {
    QWidget* owner = nullptr;  // the window that prints: its pointer shows the hourglass
    QString title;             // printed trimmed
    TitlePlace titlePlace = TitlePlace::Centred;
    double titleSize = 12;  // points
    int orientation = PrintSurface::Portrait;
    QString stamp = printing::Stamp;
    int linesAfterStamp = 2;  // empty lines between the stamp and the title
    // A dialog of its own that closes itself after the printout leaves FrmPrint alone.
    bool unloadsPrintWindow = true;
    // A body that says itself what failed inside it: the frame then reports only its own failures.
    bool bodyReportsFailures = false;
};

enum class PrintOutcome { Printed, Cancelled, Failed };

// Runs the whole printout inside the caller's handler. The body starts on the line below the
// title with the title font (arial, bold) in force. A cancelled dialog prints nothing and says
// nothing; any printer failure shows the failure message once and still sends what was drawn.
// A print to file is written with SendPrintedFile; a file that cannot be written (a full disk,
// a read-only file) is such a failure, and leaves the chosen file as it was.
// Every way out ends the document, unloads FrmPrint, gives the owner its arrow back and, when the
// owner is a window of its own, settles it after the print dialog (Window::dialogEnded).
PrintOutcome RunPrintout(App& app, const PrintJob& job, const std::function<void(PrintSurface&)>& body);

// After the end of the document: a print to file's document written to its file with
// writeFileAtomic, whole or not at all. Nothing to do (ok) for a printer or an empty document.
WriteResult SendPrintedFile(const PrintSurface& surface);

// Prints text at the current x and ends the line. Where it would pass the right edge of the
// printable area it breaks, after the last blank that fits or else after the last character that
// fits, and goes on at the same x on the next line, so nothing is cut off.
void printWrapped(PrintSurface& surface, const QString& text);

// Prints text centred on the page (never left of the printable area) and ends the line.
void printCentred(PrintSurface& surface, const QString& text);

}  // namespace kv
