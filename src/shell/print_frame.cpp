#include "shell/print_frame.h"

#include <QPointer>
#include <QScopeGuard>
#include <algorithm>
#include <memory>

#include "platform/print_service.h"
#include "shell/app.h"
#include "shell/busy_pointer.h"
#include "shell/window.h"
#include "teamdata/dates.h"
#include "teamdata/recordfile.h"
#include "teamdata/text.h"

namespace kv {

namespace {

// How many characters of text, from the start, fit into room (0 when not even one does).
qsizetype fittingLength(const PrintSurface& surface, const QString& text, double room) {
    qsizetype low = 0;
    qsizetype high = text.size();
    while (low < high) {
        const qsizetype mid = (low + high + 1) / 2;
        if (surface.textWidth(text.left(mid)) <= room)
            low = mid;
        else
            high = mid - 1;
    }
    return low;
}

QString withoutLeadingBlanks(const QString& text) {
    qsizetype i = 0;
    while (i < text.size() && text.at(i) == QLatin1Char(' ')) ++i;
    return text.mid(i);
}

}  // namespace

WriteResult SendPrintedFile(const PrintSurface& surface) {
    const std::optional<PrintedFile> file = surface.printedFile();
    if (!file) return {};
    return writeFileAtomic(file->path, file->document);
}

void printWrapped(PrintSurface& surface, const QString& text) {
    const double x = surface.currentX();
    const double room = surface.scaleWidth() - x;
    QString rest = text;
    while (surface.textWidth(rest) > room) {
        // Blanks past the edge show nothing: a text whose words fit is not broken for them.
        qsizetype end = rest.size();
        while (end > 0 && rest.at(end - 1) == QLatin1Char(' ')) --end;
        if (surface.textWidth(rest.left(end)) <= room) {
            rest.truncate(end);
            break;
        }
        const qsizetype fit = fittingLength(surface, rest, room);
        if (fit == 0) break;  // not one character fits: the edge cuts it off
        // At the start of the run of blanks before the last word that does not fit.
        qsizetype cut = rest.lastIndexOf(QLatin1Char(' '), fit);
        while (cut > 0 && rest.at(cut - 1) == QLatin1Char(' ')) --cut;
        if (cut <= 0) cut = fit;
        surface.print(rest.left(cut));
        surface.setCurrentX(x);
        rest = withoutLeadingBlanks(rest.mid(cut));
    }
    surface.print(rest);
}

void printCentred(PrintSurface& surface, const QString& text) {
    surface.setCurrentX(std::max(0.0, (surface.scaleWidth() - surface.textWidth(text)) / 2));
    printWrapped(surface, text);
}

PrintOutcome RunPrintout(App& app, const PrintJob& job, const std::function<void(PrintSurface&)>& body) {
    const QString title = trimBlanks(job.title);
    // However the run ends, a dialog of its own that printed settles after the print dialog.
    const QPointer<Window> ownDialog = qobject_cast<Window*>(job.owner);
    const auto settle = qScopeGuard([&] {
        if (ownDialog) ownDialog->dialogEnded();
    });
    const std::unique_ptr<PrintSurface> surface = app.platform.printing().begin(PrintRequest{title});
    if (!surface) {
        if (job.unloadsPrintWindow) app.windows.unload(win::Print);
        return PrintOutcome::Cancelled;
    }

    // Whatever was chosen in the dialog, the printout decides the orientation.
    surface->setOrientation(job.orientation);
    surface->setScaleMode(ScaleMode::Twips);
    BusyPointer busy(job.owner);

    surface->setFont({printing::Arial, 8, false, false});
    surface->printStay(job.stamp);
    surface->print(generalDateTime(app.platform.clock().now()));
    for (int i = 0; i < job.linesAfterStamp; ++i) surface->print();
    surface->setFont({printing::Arial, job.titleSize, true, false});
    surface->setCurrentX(printing::LeftX);
    if (job.titlePlace == TitlePlace::Centred)
        printCentred(*surface, title);
    else
        printWrapped(*surface, title);
    const bool failedBeforeBody = surface->failed();
    body(*surface);

    if (surface->failed()) {
        // What was drawn before the failure still goes to the printer.
        if (failedBeforeBody || !job.bodyReportsFailures)
            app.messages().message(printing::FailureMessage, QString(), MsgButtons::OK, MsgIcon::None);
        busy.release();
        if (job.unloadsPrintWindow) app.windows.unload(win::Print);
        surface->endDoc();
        SendPrintedFile(*surface);
        return PrintOutcome::Failed;
    }
    const bool sent = surface->endDoc() && SendPrintedFile(*surface).ok;
    if (!sent) app.messages().message(printing::FailureMessage, QString(), MsgButtons::OK, MsgIcon::None);
    if (job.unloadsPrintWindow) app.windows.unload(win::Print);
    busy.release();
    return sent ? PrintOutcome::Printed : PrintOutcome::Failed;
}

}  // namespace kv
