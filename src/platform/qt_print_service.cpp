#include <QApplication>
#include <QPrintDialog>
#include <QPrinter>

#include "platform/qt_print_surface.h"
#include "platform/qt_services.h"

namespace kv {

std::unique_ptr<PrintSurface> QtPrintService::begin(const PrintRequest& request) {
    if (!pdfOutput_.isEmpty()) {
        auto surface = openPdfSurface(pdfOutput_);
        surface->setDocumentName(request.documentName);
        return surface;
    }
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setDocName(request.documentName);
    {
        QPrintDialog dialog(printer.get(), QApplication::activeWindow());
        DialogState::Scope scope(dialogs_);
        if (dialog.exec() != QDialog::Accepted) return nullptr;
    }
    // Print to file: the document is made in memory on the chosen paper, and the file is written
    // by the caller's checked write (Qt's PDF engine would say it succeeded on a full disk).
    if (printer->outputFormat() == QPrinter::PdfFormat && !printer->outputFileName().isEmpty()) {
        auto surface =
            std::make_unique<QtPrintSurface>(printer->outputFileName(), printer->pageLayout(), printer->resolution());
        surface->setDocumentName(request.documentName);
        return surface;
    }
    // The pages are sent once whatever number of copies was entered.
    printer->setCopyCount(1);
    return std::make_unique<QtPrintSurface>(std::move(printer));
}

}  // namespace kv
