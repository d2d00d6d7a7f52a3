#pragma once
// The print dialog: choosing a printer gives a surface to draw on; cancelling gives none.
#include <QString>
#include <memory>

#include "platform/print_surface.h"

namespace kv {

struct PrintRequest {
    QString documentName;  // the job's name in the printer queue
};

class PrintService {
public:
    virtual ~PrintService() = default;

    // Shows the print dialog. nullptr when cancelled: the caller prints nothing. The copies entered
    // in the dialog are not used: every printout sends its pages once.
    virtual std::unique_ptr<PrintSurface> begin(const PrintRequest& request) = 0;
};

}  // namespace kv
