#pragma once
// The platform main() builds: the Qt services, the real file service and the system clock.
#include <QString>
#include <QStringList>
#include <chrono>
#include <memory>

#include "platform/platform.h"

namespace kv {

struct QtPlatformOptions {
    // Folders searched for help/index.html; empty: defaultHelpFolders().
    QStringList helpFolders;
    // When set, printing writes this PDF file and shows no print dialog (headless runs).
    QString pdfOutput;
    // How long an opener of a page or a mail is listened to (QtShellService).
    std::chrono::milliseconds openerGrace = kOpenerGrace;
};

std::unique_ptr<Platform> makeQtPlatform(const QtPlatformOptions& options = {});

}  // namespace kv
