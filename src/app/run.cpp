#include "app/run.h"

#include <QCoreApplication>
#include <QDir>
#include <cstdio>

#include "app/catalog.h"
#include "platform/qt_platform.h"
#include "shell/app.h"
#include "shell/startup.h"

namespace kv {

int runProgram(const AppFolders& folders) {
    QtPlatformOptions options;
    options.helpFolders = {QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("help"))};
    const std::unique_ptr<Platform> platform = makeQtPlatform(options);

    // Another copy already running: end at once, showing nothing; a line on stderr tells one who
    // started it from a terminal why nothing came up. Any other reason the lock cannot be taken
    // is said, since the user can mend it.
    const SingleCopyLock singleCopy = acquireSingleCopyLock(folders.program);
    if (singleCopy.heldByRunningCopy) {
        std::fprintf(stderr,
                     "korvane: Korvane is already running on the data folder %s; only one copy can use it at a "
                     "time, so this one ends.\n",
                     qPrintable(QDir::toNativeSeparators(folders.program)));
        return 0;
    }
    if (!singleCopy.lock) {
        platform->messages().message(singleCopy.problem, QStringLiteral("Korvane"), MsgButtons::OK, MsgIcon::Critical);
        return 1;
    }

    App app(*platform, folders);
    registerWindows(app);
    app.windows.show(win::Splash);
    return QCoreApplication::exec();
}

}  // namespace kv
