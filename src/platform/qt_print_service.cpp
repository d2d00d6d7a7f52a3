#include <QApplication>
#include <QPrintDialog>
#include <QPrinter>

#include "platform/qt_print_surface.h"
#include "platform/qt_services.h"

namespace kv {

std::unique_ptr<PrintSurface> QtPrintService::begin(const PrintRequest& request) {
    if (!pdfOutput_.isEmpty()) {
        auto surface = openPdfSurface(pdfOutput_);
        surface->printer().setDocName(request.documentName);
        return surface;
    }
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setDocName(request.documentName);
    {
        QPrintDialog dialog(printer.get(), QApplication::activeWindow());
        DialogState::Scope scope(dialogs_);
        if (dialog.exec() != QDialog::Accepted) return nullptr;
    }
    // The pages are sent once whatever number of copies was entered.
    printer->setCopyCount(1);
    return std::make_unique<QtPrintSurface>(std::move(printer));
}

}  // namespace kv
