#pragma once
// The platform main() builds: the Qt services, the real file service and the system clock.
#include <QString>
#include <QStringList>
#include <memory>

#include "platform/platform.h"

namespace kv {

struct QtPlatformOptions {
    // Folders searched for help/index.html; empty: defaultHelpFolders().
    QStringList helpFolders;
    // When set, printing writes this PDF file and shows no print dialog (headless runs).
    QString pdfOutput;
};

std::unique_ptr<Platform> makeQtPlatform(const QtPlatformOptions& options = {});

}  // namespace kv
