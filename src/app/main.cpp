#include <QApplication>
#include <QDir>
#include <QStandardPaths>
#include <cstdio>

#include "app/catalog.h"
#include "platform/qt_platform.h"
#include "shell/app.h"
#include "shell/startup.h"
#include "teamdata/file_io.h"

namespace {

// The folder, created when missing (through the file layer, as every folder the program makes),
// ending in "/"; empty when it cannot be made.
QString ensureFolder(QStandardPaths::StandardLocation where) {
    const QString path = QStandardPaths::writableLocation(where);
    if (path.isEmpty() || !kv::io::makePath(path)) return QString();
    return QDir(path).absolutePath() + QLatin1Char('/');
}

}  // namespace

int main(int argc, char** argv) {
    QApplication qapp(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Korvane"));

    const QString program = ensureFolder(QStandardPaths::AppDataLocation);
    const QString config = ensureFolder(QStandardPaths::AppConfigLocation);
    if (program.isEmpty() || config.isEmpty()) {
        std::fprintf(stderr, "korvane: cannot create the data folder (%s) or the settings folder (%s)\n",
                     qPrintable(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)),
                     qPrintable(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation)));
        return 1;
    }

    kv::QtPlatformOptions options;
    options.helpFolders = {QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("help"))};
    const std::unique_ptr<kv::Platform> platform = kv::makeQtPlatform(options);

    // Another copy already running: end at once, showing nothing; a line on stderr tells one who
    // started it from a terminal why nothing came up. Any other reason the lock cannot be taken
    // is said, since the user can mend it.
    const kv::SingleCopyLock singleCopy = kv::acquireSingleCopyLock(program);
    if (singleCopy.heldByRunningCopy) {
        std::fprintf(stderr,
                     "korvane: Korvane is already running on the data folder %s; only one copy can use it at a "
                     "time, so this one ends.\n",
                     qPrintable(QDir::toNativeSeparators(program)));
        return 0;
    }
    if (!singleCopy.lock) {
        platform->messages().message(singleCopy.problem, QStringLiteral("Korvane"), kv::MsgButtons::OK,
                                     kv::MsgIcon::Critical);
        return 1;
    }

    kv::App app(*platform, kv::AppFolders{program, config,
                                          QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)});
    kv::registerWindows(app);
    app.windows.show(kv::win::Splash);
    return qapp.exec();
}
